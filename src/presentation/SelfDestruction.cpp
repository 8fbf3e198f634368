/*
 * Adds up frame time and deactivates the object past the limit; OnEnable rewinds the timer.
 */
#include "presentation/SelfDestruction.h"

#include "host/World.h"

void SelfDestruction::Update() {
    timer += world().time().deltaTime();
    if (timer > whenToSelfDestruct) gameObject().SetActive(false);
}
