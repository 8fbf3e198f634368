#pragma once
// An enemy ship: small, medium, large and huge ships of every faction and the bosses are all this
// behaviour, told apart by their templates' values. On enabling it scales its health by the
// difficulty, takes its action list from the behaviour table and starts executing it; while it
// flies it aims and fires its guns in the shooting windows its actions open; it takes hits through
// its hit detector and dies with coins, explosion, points label, score and daily progress.
//
// The movement (actions, paths, the progress tween) lives in EnemyEntityActions.cpp.

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "core/PoolKeys.h"
#include "enemies/BehaviorList.h"
#include "host/Behaviour.h"
#include "host/Vec3.h"

namespace host {
class Animator;
class BoxCollider2D;
class GameObject;
class SpriteRenderer;
struct Sprite;
}  // namespace host

class EnemyEntity : public host::BehaviourOf<EnemyEntity> {
public:
    enum class SHIPSIZE { small = 0, medium = 1, large = 2, huge = 3 };

    // Pointers are editor values (non-owning, into the ship's own template or the scene) unless
    // stated otherwise.
    bool usesLaser = false;
    bool isGunFollowing = true;
    float howLongToFollowAgain = 1.0f;
    float timer = 0.0f;
    host::Animator* muzzleFlashA = nullptr;
    host::Animator* muzzleFlashB = nullptr;
    host::Animator* muzzleFlashC = nullptr;
    int coinReward = 0;
    /// "incara", "vizarai" or "arkunal"; absent (null) is not the same as "".
    std::optional<std::string> enemyFaction;
    int points = 0;
    bool shootsLasers = false;
    host::Sprite* projectileSprite = nullptr;
    float damageTakenWhenTouch = 10.0f;
    SHIPSIZE size = SHIPSIZE::medium;
    int myNumber = 0;
    int health = 1;
    float localHealth = 0.0f;
    int shipSizeDelay = 0;
    /// The player's ship; set on every enable.
    host::GameObject* player = nullptr;
    bool boss = false;
    bool firstLoop = false;
    bool overrideLookAtPlayer = false;
    /// The action list (names point at the behaviour table's own strings).
    BehaviorList::ActionList actions;
    int currentAction = 0;
    std::string behavior;
    BehaviorList* behaviorList = nullptr;
    host::GameObject* gunA = nullptr;
    host::GameObject* muzzleA = nullptr;
    host::GameObject* gunB = nullptr;
    host::GameObject* muzzleB = nullptr;
    host::GameObject* dGun = nullptr;
    host::GameObject* dMuzzleC = nullptr;
    host::GameObject* dMuzzleD = nullptr;
    bool isShootingA = false;
    float timerGunA = 0.0f;
    float fireRateA = 0.5f;
    std::string projectileTypeA{pool_keys::kIncProjectileMedium};
    bool isShootingB = false;
    float timerGunB = 0.0f;
    float fireRateB = 0.5f;
    std::string projectileTypeB{pool_keys::kIncProjectileMedium};
    host::GameObject* aimTargetB = nullptr;
    bool isShootingCD = false;
    float timerGunCD = 0.0f;
    float fireRateCD = 0.5f;
    std::string projectileTypeCD{pool_keys::kIncProjectileMedium};
    host::GameObject* aimTargetCD = nullptr;
    host::Vec3 lastPosition{};
    host::Vec3 lastLook{};
    float percentage = 0.0f;
    std::vector<host::Vec3> movePathList;
    std::vector<host::Vec3> lookPathList;
    host::GameObject* lookTarget = nullptr;
    host::Animator* anim = nullptr;
    std::string deathObject;
    bool isMoving = false;
    host::BoxCollider2D* col = nullptr;
    std::vector<host::SpriteRenderer*> thrusterSprites;
    host::SpriteRenderer* bodySprite = nullptr;
    std::vector<host::SpriteRenderer*> muzzleSprites;
    std::vector<host::SpriteRenderer*> gunSprites;

    // Guns, damage and death.
    void TakeDmg(float dmg);
    void Die();
    void Flash();
    void ShootA();
    void ShootB();
    void ShootCD();
    /// Drawing orders: thrusters base, body base + 1, muzzles base + 2, guns base + 3, with
    /// base = 4 × the game's enemy counter + f cut to a whole number.
    void SetupZSorting(float f);
    /// Disables and re-enables the collider, so contacts under way are reported again.
    void RefreshCollider();

    // Movement.
    /// Builds the paths of the action at currentAction and starts its movement.
    void DoAction();
    void MovePath(float duration, bool cancelDelay);
    void SlideTo(float position, float duration, bool cancelDelay);
    void SlidePercentage(float p);
    void MovementComplete();

    void RemapReferences(const host::CloneMap& map) override;

protected:
    void Awake() override;
    void ReserveStorage();
    void OnEnable() override;
    void Update() override;

private:
    /// One gun's timed firing: while its window is open its timer runs, and it fires once the
    /// timer is past the fire rate (the timer is not reset when a window opens or closes).
    void TimedFire(bool windowOpen, float& gunTimer, float fireRate, void (EnemyEntity::*shoot)(), float dt);
    /// The turn a gun takes to face `target` from the ship: the look rotation kept to z and w.
    void AimAt(host::GameObject& gun, host::Vec3 target);
    /// This ship is gone from its wave: the spawner sets Dead[myNumber] of the playing wave and
    /// checks the wave; the error lines of a missing list and of an index outside it are logged here.
    void LeaveWave();
    void PlacementOnPath();
    /// The random entry height of the entry actions, spread from the last entrant's.
    float SpreadEntryHeight(float y);
    void Shot(const std::string& key, host::GameObject* muzzle, bool changeSprite);

    std::string errorText_;  // the wave-leave error line, composed in place (reserved at Awake)
};
