#pragma once
// The results screen of a run. Its activation (StartCount) turns the run's three counters (enemy
// ships destroyed, whole distance units, coins collected) into a coin reward and credits it to the
// game manager at once; everything after that is presentation: the three bars fill one after
// another, then drain one after another into the dump bar, whose caption counts up to the reward.
//
// `stage` is shared by both phases and names a different bar in each:
//   fill  (`filling`):  0 enemies, 1 distance, 2 coins
//   dump  (`emptying`): 0 coins,   1 distance, 2 enemies
// The rate starts at `fillRate` and grows by 50 units per second while a phase runs; it falls back
// to `fillRate` each time a bar finishes filling (not between the bars of the dump phase).
//
// A count ends in one of four ways: the enemies bar drained at the end of the dump phase; the
// distance bar full with no coins to count; the enemies bar full with neither distance nor coins;
// nothing to count at all. Every end writes the reward into the dump caption and stops the sound.
// A new count starts afresh even when the previous one was left mid-dump. The counting sound (a
// looped tick) plays faster and higher as the rate grows, so the ticks follow the count.
//
// Widget fields are editor values (non-owning). A missing bar is replaced by a private stand-in,
// so the count and the credit never depend on the screen being complete.

#include <array>

#include "host/Behaviour.h"
#include "host/Slider.h"

namespace host {
class AudioSource;
class GameObject;
class Text;
}  // namespace host

class CoinsEarnedMk3 : public host::BehaviourOf<CoinsEarnedMk3> {
public:
    bool debug = false;
    /// Three entries; nothing reads or writes them.
    std::array<bool, 3> stageLock{};
    /// The counting sound: started when a count starts, stopped when it ends.
    host::AudioSource* aSource = nullptr;

    host::Slider* enemiesDestroyed = nullptr;
    host::Text* enemiesDestroyedT = nullptr;
    bool countEnemies = false;
    bool completedEnemies = false;
    host::GameObject* noEnemiesDestroyed = nullptr;

    host::Slider* travelDistance = nullptr;
    host::Text* travelDistanceT = nullptr;
    bool countTravel = false;
    bool completedTravel = false;
    host::GameObject* noTravelDistance = nullptr;

    host::Slider* coinsCollected = nullptr;
    host::Text* coinsCollectedT = nullptr;
    bool countCoins = false;
    bool completedCoins = false;
    host::GameObject* noCoinsCollected = nullptr;

    /// The dump bar; its total is the reward.
    host::Slider* dumpSlider = nullptr;
    host::Text* dumpText = nullptr;

    int stage = 0;
    bool filling = false;
    bool emptying = false;
    /// Base rate in bar units per second.
    float fillRate = 1.0f;
    float localFillRate = 0.0f;

    /// The counting sound's pitch (and so its ticks' pace) at a rate: from 0.8 at the slowest to
    /// 2 from 48 units a second on.
    static float CounterPitch(float rate);

    /// Starts a count: reads the run's counters, sets up the bars and credits the reward. Runs
    /// each time the object becomes active.
    void StartCount();
    /// The count has ended (filled, and drained when there was something to drain): the reward
    /// is on the dump bar and its caption.
    bool counted() const { return counted_; }

protected:
    void OnEnable() override { StartCount(); }
    void Update() override;

private:
    host::Slider& Enemies() { return enemiesDestroyed ? *enemiesDestroyed : spare_[0]; }
    host::Slider& Travel() { return travelDistance ? *travelDistance : spare_[1]; }
    host::Slider& Coins() { return coinsCollected ? *coinsCollected : spare_[2]; }
    host::Slider& Dump() { return dumpSlider ? *dumpSlider : spare_[3]; }
    void Fill(float dt);
    void Drain(float dt);
    /// The end of a count, with or without a dump phase: the reward on the dump bar and in its
    /// caption, the sound stopped.
    void EndCount();
    void Progress(const char* line);

    /// The reward credited by the current count.
    int reward_ = 0;
    bool counted_ = false;
    std::array<host::Slider, 4> spare_{};
};
