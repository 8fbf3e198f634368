/*
 * Skip just fires the animation's trigger; the scene changes when ChangeScene is called, and a
 * refused load is logged.
 */
#include "presentation/Splash.h"

#include "host/Animator.h"
#include "host/SceneManager.h"
#include "host/World.h"

void Splash::Skip() {
    if (anim) anim->SetTrigger("end");
}

void Splash::ChangeScene() {
    if (!world().scenes().LoadScene(kNextScene)) world().log().Warning("Splash: no scene 1 to load");
}
