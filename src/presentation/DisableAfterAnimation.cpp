/*
 * Adds up frame time while the lifetime runs, then hides the object and resets the clock; OnEnable
 * starts it again.
 */
#include "presentation/DisableAfterAnimation.h"

#include "host/World.h"

void DisableAfterAnimation::Update() {
    if (!counting) return;
    timer += world().time().deltaTime();
    if (timer > whenToDisable) {
        gameObject().SetActive(false);
        timer = 0.0f;
        counting = false;
    }
}
