/*
 * Runs the player's ship, from its definition through flight, fire and damage to the end of the
 * game. SetupShip copies the definition into the working fields, which Update, Fire and TakeDamage
 * then use, and OnEnable refills health and shield from the maxima. Trigger and collision
 * callbacks lead to TakeDamage, and a hit that empties the hull goes on through Die and, two
 * seconds later, PreGameOver to GameOver. Two flags drive the shield: shieldRechargeCounting waits
 * out the delay after a hit, then healingShield refills it. Coins, sounds and the end of the game
 * go through GameManager::gManager, which may be null.
 */
#include "player/PlayerShip.h"

#include <algorithm>
#include <cmath>

#include "core/GameManager.h"
#include "core/PoolKeys.h"
#include "core/PoolingSystemExtensions.h"
#include "core/Tags.h"
#include "enemies/Asteroid.h"
#include "enemies/EnemyEntity.h"
#include "enemies/EnemySpawner.h"
#include "host/Animator.h"
#include "host/CloneMap.h"
#include "host/CloneName.h"
#include "host/Collider2D.h"
#include "host/Collision2D.h"
#include "host/Mathf.h"
#include "host/PhysicsWorld2D.h"
#include "host/RaycastHit2D.h"
#include "host/Slider.h"
#include "host/SpriteRenderer.h"
#include "host/World.h"
#include "player/Missile.h"
#include "player/PlayerShipData.h"
#include "player/Projectile.h"
#include "presentation/AudioPlayer.h"

namespace {


// Scales a value to the bar's own range: 20 of 80 on a bar that ends at 1 shows 0.25. A missing
// bar is skipped.
void SetBar(host::Slider* bar, float current, float maximum) {
    if (!bar) return;
    bar->SetValue(host::Mathf::Lerp(0.0f, bar->maxValue(), host::Mathf::InverseLerp(0.0f, maximum, current)));
}

void SetSprite(host::SpriteRenderer* r, host::Sprite* s) {
    if (r) r->sprite = s;
}

void SetLocal(host::Transform* t, host::Vec2 p) {
    if (t) t->SetLocalPosition({p.x, p.y, 0.0f});
}

}  // namespace

// Lists the graphics, mounts and animators of the ship; deathFX, panelDark and the two sliders are
// not remapped here.
void PlayerShip::RemapReferences(const host::CloneMap& map) {
    map(shipBodyGraphic);
    map(shipGunGraphic);
    map(shipMuzzleGraphicA);
    map(shipMuzzleGraphicB);
    map(shipThrusterGraphic);
    map(shipGunPosition);
    map(shipThrusterPosition);
    map(shipMuzzlePositionA);
    map(shipMuzzlePositionB);
    map(muzzleAAnim);
    map(muzzleBAnim);
    map(shipObject);
    map(thrusterA);
    map(thrusterB);
    map(shipGun);
    map(muzzle);
}

// Makes the ship match pShipData and fills health and shield to their maxima, so calling it in
// flight also repairs the ship.
void PlayerShip::SetupShip() {
    // 1. A ship without a definition flies the apprentice ship.
    if (!pShipData) {
        if (!apprenticeShip) {
            world().log().Error("PlayerShip has no ship definition: neither pShipData nor apprenticeShip is set. "
                                "The ship is left as it is.");
            return;
        }
        world().log().Warning("Ship Data not assigned to PlayerShip object. Assigning apprentice ship instead.");
        pShipData = apprenticeShip;
        // Goes only one level deep, since pShipData is now set.
        SetupShip();
        SetBars();
        return;
    }
    const PlayerShipData& d = *pShipData;
    // 2. Ratings and values from the definition.
    movementSpeed = host::Mathf::Lerp(5.0f, 15.0f, d.speed / 100.0f);
    // A higher rating shortens the wait between shots: 0 gives 0.2 seconds, 50 gives 0.135 and 100
    // gives 0.07.
    coolDown = host::Mathf::Lerp(0.2f, 0.07f, d.rateOfFire / 100.0f);
    // The damage rating is kept by the manager, not the ship, so without a manager it is not
    // applied.
    if (GameManager::gManager) GameManager::gManager->playerDamageMultiplier = d.damage;
    maxHealth = currentHealth = d.maxHealth;
    maxShield = currentShield = d.maxShield;
    missileCapable = d.missileCapable;
    missileEvery = d.missileAfterHowManyShots;
    projectileOffset = d.projectileOffset;
    // 3. Graphics and mounts.
    SetSprite(shipBodyGraphic, d.bodyGraphic);
    SetSprite(shipGunGraphic, d.gunGraphic);
    SetSprite(shipThrusterGraphic, d.thrusterGraphic);
    SetSprite(shipMuzzleGraphicA, d.muzzleFlashGraphic);
    // A ship with one muzzle clears the second flash, which may still hold the graphic of an
    // earlier definition.
    SetSprite(shipMuzzleGraphicB, d.doubleMuzzles ? d.muzzleFlashGraphic : nullptr);
    SetLocal(shipGunPosition, d.gunPosition);
    SetLocal(shipThrusterPosition, d.thrusterPosition);
    SetLocal(shipMuzzlePositionA, d.muzzleFlashPositionA);
    SetLocal(shipMuzzlePositionB, d.muzzleFlashPositionB);
    if (shipGun) shipGun->SetLocalScale({d.gunScale.x, d.gunScale.y, 0.0f});
    if (shipThrusterPosition) shipThrusterPosition->SetRotation(host::Quaternion::Euler(0.0f, 0.0f, d.thrusterAngle));
    // 4. Bars.
    SetBars();
}

void PlayerShip::SetBars() {
    SetBar(healthSlider, currentHealth, maxHealth);
    SetBar(shieldSlider, currentShield, maxShield);
}

// Every activation starts with full health and shield, by the maxima the last SetupShip left.
void PlayerShip::OnEnable() {
    currentHealth = maxHealth;
    currentShield = maxShield;
}

// The order matters: the input is read before the tilt, flames and movement that use it, and the
// limits come after the movement. The cooldown runs after firing, so the frame of a shot already
// counts toward its wait.
void PlayerShip::Update() {
    const float dt = world().time().deltaTime();
    host::Transform& self = transform();

    // 1. Hit-flash fade: red back to white in half a second.
    if (colorCounting) {
        // Only green and blue rise with the timer; red is full in both the flash colour and white.
        colorTimer += 2.0f * dt;
        if (shipBodyGraphic) {
            host::Color c = shipBodyGraphic->color;
            c.g = colorTimer;
            c.b = colorTimer;
            shipBodyGraphic->color = c;
        }
        if (colorTimer > 1.0f) colorCounting = false;
    }
    // 2. Shield recharge.
    if (healingShield) {
        currentShield += dt * shieldChargeRate;
        SetBar(shieldSlider, currentShield, maxShield);
        // Reaching the maximum ends the recharge, and the shield never stays above it.
        if (currentShield >= maxShield) {
            currentShield = maxShield;
            healingShield = false;
        }
    }
    // 3. Recharge delay.
    if (shieldRechargeCounting) {
        shieldRechargeTimer += dt;
        // Hands over from waiting to refilling. A hit during either one starts the wait again, in
        // TakeDamage.
        if (shieldRechargeTimer > shieldRechargeTime) {
            shieldRechargeTimer = 0.0f;
            shieldRechargeCounting = false;
            healingShield = true;
        }
    }
    // 4. Target search straight ahead.
    // The ray reaches twice the spawning edge: nothing of the game lies beyond it (ships and rocks
    // are taken at the spawner, five units past the edge), so it finds what an endless ray would.
    const host::Vec3 at = self.position();
    // Measured from the ray's start, two units ahead of the ship: with the edge at 10 and the ship
    // at -6, the reach is 20 - (-4) = 24 and the ray ends at x = 20. A start beyond that point
    // gives 0, not a negative length.
    const float reach = std::max(0.0f, 2.0f * GameManager::rightSideXSpawning - (at.x + 2.0f));
    const host::RaycastHit2D hit = world().physics().Raycast({at.x + 2.0f, at.y}, {1.0f, 0.0f}, reach);
    // A miss keeps the last target, while hitting anything not tagged as an enemy, such as a rock,
    // clears it.
    if (hit) {
        host::GameObject* hitObject = hit.gameObject();
        enemyShipFacing = hitObject && hitObject->CompareTag(tags::kEnemy) ? &hitObject->transform() : nullptr;
    }
    // 5. Input: once the joystick has reported, the axis is not read again.
    if (!gettingTouchPosition) vertical = world().input().GetAxis("Vertical");
    // 6. Tilt toward the motion.
    if (shipObject) {
        // Maps the input from [-1, 1] to the tilt range: with 30 degrees, an input of 0.5 is 0.75
        // of the way and gives 15.
        const float angle = host::Mathf::Lerp(static_cast<float>(-rotationDegree), static_cast<float>(rotationDegree),
                                              host::Mathf::InverseLerp(-1.0f, 1.0f, vertical));
        const host::Vec3 e = shipObject->eulerAngles();
        const host::Quaternion target = host::Quaternion::Euler(e.x, e.y, angle);
        // Covers only a part of the remaining turn each frame, so the tilt eases in and out.
        shipObject->SetRotation(host::Quaternion::Lerp(shipObject->rotation(), target, dt * rotationSpeed));
    }
    // 7. Thruster flames.
    const float a = host::Mathf::Clamp01(std::fabs(vertical));
    // Flames grow with the input in either direction, at full input to three times their length
    // for the first and twice for the second.
    if (thrusterA) thrusterA->SetLocalScale({1.0f + 2.0f * a, 1.0f, 0.0f});
    if (twoThrusters && thrusterB) thrusterB->SetLocalScale({1.0f + a, 1.0f, 0.0f});
    // 8. The gun stays level whatever the tilt.
    if (shipGun) shipGun->SetRotation(host::Quaternion::Identity());
    // 9. Movement in the ship's own frame.
    self.Translate({0.0f, vertical * movementSpeed * dt, 0.0f});
    // 10. Limits.
    const float y = self.position().y;
    // Going past a limit also puts the ship back on its flight line at kFlightX.
    if (y < lowerLimit) self.SetPosition({kFlightX, lowerLimit, 0.0f});
    else if (y > upperLimit) self.SetPosition({kFlightX, upperLimit, 0.0f});
    // 11. Fire.
    // The fire action: Space by default (and J, a controller's A or right trigger), remappable.
    if (world().input().GetActionDown(host::Action::Fire)) Fire();
    // 12. Cooldown; the excess of the last frame is dropped.
    if (isDuringCooldown) {
        coolDownTimer += dt;
        if (coolDownTimer >= coolDown) {
            coolDownTimer = 0.0f;
            isDuringCooldown = false;
        }
    }
}

// The offset is added along the world's axes, so the tilt does not turn it. Without a muzzle the
// ship's own position serves.
host::Vec3 PlayerShip::ShotOrigin() const {
    const host::Vec3 m = muzzle ? muzzle->position() : transform().position();
    return {m.x + projectileOffset.x, m.y + projectileOffset.y, 0.0f};
}

// On a missile-capable ship, lasers are counted until the count exceeds missileEvery: with 3, four
// lasers are fired and the fifth shot is a rocket. Only lasers start the cooldown.
void PlayerShip::Fire() {
    if (isDuringCooldown) return;
    if (!missileCapable) {
        ShootLaser();
        isDuringCooldown = true;
    } else if (projectileCount > missileEvery) {
        projectileCount = 0;
        FireRocket();
    } else {
        ShootLaser();
        isDuringCooldown = true;
        projectileCount += 1;
    }
}

// Scale and graphic are set on every shot, because a laser from the pool may still have the looks
// of an earlier one. When the pool gives none, Fire still counts the shot and starts the cooldown.
void PlayerShip::ShootLaser() {
    host::GameObject* laser = PoolingSystemExtensions::InstantiateOrWarn(world().log(), pool_keys::kDefaultLaser, ShotOrigin(),
                                                                        host::Quaternion::Identity());
    if (!laser) return;
    if (muzzleAAnim) muzzleAAnim->SetTrigger("shoot");
    // Borrows the apprentice ship's looks without running SetupShip, so the ratings stay as they
    // are.
    if (!pShipData) pShipData = apprenticeShip;
    if (!pShipData) return;
    if (pShipData->doubleMuzzles && muzzleBAnim) muzzleBAnim->SetTrigger("shoot");
    laser->transform().SetLocalScale({pShipData->projectileScale.x, pShipData->projectileScale.y, 0.0f});
    if (auto* p = laser->GetComponent<Projectile>(); p && p->spriteRend) p->spriteRend->sprite = pShipData->projectileGraphic;
}

void PlayerShip::FireRocket() {
    host::GameObject* rocket = PoolingSystemExtensions::InstantiateOrWarn(world().log(), pool_keys::kPlayerMissile, ShotOrigin(),
                                                                         host::Quaternion::Identity());
    if (!rocket) return;
    // Without a target the rocket keeps whatever target it had from an earlier flight.
    if (enemyShipFacing)
        if (auto* m = rocket->GetComponent<Missile>()) m->target = enemyShipFacing;
}

// With a shield of 50, a hit of 30 leaves 20 and spares the hull. With a shield of 20 and a health
// of 100, a hit of 50 first raises health to 120 and then takes it to 70, so the hull loses the 30
// the shield did not absorb.
void PlayerShip::TakeDamage(float amount) {
    FlashRed();
    // Every hit restarts the recharge delay from zero, even one the shield absorbs.
    shieldRechargeCounting = true;
    healingShield = false;
    shieldRechargeTimer = 0.0f;
    bool reachesHull = true;
    if (currentShield > amount) {
        currentShield -= amount;
        // A shield worn below 1 lets the whole hit through as well.
        reachesHull = currentShield < 1.0f;
    } else {
        // The hull gets back what the shield absorbs, then takes the whole hit.
        currentHealth += currentShield;
        currentShield = 0.0f;
    }
    if (reachesHull) {
        // A hit equal to the health left is fatal.
        if (currentHealth > amount) {
            currentHealth -= amount;
        } else {
            currentHealth = 0.0f;
            shieldRechargeCounting = false;
            Die();
        }
    }
    SetBars();
}

// Only starts the flash; Update fades it back to white.
void PlayerShip::FlashRed() {
    if (GameManager::gManager && GameManager::gManager->aPlayer) GameManager::gManager->aPlayer->PlaySound("playerHit");
    if (shipBodyGraphic) shipBodyGraphic->color = host::Color::Red();
    colorTimer = 0.0f;
    colorCounting = true;
}

// In god mode it returns at once and the ship stays active. Otherwise the ship gives way to the
// wreck, and the end of the game follows after a delay.
void PlayerShip::Die() {
    if (GameManager::gManager && GameManager::gManager->godMode) return;
    // The fade runs in Update, which an inactive ship does not get, so the colour is restored
    // here.
    if (shipBodyGraphic) shipBodyGraphic->color = host::Color::White();
    colorCounting = false;
    if (deathFX) {
        deathFX->SetActive(true);
        deathFX->transform().SetPosition(transform().position());
    }
    if (panelDark) panelDark->SetActive(true);
    gameObject().SetActive(false);
    // Scheduled after the ship is switched off, so it relies on Invoke running for an inactive
    // object.
    Invoke<&PlayerShip::PreGameOver>(2.0f);
}

// Gives Invoke a method without arguments.
void PlayerShip::PreGameOver() { GameOver(true); }

// Hides the dark panel and the wreck even without a manager; the spawner is stopped before the
// manager ends the game.
void PlayerShip::GameOver(bool showCoinsEarned) {
    if (panelDark) panelDark->SetActive(false);
    if (deathFX) deathFX->SetActive(false);
    GameManager* gm = GameManager::gManager;
    if (!gm) return;
    gm->SetupDailyDisplay();
    if (EnemySpawner* spawner = gm->enemySpawner) spawner->StopForGameOver();
    gm->GameOver(showCoinsEarned);
}

void PlayerShip::SetJoystick(host::Vec2 v2) {
    gettingTouchPosition = true;
    vertical = v2.y;
}

// Leaves gettingTouchPosition set, so the axis stays unread and the ship holds its height once the
// joystick is released.
void PlayerShip::ResetJoystick() { vertical = 0.0f; }

// Sorts contacts by tag. The tests are separate, and anything that matches none of them has no
// effect.
void PlayerShip::OnTriggerEnter2D(host::Collider2D& other) {
    host::GameObject& c = other.gameObject();
    GameManager* gm = GameManager::gManager;
    // 1. A pooled coin.
    if (c.CompareTag(tags::kCoin) && host::IsCloneName(c.name(), pool_keys::kCoin) && gm) {
        // Taken off the manager's list before it is switched off, so the list no longer holds a
        // coin that was collected.
        std::erase(gm->coinsToDisable, &c);
        if (gm->aPlayer) gm->aPlayer->PlaySound("coin");
        gm->coins += 1;
        gm->currentSessionCoinsCollected += 1;
        gm->AddDailyProgress("coin", 1);
        c.SetActive(false);
        gm->UpdateUIInformation();
    }
    // 2. An asteroid: damage by its size, then it breaks (also when the hit ended the ship).
    if (c.CompareTag(tags::kAsteroid)) {
        // The damage is fixed by size here, before Break changes the asteroid.
        if (auto* asteroid = c.GetComponent<Asteroid>()) {
            switch (asteroid->size) {
                case Asteroid::ASTEROIDSIZE::small: TakeDamage(30.0f); break;
                case Asteroid::ASTEROIDSIZE::medium: TakeDamage(60.0f); break;
                case Asteroid::ASTEROIDSIZE::large: TakeDamage(100.0f); break;
            }
            asteroid->Break();
        }
    }
    // 3. An enemy shot: it keeps flying.
    if (c.CompareTag(tags::kEnemyLaser)) {
        if (auto* shot = c.GetComponent<Projectile>()) TakeDamage(shot->damage);
    }
    // 4. An enemy's hit area, a child of the enemy.
    if (c.CompareTag(tags::kEnemy) && c.parent()) {
        // The tag is on the child, but the damage value is on the parent's EnemyEntity, so a
        // tagged object without a parent does nothing here.
        if (auto* enemy = c.parent()->GetComponent<EnemyEntity>()) TakeDamage(enemy->damageTakenWhenTouch);
    }
}

// For solid contacts the damage falls when the two part, not when they meet, and the EnemyEntity
// is looked up on the touched object itself.
void PlayerShip::OnCollisionExit2D(host::Collision2D& collision) {
    host::GameObject& o = collision.gameObject();
    if (o.CompareTag(tags::kEnemy))
        if (auto* enemy = o.GetComponent<EnemyEntity>()) TakeDamage(enemy->damageTakenWhenTouch);
}
