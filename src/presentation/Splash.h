#pragma once
// The splash screen: a skip that ends its animation, and the load of the game's first scene.

#include "host/Behaviour.h"

namespace host {
class Animator;
}

class Splash : public host::BehaviourOf<Splash> {
public:
    /// The game scene's index, loaded by ChangeScene.
    static constexpr int kNextScene = 1;

    host::Animator* anim = nullptr;

    /// Fires the trigger "end" on the animation.
    void Skip();
    /// Loads scene index 1 (at the end of the frame).
    void ChangeScene();
};
