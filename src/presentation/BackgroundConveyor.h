#pragma once
// An endless band of two sprites of the same width that leapfrog each other: both slide left by
// world speed × `speedMultiplier` each frame (a fixed step per frame, not per second), and one
// that passes one width left of the origin is placed one width right of it. An element that has
// been destroyed is skipped; the other goes on alone.

#include "host/Behaviour.h"

namespace host {
class GameObject;
class SpriteRenderer;
}  // namespace host

class BackgroundConveyor : public host::BehaviourOf<BackgroundConveyor> {
public:
    float speedMultiplier = 0.3f;
    host::SpriteRenderer* elementA = nullptr;
    host::SpriteRenderer* elementB = nullptr;
    /// The drawn width of `elementA`, measured before the first frame.
    float distance = 0.0f;

protected:
    void Awake() override;
    void Start() override;
    void Update() override;

private:
    void Move(host::GameObject* element, float step);
    // The elements' objects, noted at wake-up so that a destroyed one is told by its object.
    host::GameObject* objectA_ = nullptr;
    host::GameObject* objectB_ = nullptr;
};
