#pragma once
// The player's ship, built from a ship definition. It moves only up and down, tilts toward its
// motion, keeps its gun level, finds the enemy straight ahead with a ray, fires lasers on a
// cooldown and (on ships that can) a homing rocket after every few lasers, takes hits through its
// shield and hull, recharges its shield, picks up coins, and breaks apart when the hull is gone;
// the run ends two seconds of game time later.

#include "host/Behaviour.h"
#include "host/Vec2.h"
#include "host/Vec3.h"

namespace host {
class Animator;
class GameObject;
class Slider;
class SpriteRenderer;
class Transform;
}  // namespace host

struct PlayerShipData;

class PlayerShip : public host::BehaviourOf<PlayerShip> {
public:
    /// The x the ship flies at: it moves only up and down, and its limits put it back here.
    static constexpr float kFlightX = -6.0f;

    // Every pointer is an editor value (a non-owning reference into the scene or to a shared
    // definition) unless stated otherwise.
    PlayerShipData* pShipData = nullptr;
    PlayerShipData* apprenticeShip = nullptr;
    host::SpriteRenderer* shipBodyGraphic = nullptr;
    host::SpriteRenderer* shipGunGraphic = nullptr;
    host::SpriteRenderer* shipMuzzleGraphicA = nullptr;
    host::SpriteRenderer* shipMuzzleGraphicB = nullptr;
    host::SpriteRenderer* shipThrusterGraphic = nullptr;
    host::Transform* shipGunPosition = nullptr;
    host::Transform* shipThrusterPosition = nullptr;
    host::Transform* shipMuzzlePositionA = nullptr;
    host::Transform* shipMuzzlePositionB = nullptr;
    bool missileCapable = false;
    host::Animator* muzzleAAnim = nullptr;
    host::Animator* muzzleBAnim = nullptr;
    float maxHealth = 100.0f;
    float currentHealth = 100.0f;
    float maxShield = 100.0f;
    float currentShield = 100.0f;
    host::Slider* healthSlider = nullptr;
    host::Slider* shieldSlider = nullptr;
    float shieldRechargeTime = 0.0f;
    float shieldRechargeTimer = 0.0f;
    bool shieldRechargeCounting = false;
    bool healingShield = false;
    float shieldChargeRate = 0.0f;
    float vertical = 0.0f;
    host::Transform* shipObject = nullptr;
    float rotationSpeed = 1.0f;
    int rotationDegree = 10;
    float movementSpeed = 1.0f;
    bool twoThrusters = false;
    host::Transform* thrusterA = nullptr;
    host::Transform* thrusterB = nullptr;
    host::Transform* shipGun = nullptr;
    float upperLimit = 0.0f;
    float lowerLimit = 0.0f;
    host::GameObject* projectile = nullptr;
    host::Vec2 projectileOffset{};
    host::Transform* muzzle = nullptr;
    bool isDuringCooldown = false;
    float coolDown = 0.1f;
    float coolDownTimer = 0.0f;
    /// The enemy found ahead by the ray, and the rockets' target (set by the code).
    host::Transform* enemyShipFacing = nullptr;
    host::GameObject* deathFX = nullptr;
    host::GameObject* panelDark = nullptr;
    bool gettingTouchPosition = false;
    int missileEvery = 5;
    int projectileCount = 0;
    float colorTimer = 0.0f;
    bool colorCounting = false;

    /// Rebuilds the ship from its definition (or the apprentice ship) and sets the bars.
    void SetupShip();
    void Fire();
    void FireRocket();
    /// Shield first, then hull; a hit that leaves the hull at 0 or below ends the run.
    void TakeDamage(float amount);
    void FlashRed();
    /// Wreck, dark panel, ship gone; the run ends 2 s of game time later. Nothing in god mode.
    void Die();
    void PreGameOver();
    void GameOver(bool showCoinsEarned);
    void SetJoystick(host::Vec2 v2);
    void ResetJoystick();

    void RemapReferences(const host::CloneMap& map) override;

protected:
    void OnEnable() override;
    void Update() override;
    void OnTriggerEnter2D(host::Collider2D& other) override;
    void OnCollisionExit2D(host::Collision2D& collision) override;

private:
    void SetBars();
    void ShootLaser();
    /// Where lasers and rockets appear: the muzzle plus the definition's offset, depth 0.
    host::Vec3 ShotOrigin() const;
};
