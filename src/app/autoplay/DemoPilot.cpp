#include "app/autoplay/DemoPilot.h"

#include <algorithm>
#include <cmath>

#include "enemies/EnemySpawner.h"
#include "host/GameObject.h"
#include "host/World.h"
#include "player/PlayerShip.h"

namespace {

// Targets count once they are on screen and ahead of the ship.
constexpr float kAheadOf = 1.0f;
constexpr float kOnScreenX = 14.0f;
/// Height difference at which the stick is fully over.
constexpr float kFullStick = 1.5f;
/// Fires while the target is this close to the ship's height.
constexpr float kInLine = 1.2f;

}  // namespace

void DemoPilot::Update() {
    if (!ship || !spawner || !ship->gameObject().activeInHierarchy()) return;
    const host::Vec3 at = ship->transform().position();
    const host::GameObject* target = nullptr;
    float nearest = 0.0f;
    for (const host::GameObject* o : spawner->enemiesToDisable) {
        if (!o || !o->activeInHierarchy()) continue;
        const host::Vec3 p = o->transform().position();
        if (p.x < at.x + kAheadOf || p.x > kOnScreenX) continue;
        if (!target || p.x < nearest) {
            target = o;
            nearest = p.x;
        }
    }
    if (!target) {
        Steer(0.0f);
        return;
    }
    const float dy = target->transform().position().y - at.y;
    Steer(std::clamp(dy / kFullStick, -1.0f, 1.0f));
    if (std::fabs(dy) < kInLine) world().input().TapKey(host::Key::Space);
}

void DemoPilot::Steer(float vertical) {
    // Through the input, as a player's stick would; only changes are fed.
    if (vertical == steering_) return;
    steering_ = vertical;
    world().input().Feed(host::InputEvent::AxisValue(host::Axis::Vertical, vertical));
}
