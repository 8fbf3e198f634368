/*
 * Plays the game in two halves around each frame: AfterStep reads the state the frame left and may
 * choose a click, and BeforeStep turns that choice, the flying and the pause presses into input
 * for the next frame. A run passes from RunStarted (Play clicked) through RunEnded (results, or
 * the menu after a capped run) to RunDone (chest and hangar visited, line written), with inRun_
 * and between_ marking the stage. Until front_ is found the splash is taken to be showing.
 * lastProgress_ moves at each of these stages, and when it falls too far behind, GiveUp ends the
 * session.
 */
#include "app/autoplay/AutoPlayer.h"

#include <algorithm>
#include <cmath>

#include <nlohmann/json.hpp>

#include "app/ui/FrontEnd.h"
#include "app/ui/ScreenBuilder.h"
#include "core/GameManager.h"
#include "core/Tags.h"
#include "enemies/AllWaves.h"
#include "enemies/EnemySpawner.h"
#include "enemies/Wave.h"
#include "host/Advertising.h"
#include "host/GameObject.h"
#include "host/Input.h"
#include "host/MenuNavigator.h"
#include "host/RectTransform.h"
#include "host/Selectable.h"
#include "host/Slider.h"
#include "host/World.h"
#include "player/PlayerShip.h"
#include "player/PlayerShipData.h"
#include "presentation/CoinsEarnedMk3.h"
#include "progression/AdManager.h"

namespace {

// Where the pilot looks, in world units around the ship.
constexpr float kScreenRight = 14.0f;  ///< targets count once they are this far right or nearer
constexpr float kInLine = 0.8f;        ///< fires while a target is this close to the ship's height
constexpr float kLane = 1.1f;          ///< a shot or rock this close in height is in the ship's lane
constexpr float kDangerAhead = 5.0f;   ///< and this close ahead is a danger
constexpr float kDodge = 2.2f;         ///< how far to step out of a lane
constexpr float kFullStick = 1.0f;     ///< height difference at which the stick is fully over
constexpr float kStickStep = 0.25f;    ///< the stick moves in steps, so few events are fed
/// Frames to look at the tally before going on, at most.
constexpr int kTallyFrames = 60 * 20;
/// Frames between two presses on the screens: a quick player's pace.
constexpr int kPace = 8;
/// Frames between two presses of a key on the splash.
constexpr int kSplashPace = 30;
/// Frames of play without a run starting or ending (beyond the cap, in a run) after which the
/// game has stopped moving and the autoplayer gives up.
constexpr int64_t kStuckFrames = 60 * 60 * 5;

// Price of ship `i`, or -1 for an index out of range or an empty slot. Callers test for >= 0, so
// such a slot is neither bought nor equipped.
int Cost(const GameManager& gm, int i) {
    const PlayerShipData* s = i >= 0 && static_cast<size_t>(i) < gm.allShips.size() ? gm.allShips[static_cast<size_t>(i)]
                                                                                    : nullptr;
    return s ? s->cost : -1;
}

bool InList(const std::vector<Wave*>& list, const Wave* w) { return std::find(list.begin(), list.end(), w) != list.end(); }

}  // namespace

// Counts 60 frames to the second: 0.5 minutes gives 1800. Zero and negative minutes give 1.
int64_t AutoPlayer::CapFrames(double minutes) {
    return std::max<int64_t>(1, std::llround(minutes * 60.0 * 60.0));
}

AutoPlayer::AutoPlayer(int runs, uint64_t seed, std::FILE* out, int64_t runCap)
    : runsWanted_(runs), seed_(seed), out_(out), runCap_(std::max<int64_t>(1, runCap)) {
    // Room for the first runs only: the count comes from the command line, and the records grow
    // as the runs are played.
    done_.reserve(static_cast<size_t>(std::clamp(runs, 0, 64)));
}

void AutoPlayer::Begin(host::World& world) {
    wallStart_ = std::chrono::steady_clock::now();
    // The stall guard measures from here until the first run starts.
    lastProgress_ = world.time().frameCount();
}

void AutoPlayer::Steer(host::World& world, float axis) {
    // Clamps first, then rounds to a quarter: 0.6 / 0.25 = 2.4, rounded to 2, gives 0.5. An axis
    // within 0.125 of zero becomes 0, which keeps the ship from twitching around its goal.
    axis = std::round(std::clamp(axis, -1.0f, 1.0f) / kStickStep) * kStickStep;
    if (axis == steering_) return;
    steering_ = axis;
    world.input().FeedExclusive(host::InputEvent::AxisValue(host::Axis::Vertical, axis));
}

void AutoPlayer::Fire(host::World& world, bool on) {
    // A press each frame it wants to fire: down, then up the next frame, as a tapping finger.
    host::Input& in = world.input();
    // The release comes before `on` is looked at. A target that stays in line therefore gets a
    // press every second frame, and a call with false still lets go of a held key.
    if (fireHeld_) {
        in.FeedExclusive(host::InputEvent::KeyUp(host::Key::Space));
        fireHeld_ = false;
    } else if (on) {
        in.FeedExclusive(host::InputEvent::KeyDown(host::Key::Space));
        fireHeld_ = true;
    }
}

// Picks one height to fly to, where a danger overrides a coin and a coin overrides an enemy.
// Firing is decided apart from that, so the ship can shoot while it goes for a coin or dodges.
void AutoPlayer::Fly(host::World& world) {
    PlayerShip* ship = gm_ ? gm_->playerScript : nullptr;
    // With no ship in play the stick is centred and the key released; otherwise the last values
    // fed would stay in force.
    if (!ship || !ship->gameObject().activeInHierarchy()) {
        Steer(world, 0.0f);
        Fire(world, false);
        return;
    }
    const host::Vec3 at = ship->transform().position();
    // What to fly to: a coin within reach first, else the nearest ship or rock ahead.
    bool haveGoal = false;
    float goal = 0.0f;
    float best = 0.0f;
    for (const host::GameObject* c : gm_->coinsToDisable) {
        if (!c || !c->activeInHierarchy()) continue;
        const host::Vec3 p = c->transform().position();
        // Coins count from half a unit behind the ship to 8 units ahead.
        if (p.x < at.x - 0.5f || p.x > at.x + 8.0f) continue;
        // Sum of the two offsets, not the straight line: a coin 3 ahead and 1 up (4) wins over one
        // 2 ahead and 3 up (5).
        const float d = std::fabs(p.x - at.x) + std::fabs(p.y - at.y);
        if (!haveGoal || d < best) {
            haveGoal = true;
            best = d;
            goal = p.y;
        }
    }
    bool inLine = false;
    bool haveTarget = false;
    float targetY = 0.0f;
    float nearest = 0.0f;
    if (const EnemySpawner* spawner = gm_->enemySpawner) {
        for (const host::GameObject* e : spawner->enemiesToDisable) {
            if (!e || !e->activeInHierarchy()) continue;
            const host::Vec3 p = e->transform().position();
            // The near bound goes with the ship, the far one is a fixed world x. Enemies less than
            // one unit ahead are neither chased nor shot at.
            if (p.x < at.x + 1.0f || p.x > kScreenRight) continue;
            // Any enemy in range can set this, not just the one steered toward.
            if (std::fabs(p.y - at.y) < kInLine) inLine = true;
            // Nearest means the smallest x; the height difference plays no part.
            if (!haveTarget || p.x < nearest) {
                haveTarget = true;
                nearest = p.x;
                targetY = p.y;
            }
        }
    }
    if (!haveGoal && haveTarget) {
        haveGoal = true;
        goal = targetY;
    }
    // What to keep out of: enemy shots and rocks coming down the ship's lane.
    bool danger = false;
    float dangerY = 0.0f;
    float closest = 0.0f;
    for (const auto& o : world.objects()) {
        if (!o->activeInHierarchy()) continue;
        if (!o->CompareTag(tags::kEnemyLaser) && !o->CompareTag(tags::kAsteroid)) continue;
        const host::Vec3 p = o->transform().position();
        const float ahead = p.x - at.x;
        // Half a unit behind still counts, so the ship does not turn back into a shot that is just
        // passing it.
        if (ahead < -0.5f || ahead > kDangerAhead || std::fabs(p.y - at.y) > kLane) continue;
        // `ahead` is signed, so something at -0.3, already alongside, comes before something at
        // 0.2.
        if (!danger || ahead < closest) {
            danger = true;
            closest = ahead;
            dangerY = p.y;
        }
    }
    if (danger) {
        // Step out of the lane, away from the danger, toward the middle when at an edge.
        float to = dangerY >= at.y ? at.y - kDodge : at.y + kDodge;
        // With the ship at 1.0 and a shot at 1.4 the first choice is 1.0 - 2.2 = -1.2. If
        // lowerLimit is -1.0 that is out of bounds, and the other side, 3.2, is taken instead. A
        // danger level with the ship counts as above it, so down is tried first.
        if (to > ship->upperLimit || to < ship->lowerLimit) to = dangerY >= at.y ? at.y + kDodge : at.y - kDodge;
        goal = to;
        haveGoal = true;
    }
    // A goal 0.3 above gives 0.3, which Steer rounds to 0.25; a goal one unit or more away gives
    // full stick. Without a goal the ship holds its height.
    Steer(world, haveGoal ? (goal - at.y) / kFullStick : 0.0f);
    Fire(world, inLine);
}

// Feeds input only, from what the last AfterStep left behind: a click under way first, then the
// splash key, the flying, and the presses that end a run at the cap.
void AutoPlayer::BeforeStep(host::World& world) {
    host::Input& in = world.input();
    // A click: the pointer goes down on the widget, and up a frame later.
    if (press_ == Press::Down) {
        in.FeedExclusive(host::InputEvent::Pointer(host::InputEvent::Type::PointerDown, 0, pressX_, pressY_));
        press_ = Press::Up;
    } else if (press_ == Press::Up) {
        in.FeedExclusive(host::InputEvent::Pointer(host::InputEvent::Type::PointerUp, 0, pressX_, pressY_));
        press_ = Press::None;
        // The pace between clicks is counted from the release, not from the press.
        idleFrames_ = 0;
    }
    // The splash goes at any key.
    if (!front_ && ++splashFrames_ % kSplashPace == 0) {
        // Down and up go in together, once every 30 frames, until AfterStep has found the front
        // end.
        in.FeedExclusive(host::InputEvent::KeyDown(host::Key::Tab));
        in.FeedExclusive(host::InputEvent::KeyUp(host::Key::Tab));
    }
    if (front_ && front_->phase() == FrontEnd::Phase::Running) Fly(world);
    else {
        // Outside play the controls go back to neutral, so a fire key held when the run left the
        // Running phase is released on a menu or results screen too.
        Steer(world, 0.0f);
        Fire(world, false);
    }
    // At the cap: a press of the pause key (down this frame, up the next), again by another
    // way each pace while the run goes on.
    if (releasePause_) {
        // The release takes this frame for itself and pauseWait_ stands still. The first try comes
        // as soon as the cap is reached; a second, if the run still goes on, comes nine frames
        // after a key press: one for the release, then eight counted.
        in.FeedExclusive(pauseRelease_);
        releasePause_ = false;
    } else if (capping_ && !quitClicked_ && front_ && front_->phase() == FrontEnd::Phase::Running &&
               pauseWait_++ % kPace == 0 && !PressPause(world)) {
        // Reached only when PressPause has run out of ways and the game is still in its Running
        // phase.
        GiveUp(world, "the autoplayer could not end run " + std::to_string(current_.number) +
                          " at the cap: no key or button is bound to pause, and losing the focus does not pause");
    }
}

// Ways 0 and 1 are the two key slots, 2 and 3 the two pad slots, 4 the loss of focus. Each call
// feeds one way and leaves pauseWay_ on the next, so no way is tried twice in a run. With only the
// first key and the first pad button bound, three calls try 0, 2 and 4.
bool AutoPlayer::PressPause(host::World& world) {
    host::Input& in = world.input();
    const host::InputBindings& b = in.bindings();
    using host::Action;
    for (; pauseWay_ < 5; ++pauseWay_) {
        const int way = pauseWay_;
        if (way < 2) {
            const host::Key k = b.key(Action::Pause, way);
            // Count stands for an empty slot here; `continue` moves on to the next way within the
            // same call.
            if (k == host::Key::Count) continue;
            in.FeedExclusive(host::InputEvent::KeyDown(k));
            pauseRelease_ = host::InputEvent::KeyUp(k);
        } else if (way < 4) {
            const host::PadButton p = b.pad(Action::Pause, way - 2);
            if (p == host::PadButton::Count) continue;
            in.FeedExclusive(host::InputEvent::ButtonDown(p));
            pauseRelease_ = host::InputEvent::ButtonUp(p);
        } else {
            if (!front_ || !front_->pauseOnFocusLoss()) continue;
            in.FeedExclusive(host::InputEvent::FocusLost());
            // Returning skips the loop's own increment, so the way is used up by hand. No release
            // follows a loss of focus, hence the early return before releasePause_ is set.
            ++pauseWay_;
            return true;
        }
        releasePause_ = true;
        ++pauseWay_;
        return true;
    }
    return false;
}

// Only marks the session as over. When BeforeStep calls this, the frame still runs and the
// AfterStep that follows returns false.
void AutoPlayer::GiveUp(host::World& world, const std::string& why) {
    (void)world;
    failure_ = why;
    finished_ = true;
}

std::string AutoPlayer::stopReason() const {
    if (!failure_.empty()) return failure_;
    return "the autoplayer had played its " + std::to_string(done_.size()) + (done_.size() == 1 ? " run" : " runs");
}

// Schedules a click on the widget's centre; BeforeStep feeds it over the next two frames. True
// means only that the press is on its way, not that the screen took it. False, for a widget
// missing, hidden or not usable, lets callers fall through to their next choice.
bool AutoPlayer::Click(const Widget& w) {
    if (!w.rect || !w.object || !w.object->activeInHierarchy() || (w.selectable && !w.selectable->usable()))
        return false;
    pressX_ = w.rect->x + w.rect->width / 2.0f;
    pressY_ = w.rect->y + w.rect->height / 2.0f;
    press_ = Press::Down;
    return true;
}

// Called when the click on Play is scheduled, before the pointer goes down, so the run's frames
// and its cap include the time the game takes to leave the menu. It needs gm_ set, which AfterStep
// has checked.
void AutoPlayer::RunStarted(host::World& world) {
    current_ = Run{};
    current_.number = static_cast<int>(done_.size()) + 1;
    lastWave_ = -1;
    startFrame_ = world.time().frameCount();
    playStart_ = std::chrono::steady_clock::now();
    const size_t ships = gm_->allShips.size();
    if (ships > 0) {
        // An equipped index out of range is pulled to the nearest ship: -1 reads as the first.
        const size_t i = static_cast<size_t>(std::clamp(gm_->currentlyEquippedShip, 0, static_cast<int>(ships) - 1));
        if (gm_->allShips[i]) current_.ship = gm_->allShips[i]->name;
    }
    // A first baseline; AfterStep moves it forward while the run's distance is counting.
    coinsBeforeEnd_ = gm_->coins;
    inRun_ = true;
    between_ = false;
    // Left over from a run ended at the cap, these would make the new one end at once, as its
    // first frames may still show the menu.
    capping_ = quitClicked_ = false;
    pauseWay_ = pauseWait_ = 0;
    lastProgress_ = startFrame_;
}

// The first match wins, so a wave listed in several pools is named by boss, then hard, then easy.
// "other" is a wave in none of them, "?" one that cannot be looked up.
std::string AutoPlayer::PoolOf(const Wave* w) const {
    const AllWaves* all = gm_ && gm_->enemySpawner ? gm_->enemySpawner->allWaves : nullptr;
    if (!all || !w) return "?";
    if (InList(all->bossList, w)) return "boss";
    if (InList(all->hardList, w)) return "hard";
    if (InList(all->easyList, w)) return "easy";
    return "other";
}

void AutoPlayer::NoteWave() {
    const EnemySpawner* s = gm_->enemySpawner;
    // Runs each frame of a run but records only a change of index: 0, 0, 1 gives two entries.
    if (!s || !s->counting || s->currentWave == lastWave_) return;
    // Remembered before the range check, so an index outside the list is passed over once and not
    // looked at again while it lasts.
    lastWave_ = s->currentWave;
    if (lastWave_ < 0 || static_cast<size_t>(lastWave_) >= s->enemyWaves.size()) return;
    const Wave* w = s->enemyWaves[static_cast<size_t>(lastWave_)];
    current_.waves.push_back(PoolOf(w) + ":" + (w ? w->name : std::string("?")));
}

void AutoPlayer::TakeCounters() {
    current_.kills = gm_->currentSessionShipsKilled;
    current_.distance = gm_->currentSessionDistanceTraveled;
    current_.coins = gm_->currentSessionCoinsCollected;
}

void AutoPlayer::RunEnded(bool capped) {
    // The run's end has just credited the tally's reward; Quit to menu credits none, and has
    // cleared the counters (taken before it was pressed).
    current_.capped = capped;
    if (!capped) TakeCounters();
    // The baseline stopped moving when the distance stopped counting: 500 coins then and 530 now
    // give a reward of 30.
    current_.reward = gm_->coins - coinsBeforeEnd_;
    const CoinsEarnedMk3* tally = gm_->coinsEarned3;
    if (tally && tally->dumpSlider && !capped) current_.tallyReward = static_cast<int>(tally->dumpSlider->maxValue());
    // Baseline for the advert: Screens takes the difference on the first menu visit after the run.
    coinsAtResults_ = gm_->coins;
    resultsFrames_ = 0;
    inRun_ = false;
    between_ = true;
    hangarDone_ = chestDone_ = boughtTried_ = false;
    // -1 means the chest has not been tried; Screens relies on it to tell the two steps at the
    // chest apart.
    coinsBeforeChest_ = -1;
}

// Closes the record once the chest and the hangar are dealt with, so `balance` includes the
// advert, the chest and any purchase, and `frames` includes the screens after the run.
void AutoPlayer::RunDone(host::World& world) {
    current_.balance = gm_->coins;
    // The three arrays go by the same index, one entry for each daily. An unset tag is written as
    // an empty string.
    const std::optional<std::string>* tags[] = {&gm_->daily1Tag, &gm_->daily2Tag, &gm_->daily3Tag};
    const float progress[] = {gm_->daily1Progress, gm_->daily2Progress, gm_->daily3Progress};
    const float goals[] = {gm_->daily1Goal, gm_->daily2Goal, gm_->daily3Goal};
    for (int i = 0; i < 3; ++i) current_.dailies.push_back({tags[i]->value_or(""), progress[i], goals[i]});
    current_.frames = world.time().frameCount() - startFrame_;
    current_.wallMs =
        std::chrono::duration_cast<std::chrono::milliseconds>(std::chrono::steady_clock::now() - playStart_).count();
    done_.push_back(current_);
    if (out_) {
        std::fprintf(out_, "%s\n", RunLine(done_.back(), seed_).c_str());
        // Flushed for each run, so whoever reads the output sees a line while the next run is
        // played.
        std::fflush(out_);
    }
    between_ = false;
    lastProgress_ = world.time().frameCount();
    if (static_cast<int>(done_.size()) >= runsWanted_) finished_ = true;
}

// Schedules at most one click a call and keeps no list of steps: each call works out the next one
// from the screen showing and the flags of the current run. A click that had no effect is
// therefore simply chosen again, until the stall guard steps in.
void AutoPlayer::Screens(host::World& world) {
    FrontEnd& fe = *front_;
    using Phase = FrontEnd::Phase;
    using Panel = FrontEnd::Panel;
    // A screen takes no choice in its first moments: wait them out, as a person would.
    const BuiltScreen* top = nullptr;
    switch (fe.phase()) {
        case Phase::Running: return;
        case Phase::Paused: top = &fe.pause; break;
        case Phase::Results: top = &fe.results; break;
        case Phase::Advert: top = &fe.advert; break;
        case Phase::Menu:
            // The purchase question comes first because it opens over the hangar while the panel
            // is still Hangar.
            top = fe.purchase.root && fe.purchase.root->activeSelf() ? &fe.purchase
                  : fe.panel() == Panel::Hangar                     ? &fe.hangar
                  : fe.panel() == Panel::Dailies                    ? &fe.dailies
                  : fe.panel() == Panel::Settings                   ? &fe.settings
                  : fe.panel() == Panel::Tutorial                   ? &fe.tutorial
                  : fe.panel() == Panel::Quit                       ? &fe.quit
                                                                    : &fe.menu;
            break;
    }
    if (top && top->navigator && !top->navigator->choosing()) return;
    switch (fe.phase()) {
        case Phase::Running: return;
        case Phase::Paused:
            if (capping_ && !quitClicked_) {
                // The run as it stands is the run: Quit to menu clears its counters.
                TakeCounters();
                // The counters are taken just above, before the click can clear them.
                if (!Click(fe.pause.Get("quitToMenu"))) {
                    GiveUp(world, "the autoplayer could not end run " + std::to_string(current_.number) +
                                      " at the cap: the pause screen's Quit to menu cannot be pressed");
                    return;
                }
                // Tells AfterStep that the next time the menu shows, this run has ended at the
                // cap.
                quitClicked_ = true;
                return;
            }
            // A pause that the cap did not cause is undone. Once Quit to menu is pressed, nothing
            // more is clicked here.
            if (!capping_) Click(fe.pause.Get("resume"));
            return;
        case Phase::Results: {
            // Watch the tally count, then go on.
            const CoinsEarnedMk3* tally = gm_->coinsEarned3;
            // Filling and emptying both count as the tally at work. After kTallyFrames (1200) it
            // goes on regardless, so a tally that never settles cannot hold the session.
            const bool counting = tally && tally->gameObject().activeInHierarchy() && (tally->filling || tally->emptying);
            if (counting && resultsFrames_ < kTallyFrames) return;
            Click(fe.results.Get("continue"));
            return;
        }
        case Phase::Advert: {
            if (world.advertising().video()) return;  // the video plays; the game goes on by itself
            const bool ready = fe.adManager && world.advertising().IsReady(fe.adManager->placementIdCoinsAfterRun);
            if (ready && gm_->adsWatchedToday < gm_->dailyAdLimit && current_.advertCoins == 0 &&
                Click(fe.advert.Get("watch")))
                return;
            // Taken when no advert is ready, the daily limit is reached or the watch button cannot
            // be pressed.
            Click(fe.advert.Get("skip"));
            return;
        }
        case Phase::Menu: break;
    }
    // Holds once a run, before the chest can add coins of its own: 530 at the results and 580 here
    // give an advert of 50. Resetting coinsAtResults_ keeps later menu visits from counting it
    // again.
    if (between_ && coinsAtResults_ >= 0 && coinsBeforeChest_ < 0) {
        // Back in the menu: what the advert paid.
        current_.advertCoins = gm_->coins - coinsAtResults_;
        coinsAtResults_ = -1;
    }
    switch (fe.panel()) {
        case Panel::None:
            // From the main menu the order is chest, hangar, record, Play. The chest goes first so
            // that its coins can be spent in the hangar.
            if (between_ && !chestDone_ && gm_->completed3Dailies && !gm_->openedChest) {
                Click(fe.menu.Get("dailies"));
                return;
            }
            if (between_ && !hangarDone_) {
                Click(fe.menu.Get("hangar"));
                return;
            }
            // RunDone clears between_, so a Play button that cannot be pressed yet does not get
            // the run recorded twice.
            if (between_) RunDone(world);
            if (finished_) return;
            if (Click(fe.menu.Get("play"))) RunStarted(world);
            return;
        case Panel::Dailies:
            // Takes two calls: the first notes the balance and clicks the chest, the next finds
            // coinsBeforeChest_ set and books the difference. If the chest cannot be clicked, the
            // same call goes on with a difference of 0.
            if (!chestDone_ && gm_->completed3Dailies && !gm_->openedChest && coinsBeforeChest_ < 0) {
                coinsBeforeChest_ = gm_->coins;
                if (Click(fe.dailies.Get("chest"))) return;
            }
            if (coinsBeforeChest_ >= 0) current_.chestCoins = gm_->coins - coinsBeforeChest_;
            chestDone_ = true;
            Click(fe.dailies.Get("back"));
            return;
        case Panel::Hangar: {
            // The question before the purchase: yes.
            if (top == &fe.purchase) {
                Click(fe.purchase.Get("yes"));
                return;
            }
            const int ships = static_cast<int>(gm_->allShips.size());
            // The dearest ship within the balance...
            if (!boughtTried_) {
                // Set before the search, so one purchase at most is tried between two runs and
                // later calls go straight to equipping.
                boughtTried_ = true;
                int buy = -1;
                // With 900 coins and unowned ships at 400, 800 and 1200, the one at 800 is picked.
                // At equal prices the later ship wins.
                for (int i = 0; i < ships; ++i)
                    if (!gm_->OwnsShip(i) && Cost(*gm_, i) >= 0 && Cost(*gm_, i) <= gm_->coins &&
                        (buy < 0 || Cost(*gm_, i) >= Cost(*gm_, buy)))
                        buy = i;
                if (buy >= 0 && Click(fe.hangar.Get("buy", buy))) {
                    // Noted when the buy button is clicked; the yes to the question follows in a
                    // later call.
                    current_.bought = gm_->allShips[static_cast<size_t>(buy)]->name;
                    return;
                }
            }
            // ...and the best ship owned, by price, equipped.
            int best = -1;
            for (int i = 0; i < ships; ++i)
                if (gm_->OwnsShip(i) && Cost(*gm_, i) >= 0 && (best < 0 || Cost(*gm_, i) >= Cost(*gm_, best))) best = i;
            // After this click a later call finds the ship equipped and leaves by the back button.
            if (best >= 0 && best != gm_->currentlyEquippedShip && Click(fe.hangar.Get("equip", best))) return;
            hangarDone_ = true;
            Click(fe.hangar.Get("back"));
            return;
        }
        // Screens does not open this panel or the three below, so if one is showing it just closes
        // it.
        case Panel::Quit: Click(fe.quit.Get("no")); return;
        case Panel::Settings: Click(fe.settings.Get("back")); return;
        case Panel::Tutorial: Click(fe.tutorial.Get("back")); return;
        case Panel::Replays: Click(fe.replays.Get("back")); return;
    }
}

// The order matters: the end of a run is noticed before the cap and the stall guard are checked,
// and a click is chosen last, from flags that are up to date.
bool AutoPlayer::AfterStep(host::World& world) {
    if (finished_) return false;
    // Read afresh each frame, while front_ is kept once found.
    gm_ = GameManager::gManager;
    if (!front_) front_ = FrontEnd::Find(world);
    const int64_t frame = world.time().frameCount();
    if (!gm_ || !front_) {  // the splash
        if (frame - lastProgress_ > kStuckFrames) GiveUp(world, Stuck(frame, "splash"));
        return !finished_;
    }
    const FrontEnd::Phase phase = front_->phase();
    if (inRun_) {
        NoteWave();
        // Freezes the baseline as soon as the distance stops counting, so coins credited between
        // then and the results count as reward.
        if (phase == FrontEnd::Phase::Running && gm_->currentSessionDistanceCounting) coinsBeforeEnd_ = gm_->coins;
        // The menu alone does not end a run: it is still showing just after Play is clicked, so
        // quitClicked_ has to be set as well.
        if (phase == FrontEnd::Phase::Results) RunEnded(false);
        else if (phase == FrontEnd::Phase::Menu && quitClicked_) RunEnded(true);
        if (!inRun_) lastProgress_ = frame;
        // The cap: a run going on with its ship in play is ended; a ship already down ends the
        // run by itself.
        const PlayerShip* ship = gm_->playerScript;
        if (inRun_ && !capping_ && phase == FrontEnd::Phase::Running && frame - startFrame_ >= runCap_ && ship &&
            ship->gameObject().activeInHierarchy())
            capping_ = true;
    }
    if (phase == FrontEnd::Phase::Results) ++resultsFrames_;
    // A run may last its whole cap and five minutes more: a cap of 36000 frames gives up after
    // 54000. Between runs the limit is 18000.
    if (frame - lastProgress_ > (inRun_ ? runCap_ : 0) + kStuckFrames) {
        // Indexed by the phase's numeric value, so the names must keep the order of
        // FrontEnd::Phase.
        static const char* const kScreens[] = {"menu", "game", "pause", "results", "advert"};
        GiveUp(world, Stuck(frame, kScreens[static_cast<int>(phase)]));
        return false;
    }
    // No new choice while a click is under way. idleFrames_ goes back to zero only after a click,
    // so once the pace is served Screens is asked every frame until it finds something to press.
    if (press_ != Press::None || ++idleFrames_ < kPace) return true;
    Screens(world);
    return !finished_;
}

std::string AutoPlayer::Stuck(int64_t frame, const char* screen) const {
    const std::string where = inRun_ ? "in run " + std::to_string(current_.number)
                                     : done_.empty() ? std::string("before the first run")
                                                     : "after run " + std::to_string(done_.size());
    // Whole minutes at 3600 frames each: 18001 frames read as 5.
    return "the autoplayer got stuck " + where + " on the " + screen + " screen (" +
           std::to_string((frame - lastProgress_) / 3600) + " minutes of play without a run starting or ending)";
}

std::string AutoPlayer::RunLine(const Run& r, uint64_t seed, bool withWall) {
    nlohmann::ordered_json dailies = nlohmann::ordered_json::array();
    // A daily with a goal of 0 is written as not done, though its progress of 0 would reach it.
    for (const Daily& d : r.dailies)
        dailies.push_back({{"tag", d.tag},
                           {"progress", static_cast<double>(d.progress)},
                           {"goal", static_cast<double>(d.goal)},
                           {"done", d.goal > 0 && d.progress >= d.goal}});
    // The ordered type keeps the keys as listed here. Distance is rounded to two decimals:
    // 1234.567 becomes 1234.57.
    nlohmann::ordered_json j = {{"run", r.number},
                                {"seed", seed},
                                {"ship", r.ship},
                                {"kills", r.kills},
                                {"distance", std::round(static_cast<double>(r.distance) * 100.0) / 100.0},
                                {"coins", r.coins},
                                {"reward", r.reward},
                                {"advert", r.advertCoins},
                                {"chest", r.chestCoins},
                                {"bought", r.bought},
                                {"balance", r.balance},
                                {"dailies", dailies},
                                {"waves", r.waves},
                                {"frames", r.frames}};
    if (r.capped) j["capped"] = true;
    if (withWall) j["wallMs"] = r.wallMs;
    return j.dump();
}

// Adds up finished runs only; one still under way when the session stops is left out. Without any,
// the balance is the game's current coins, or 0 if no game was found. `wallMs` runs from Begin, so
// it also covers the splash, which `frames` does not.
void AutoPlayer::End(host::World& world) {
    (void)world;
    int kills = 0, coins = 0, reward = 0, capped = 0;
    int64_t frames = 0;
    for (const Run& r : done_) {
        capped += r.capped ? 1 : 0;
        kills += r.kills;
        coins += r.coins;
        reward += r.reward;
        frames += r.frames;
    }
    nlohmann::ordered_json j = {{"summary", true},
                                {"runs", done_.size()},
                                {"capped", capped},
                                {"seed", seed_},
                                {"kills", kills},
                                {"coins", coins},
                                {"reward", reward},
                                {"balance", done_.empty() ? (gm_ ? gm_->coins : 0) : done_.back().balance},
                                {"ship", done_.empty() ? std::string() : done_.back().ship},
                                {"frames", frames},
                                {"wallMs", std::chrono::duration_cast<std::chrono::milliseconds>(
                                               std::chrono::steady_clock::now() - wallStart_)
                                               .count()}};
    if (out_) std::fprintf(out_, "%s\n", j.dump().c_str());
}
