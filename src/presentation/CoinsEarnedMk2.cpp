/*
 * Turns weighted totals into a coin reward, pays it up front, then plays it back as an animation.
 * StartCounting loads the totals, credits the reward and opens the count; Update then runs CountUp
 * through the bars in rising order and Drain through them in falling order. Both phases share
 * `stage` as the bar index, while `counting` and `emptying` tell which one is active. CountUp
 * raises `barPauseCounting` at a full bar, and Update's timer lowers it and moves on.
 */
#include "presentation/CoinsEarnedMk2.h"

#include <algorithm>
#include <cmath>

#include "core/GameManager.h"
#include "host/Animator.h"
#include "host/AudioSource.h"
#include "host/Slider.h"
#include "host/Text.h"
#include "host/World.h"
#include "presentation/AudioPlayer.h"
#include "presentation/BarCaption.h"

namespace {

void Restart(host::AudioSource* s) {
    if (!s) return;
    s->Stop();
    s->Play();
}

void Stop(host::AudioSource* s) {
    if (s) s->Stop();
}

float Fraction(const EarnedBar& bar) {
    return bar.amountAchieved != 0 ? bar.count / static_cast<float>(bar.amountAchieved) : 0.0f;
}

int Sum(const std::vector<EarnedBar>& bars) {
    int sum = 0;
    // Each product is cut on its own before adding: weight 1.5 with totals 3 and 3 gives 4 + 4 =
    // 8, not 9.
    for (const EarnedBar& b : bars) sum += static_cast<int>(b.weight * static_cast<float>(b.amountAchieved));
    return sum;
}

}  // namespace

int CoinsEarnedMk2::Payout() const {
    if (dumpBar.amountAchieved <= 0) return 0;
    return Sum(bars) / dumpBar.amountAchieved;
}

int CoinsEarnedMk2::ClampedStage() const {
    // Handled first because std::clamp needs an upper bound no lower than 0 here, and an empty
    // list would make it −1.
    if (bars.empty()) return -1;
    return std::clamp(stage, 0, static_cast<int>(bars.size()) - 1);
}

void CoinsEarnedMk2::Caption(const EarnedBar& bar) const {
    bar_caption::Write(bar.text, static_cast<int>(bar.count), bar.extraText, bar.amountAchieved);
}

void CoinsEarnedMk2::StartCounting() {
    speedMultiplier = 1.0f;
    GameManager* gm = GameManager::gManager;
    if (gm) {
        const int totals[3] = {gm->currentSessionShipsKilled, static_cast<int>(gm->currentSessionDistanceTraveled),
                               gm->currentSessionCoinsCollected};
        // Bars past the third keep the total they already had, and it counts in the payout too.
        for (size_t i = 0; i < bars.size() && i < 3; ++i) bars[i].amountAchieved = totals[i];
    }

    // The bars' counts carry over from the last count.
    for (EarnedBar& bar : bars) {
        if (debugMode) bar.amountAchieved = world().chance().Range(10, 100);
        if (bar.slider) bar.slider->SetValue(0.0f);
        Caption(bar);
    }
    if (dumpBar.text) dumpBar.text->SetText("0");
    if (dumpBar.slider) {
        dumpBar.slider->SetMinValue(0.0f);
        dumpBar.slider->SetValue(0.0f);
        dumpBar.slider->SetMaxValue(static_cast<float>(dumpBar.amountAchieved));
    }

    totalCoinsEarned = 0;
    stage = 0;
    counting = true;
    if (aSource) aSource->Play();

    // The reward is paid here, once; what follows only shows it.
    paid_ = Payout();
    if (gm) {
        gm->coins += paid_;
        gm->Save();
    }
}

void CoinsEarnedMk2::Update() {
    const float dt = world().time().deltaTime();
    // Compound growth, pauses included: from 1 it reaches about 2.7 after a second of short
    // frames. A rate of 0 would stay at 0. Drain ignores it and runs at plain `baseSpeed`.
    multiplierIncreaseRate += dt * multiplierIncreaseRate;

    // The pause after a full bar, then the next bar (or the drain after the last).
    if (barPauseCounting) {
        barPauseTimer += dt;
        if (barPauseTimer > howLongPauseBeforeBars && counting) {
            barPauseTimer = 0.0f;
            barPauseCounting = false;
            if (aSource) aSource->Play();
            multiplierIncreaseRate = 1.0f;
            ++stage;
            if (stage >= static_cast<int>(bars.size())) StartDrain();
        }
    }

    if (counting && stage >= 0 && stage < static_cast<int>(bars.size())) CountUp(dt);
    if (emptying) Drain(dt);
}

void CoinsEarnedMk2::StartDrain() {
    stage = static_cast<int>(bars.size()) - 1;
    counting = false;
    emptying = true;
    if (stage >= 0) barCounter = static_cast<int>(bars[static_cast<size_t>(stage)].count);
    Restart(aSource);
}

void CoinsEarnedMk2::CountUp(float dt) {
    EarnedBar& bar = bars[static_cast<size_t>(stage)];
    // A bar with a total of 0 is passed over without a pause. If it is the last one, `barCounter`
    // needs no value yet: Drain passes no units from such a bar and sets the counter on reaching
    // the one before.
    if (bar.amountAchieved <= 0) {
        multiplierIncreaseRate = 1.0f;
        Stop(aSource);
        ++stage;
        if (stage >= static_cast<int>(bars.size())) {
            stage = static_cast<int>(bars.size()) - 1;
            counting = false;
            emptying = true;
        }
        return;
    }
    const auto total = static_cast<float>(bar.amountAchieved);
    bar.count = std::min(bar.count + dt * baseSpeed * multiplierIncreaseRate, total);
    Caption(bar);
    if (bar.slider) bar.slider->SetValue(Fraction(bar));
    if (bar.count >= total) {
        Stop(aSource);
        bar.count = total;
        barPauseCounting = true;
    }
}

void CoinsEarnedMk2::Drain(float dt) {
    stage = ClampedStage();
    if (stage < 0) {
        emptying = false;
        stage = 0;
        return;
    }
    EarnedBar& bar = bars[static_cast<size_t>(stage)];
    bar.count -= dt * baseSpeed;

    // At most one unit a frame passes to the dump.
    if (bar.amountAchieved != 0 && bar.count < static_cast<float>(barCounter - 1)) {
        --barCounter;
        dumpBar.count += bar.weight;
    }
    if (dumpBar.slider) dumpBar.slider->SetValue(dumpBar.count);
    const float dumpMax =
        dumpBar.slider ? dumpBar.slider->maxValue() : static_cast<float>(dumpBar.amountAchieved);
    // The dump must go past its maximum, and the excess is dropped: from empty, with weight 1 and
    // a maximum of 10, a coin pops on the 11th unit, so 100 units pop 9 coins where the payout is
    // 10.
    if (dumpBar.count > dumpMax) {
        ++totalCoinsEarned;
        if (anim) anim->SetTrigger("pop");
        if (GameManager::gManager && GameManager::gManager->aPlayer) GameManager::gManager->aPlayer->PlaySound("coin");
        dumpBar.count = 0.0f;
        if (dumpBar.slider) dumpBar.slider->SetValue(0.0f);
        bar_caption::Write(dumpBar.text, totalCoinsEarned);
    }

    if (bar.count < 0.0f) bar.count = 0.0f;
    Caption(bar);
    if (bar.slider) bar.slider->SetValue(Fraction(bar));
    if (bar.count > 0.0f) return;

    // This bar is dry: on to the one before it, or the end of the count.
    Restart(aSource);
    --stage;
    if (stage < 0) {
        barCounter = 0;
        emptying = false;
        stage = 0;
        Stop(aSource);
        // The drain may pop fewer coins than the count paid; the screen ends on what was paid.
        bar_caption::Write(dumpBar.text, paid_);
    } else {
        barCounter = static_cast<int>(bars[static_cast<size_t>(stage)].count);
    }
}

void CoinsEarnedMk2::Skip() {
    counting = false;
    emptying = false;
    Stop(aSource);
    for (EarnedBar& bar : bars) {
        if (bar.slider) bar.slider->SetValue(static_cast<float>(bar.amountAchieved));
        bar_caption::Write(bar.text, bar.amountAchieved, "", bar.amountAchieved);
    }
    const int sum = Sum(bars);
    bar_caption::Write(dumpBar.text, Payout());
    // What is left after whole coins: a sum of 57 with a dump size of 10 shows 5 coins and 7 here.
    // The size check also avoids a modulo by zero.
    if (dumpBar.slider)
        dumpBar.slider->SetValue(dumpBar.amountAchieved > 0 ? static_cast<float>(sum % dumpBar.amountAchieved) : 0.0f);
    gameObject().SetActive(false);
}
