// The enemy's movement: each action builds a move path and a look path, picks a duration, may open
// shooting windows, and hands the movement to a progress tween; each frame the ship is placed on
// the move path at that progress and turned toward the look path. When the tween completes the
// next action starts; a non-boss that runs out of actions leaves without reward.
#include <cmath>

#include "core/GameManager.h"
#include "core/PoolingSystemExtensions.h"
#include "enemies/EnemyEntity.h"
#include "enemies/EnemySpawner.h"
#include "host/Path.h"
#include "host/TextFormat.h"
#include "host/Tweener.h"
#include "host/World.h"

namespace {

// The look paths lie far to the left: ships face left.
constexpr float kLookX = -100.0f;

using V = host::Vec3;

}  // namespace

float EnemyEntity::SpreadEntryHeight(float y) {
    GameManager* gm = GameManager::gManager;
    if (!gm) return y;
    if (std::fabs(y - gm->lastShipYPosition) < 0.5f) {
        const float T = GameManager::topLimitSpawning;
        const float B = GameManager::bottomLimitSpawning;
        if (world().chance().Value() < 0.5f) {
            y += 0.5f;
            if (y > T - 5.0f) y = T - 5.0f;
        } else {
            y -= 0.5f;
            if (y < B + 5.0f) y = B + 5.0f;
        }
    }
    return y;
}

void EnemyEntity::DoAction() {
    // 1. Contacts under way are reported again; 2. fresh paths.
    RefreshCollider();
    movePathList.clear();
    lookPathList.clear();
    // 3. Nothing to do.
    if (actions.empty()) {
        world().log().Info("Actions array empty.");
        return;
    }
    if (currentAction < 0 || static_cast<size_t>(currentAction) >= actions.size()) currentAction = 0;

    host::Chance& rng = world().chance();
    GameManager* gm = GameManager::gManager;
    const float R = GameManager::rightSideXSpawning;
    const float L = GameManager::leftSideXDespawning;
    const float T = GameManager::topLimitSpawning;
    const float B = GameManager::bottomLimitSpawning;
    const V P = player ? player->transform().position() : V{};
    const V S = transform().position();
    const V Last = lastPosition;
    auto move = [&](V a, V b) {
        movePathList.push_back(a);
        movePathList.push_back(b);
    };
    auto look = [&](float y) {
        lookPathList.push_back({kLookX, y, 0.0f});
        lookPathList.push_back({kLookX, y, 0.0f});
    };
    // Entry actions with a random height: the spread height becomes the last entrant's after the
    // movement has started.
    auto enterAt = [&](float y0, float ySpread, float duration) {
        move({R, y0, 0.0f}, {R - 10.0f, ySpread, 0.0f});
        look(0.0f);
        MovePath(duration, false);
        if (gm) gm->lastShipYPosition = ySpread;
    };

    // 4. The action.
    const std::string_view a = actions[static_cast<size_t>(currentAction)];
    if (a == "waitForever") {
        move(Last, {R - 10.0f, rng.Range(B + 5.0f, T - 5.0f), 0.0f});
        look(P.y);
        MovePath(30.0f, false);
    } else if (a == "enterMiddle") {
        move({R, 0, 0}, {R - 10.0f, 0, 0});
        look(0.0f);
        MovePath(3.0f, false);
    } else if (a == "enterRandomMiddle") {
        enterAt(0.0f, SpreadEntryHeight(rng.Range(-2.0f, 2.0f)), 3.0f);
    } else if (a == "enterRandomTop") {
        enterAt(0.0f, SpreadEntryHeight(rng.Range(1.0f, 3.0f)), 3.0f);
    } else if (a == "enterRandomBottom") {
        enterAt(0.0f, SpreadEntryHeight(rng.Range(-3.0f, -1.0f)), 3.0f);
    } else if (a == "enterPlayer") {
        move({R, P.y, 0.0f}, {R - 10.0f, P.y, 0.0f});
        look(P.y);
        MovePath(3.0f, false);
    } else if (a == "enterRandom" || a == "enterRushRandom") {
        const float y = SpreadEntryHeight(rng.Range(B + 5.0f, T - 5.0f));
        const float y0 = rng.Range(B + 5.0f, T - 5.0f);
        move({R, y0, 0.0f}, {R - 10.0f, y, 0.0f});
        look(P.y);
        MovePath(a == "enterRandom" ? 3.0f : 2.0f, false);
        if (gm) gm->lastShipYPosition = y;
    } else if (a == "enterBoss") {
        if (firstLoop) move({R - 10.0f, 0, 0}, {R - 10.0f, 0, 0});
        else move({R, 0, 0}, {R - 10.0f, 0, 0});
        look(S.y);
        MovePath(1.0f, firstLoop);
    } else if (a == "endLoopBoss") {
        move(Last, {R - 10.0f, 0, 0});
        look(P.y);
        MovePath(3.0f, false);
    } else if (a == "exitLeft") {
        move(Last, {L, Last.y, 0.0f});
        look(Last.y);
        MovePath(1.0f, false);
    } else if (a == "wait" || a == "wait1") {
        move(Last, Last);
        look(Last.y);
        MovePath(a == "wait" ? 3.0f : 1.0f, false);
    } else if (a == "waitAndShootBurst" || a == "waitAndShoot1Sec" || a == "waitAndShoot3Sec") {
        move(Last, Last);
        look(Last.y);
        isShootingA = true;
        ShootA();
        MovePath(a == "waitAndShootBurst" ? 0.000001f : (a == "waitAndShoot1Sec" ? 1.0f : 3.0f), false);
    } else if (a == "waitAndShoot3SecAB") {
        move(Last, Last);
        look(Last.y);
        isShootingA = true;
        ShootA();
        isShootingB = true;
        ShootB();
        MovePath(1.0f, false);
    } else if (a == "fromHereToRandomShootCD" || a == "fromHereToRandom") {
        const int k = rng.Range(0, 8);
        move(S, {static_cast<float>(k), rng.Range(-2.0f, 2.0f), 0.0f});
        look(Last.y);
        if (a == "fromHereToRandomShootCD") {
            isShootingCD = true;
            ShootCD();
        }
        MovePath(2.0f, false);
    } else if (a == "fromHereToRandomLookat") {
        const int k = rng.Range(-6, 6);
        move(Last, {static_cast<float>(k), rng.Range(-6.0f, 6.0f), 0.0f});
        lookPathList.push_back(P);
        lookPathList.push_back(P);
        MovePath(2.0f, false);
    } else if (a == "ramStraight") {
        movePathList.push_back(Last);
        movePathList.push_back(P);
        movePathList.push_back({L, P.y, 0.0f});
        look(P.y);
        MovePath(2.0f, false);
    } else {
        // A name outside the vocabulary: say so and go on with the next action, through a
        // movement that stays put and ends at the next tween step (never inside this call, so a
        // ship's enable step always finishes before its list moves on).
        world().log().Warning(host::Concat("Unknown enemy action \"", a, "\" in behaviour \"", behavior,
                                           "\"; skipped."));
        move(Last, Last);
        look(Last.y);
        MovePath(0.0f, true);
    }
    // 5. Where this action ends.
    if (!movePathList.empty()) lastPosition = movePathList.back();
}

void EnemyEntity::MovePath(float duration, bool cancelDelay) { SlideTo(1.0f, duration, cancelDelay); }

void EnemyEntity::SlideTo(float position, float duration, bool cancelDelay) {
    // 1. The size delay, unless cancelled.
    const float time = static_cast<float>(shipSizeDelay) + duration - (cancelDelay ? static_cast<float>(shipSizeDelay) : 0.0f);
    // 2.–3. From the start; an interrupted movement never completes.
    percentage = 0.0f;
    world().tweens().Stop(gameObject());
    // 4. The first action starts where its path starts.
    if (currentAction == 0 && !movePathList.empty()) transform().SetPosition(movePathList.front());
    // 5. The progress tween.
    world().tweens().Value<&EnemyEntity::SlidePercentage, &EnemyEntity::MovementComplete>(*this, percentage, position,
                                                                                           time, host::Ease::OutSine);
    // 6.
    isMoving = true;
}

void EnemyEntity::SlidePercentage(float p) { percentage = p; }

void EnemyEntity::PlacementOnPath() {
    host::Transform& t = transform();
    if (!movePathList.empty()) t.SetPosition(host::Path::PointAt(movePathList, percentage));
    if (lookPathList.empty()) return;
    const V lookPoint = host::Path::PointAt(lookPathList, percentage);
    if (!overrideLookAtPlayer && lookTarget) lookTarget->transform().SetPosition(lookPoint);
    t.LookAt(lookPoint, V::Up());
    if (overrideLookAtPlayer && player) {
        const host::Vec2 n = player->transform().position().xy().Normalized();
        t.SetEulerAngles({-57.29578f * std::atan2(n.y, n.x), 90.0f, 180.0f});
    }
}

void EnemyEntity::MovementComplete() {
    // 1. Windows closed; the next action.
    isShootingA = isShootingB = isShootingCD = false;
    firstLoop = true;
    currentAction += 1;
    // 2. More actions.
    if (currentAction >= 0 && static_cast<size_t>(currentAction) < actions.size()) {
        DoAction();
        return;
    }
    // 3. A boss starts over.
    if (boss) {
        currentAction = 0;
        world().log().Info("Restarting actions");
        DoAction();
        return;
    }
    // 4. Anyone else leaves without reward.
    actions.clear();
    movePathList.clear();
    lookPathList.clear();
    firstLoop = false;
    LeaveWave();
    GameManager* gm = GameManager::gManager;
    if (EnemySpawner* spawner = gm ? gm->enemySpawner : nullptr) std::erase(spawner->enemiesToDisable, &gameObject());
    PoolingSystemExtensions::DestroyAPS(&gameObject());
}
