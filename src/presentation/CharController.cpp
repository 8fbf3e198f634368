/*
 * Looks up the movement component once, then hands it each frame's input direction times speed;
 * without the component only the direction is updated.
 */
#include "presentation/CharController.h"

#include "host/CharacterController.h"
#include "host/World.h"

void CharController::Start() { charController = GetComponent<host::CharacterController>(); }

void CharController::Update() {
    const host::Input& in = world().input();
    direction = {in.GetAxis("Horizontal"), 0.0f, in.GetAxis("Vertical")};
    if (charController) charController->SimpleMove(direction * speed);
}
