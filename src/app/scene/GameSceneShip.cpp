// The game scene's player ship with its parts, bars, wreck and dark panel, and the HUD texts.
#include <string_view>

#include "app/data/GameData.h"
#include "app/scene/GameScene.h"
#include "app/scene/GameSceneAssembly.h"
#include "app/scene/SceneParts.h"
#include "app/scene/TemplateBuilder.h"
#include "core/CollisionRules.h"
#include "core/Tags.h"
#include "core/GameManager.h"
#include "enemies/EnemyEntity.h"
#include "host/Animator.h"
#include "host/Canvas.h"
#include "host/GameObject.h"
#include "host/Image.h"
#include "host/Rigidbody2D.h"
#include "host/Slider.h"
#include "host/SpriteLibrary.h"
#include "host/SpriteRenderer.h"
#include "host/Text.h"
#include "host/World.h"
#include "player/Death.h"
#include "player/PlayerShip.h"

using host::GameObject;
using host::Vec3;
using namespace scene_parts;

// Reads gm_ with its ships, aimsAtPlayer_ and, through BuildShipHud, hud_, so the manager, the
// templates and the HUD must exist first. The three steps called at the end use the ship_ set here
// and cannot move ahead of it.
void GameSceneAssembly::BuildShip() {
    const GameData::Settings& s = d_.settings;
    GameObject& o = w_.CreateObject(GameScene::kShipObject);
    o.transform().SetPosition({PlayerShip::kFlightX, 0.0f, 0.0f});
    o.SetTag(tags::kPlayer);
    Body(o, host::RigidbodyType2D::Kinematic);
    Box(o, s.shipCollider, true);
    collision_rules::Apply(o);
    ship_ = &o.AddComponent<PlayerShip>();
    ship_->upperLimit = s.upperLimit;
    ship_->lowerLimit = s.lowerLimit;
    ship_->shieldRechargeTime = s.shieldRechargeTime;
    ship_->shieldChargeRate = s.shieldChargeRate;
    ship_->rotationSpeed = s.rotationSpeed;
    ship_->rotationDegree = s.rotationDegree;
    // The ship starts on the first definition, which is also the one the store marks as owned from
    // the start. With an empty list both pointers are null.
    ship_->apprenticeShip = gm_->allShips.empty() ? nullptr : gm_->allShips.front();
    ship_->pShipData = ship_->apprenticeShip;

    // The parts the ship dresses from its definition on each rebuild.
    GameObject& body = w_.CreateObject("body", &o);
    ship_->shipObject = &body.transform();
    // The parts take neighbouring draw orders: thruster at kShip, body at +1, gun at +2 and both
    // muzzles at +3. A part added between them needs the later ones renumbered.
    ship_->shipBodyGraphic = &Renderer(body, nullptr, draw_order::kShip + 1);
    GameObject& gun = w_.CreateObject("gun", &body);
    // One transform serves as both the gun and its mounting point, so moving either moves the same
    // object. The thruster and the first muzzle are doubled in the same way.
    ship_->shipGun = ship_->shipGunPosition = &gun.transform();
    ship_->shipGunGraphic = &Renderer(gun, nullptr, draw_order::kShip + 2);
    GameObject& thruster = w_.CreateObject("thruster", &body);
    ship_->thrusterA = ship_->shipThrusterPosition = &thruster.transform();
    ship_->shipThrusterGraphic = &Renderer(thruster, nullptr, draw_order::kShip);
    GameObject& muzzleA = w_.CreateObject("muzzleA", &body);
    ship_->muzzle = ship_->shipMuzzlePositionA = &muzzleA.transform();
    ship_->shipMuzzleGraphicA = &Renderer(muzzleA, nullptr, draw_order::kShip + 3);
    ship_->muzzleAAnim = &muzzleA.AddComponent<host::Animator>();
    GameObject& muzzleB = w_.CreateObject("muzzleB", &body);
    ship_->shipMuzzlePositionB = &muzzleB.transform();
    ship_->shipMuzzleGraphicB = &Renderer(muzzleB, nullptr, draw_order::kShip + 3);
    ship_->muzzleBAnim = &muzzleB.AddComponent<host::Animator>();
    gm_->playerScript = ship_;
    gm_->playerShip = &o;
    // The templates were made before there was a ship to point at, so their aim target can only be
    // filled in now.
    for (EnemyEntity* e : aimsAtPlayer_) e->aimTargetCD = &o;

    BuildShipHud();
    BuildWreck();
    BuildDarkPanel();
}

void GameSceneAssembly::BuildWreck() {
    // The ship's body and gun and a few pieces, pushed apart on each activation.
    const GameData::Settings& s = d_.settings;
    GameObject& wreck = w_.CreateObject(GameScene::kWreckObject);
    auto& death = wreck.AddComponent<Death>();
    death.pShip = ship_;
    death.forceLimit = s.wreckForceLimit;
    death.torqueLimit = s.wreckTorqueLimit;
    // Each call adds one entry to death.parts and one to wreckPlaces_, so the two lists stay in
    // step: index 0 is the body, 1 the gun, 2 to 4 the debris. Adding to one without the other
    // would put parts back in the wrong places.
    auto part = [&](const char* name, host::Sprite* sprite, Vec3 at) -> host::SpriteRenderer& {
        GameObject& p = w_.CreateObject(name, &wreck);
        p.transform().SetLocalPosition(at);
        host::Rigidbody2D& rb = Body(p, host::RigidbodyType2D::Dynamic);
        rb.linearDrag = 0.5f;
        death.parts.push_back(&rb);
        wreckPlaces_.push_back(at);
        return Renderer(p, sprite, draw_order::kShip + 1);
    };
    // Death gets the renderers of the body and gun, which start without a sprite. The debris
    // pieces share one fixed sprite, so their returned renderers are dropped.
    death.body = &part("wreckBody", nullptr, {0.0f, 0.0f, 0.0f});
    death.gun = &part("wreckGun", nullptr, {0.2f, -0.2f, 0.0f});
    host::Sprite* debris = &w_.sprites().Add({"wreck_debris", 22, 14, 100.0f, {0.85f, 0.45f, 0.2f, 1.0f}});
    part("debrisA", debris, {-0.4f, 0.2f, 0.0f});
    part("debrisB", debris, {0.4f, 0.25f, 0.0f});
    part("debrisC", debris, {0.0f, -0.35f, 0.0f});
    ship_->deathFX = &wreck;
    gm_->playerDeathExplosion = &wreck;
    // Switched off before the build ends and its objects wake together, so the scene does not open
    // with the wreck bursting apart.
    wreck.SetActive(false);
}

// Stretches a near-black image at 55 percent opacity over the whole canvas, so the picture beneath
// stays visible but dimmed. Ship and manager hold the same object, so a change of its active state
// by one is seen by the other.
void GameSceneAssembly::BuildDarkPanel() {
    GameObject& panel = w_.CreateObject("PanelDark");
    Rect(panel, 0, 0, static_cast<float>(host::canvas::kWidth), static_cast<float>(host::canvas::kHeight));
    panel.AddComponent<host::Image>().color = {0.0f, 0.0f, 0.02f, 0.55f};
    ship_->panelDark = &panel;
    gm_->panelGoDark = &panel;
    panel.SetActive(false);
}
