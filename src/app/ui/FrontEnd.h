#pragma once
// The game around the run, on scene 1: the main menu and its screens (hangar, dailies, settings,
// tutorial, the question before quitting), the HUD, pause, the results tally and the advert offer.
// It switches the screens and wires their widgets to the game's operations; the behaviours
// themselves (the store, the dailies, the tally, the volume, the adverts) live in their own
// classes and are pointed at here.
//
// The screens, by the phase of the game:
//   menu      menu (+ quit question, hangar, dailies, settings, tutorial over it)
//   running   hud; Pause action (Escape, P, Start) or the window losing the focus -> paused
//   paused    hud + pause (Resume, the pause volume slider, Quit to menu)
//   results   hud + results, shown by the run's end; Continue -> the advert offer or the menu
//   advert    the offer (Watch, No thanks), the simulated video over it, then the menu
// In developer mode (`--dev`) Backspace is the debug kill in every phase and F3 shows or hides
// the debug read-out; in a player's game both do nothing. Backspace is never a menu's back key;
// Escape and a controller's B are. M mutes and unmutes everywhere.
//
// The prompts and the settings screen's controller column show the buttons' pictures for the
// family of the controller in use (app/ui/Glyphs.h), the keyboard prompts key caps; both change
// the frame the device or the family does. The mouse cursor hides while a run is played and shows
// again when the mouse moves (for kCursorHideSeconds) and on every other screen.
//
// Every pointer is a non-owning reference into the scene set by the assembly. The game manager
// is looked up through GameManager::gManager each time, so after a second load of the scene the
// manager that survived is the one driven.

#include <array>
#include <functional>
#include <string>
#include <vector>

#include "app/ui/ScreenBuilder.h"
#include "host/Behaviour.h"
#include "host/InputBindings.h"
#include "host/Screen.h"
#include "host/Vec3.h"

class AdManager;
class Records;
class CardAdjuster;
class CoinsEarnedMk3;
class GameManager;
class MixLevels;
class SettingsMenu;
class StoreMk2;
class TutorialSlides;

namespace host {
struct AudioClip;
class AudioSource;
class GameObject;
class World;
class Rigidbody2D;
}  // namespace host

class FrontEnd : public host::BehaviourOf<FrontEnd> {
public:
    /// The screens of the game scene (the object "FrontEnd"), or null (splash, test card).
    static FrontEnd* Find(host::World& world);
    /// Puts the wreck's parts back where they sit on the whole ship, at rest (before each run).
    static void PutWreckBack(const std::vector<host::Rigidbody2D*>& parts, const std::vector<host::Vec3>& places);

    enum class Phase { Menu, Running, Paused, Results, Advert };
    enum class Panel { None, Quit, Hangar, Dailies, Settings, Tutorial, Replays };
    /// What the prompts show: after the last device used, or always one kind.
    enum class Prompts { Automatic, Keyboard, Controller };

    // Stored settings of the front end.
    static constexpr const char* kPauseOnFocusLoss = "pauseOnFocusLoss";
    static constexpr const char* kScreenShake = host::Screen::kShakeSettingKey;
    static constexpr const char* kPrompts = "prompts";
    static constexpr const char* kFullscreen = "fullscreen";
    /// Set once a player's first run has shown its steering and firing prompts.
    static constexpr const char* kFirstRunPromptsShown = "firstRunPromptsShown";
    /// Seconds a still mouse keeps the cursor shown during a run.
    static constexpr float kCursorHideSeconds = 2.0f;

    BuiltScreen menu, quit, hud, pause, results, advert, settings, hangar, dailies, tutorial, replays;
    /// The debug read-out, over every screen while a developer shows it (F3 in developer mode).
    BuiltScreen readout;
    /// The question before a purchase in the hangar: "Buy NAME for N coins?", Yes or No.
    BuiltScreen purchase;
    SettingsMenu* settingsMenu = nullptr;
    MixLevels* mixLevels = nullptr;
    /// Plays while the advert's video shows; the game's music waits meanwhile.
    host::AudioSource* advertMusic = nullptr;
    StoreMk2* store = nullptr;
    CoinsEarnedMk3* tally = nullptr;
    TutorialSlides* slides = nullptr;
    AdManager* adManager = nullptr;
    /// How the hangar's advert for coins ended (its RewardedAdsButton reports it).
    enum class AdvertEnd { Watched, Skipped, Failed };
    void HangarAdvertEnded(AdvertEnd how);

    /// The hangar's title of each ship, by store index (the ship's `name` shows beside it).
    std::vector<std::string> shipTitles;

    /// The screens' own sounds, each played once at its moment through `cueSource`: the chest
    /// opening, a daily challenge completed, a boss wave's warning. A cue without a clip is silent.
    enum class Cue { Chest, DailyComplete, BossWarning, Count };
    /// The cues' names in effects.json, by Cue.
    static constexpr std::array<const char*, 3> kCueNames{"chest", "dailyComplete", "bossWarning"};
    struct CueSound {
        host::AudioClip* clip = nullptr;
        float volume = 1.0f;
    };
    std::array<CueSound, static_cast<size_t>(Cue::Count)> cues{};
    host::AudioSource* cueSource = nullptr;
    /// The coins that burst out of the opened chest: how long they fly, their speeds in canvas
    /// pixels a second, the spread of their headings about straight up, and their fall.
    struct Burst {
        float seconds = 1.2f;
        float speedMin = 380.0f, speedMax = 560.0f;
        float spreadDegrees = 110.0f;
        float gravity = 900.0f;
    };
    Burst chestBurst;
    /// Seconds the steering and firing prompts show at the start of a player's first run.
    float firstRunPromptSeconds = 6.0f;
    /// The wreck's parts and where they sit on the wreck: put back before each run, since the
    /// wreck leaves them where they drifted.
    std::vector<host::Rigidbody2D*> wreckParts;
    std::vector<host::Vec3> wreckPlaces;

    /// A kept run of the player's, as the Replays screen lists it.
    struct KeptRun {
        std::string path;
        std::string label;  ///< date, ship, distance, score and reward, in columns
        /// Empty when it can be played back; else why not ("made with another version of the game").
        std::string refused;
    };
    /// The player's bests (not owned; null in runs that keep none): a run's end notes its results
    /// there and the results say which it beat; the menu shows the best distance and score.
    Records* records = nullptr;
    /// The kept runs, best first, asked for each time the Replays screen opens (empty: none kept).
    std::function<std::vector<KeptRun>()> keptRuns;
    /// The kept run the player chose to watch: the runner plays it back and clears it.
    const std::string& replayChosen() const { return replayChosen_; }
    void ClearReplayChosen() { replayChosen_.clear(); }
    /// Shows the bests on the menu (again), as `records` holds them now.
    void RefreshRecords();

    Phase phase() const { return phase_; }
    Panel panel() const { return panel_; }
    /// The menu's Quit, confirmed: the runner ends the game.
    bool quitRequested() const { return quitRequested_; }

    // The controls' operations (also called by tests and the demo run).
    void Play();
    void OpenPanel(Panel p);
    void ClosePanel();
    void ConfirmQuit();
    void Pause();
    void Resume();
    void QuitToMenu();
    /// The results screen's Continue: the advert offer, or straight back to the menu.
    void Continue();
    void WatchAdvert();
    void DeclineAdvert();
    /// Starts listening for the next key (or, for a controller slot, button) for an action.
    void Rebind(host::Action action, int slot, bool controller);
    void RestoreDefaultControls();
    void CyclePrompts();
    /// Plays one of the screens' cues once.
    void PlayCue(Cue cue);
    /// Steps the frame rate to the next choice (the display's, 30, 60, 120, 144, unlimited).
    void CycleFrameRate();

    bool pauseOnFocusLoss() const;
    bool screenShake() const;
    Prompts prompts() const;

protected:
    void Awake() override;
    void Start() override;
    void Update() override;

private:
    GameManager* gm() const;
    void Wire();
    void ShowPhase(Phase p);
    void RefreshBindings();
    void RefreshPrompts(bool force);
    void RefreshSettings();
    /// The master, music and effects levels as numbers beside their sliders.
    void RefreshLevels();
    void RefreshHangar();
    void Capture();
    void UpdateAdvert();
    void HideAdvertOverlays();
    void RefreshHud();
    /// The tutorial's pages name the controls as bound, for the device the prompts show.
    void RefreshTutorial(bool pad, host::PadFamily family);
    void ComposeTutorial(bool pad, host::PadFamily family, std::vector<std::string>& texts);
    std::string ShipTitle(int i) const;
    /// Gives the hangar's focus to copy `i` of a card's button (`id`), when it can take it.
    void FocusHangar(std::string_view id, int i);
    void AskPurchase(int i);
    void ConfirmPurchase();
    void ClosePurchase();
    /// Back to the menu from the advert offer, which says what the offer paid.
    void LeaveAdvert(std::string_view notice);
    void UpdateCursor();
    void Message(const std::string& text);
    void SetToggle(const char* key, bool on);
    void RefreshReplays();
    void ChooseReplay(size_t row);
    void NoteRecords();
    void OpenChest();
    void RefreshChest();
    void WatchDailies();
    void PlaceCoinPopup();
    void RefreshTutorialPage();
    void UpdateHangarAdvert();
    void RefreshFirstRunPrompts();

    Phase phase_ = Phase::Menu;
    std::vector<KeptRun> kept_;  // as listed when the Replays screen opened
    std::string replayChosen_;
    Panel panel_ = Panel::None;
    bool quitRequested_ = false;
    // Key capture for the settings screen.
    bool capturing_ = false;
    host::Action captureAction_ = host::Action::Fire;
    int captureSlot_ = 0;
    bool captureController_ = false;
    int promptDevice_ = -1;
    host::PadFamily promptFamily_ = host::PadFamily::Count;  // the family the texts show
    // The mouse as last seen, and how long it has been still during a run.
    float mouseX_ = 0.0f;
    float mouseY_ = 0.0f;
    float mouseStill_ = 0.0f;
    // Menu, HUD, pause, results, and the first run's steering and firing prompts: kept, composed
    // in place.
    std::array<std::string, 6> promptText_;
    bool videoShown_ = false;
    int coinsBeforeVideo_ = 0;  // the balance as the video began: what it paid shows after it
    int buying_ = -1;  // the ship the purchase question is about, −1 while none is asked
    // What the HUD shows of the run's coins and the balance (texts made only when they change).
    int shownRunCoins_ = -1;
    int shownCoins_ = -1;
    std::vector<host::GameObject*> pages_;  // the tutorial's page texts, by slide
    std::vector<host::GameObject*> pageTitles_;  // and their titles
    int shownPage_ = -1;
    // The hangar's advert video is on screen.
    bool hangarVideo_ = false;
    // Seconds left of the first run's prompts (0: not showing).
    float firstRunLeft_ = 0.0f;
    std::vector<std::string> pageTemplates_;  // their layout texts, with {steer}, {fire}, {pause}
    /// The tutorial's pages as composed for one kind of prompt (keyboard, controller), and the
    /// bindings (and pad family) they name.
    struct TutorialPages {
        bool built = false;
        std::array<int, 8> codes{};
        host::PadFamily family{};
        std::vector<std::string> texts;
    };
    std::array<TutorialPages, 2> tutorialPages_;
    // The chest's hints by its state (closed, armed, open) and the coins of its burst.
    std::vector<host::GameObject*> chestHints_;
    std::vector<const Widget*> burst_;
    // The chest's coin burst: seconds since it began, negative when none flies.
    float burstAge_ = -1.0f;
    // Each daily slot's goal and whether it was complete when last looked at (a new draw, seen as a
    // new goal, is taken as it is, without a sound).
    std::array<float, 3> dailyGoals_{-1.0f, -1.0f, -1.0f};
    std::array<bool, 3> dailyDone_{};
    // The coin notification's place on the HUD, from its layout (it moves under the read-out of
    // the screen on top).
    float popupX_ = 0.0f, popupY_ = 0.0f;
};
