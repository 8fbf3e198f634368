#pragma once
// The hub of the game: one instance lives on an object of the first game scene, survives every
// later scene load and is published as GameManager::gManager. It owns the shared state (coins,
// score, run counters, world speed, difficulty, ship ownership, daily slots, advert limits) and
// runs the start and end of a run, the per-frame world step and the pause.
//
// Every pointer field is an editor value: a non-owning reference into the scene (or to a shared
// data record) set by the scene assembly before the object wakes. A missing one is skipped.

#include <array>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <tuple>
#include <vector>

#include "host/Behaviour.h"

namespace host {
class AudioSource;
class Animator;
class GameObject;
class Slider;
class Text;
class Toggle;
class Transform;
}  // namespace host

class AudioPlayer;
class BehaviorList;
class CoinsEarnedMk3;
struct Daily;
class EnemySpawner;
class MusicController;
struct PlayerData;
class PlayerShip;
struct PlayerShipData;
class RealDebug;
class SettingsMenu;
class StoreMk2;
class UIController;

struct SaveBuffers;
class GameManager : public host::BehaviourOf<GameManager> {
public:
    /// The save record, written and read by the save layer (progression/PlayerData.h).
    using PlayerData = ::PlayerData;

    /// What AddDailyProgress compares `tag` with: the slots' tag strings, or the tags of the
    /// challenge records bound to the slots (the asteroid break counts that way).
    enum class DailyTagSource { SlotTags, BoundRecords };

    GameManager() = default;
    GameManager(const GameManager&) = default;
    ~GameManager() override;

    // ---- Statics -------------------------------------------------------------------------------
    /// The one live instance; null until the first manager wakes, and again once it is destroyed.
    static inline GameManager* gManager = nullptr;
    /// Play-field bounds read by the enemies' entry and exit actions.
    static inline float rightSideXSpawning = 15.0f;
    static inline float leftSideXDespawning = -15.0f;
    static inline float topLimitSpawning = 9.0f;
    static inline float bottomLimitSpawning = -9.0f;

    // ---- World, difficulty and cheats ----------------------------------------------------------
    float worldSpeed = 1.0f;
    float storedWorldspeed = 0.0f;
    float shipDifficultyMultiplier = 1.0f;
    float shipDifficultyMultiplierIncreaseRate = 0.01f;
    bool difficultyCounting = false;
    bool godMode = false;
    host::Toggle* godModeToggle = nullptr;
    /// Developer mode: the Backspace key's debug kill acts. Off in a player's game, where the
    /// key does nothing.
    bool debugKeys = false;

    // ---- Run counters --------------------------------------------------------------------------
    int currentSessionShipScore = 0;
    int currentSessionShipsKilled = 0;
    bool currentSessionDistanceCounting = false;
    float currentSessionDistanceTraveled = 0.0f;
    int currentSessionCoinsCollected = 0;
    int enemyCounter = 0;
    /// A run end has credited this run's counters (the tally's reward, the distance dailies);
    /// a further run end before the next SetupGame credits nothing.
    bool runCredited = false;
    /// Coins dropped and still lying in the field; returned to the pool by GameOver.
    std::vector<host::GameObject*> coinsToDisable;
    float lastShipYPosition = 0.0f;

    // ---- Persistent totals ---------------------------------------------------------------------
    int coins = 0;
    int score = 0;
    bool firstTimePlaying = true;

    // ---- Ships ---------------------------------------------------------------------------------
    /// Ship definitions by ship index 0..7 (shared data records).
    std::vector<PlayerShipData*> allShips;
    int currentlyEquippedShip = 0;
    bool apprentice = true;
    bool odyssey = false;
    bool phantom = false;
    bool nebulaTerror = false;
    bool astariz502 = false;
    bool velarusHybrid = false;
    bool saturnv6 = false;
    bool novaiv = false;
    float playerDamageMultiplier = 1.0f;

    // ---- Rewarded adverts ----------------------------------------------------------------------
    int dailyAdLimit = 20;
    float cooldownBetweenAds = 60.0f;
    float adCooldownTimer = 0.0f;
    int adsWatchedToday = 0;
    bool countingAdTimer = false;
    /// Open from the start: only a counted advert closes the offer, for the cooldown.
    bool canWatchAds = true;
    host::GameObject* adScreen = nullptr;

    // ---- Daily challenges ----------------------------------------------------------------------
    int dailyChestRewardAmount = 0;
    /// The table of challenge kinds (shared data records).
    std::vector<Daily*> allDailies;
    // The three slots: progress and goal are whole numbers held as floats; a tag is empty
    // (null) before the first draw and then equals nothing.
    float daily1Progress = 0.0f;
    float daily1Goal = 0.0f;
    std::optional<std::string> daily1Tag;
    float daily2Progress = 0.0f;
    float daily2Goal = 0.0f;
    std::optional<std::string> daily2Tag;
    float daily3Progress = 0.0f;
    float daily3Goal = 0.0f;
    std::optional<std::string> daily3Tag;
    /// The challenge records bound to the slots (null until bound).
    Daily* daily1 = nullptr;
    Daily* daily2 = nullptr;
    Daily* daily3 = nullptr;
    std::array<host::Text*, 3> dailyTitles{};
    std::array<host::Slider*, 3> dailySliders{};
    std::array<host::Text*, 3> dailySliderText{};
    std::array<host::Text*, 3> dailySliderTextB{};
    std::array<host::Toggle*, 3> dailyToggles{};
    host::Slider* dailyThree = nullptr;
    host::Text* dailyThreeText = nullptr;
    int howManyDailies = 0;
    host::Animator* dailyChest = nullptr;
    host::GameObject* dailyRewardPopUp = nullptr;
    host::Text* dailyRewardText = nullptr;
    bool openedChest = false;
    bool completed3Dailies = false;
    int lastDatePlayed = -10;
    int currentDate = 0;
    bool disableDailies = false;

    // ---- Music start delay ---------------------------------------------------------------------
    bool musicCounting = false;
    float musicTimer = 0.5f;
    host::AudioSource* musicAsource = nullptr;

    // ---- Other subsystems ----------------------------------------------------------------------
    PlayerShip* playerScript = nullptr;
    host::GameObject* playerShip = nullptr;
    EnemySpawner* enemySpawner = nullptr;
    BehaviorList* behaviorList = nullptr;
    StoreMk2* storeScript = nullptr;
    CoinsEarnedMk3* coinsEarned3 = nullptr;
    SettingsMenu* settingsMenu = nullptr;
    MusicController* musicController = nullptr;
    AudioPlayer* aPlayer = nullptr;
    UIController* uiScript = nullptr;
    RealDebug* rDebug = nullptr;

    // ---- Screens and widgets -------------------------------------------------------------------
    host::GameObject* menu = nullptr;
    host::GameObject* game = nullptr;
    host::GameObject* panelGoDark = nullptr;
    host::GameObject* playerDeathExplosion = nullptr;
    host::Text* scoreText = nullptr;
    host::Text* coinsMainMenu = nullptr;
    host::Text* coinsInGame = nullptr;
    host::Text* distanceDisplay = nullptr;
    /// Its parent object carries the pop-up's appearance.
    host::Text* coinNotificationPopUp = nullptr;
    host::Transform* frontStarA = nullptr;
    host::Transform* frontStarB = nullptr;

    // ---- Run flow ------------------------------------------------------------------------------
    /// Starts the difficulty ramp from 1 and plays the start sound.
    void StartGame();
    /// Clears the run's score, distance and coins, rebuilds the ship and restarts the spawner.
    void SetupGame();
    /// Ends the run: stops ramp and distance, shows the tally when `coinsEarned`, returns the
    /// coins in flight, credits distance dailies and saves.
    void GameOver(bool coinsEarned);
    /// Pauses (time scale 0.0001, world speed 0) or resumes. A pause while paused keeps the
    /// speed stored by the first one.
    void SetPause(bool b);
    void ResumeGame();
    /// A pooled sound under key `s` at this object's place, pitch drawn from [minPitch, maxPitch].
    void PlaySFX(std::string_view s, float minPitch, float maxPitch);

    // ---- Counters and displays -----------------------------------------------------------------
    void AddToScore(int HowMuch);
    void AddShipKilled(int HowMuch);
    void AddToCoins(int howMany);
    void NotifyAquiredCoins(int i);
    void UpdateAllCoinDisplays();
    void UpdateUIInformation();
    void ClearPreviousSessionInfo();
    void EnableASource();
    void CheckCheat();
    void DebugSomething(std::string_view text);

    /// Adds `amount` to the progress of every slot whose tag equals `tag` (exact, case-sensitive;
    /// a null tag equals nothing). Nothing is clamped, shown or saved here.
    void AddDailyProgress(std::string_view tag, int amount,
                          DailyTagSource source = DailyTagSource::SlotTags);

    // ---- Daily challenges (GameManagerDailies.cpp) ---------------------------------------------
    /// The day check, once per start (from Load): draws on a first start or on a new day of the
    /// month, binds by tag on the same day (of any month); then saves.
    void CheckDailyDay();
    /// Draws three different challenges into the slots (progress 0, goals drawn), closes the
    /// chest, saves and refreshes the display.
    void GetRandomDailies();
    /// Binds each slot to the challenge of its tag, drawing anew when a slot has no tag; then
    /// refreshes the display.
    void GetDailiesByTag();
    /// Shows the three slots' titles, bars, texts and ticks, clamping progress to the goals,
    /// counts the completed ones and arms the chest when all three are.
    void SetupDailyDisplay();
    /// Arms the chest when the last refresh counted three complete and it is not opened yet.
    void CheckDailyChestAnim();
    /// Pays the chest once per draw: only while it is armed (three complete) and not opened.
    void OpenDailyChest();
    /// Developer command "Force daily change": a new draw, then one more save.
    void ForceDailyChange();

    // ---- Ships (GameManagerShips.cpp) ----------------------------------------------------------
    /// Ship indices run 0..kShipCount-1 in store order, ship 0 (`apprentice`) always owned.
    static constexpr int kShipCount = 8;
    /// Sets the ownership flag of ship `i` (no other index sets anything) and saves.
    void SetOwnedShip(int i, bool b);
    /// Whether ship `i` is owned; false for an index outside 0..kShipCount-1.
    bool OwnsShip(int i) const;
    /// Makes ship `i` the equipped one (the ship takes it at its next set-up) and refreshes the
    /// store. An index outside the ship list or a ship not owned is refused with a warning and
    /// ship 0 is equipped instead. Does not save.
    void EquipShip(int i);

    // ---- Rewarded adverts (GameManagerAds.cpp) -------------------------------------------------
    /// Counts an advert: closes the offer for the cooldown and adds one to today's count.
    void AdWatched();
    /// Opens the advert offer when today's limit is not reached and the cooldown is over,
    /// otherwise goes back to the menu.
    void TryOpenAdsScreen();
    /// Back to the menu after a run: screens, coin displays, the chest check, run counters.
    void EndAd();

    // ---- Save file (the save layer) ------------------------------------------------------------
    /// Writes the save record from the live fields.
    void Save();
    /// Reads the save file, if any, and brings ship, coin displays and dailies up.
    void Load();
    /// Resets every persisted field to its first-start value and saves.
    void DeleteAllData();

protected:
    void Awake() override;
    void Start() override;
    void Update() override;
    void OnDestroy() override;
    void OnApplicationQuit() override;

private:
    /// Set by a pause, cleared by a resume: a second pause must not store the frozen speed.
    bool paused_ = false;
    /// Takes the coins list while GameOver returns them, so a coin's own disable step may edit it.
    std::vector<host::GameObject*> coinsReturning_;
    std::shared_ptr<SaveBuffers> saveBuffers_;  // kept between saves (made at the first load or save)
    std::string logLine_;                       // a log line with numbers, composed in place

    /// The binding by tag: every entry of the table, the last match winning; without a match (or
    /// with a null tag) the result is `current`.
    Daily* FindDailyByTag(const std::optional<std::string>& tag, Daily* current) const;
};

/// One reference of the manager into its scene, by its field's name.
template <typename Member>
struct SceneReference {
    std::string_view name;
    Member GameManager::*member;
};

/// Every reference of the manager into the objects of its scene (widgets, screens, the ship, the
/// spawner, the subsystems' behaviours), listed once. A second load of the game scene gives the
/// surviving manager each of them from the fresh manager its assembly wired; a reference into the
/// scene that is missing here would dangle after that load. Not listed, because they outlive the
/// scene: the shared data records (ships, the challenge table and its bound records) and the
/// manager's own object's behaviour table. The field of coins in flight is cleared instead.
inline constexpr auto kSceneReferences = std::make_tuple(
    SceneReference<decltype(GameManager::godModeToggle)>{"godModeToggle", &GameManager::godModeToggle},
    SceneReference<decltype(GameManager::adScreen)>{"adScreen", &GameManager::adScreen},
    SceneReference<decltype(GameManager::dailyTitles)>{"dailyTitles", &GameManager::dailyTitles},
    SceneReference<decltype(GameManager::dailySliders)>{"dailySliders", &GameManager::dailySliders},
    SceneReference<decltype(GameManager::dailySliderText)>{"dailySliderText", &GameManager::dailySliderText},
    SceneReference<decltype(GameManager::dailySliderTextB)>{"dailySliderTextB", &GameManager::dailySliderTextB},
    SceneReference<decltype(GameManager::dailyToggles)>{"dailyToggles", &GameManager::dailyToggles},
    SceneReference<decltype(GameManager::dailyThree)>{"dailyThree", &GameManager::dailyThree},
    SceneReference<decltype(GameManager::dailyThreeText)>{"dailyThreeText", &GameManager::dailyThreeText},
    SceneReference<decltype(GameManager::dailyChest)>{"dailyChest", &GameManager::dailyChest},
    SceneReference<decltype(GameManager::dailyRewardPopUp)>{"dailyRewardPopUp", &GameManager::dailyRewardPopUp},
    SceneReference<decltype(GameManager::dailyRewardText)>{"dailyRewardText", &GameManager::dailyRewardText},
    SceneReference<decltype(GameManager::musicAsource)>{"musicAsource", &GameManager::musicAsource},
    SceneReference<decltype(GameManager::playerScript)>{"playerScript", &GameManager::playerScript},
    SceneReference<decltype(GameManager::playerShip)>{"playerShip", &GameManager::playerShip},
    SceneReference<decltype(GameManager::enemySpawner)>{"enemySpawner", &GameManager::enemySpawner},
    SceneReference<decltype(GameManager::storeScript)>{"storeScript", &GameManager::storeScript},
    SceneReference<decltype(GameManager::coinsEarned3)>{"coinsEarned3", &GameManager::coinsEarned3},
    SceneReference<decltype(GameManager::settingsMenu)>{"settingsMenu", &GameManager::settingsMenu},
    SceneReference<decltype(GameManager::musicController)>{"musicController", &GameManager::musicController},
    SceneReference<decltype(GameManager::aPlayer)>{"aPlayer", &GameManager::aPlayer},
    SceneReference<decltype(GameManager::uiScript)>{"uiScript", &GameManager::uiScript},
    SceneReference<decltype(GameManager::rDebug)>{"rDebug", &GameManager::rDebug},
    SceneReference<decltype(GameManager::menu)>{"menu", &GameManager::menu},
    SceneReference<decltype(GameManager::game)>{"game", &GameManager::game},
    SceneReference<decltype(GameManager::panelGoDark)>{"panelGoDark", &GameManager::panelGoDark},
    SceneReference<decltype(GameManager::playerDeathExplosion)>{"playerDeathExplosion", &GameManager::playerDeathExplosion},
    SceneReference<decltype(GameManager::scoreText)>{"scoreText", &GameManager::scoreText},
    SceneReference<decltype(GameManager::coinsMainMenu)>{"coinsMainMenu", &GameManager::coinsMainMenu},
    SceneReference<decltype(GameManager::coinsInGame)>{"coinsInGame", &GameManager::coinsInGame},
    SceneReference<decltype(GameManager::distanceDisplay)>{"distanceDisplay", &GameManager::distanceDisplay},
    SceneReference<decltype(GameManager::coinNotificationPopUp)>{"coinNotificationPopUp", &GameManager::coinNotificationPopUp},
    SceneReference<decltype(GameManager::frontStarA)>{"frontStarA", &GameManager::frontStarA},
    SceneReference<decltype(GameManager::frontStarB)>{"frontStarB", &GameManager::frontStarB});
