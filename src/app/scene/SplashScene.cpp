/*
 * Builds the splash from its layout and then drives it frame by frame until the next scene is
 * asked for. Register stores a callback that runs Build; Build puts the splash, its animator and
 * the player on one root object and joins them by pointer. From then on SplashPlayer::Update does
 * the work, and its done flag makes the hand-over happen once.
 */
#include "app/scene/SplashScene.h"

#include <algorithm>

#include "app/data/LayoutData.h"
#include "app/ui/ScreenBuilder.h"
#include "host/Animator.h"
#include "host/GameObject.h"
#include "host/SceneManager.h"
#include "host/Text.h"
#include "host/World.h"
#include "presentation/Splash.h"

namespace {

bool AnyPress(const host::Input& in) {
    for (int k = 0; k < static_cast<int>(host::Key::Count); ++k)
        if (in.GetKeyDown(static_cast<host::Key>(k))) return true;
    for (int b = 0; b < static_cast<int>(host::PadButton::Count); ++b)
        if (in.GetButtonDown(static_cast<host::PadButton>(b))) return true;
    for (int p = 0; p < host::kPointers; ++p)
        if (in.pointer(p).down) return true;
    return false;
}

}  // namespace

void SplashPlayer::Update() {
    if (done_ || !splash) return;
    // Unscaled time keeps the fade and the wait running at normal speed whatever the time scale
    // is.
    elapsed_ += world().time().unscaledDeltaTime();
    if (title) {
        // The title fades in over the first half second.
        host::Color c = title->color;
        // At 0.125 s the alpha is 0.25; from 0.5 s on the clamp holds it at 1.
        c.a = std::clamp(elapsed_ / 0.5f, 0.0f, 1.0f);
        title->color = c;
    }
    const bool skipped = AnyPress(world().input());
    if (skipped) splash->Skip();
    if (skipped || elapsed_ >= seconds) {
        // Set before the scene change, so a later Update returns at the top instead of asking
        // again.
        done_ = true;
        splash->ChangeScene();
    }
}

void SplashScene::Build(host::World& world, const LayoutData& layouts) {
    world.BeginBuild();
    const ScreenLayout& layout = layouts.Screen("splash");
    BuiltScreen screen = BuildScreen(world, layout);
    auto& splash = screen.root->AddComponent<Splash>();
    splash.anim = &screen.root->AddComponent<host::Animator>();
    auto& player = screen.root->AddComponent<SplashPlayer>();
    player.splash = &splash;
    player.title = screen.Get("title").text;
    // A layout with zero or negative seconds keeps the player's default of 2.5.
    if (layout.seconds > 0.0f) player.seconds = layout.seconds;
    world.EndBuild();
}

void SplashScene::Register(host::World& world, const LayoutData& layouts) {
    // The callback holds a reference to the layouts, not a copy, and reads them each time the
    // scene is built.
    world.scenes().Register(kIndex, [&layouts](host::World& w) { Build(w, layouts); });
}
