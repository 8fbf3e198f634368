#pragma once
// The HUD's news of a boss: as a boss ship appears among the spawner's ships (a boss wave's first
// member), a warning banner with the wave's name shows for a few seconds and the warning cue
// plays; while that boss lives, a health bar with its name shows its health against what it had
// when it came in. It only reads the game's state.
//
// Every pointer is a non-owning reference into the scene, set by the assembly. The boss watched
// is a pooled ship: it is let go the moment its object is inactive (destroyed, or given back at a
// run's end), so a copy taken again later is a new boss.

#include <vector>

#include "host/Behaviour.h"

class EnemyEntity;
class EnemySpawner;
class FrontEnd;

namespace host {
class GameObject;
class Slider;
class Text;
}  // namespace host

class BossAlert : public host::BehaviourOf<BossAlert> {
public:
    EnemySpawner* spawner = nullptr;
    /// Plays the warning cue.
    FrontEnd* front = nullptr;
    /// The banner's widgets, shown for `bannerSeconds` as a boss appears.
    std::vector<host::GameObject*> banner;
    /// The banner's "WARNING", which pulses, and the boss wave's name under it.
    host::Text* warning = nullptr;
    host::Text* bannerName = nullptr;
    float bannerSeconds = 3.0f;
    /// The health bar's widgets, shown while the boss lives; its bar (0 to 1) and its caption.
    std::vector<host::GameObject*> healthBar;
    host::Slider* health = nullptr;
    host::Text* healthName = nullptr;

    /// The boss being watched, or null.
    const EnemyEntity* boss() const { return boss_; }
    /// Seconds of banner left (0 when it is down).
    float bannerLeft() const { return bannerLeft_; }

protected:
    void Start() override;
    void Update() override;

private:
    EnemyEntity* FindBoss() const;
    void Show(const std::vector<host::GameObject*>& widgets, bool on);

    EnemyEntity* boss_ = nullptr;
    float full_ = 1.0f;
    float bannerLeft_ = 0.0f;
    float pulse_ = 0.0f;
};
