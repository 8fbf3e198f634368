#pragma once
// An earlier results screen, for scenes that place it instead of the run's tally. A count counts
// the run's three counters up bar by bar (ships destroyed, whole distance units, coins collected)
// with a pause after each bar, then drains the bars from the last to the first, unit by unit, into
// the dump bar, which pops a coin each time it overflows. `Skip` shows the final numbers at once.
//
// Payment: the reward is Σ (weight × total, cut to a whole number) / the dump size, credited and
// saved once when the count starts. The drain and `Skip` only show it, so the payout is the same
// whatever the frame rate and however the screen is left. A dump size of 0 or less pays nothing
// (the data loader refuses it).
//
// Kept between counts, as the screen always has: each bar's `count` (a count left mid-way starts
// the next one from there) and `multiplierIncreaseRate`.
// No shipped scene places it (a run ends on CoinsEarnedMk3's tally); a scene that does gives it
// its bars with PresentationScene::Configure (presentation.json's earlier tallies).

#include <vector>

#include "host/Behaviour.h"
#include "presentation/EarnedBar.h"

namespace host {
class Animator;
class AudioSource;
}  // namespace host

class CoinsEarnedMk2 : public host::BehaviourOf<CoinsEarnedMk2> {
public:
    /// Set to 1 when a count starts; nothing else reads it.
    float speedMultiplier = 1.0f;
    /// The count-up's rate factor: grows by the factor (1 + frame time) every frame, back to 1
    /// for each bar.
    float multiplierIncreaseRate = 0.1f;
    /// Gets the trigger "pop" for each coin the dump bar pops.
    host::Animator* anim = nullptr;
    /// Totals drawn at random from 10 to 99 instead of the run's counters.
    bool debugMode = false;
    /// 0 ships destroyed, 1 distance, 2 coins collected (at least three; more are counted too).
    std::vector<EarnedBar> bars;
    EarnedBar dumpBar;
    host::AudioSource* aSource = nullptr;
    int stage = 0;
    bool counting = false;
    bool emptying = false;
    /// Coins popped by the dump bar so far in this count (the display of the drain).
    int totalCoinsEarned = 0;
    /// Whole units of the draining bar not yet passed to the dump.
    int barCounter = 0;
    /// Units per second.
    float baseSpeed = 0.0f;
    float howLongPauseBeforeBars = 0.5f;
    float barPauseTimer = 0.0f;
    bool barPauseCounting = false;

    /// Starts a count and pays its reward. Runs each time the object becomes active.
    void StartCounting();
    /// Ends the count at once: every bar full, the reward and the dump's remainder shown; the
    /// object is deactivated.
    void Skip();
    /// The coins the current totals pay: Σ (weight × total, cut) / dump size, 0 for a dump size
    /// of 0 or less.
    int Payout() const;

protected:
    void OnEnable() override { StartCounting(); }
    void Update() override;

private:
    void CountUp(float dt);
    void Drain(float dt);
    void Caption(const EarnedBar& bar) const;
    void StartDrain();
    /// Valid bar index, or −1 with no bars.
    int ClampedStage() const;

    /// The reward paid when this count started.
    int paid_ = 0;
};
