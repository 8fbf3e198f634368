#pragma once
// The oldest results screen: counts up the ships, distance and coins bars, then deducts them one
// after another into a reward bar of 100 units that counts a coin each time it overflows. It
// counts on its own display only and credits nothing to the game manager.
//
// The steps run in a fixed order each frame (ships, distance, coins count-ups, then the ships,
// distance and coins deductions), each one setting the next, so several may run in one frame.
// Pace: a step of the bar with total n moves by frame time × base(n) × `speedMultipler`, with
// base(n) = 1 below 10 and n / 10 from there; `speedMultipler` grows by `speedMultiplierMultiplier`
// per second while steps run.
//
// Kept between activations, as the screen always has: the floats, `coinsAquired`,
// `speedMultipler` and the deduction flags (the disable step clears only the counting flags).
// No shipped scene places it (a run ends on CoinsEarnedMk3's tally); it is meant for a scene that
// wants the simplest results screen.

#include "host/Behaviour.h"

namespace host {
class AudioSource;
class GameObject;
class Slider;
class Text;
}  // namespace host

class CoinsEarned : public host::BehaviourOf<CoinsEarned> {
public:
    enum class States { Startup = 0, Ships = 1, Distance = 2, Coins = 3, DeductingShips = 4,
                        DeductingDistance = 5, DeductingCoins = 6, Done = 7 };

    /// Written at each transition; the flags below drive the steps.
    States currentState = States::Startup;
    /// Draws throw-away totals at set-up; changes nothing shown.
    bool debug = false;
    host::AudioSource* blipAudio = nullptr;
    float blipCounter = 0.0f;

    float floatShipsDestroyed = 0.0f;
    int currentShipsDestroyed = 0;
    int limitShipsDestroyed = 0;
    host::Text* textShipsDestroyed = nullptr;
    host::Slider* sliderShipsDestroyed = nullptr;
    bool countingShip = false;

    float floatTravelDistance = 0.0f;
    int currentTravelDistance = 0;
    int limitTravelDistance = 0;
    host::Text* textTravelDistance = nullptr;
    host::Slider* sliderTravelDistance = nullptr;
    bool countingTravel = false;

    float floatCoinsCollected = 0.0f;
    int currentCoinsCollected = 0;
    int limitCoinsCollected = 0;
    host::Text* textCoinsCollected = nullptr;
    host::Slider* sliderCoinsCollected = nullptr;
    bool countingCoins = false;

    bool deductingShips = false;
    bool deductingDistance = false;

    float floatRewardCoins = 0.0f;
    int currentRewardCollected = 0;
    /// Declared; the reward bar's size is the constant 100.
    int limitRewardCollected = 0;
    host::Text* textRewardCollected = nullptr;
    host::Slider* sliderRewardCollected = nullptr;
    /// Cleared at set-up; no step reads it.
    bool countingReward = false;
    int coinsAquired = 0;
    /// The bonus: (ships + whole distance) / 100.
    int coinsToAddInFinalCalculation = 0;
    bool deductingCoins = false;

    float speedMultipler = 0.0f;
    float speedMultiplierMultiplier = 2.0f;
    float baseMultiplier = 5.0f;
    host::GameObject* noEnemiesDestroyed = nullptr;
    host::GameObject* noCoinsCollected = nullptr;

    /// Reads the run's counters and starts the ships count-up. Runs each time the object is enabled.
    void Setup();
    /// `input` / `multipleOfWhat` cut toward zero; 0 when `multipleOfWhat` is 0.
    static int ReturnMultiple(int input, int multipleOfWhat);
    /// The pace of a bar of total n: 1 below 10, else n / 10.
    static int Base(int n) { return n < 10 ? 1 : n / 10; }

protected:
    void OnEnable() override { Setup(); }
    void OnDisable() override;
    void Update() override;

private:
    /// Ramps the pace and returns this frame's step.
    float Step(float dt);
    void Tick(float dt);
    void ShipsUp(float dt);
    void DistanceUp(float dt);
    void CoinsUp(float dt);
    /// One deduction step of a bar into the reward; true once the bar's whole part is below 0.
    bool Deduct(float dt, float& value, int total, host::Text* text, host::Slider* slider);
    void ResetBars();
};
