/*
 * Plays the results screen as a chain of stages driven by flags. Setup copies the run's totals,
 * then ships, distance and coins count up in turn. After that the same three values are drained in
 * the same order into a reward bar that pays a coin each time it overflows. All stages share one
 * accelerating speed multiplier and one blip timer, and currentState only mirrors the flags that
 * steer Update.
 */
#include "presentation/CoinsEarned.h"

#include "core/GameManager.h"
#include "host/AudioSource.h"
#include "host/GameObject.h"
#include "host/Slider.h"
#include "host/Text.h"
#include "host/TextFormat.h"
#include "host/World.h"
#include "presentation/BarCaption.h"

namespace {

/// The reward bar's size: one coin each time it overflows.
constexpr int kRewardBarSize = 100;
constexpr float kTicksPerUnit = 5.0f;

// This helper and the two below skip null references, so a missing panel or bar does not stop the
// counting.
void Show(host::GameObject* o, bool on) {
    if (o) o->SetActive(on);
}

void SetBar(host::Slider* s, float value) {
    if (s) s->SetValue(value);
}

void SetMax(host::Slider* s, float max) {
    if (s) s->SetMaxValue(max);
}

}  // namespace

// Despite the name this is the whole quotient: 250 and 100 give 2. A zero divisor gives 0 instead
// of a division error.
int CoinsEarned::ReturnMultiple(int input, int multipleOfWhat) {
    return multipleOfWhat == 0 ? 0 : input / multipleOfWhat;
}

void CoinsEarned::ResetBars() {
    SetBar(sliderShipsDestroyed, 0.0f);
    SetBar(sliderTravelDistance, 0.0f);
    SetBar(sliderCoinsCollected, 0.0f);
    for (host::Text* t : {textShipsDestroyed, textTravelDistance, textCoinsCollected})
        if (t) t->SetText("0");
}

// Takes a snapshot of the session counters, so they must be final by now; later changes do not
// reach the screen.
void CoinsEarned::Setup() {
    ResetBars();
    if (debug) {
        // Throw-away totals: the run's counters replace them right below.
        limitShipsDestroyed = world().chance().Range(300, 1000);
        limitTravelDistance = world().chance().Range(500, 1000);
        limitCoinsCollected = world().chance().Range(5, 20);
        currentRewardCollected = 0;
    }
    const GameManager* gm = GameManager::gManager;
    limitShipsDestroyed = gm ? gm->currentSessionShipsKilled : 0;
    limitTravelDistance = gm ? static_cast<int>(gm->currentSessionDistanceTraveled) : 0;
    // One bonus coin per 100 ships and distance units together, rounded down: 250 ships and a
    // distance of 1340 give 1590 / 100 = 15. It must precede the next line, where 7 collected
    // coins then make a coin total of 22.
    coinsToAddInFinalCalculation = (limitShipsDestroyed + limitTravelDistance) / 100;
    limitCoinsCollected = (gm ? gm->currentSessionCoinsCollected : 0) + coinsToAddInFinalCalculation;
    currentState = States::Ships;
    countingShip = true;
    countingTravel = false;
    countingCoins = false;
    countingReward = false;
}

// Puts the count-up back at its first stage, so that the next enabling begins with the ships.
void CoinsEarned::OnDisable() {
    ResetBars();
    countingCoins = false;
    countingReward = false;
    currentState = States::Ships;
    countingShip = true;
    countingTravel = false;
}

// The multiplier grows before it is used, so a stage speeds up the longer it lasts. With a growth
// of 1 per second, a base of 100 and a multiplier of 1, a frame of 0.02 s raises it to 1.02 and
// returns 2.04.
float CoinsEarned::Step(float dt) {
    speedMultipler += dt * speedMultiplierMultiplier;
    return dt * baseMultiplier * speedMultipler;
}

// Blips come faster as the counting speeds up. At multiplier 1, frames of 0.03 s add 0.15 each, so
// the seventh one passes 1 and plays. The excess is dropped, so one call plays one blip at most.
void CoinsEarned::Tick(float dt) {
    blipCounter += dt * kTicksPerUnit * speedMultipler;
    if (blipCounter > 1.0f) {
        blipCounter = 0.0f;
        if (blipAudio) blipAudio->Play();
    }
}

void CoinsEarned::Update() {
    const float dt = world().time().deltaTime();
    // The checks stand in stage order, so a stage that ends hands over to the next within the same
    // frame. With no ships and no distance, the coins start counting in the very first frame.
    if (countingShip) ShipsUp(dt);
    if (countingTravel) DistanceUp(dt);
    if (countingCoins) CoinsUp(dt);
    if (deductingShips &&
        Deduct(dt, floatShipsDestroyed, limitShipsDestroyed, textShipsDestroyed, sliderShipsDestroyed)) {
        deductingShips = false;
        deductingDistance = true;
        currentState = States::DeductingDistance;
    }
    if (deductingDistance &&
        Deduct(dt, floatTravelDistance, limitTravelDistance, textTravelDistance, sliderTravelDistance)) {
        deductingDistance = false;
        deductingCoins = true;
        currentState = States::DeductingCoins;
    }
    if (deductingCoins) {
        world().log().Info("-== Deducting coins...");
        if (Deduct(dt, floatCoinsCollected, limitCoinsCollected, textCoinsCollected, sliderCoinsCollected)) {
            deductingCoins = false;
            // No flag is set from here on, so further updates do nothing.
            currentState = States::Done;
        }
    }
}

void CoinsEarned::ShipsUp(float dt) {
    if (limitShipsDestroyed == 0) {
        Show(noEnemiesDestroyed, true);
    } else {
        Show(noEnemiesDestroyed, false);
        baseMultiplier = static_cast<float>(Base(limitShipsDestroyed));
        floatShipsDestroyed += Step(dt);
        Tick(dt);
        SetMax(sliderShipsDestroyed, static_cast<float>(limitShipsDestroyed));
        SetBar(sliderShipsDestroyed, floatShipsDestroyed);
        currentShipsDestroyed = static_cast<int>(floatShipsDestroyed);
        // The last step can overshoot, so the caption is held at the total: with 42 ships, 43.6
        // shows as 42.
        if (currentShipsDestroyed >= limitShipsDestroyed) currentShipsDestroyed = limitShipsDestroyed;
        bar_caption::Write(textShipsDestroyed, currentShipsDestroyed);
        if (currentShipsDestroyed < limitShipsDestroyed) return;
        // Reached only when the count is complete; the next stage starts again at normal pace
        // instead of inheriting this one's speed.
        speedMultipler = 1.0f;
    }
    countingShip = false;
    countingTravel = true;
    currentState = States::Distance;
}

void CoinsEarned::DistanceUp(float dt) {
    // An empty distance is passed over without a notice, unlike the ships and the coins.
    if (limitTravelDistance > 0) {
        baseMultiplier = static_cast<float>(Base(limitTravelDistance));
        floatTravelDistance += Step(dt);
        Tick(dt);
        SetMax(sliderTravelDistance, static_cast<float>(limitTravelDistance));
        SetBar(sliderTravelDistance, floatTravelDistance);
        currentTravelDistance = static_cast<int>(floatTravelDistance);
        if (currentTravelDistance >= limitTravelDistance) currentTravelDistance = limitTravelDistance;
        bar_caption::Write(textTravelDistance, currentTravelDistance);
        if (currentTravelDistance < limitTravelDistance) return;
        speedMultipler = 1.0f;
    }
    countingTravel = false;
    countingCoins = true;
    currentState = States::Coins;
}

void CoinsEarned::CoinsUp(float dt) {
    // This total includes the bonus, so the notice appears only when both are 0. With no coins but
    // a bonus of 15 the other branch runs, and its count ends in its first frame because 0 already
    // meets the target of 0.
    if (limitCoinsCollected == 0) {
        world().log().Info("-=    No coins collected!.");
        Show(noCoinsCollected, true);
    } else {
        Show(noCoinsCollected, false);
        // A fixed base, not one taken from the total: counting starts at roughly 5 coins per
        // second.
        baseMultiplier = 5.0f;
        // The bar is sized with the bonus but counts only the coins collected.
        const int collected = limitCoinsCollected - coinsToAddInFinalCalculation;
        floatCoinsCollected += Step(dt);
        Tick(dt);
        SetMax(sliderCoinsCollected, static_cast<float>(limitCoinsCollected));
        SetBar(sliderCoinsCollected, floatCoinsCollected);
        currentCoinsCollected = static_cast<int>(floatCoinsCollected);
        if (currentCoinsCollected >= collected) currentCoinsCollected = collected;
        bar_caption::Write(textCoinsCollected, currentCoinsCollected);
        if (currentCoinsCollected < collected) return;
        speedMultipler = 1.0f;
    }
    countingCoins = false;
    deductingShips = true;
    currentState = States::DeductingShips;
}

// Moves one step from the given value to the reward bar and returns true once the value is used
// up. The total only sets the pace; the amount drained is whatever the count-up left in the value.
// The multiplier is not reset between deductions, so they keep accelerating.
bool CoinsEarned::Deduct(float dt, float& value, int total, host::Text* text, host::Slider* slider) {
    baseMultiplier = static_cast<float>(Base(total));
    const float step = Step(dt);
    value -= step;
    floatRewardCoins += step;
    SetMax(sliderRewardCollected, static_cast<float>(kRewardBarSize));
    currentRewardCollected = static_cast<int>(floatRewardCoins);
    SetBar(sliderRewardCollected, static_cast<float>(currentRewardCollected));
    // The comparison uses the whole part: 100.9 stays on the bar, 101.2 pays a coin. The bar then
    // restarts at 0 without the excess, so one call pays one coin at most.
    if (currentRewardCollected > kRewardBarSize) {
        floatRewardCoins = 0.0f;
        currentRewardCollected = 0;
        ++coinsAquired;
        bar_caption::Write(textRewardCollected, coinsAquired);
        ++currentCoinsCollected;
        world().log().Info(host::Concat("Coins: ", host::TextFormat::Int(coinsAquired)));
    }
    Tick(dt);
    SetBar(slider, value);
    // The cast rounds toward zero, so -0.5 still counts as 0 and the stage goes on; it ends when
    // the value is -1 or lower.
    const int whole = static_cast<int>(value);
    if (whole < 0) {
        if (text) text->SetText("0");
        return true;
    }
    bar_caption::Write(text, whole);
    return false;
}
