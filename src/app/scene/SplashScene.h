#pragma once
// Scene 0, the splash: the game's title fades in over its layout ("splash.json"), and after the
// layout's `seconds`, or at once on any key, click, touch or controller button, the splash's
// animation ends (Skip) and scene 1, the game, is loaded (Splash::ChangeScene).

#include "host/Behaviour.h"

class Splash;
struct LayoutData;

namespace host {
class Text;
class World;
}  // namespace host

/// Plays the splash: the fade, the skip and the hand-over to scene 1.
class SplashPlayer : public host::BehaviourOf<SplashPlayer> {
public:
    Splash* splash = nullptr;
    host::Text* title = nullptr;
    float seconds = 2.5f;

    bool done() const { return done_; }

protected:
    void Update() override;

private:
    float elapsed_ = 0.0f;
    bool done_ = false;
};

struct SplashScene {
    static constexpr int kIndex = 0;
    /// Registers the scene under kIndex. `layouts` is not owned and must outlive every build.
    static void Register(host::World& world, const LayoutData& layouts);
    static void Build(host::World& world, const LayoutData& layouts);
};
