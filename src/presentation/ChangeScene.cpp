/*
 * Passes a scene index to the scene manager and logs a warning if that refuses it.
 */
#include "presentation/ChangeScene.h"

#include "host/SceneManager.h"
#include "host/TextFormat.h"
#include "host/World.h"

void ChangeScene::ChangeTo(int i) {
    if (!world().scenes().LoadScene(i))
        world().log().Warning(host::Concat("ChangeScene: no scene ", host::TextFormat::Int(i), " to load"));
}
