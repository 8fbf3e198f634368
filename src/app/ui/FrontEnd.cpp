#include "app/ui/FrontEnd.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

#include "app/ui/Glyphs.h"
#include "app/ui/Records.h"
#include "core/GameManager.h"
#include "host/Advertising.h"
#include "host/Calendar.h"
#include "host/Animator.h"
#include "host/AudioSource.h"
#include "host/Button.h"
#include "host/FramePacer.h"
#include "host/GameObject.h"
#include "host/Image.h"
#include "host/MenuNavigator.h"
#include "host/RectTransform.h"
#include "host/TextFormat.h"
#include "host/Rigidbody2D.h"
#include "host/Screen.h"
#include "host/Selectable.h"
#include "host/Slider.h"
#include "host/StoredSettings.h"
#include "host/Text.h"
#include "host/TextMarkup.h"
#include "host/Toggle.h"
#include "host/World.h"
#include "player/PlayerShip.h"
#include "player/PlayerShipData.h"
#include "presentation/AudioPlayer.h"
#include "presentation/CoinsEarnedMk3.h"
#include "presentation/MixLevels.h"
#include "presentation/MusicController.h"
#include "presentation/SettingsMenu.h"
#include "presentation/TutorialSlides.h"
#include "progression/AdManager.h"
#include "progression/RealDebug.h"
#include "progression/StoreMk2.h"

namespace {

using host::Action;

/// The actions the settings screen lists, in its rows' order.
constexpr std::array<Action, 6> kRows = {Action::SteerUp, Action::SteerDown, Action::Fire,
                                         Action::Pause,   Action::Confirm,   Action::Back};

/// The interface sound a widget plays when pressed (the sound player's names).
void Sound(std::string_view name) {
    if (!name.empty() && GameManager::gManager && GameManager::gManager->aPlayer) GameManager::gManager->aPlayer->PlaySound(name);
}

void Click(const Widget& w, std::function<void()> f, std::string_view sound = "regularbtn") {
    if (w.button) w.button->onClick.AddListener([f = std::move(f), sound] {
            Sound(sound);
            f();
        });
}

void SetText(const Widget& w, std::string_view text) {
    if (w.text) w.text->SetText(text);
}

/// A text in its layout colour, or in the colour of its second state.
void SetAltColour(const Widget& w, bool alt) {
    if (w.text && w.layout) w.text->color = alt ? w.layout->altColour : w.layout->colour;
}

void SetActive(host::GameObject* o, bool on) {
    if (o) o->SetActive(on);
}

/// A screen opens on its first choice, wherever the focus was when it last closed.
void FocusFirst(const BuiltScreen& s) {
    if (s.navigator) s.navigator->FocusFirst();
}

void Back(const BuiltScreen& s, std::function<void()> f) {
    if (s.navigator) s.navigator->onBack.AddListener(std::move(f));
}

std::string KeyLabel(host::Key k) { return k == host::Key::Count ? "-" : std::string(host::KeyName(k)); }

}  // namespace

GameManager* FrontEnd::gm() const { return GameManager::gManager; }

bool FrontEnd::pauseOnFocusLoss() const {
    const host::StoredSettings& s = const_cast<FrontEnd*>(this)->world().settings();
    return !s.HasKey(kPauseOnFocusLoss) || s.GetFloat(kPauseOnFocusLoss) != 0.0f;  // on by default
}

bool FrontEnd::screenShake() const {
    const host::StoredSettings& s = const_cast<FrontEnd*>(this)->world().settings();
    return !s.HasKey(kScreenShake) || s.GetFloat(kScreenShake) != 0.0f;
}

FrontEnd::Prompts FrontEnd::prompts() const {
    const float v = const_cast<FrontEnd*>(this)->world().settings().GetFloat(kPrompts);
    if (v == 1.0f) return Prompts::Keyboard;
    if (v == 2.0f) return Prompts::Controller;
    return Prompts::Automatic;
}

void FrontEnd::SetToggle(const char* key, bool on) { world().settings().SetFloat(key, on ? 1.0f : 0.0f); }

void FrontEnd::Awake() { Wire(); }

void FrontEnd::Wire() {
    // Main menu.
    Click(menu.Get("play"), [this] { Play(); }, "start");
    Click(menu.Get("hangar"), [this] { OpenPanel(Panel::Hangar); });
    Click(menu.Get("dailies"), [this] { OpenPanel(Panel::Dailies); });
    Click(menu.Get("settings"), [this] { OpenPanel(Panel::Settings); }, "settings");
    Click(menu.Get("tutorial"), [this] { OpenPanel(Panel::Tutorial); });
    Click(menu.Get("replays"), [this] { OpenPanel(Panel::Replays); });
    Click(menu.Get("quit"), [this] { OpenPanel(Panel::Quit); });
    Back(menu, [this] { OpenPanel(Panel::Quit); });
    Click(quit.Get("yes"), [this] { ConfirmQuit(); });
    Click(quit.Get("no"), [this] { ClosePanel(); });
    Back(quit, [this] { ClosePanel(); });
    for (size_t i = 0; i < 15; ++i) Click(replays.Get("row", static_cast<int>(i)), [this, i] { ChooseReplay(i); });
    for (BuiltScreen* s : {&hangar, &dailies, &settings, &tutorial, &replays}) {
        Click(s->Get("back"), [this] { ClosePanel(); });
        Back(*s, [this] { ClosePanel(); });
    }
    // Pause.
    Click(pause.Get("resume"), [this] { Resume(); });
    Click(pause.Get("quitToMenu"), [this] { QuitToMenu(); });
    Back(pause, [this] { Resume(); });
    // Results and the advert offer.
    Click(results.Get("continue"), [this] { Continue(); });
    Back(results, [this] { Continue(); });
    // The tutorial opens on its next page.
    if (tutorial.navigator) tutorial.navigator->firstChoice = tutorial.Get("next").selectable;
    // The offer opens on No thanks: watching is a choice of its own, never a confirm carried over.
    if (advert.navigator) advert.navigator->firstChoice = advert.Get("skip").selectable;
    Click(advert.Get("watch"), [this] { WatchAdvert(); });
    Click(advert.Get("skip"), [this] { DeclineAdvert(); });
    Back(advert, [this] { DeclineAdvert(); });
    Click(advert.Get("videoSkip"), [this] { world().advertising().Skip(); });
    Click(advert.Get("errorOk"), [this] {
        if (adManager && adManager->errorPanel) adManager->errorPanel->SetActive(false);
    });
    // Volume: the settings screen's slider is the main one, the pause screen's the other.
    if (settingsMenu) {
        if (host::Slider* s = settings.Get("volume").slider)
            s->onValueChanged.AddListener([this](float) { settingsMenu->ChangeVolumes(true); });
        if (host::Slider* s = pause.Get("volume").slider)
            s->onValueChanged.AddListener([this](float) { settingsMenu->ChangeVolumes(false); });
    }
    // The music and effects levels; each level's number beside its slider.
    if (mixLevels) {
        if (host::Slider* s = settings.Get("musicVolume").slider)
            s->onValueChanged.AddListener([this](float v) { mixLevels->SetMusic(v); });
        if (host::Slider* s = settings.Get("effectsVolume").slider)
            s->onValueChanged.AddListener([this](float v) { mixLevels->SetEffects(v); });
    }
    for (const char* slider : {"volume", "musicVolume", "effectsVolume"})
        if (host::Slider* s = settings.Get(slider).slider) s->onValueChanged.AddListener([this](float) { RefreshLevels(); });
    if (host::Toggle* t = settings.Get("mute").toggle)
        t->onValueChanged.AddListener([this](bool on) {
            Sound("mute");
            if (!settingsMenu) return;
            if (on) settingsMenu->Mute();
            else settingsMenu->Unmute();
        });
    if (host::Toggle* t = settings.Get("fullscreen").toggle)
        t->onValueChanged.AddListener([this](bool on) { SetToggle(kFullscreen, on); });
    if (host::Toggle* t = settings.Get("focusPause").toggle)
        t->onValueChanged.AddListener([this](bool on) { SetToggle(kPauseOnFocusLoss, on); });
    if (host::Toggle* t = settings.Get("shake").toggle)
        t->onValueChanged.AddListener([this](bool on) {
            SetToggle(kScreenShake, on);
            world().screen().shakeEnabled = on;
        });
    Click(settings.Get("prompts"), [this] { CyclePrompts(); });
    Click(settings.Get("frameRate"), [this] { CycleFrameRate(); });
    Click(settings.Get("defaults"), [this] { RestoreDefaultControls(); });
    for (int row = 0; row < static_cast<int>(kRows.size()); ++row) {
        const Action a = kRows[static_cast<size_t>(row)];
        Click(settings.Get("key0", row), [this, a] { Rebind(a, 0, false); });
        Click(settings.Get("key1", row), [this, a] { Rebind(a, 1, false); });
        Click(settings.Get("pad0", row), [this, a] { Rebind(a, 0, true); });
    }
    // Hangar: buy (after a question) and equip by ship index; the focus stays on the card.
    for (int i = 0; i < GameManager::kShipCount; ++i) {
        Click(hangar.Get("buy", i), [this, i] {  // the store plays "purchased" or "notEnough"
            GameManager* g = gm();
            if (!store || !g || i >= static_cast<int>(g->allShips.size())) return;
            const PlayerShipData& ship = *g->allShips[static_cast<size_t>(i)];
            if (!g->OwnsShip(i) && g->coins >= ship.cost) {
                AskPurchase(i);
                return;
            }
            store->TryBuy(i);  // refused: already owned, or too few coins
            if (!g->OwnsShip(i))
                Message("Not enough coins: the " + ShipTitle(i) + " costs " + std::to_string(ship.cost) + ".");
            RefreshHangar();
        }, "");
        Click(
            hangar.Get("equip", i),
            [this, i] {
                if (GameManager* g = gm()) g->EquipShip(i);
                RefreshHangar();
                FocusHangar("equipped", i);
            },
            "equip");
        Click(hangar.Get("equipped", i), [this, i] { Message("The " + ShipTitle(i) + " is equipped."); });
    }
    // The question before a purchase opens on No.
    if (purchase.navigator) purchase.navigator->firstChoice = purchase.Get("no").selectable;
    Click(purchase.Get("yes"), [this] { ConfirmPurchase(); }, "");
    Click(purchase.Get("no"), [this] { ClosePurchase(); });
    Back(purchase, [this] { ClosePurchase(); });
    // Dailies: the chest opens while it is armed (it plays its own sound).
    Click(dailies.Get("chest"), [this] { OpenChest(); }, "");
    // Tutorial pages.
    Click(tutorial.Get("next"), [this] {
        if (slides) slides->IncreaseSlide(true);
    });
    Click(tutorial.Get("previous"), [this] {
        if (slides) slides->IncreaseSlide(false);
    });
}

void FrontEnd::Start() {
    // The player's controls, as stored.
    if (!world().input().bindings().Load(world().settings()))
        world().log().Warning("Some stored controls were damaged or clashed and were left empty.");
    world().screen().shakeEnabled = screenShake();
    for (int i = 0; tutorial.Get("page", i).object; ++i) {
        pages_.push_back(tutorial.Get("page", i).object);
        // The layout's words, with the controls as placeholders the bindings fill in.
        const host::Text* page = tutorial.Get("page", i).text;
        pageTemplates_.push_back(page ? page->text() : std::string());
    }
    for (int i = 0; tutorial.Get("pageTitle", i).object; ++i) pageTitles_.push_back(tutorial.Get("pageTitle", i).object);
    for (const char* id : {"firstRunPlate", "firstRunSteer", "firstRunFire"}) hud.Show(id, false);
    HideAdvertOverlays();
    hangar.Show("video", false);
    hangar.Show("videoText", false);
    for (int i = 0; dailies.Get("chestHint", i).object; ++i) chestHints_.push_back(dailies.Get("chestHint", i).object);
    for (int i = 0; dailies.Get("rewardBurst", i).object; ++i) {
        burst_.push_back(&dailies.Get("rewardBurst", i));
        dailies.Show("rewardBurst", i, false);
    }
    WatchDailies();  // what is complete at start-up was completed before
    if (GameManager* g = gm(); g && g->coinNotificationPopUp)
        if (const auto* at = g->coinNotificationPopUp->GetComponent<host::RectTransform>()) {
            popupX_ = at->x;
            popupY_ = at->y;
        }
    ShowPhase(Phase::Menu);
    FocusFirst(menu);
    // The ship waits hidden in the menu (SetupGame shows it for a run).
    if (GameManager* g = gm()) SetActive(g->playerShip, false);
    RefreshBindings();
    RefreshPrompts(true);
}

void FrontEnd::ShowPhase(Phase p) {
    const Phase was = phase_;
    phase_ = p;
    // The music follows the screens: a gameplay song for a run, the menu song back in the menu.
    if (GameManager* g = gm(); g && g->musicController) {
        if (p == Phase::Running && was == Phase::Menu) g->musicController->InstantChangeMusic();
        else if (p == Phase::Menu && was != Phase::Menu) g->musicController->PlayMenuMusic();
    }
    const bool inRun = p == Phase::Running || p == Phase::Paused || p == Phase::Results;
    SetActive(menu.root, p == Phase::Menu);
    if (p == Phase::Menu) RefreshRecords();
    if (p != Phase::Menu) ClosePanel();
    SetActive(hud.root, inRun);
    SetActive(pause.root, p == Phase::Paused);
    SetActive(advert.root, p == Phase::Advert);
    SetActive(results.root, p == Phase::Results);
    if (p != Phase::Results && tally) SetActive(&tally->gameObject(), false);
    if (p != was) {
        if (p == Phase::Menu) FocusFirst(menu);
        if (p == Phase::Paused) FocusFirst(pause);
        if (p == Phase::Results) FocusFirst(results);
        if (p == Phase::Advert) FocusFirst(advert);
    }
    // A run starts (or resumes) with the cursor out of the way, whatever pressed Play; a menu
    // shows it at once.
    mouseX_ = world().input().pointer(0).x;
    mouseY_ = world().input().pointer(0).y;
    mouseStill_ = kCursorHideSeconds;
    world().screen().cursorVisible = p != Phase::Running;
    RefreshPrompts(true);
}

void FrontEnd::OpenPanel(Panel p) {
    if (phase_ != Phase::Menu && p != Panel::None) return;
    ClosePurchase();
    SetText(menu.Get("notice"), "");
    panel_ = p;
    SetActive(quit.root, p == Panel::Quit);
    SetActive(hangar.root, p == Panel::Hangar);
    SetActive(dailies.root, p == Panel::Dailies);
    SetActive(settings.root, p == Panel::Settings);
    SetActive(tutorial.root, p == Panel::Tutorial);
    SetActive(replays.root, p == Panel::Replays);
    if (slides) SetActive(&slides->gameObject(), p == Panel::Tutorial);  // each showing starts at page 1
    shownPage_ = -1;
    // The menu stays on screen under a panel but takes no input.
    if (menu.navigator) menu.navigator->SetEnabled(p == Panel::None);
    capturing_ = false;
    if (p == Panel::Hangar) RefreshHangar();
    if (p == Panel::Replays) RefreshReplays();
    if (p == Panel::Dailies) {
        SetActive(gm() ? gm()->dailyRewardPopUp : nullptr, false);
        if (gm()) gm()->SetupDailyDisplay();
        RefreshChest();
    }
    // Its widgets as they are now, the panel opens on its first choice.
    for (const BuiltScreen* s : {&quit, &hangar, &dailies, &settings, &tutorial})
        if (s->root && s->root->activeSelf()) FocusFirst(*s);
    if (p == Panel::Settings) {
        Message("");
        RefreshSettings();
        RefreshBindings();
    }
    if (p == Panel::Hangar) Message("");
}

void FrontEnd::ClosePanel() {
    if (panel_ == Panel::Dailies && gm()) SetActive(gm()->dailyRewardPopUp, false);
    ClosePurchase();
    panel_ = Panel::None;
    for (BuiltScreen* s : {&quit, &hangar, &dailies, &settings, &tutorial, &replays}) SetActive(s->root, false);
    if (slides) SetActive(&slides->gameObject(), false);
    if (menu.navigator) menu.navigator->SetEnabled(true);
    capturing_ = false;
}

std::string FrontEnd::ShipTitle(int i) const {
    const GameManager* g = gm();
    const auto at = static_cast<size_t>(i);
    if (at < shipTitles.size()) return shipTitles[at];
    return g && at < g->allShips.size() ? g->allShips[at]->name : std::string();
}

void FrontEnd::FocusHangar(std::string_view id, int i) {
    const Widget& w = hangar.Get(id, i);
    if (hangar.navigator && w.selectable && w.selectable->usable()) hangar.navigator->Focus(w.selectable);
}

void FrontEnd::AskPurchase(int i) {
    GameManager* g = gm();
    if (!g || panel_ != Panel::Hangar || i < 0 || i >= static_cast<int>(g->allShips.size())) return;
    buying_ = i;
    SetText(purchase.Get("question"), "Buy " + ShipTitle(i) + " for " +
                                          std::to_string(g->allShips[static_cast<size_t>(i)]->cost) + " coins?");
    SetActive(purchase.root, true);
    // The hangar stays on screen under the question but takes no input.
    if (hangar.navigator) hangar.navigator->SetEnabled(false);
    FocusFirst(purchase);
}

void FrontEnd::ConfirmPurchase() {
    const int i = buying_;
    ClosePurchase();
    if (!store || i < 0) return;
    store->TryBuy(i);
    RefreshHangar();
    FocusHangar("equip", i);  // the card's button now reads Equip
}

void FrontEnd::ClosePurchase() {
    buying_ = -1;
    if (!purchase.root || !purchase.root->activeSelf()) return;
    SetActive(purchase.root, false);
    if (hangar.navigator && panel_ == Panel::Hangar) hangar.navigator->SetEnabled(true);
}

void FrontEnd::ConfirmQuit() {
    quitRequested_ = true;
    world().log().Info("Quit from the menu.");
}

void FrontEnd::Play() {
    GameManager* g = gm();
    if (!g || phase_ != Phase::Menu) return;
    ClosePanel();
    SetText(menu.Get("notice"), "");
    // The equipped ship, then the run's set-up and start (they touch disjoint state).
    if (g->playerScript && !g->allShips.empty()) {
        const size_t last = g->allShips.size() - 1;
        const int i = g->currentlyEquippedShip;
        g->playerScript->pShipData = g->allShips[i < 0 ? 0 : std::min(static_cast<size_t>(i), last)];
    }
    PutWreckBack(wreckParts, wreckPlaces);
    g->SetupGame();
    g->StartGame();
    ShowPhase(Phase::Running);
    SetActive(g->game, true);
    // A player's first run shows how to steer and fire for its first seconds (once per player;
    // the run itself is the same as any other).
    host::StoredSettings& stored = world().settings();
    if (stored.GetFloat(kFirstRunPromptsShown) == 0.0f) {
        stored.SetFloat(kFirstRunPromptsShown, 1.0f);
        firstRunLeft_ = firstRunPromptSeconds;
    }
}

void FrontEnd::RefreshFirstRunPrompts() {
    const bool showing = firstRunLeft_ > 0.0f && phase_ == Phase::Running;
    if (phase_ == Phase::Running && firstRunLeft_ > 0.0f)
        firstRunLeft_ = std::max(0.0f, firstRunLeft_ - world().time().deltaTime());
    if (phase_ == Phase::Menu) firstRunLeft_ = 0.0f;  // the run is over
    for (const char* id : {"firstRunPlate", "firstRunSteer", "firstRunFire"}) {
        const Widget& w = hud.Get(id);
        if (!w.object) continue;
        if (w.object->activeSelf() != showing) w.object->SetActive(showing);
        // They fade out over their last second.
        const float a = std::clamp(firstRunLeft_, 0.0f, 1.0f);
        if (w.text && w.layout) w.text->color.a = w.layout->colour.a * a;
        if (w.image && w.layout) w.image->color.a = a;
    }
}

void FrontEnd::RefreshTutorialPage() {
    if (!slides || slides->slide == shownPage_) return;
    shownPage_ = slides->slide;
    // The page's title and text follow the slide shown, and the count says where it is.
    for (size_t i = 0; i < pages_.size(); ++i) SetActive(pages_[i], static_cast<int>(i) == shownPage_);
    for (size_t i = 0; i < pageTitles_.size(); ++i) SetActive(pageTitles_[i], static_cast<int>(i) == shownPage_);
    SetText(tutorial.Get("pageNumber"),
            std::to_string(shownPage_ + 1) + "/" + std::to_string(std::max<size_t>(slides->slides.size(), 1)));
}

void FrontEnd::Pause() {
    GameManager* g = gm();
    if (!g || phase_ != Phase::Running) return;
    g->SetPause(true);
    ShowPhase(Phase::Paused);
    if (settingsMenu) settingsMenu->UpdateSettings();
}

void FrontEnd::Resume() {
    GameManager* g = gm();
    if (!g || phase_ != Phase::Paused) return;
    g->SetPause(false);
    ShowPhase(Phase::Running);
}

void FrontEnd::QuitToMenu() {
    GameManager* g = gm();
    if (!g || phase_ != Phase::Paused) return;
    g->SetPause(false);
    // The run ends without its results: the field is cleared, distance credited and saved.
    if (g->playerScript) g->playerScript->GameOver(false);
    SetActive(g->playerShip, false);
    g->ClearPreviousSessionInfo();
    SetActive(g->game, false);
    g->UpdateAllCoinDisplays();
    ShowPhase(Phase::Menu);
}

void FrontEnd::Continue() {
    GameManager* g = gm();
    if (!g || phase_ != Phase::Results) return;
    // The offer opens when adverts may be watched; otherwise this is the return to the menu.
    g->TryOpenAdsScreen();
    if (g->adScreen && g->adScreen->activeSelf()) {
        HideAdvertOverlays();
        ShowPhase(Phase::Advert);
        SetActive(g->game, false);
    } else {
        ShowPhase(Phase::Menu);
    }
}

void FrontEnd::WatchAdvert() {
    if (phase_ != Phase::Advert || !adManager) return;
    adManager->ShowRewardedVideo(adManager->placementIdCoinsAfterRun);
}

void FrontEnd::DeclineAdvert() { LeaveAdvert("No advert watched: nothing was paid."); }

void FrontEnd::LeaveAdvert(std::string_view notice) {
    GameManager* g = gm();
    if (!g || phase_ != Phase::Advert || world().advertising().video()) return;
    g->EndAd();
    ShowPhase(Phase::Menu);
    // The menu says what the offer paid, until the player goes on.
    SetText(menu.Get("notice"), notice);
}

void FrontEnd::Rebind(Action action, int slot, bool controller) {
    capturing_ = true;
    captureAction_ = action;
    captureSlot_ = slot;
    captureController_ = controller;
    if (settings.navigator) settings.navigator->SetEnabled(false);
    const host::PadFamily family = world().input().padFamily();
    Message(std::string("Press the new ") + (controller ? "controller button" : "key") + " for " +
            std::string(host::ActionName(action)) +
            (controller ? " (" + std::string(PadPrompt(family, host::PadButton::B)) + " cancels)" : " (Escape cancels)"));
}

void FrontEnd::RestoreDefaultControls() {
    world().input().bindings().RestoreDefaults();
    world().input().bindings().Save(world().settings());
    RefreshBindings();
    RefreshPrompts(true);
    Message("Default controls restored.");
}

void FrontEnd::CyclePrompts() {
    const float next = static_cast<float>((static_cast<int>(prompts()) + 1) % 3);
    world().settings().SetFloat(kPrompts, next);
    RefreshSettings();
    RefreshPrompts(true);
}

void FrontEnd::CycleFrameRate() {
    host::StoredSettings& s = world().settings();
    s.SetFloat(host::FrameRateSetting::kSettingKey, host::FrameRateSetting::Next(s.GetFloat(host::FrameRateSetting::kSettingKey)));
    RefreshSettings();
}

void FrontEnd::Message(const std::string& text) {
    SetText(settings.Get("message"), text);
    SetText(hangar.Get("message"), text);
}

void FrontEnd::Capture() {
    const host::Input& in = world().input();
    host::InputBindings& b = world().input().bindings();
    std::string why;
    bool done = false;
    if (!captureController_) {
        if (in.GetKeyDown(host::Key::Escape)) {
            Message("Unchanged.");
            done = true;
        } else {
            for (int k = 0; k < static_cast<int>(host::Key::Count) && !done; ++k) {
                const auto key = static_cast<host::Key>(k);
                if (!in.GetKeyDown(key)) continue;
                done = true;
                if (b.BindKey(captureAction_, captureSlot_, key, &why))
                    Message(std::string(host::ActionName(captureAction_)) + ": " + KeyLabel(key));
                else
                    Message("Refused: " + why + ".");
            }
        }
    } else {
        if (in.GetButtonDown(host::PadButton::B) && !b.HasPad(captureAction_, host::PadButton::B)) {
            Message("Unchanged.");
            done = true;
        }
        for (int p = 0; p < static_cast<int>(host::PadButton::Count) && !done; ++p) {
            const auto pad = static_cast<host::PadButton>(p);
            if (!in.GetButtonDown(pad)) continue;
            done = true;
            if (b.BindPad(captureAction_, captureSlot_, pad, &why))
                Message(std::string(host::ActionName(captureAction_)) + ": " +
                        std::string(PadPrompt(world().input().padFamily(), pad)));
            else
                Message("Refused: " + why + ".");
        }
    }
    if (!done) return;
    capturing_ = false;
    b.Save(world().settings());
    RefreshBindings();
    RefreshPrompts(true);
    if (settings.navigator) settings.navigator->SetEnabled(true);
}

void FrontEnd::RefreshBindings() {
    const host::InputBindings& b = world().input().bindings();
    for (int row = 0; row < static_cast<int>(kRows.size()); ++row) {
        const Action a = kRows[static_cast<size_t>(row)];
        SetText(settings.Get("key0", row), KeyLabel(b.key(a, 0)));
        SetText(settings.Get("key1", row), KeyLabel(b.key(a, 1)));
        SetText(settings.Get("pad0", row), PadLabel(world().input().padFamily(), b.pad(a, 0)));
    }
}

void FrontEnd::RefreshSettings() {
    if (host::Toggle* t = settings.Get("mute").toggle)
        t->SetIsOnWithoutNotify(settingsMenu && settingsMenu->volume < SettingsMenu::kSilent);
    if (host::Toggle* t = settings.Get("fullscreen").toggle)
        t->SetIsOnWithoutNotify(world().settings().GetFloat(kFullscreen) != 0.0f);
    if (host::Toggle* t = settings.Get("focusPause").toggle) t->SetIsOnWithoutNotify(pauseOnFocusLoss());
    if (host::Toggle* t = settings.Get("shake").toggle) t->SetIsOnWithoutNotify(screenShake());
    static const char* const kNames[] = {"Prompts: automatic", "Prompts: keyboard", "Prompts: controller"};
    SetText(settings.Get("prompts"), kNames[static_cast<int>(prompts())]);
    // The frame rate, with the display's own rate named (the window keeps it current).
    const float rate = world().settings().GetFloat(host::FrameRateSetting::kSettingKey);
    char label[48];
    if (rate < 0.0f) std::snprintf(label, sizeof label, "Frame rate: unlimited");
    else if (rate > 0.0f)
        std::snprintf(label, sizeof label, "Frame rate: %g fps", host::FrameRateSetting::FramesPerSecond(rate, 0));
    else std::snprintf(label, sizeof label, "Frame rate: display (%d Hz)", world().screen().refreshRate);
    SetText(settings.Get("frameRate"), label);
    RefreshLevels();
}

void FrontEnd::RefreshLevels() {
    if (settingsMenu) SetText(settings.Get("volumeValue"), MixLevels::Label(settingsMenu->volume));
    if (mixLevels) {
        SetText(settings.Get("musicValue"), MixLevels::Label(mixLevels->music));
        SetText(settings.Get("effectsValue"), MixLevels::Label(mixLevels->effects));
    }
}

void FrontEnd::RefreshHangar() {
    GameManager* g = gm();
    if (!g) return;
    for (int i = 0; i < GameManager::kShipCount && i < static_cast<int>(g->allShips.size()); ++i) {
        const auto at = static_cast<size_t>(i);
        const PlayerShipData& ship = *g->allShips[at];
        const bool owned = g->OwnsShip(i);
        const bool outOfReach = !owned && g->coins < ship.cost;
        SetText(hangar.Get("name", i), at < shipTitles.size() ? shipTitles[at] : ship.name);
        SetText(hangar.Get("shipId", i), ship.name);
        SetText(hangar.Get("price", i), owned ? "Owned" : std::to_string(ship.cost));
        SetText(hangar.Get("short", i), outOfReach ? "need " + std::to_string(ship.cost - g->coins) + " more" : "");
        // An offer out of reach shows at a glance: its price and its Buy in the second colour.
        SetAltColour(hangar.Get("price", i), outOfReach);
        SetAltColour(hangar.Get("buy", i), outOfReach);
        hangar.Show("priceCoin", i, !owned);
        hangar.Show("equippedFrame", i, g->currentlyEquippedShip == i);
    }
}

void FrontEnd::RefreshPrompts(bool force) {
    const host::Input& in = world().input();
    const Prompts forced = prompts();
    const bool pad =
        forced == Prompts::Controller || (forced == Prompts::Automatic && in.lastDevice() == host::InputDevice::Controller);
    const host::PadFamily family = in.padFamily();
    if (!force && promptDevice_ == (pad ? 1 : 0) && promptFamily_ == family) return;
    // The settings screen's controller column shows the family's pictures too.
    if (promptFamily_ != family) {
        promptFamily_ = family;
        RefreshBindings();
    }
    promptDevice_ = pad ? 1 : 0;
    // Composed into kept buffers from the glyphs' kept markup (a flip of the last device or the
    // family, or a new screen, allocates nothing once they have grown); the texts set only change
    // where the words do.
    const host::InputBindings& b = in.bindings();
    auto key = [&](Action a) { return KeyPrompt(b.key(a, 0)); };
    auto button = [&](Action a) { return PadPrompt(family, b.pad(a, 0)); };
    // Developer mode says so where the debug keys act.
    const std::string_view dev = gm() && gm()->debugKeys ? "    Developer mode: Backspace ends the run, F3 read-out" : "";
    if (pad) {
        SetText(menu.Get("prompt"), host::ComposeInto(promptText_[0], DpadPrompt(), " ", StickPrompt(), ": move    ",
                                                      button(Action::Confirm), ": choose    ", button(Action::Back),
                                                      ": back"));
        SetText(hud.Get("prompt"), host::ComposeInto(promptText_[1], StickPrompt(), ": steer    ",
                                                     button(Action::Pause), ": pause    ", button(Action::Fire),
                                                     " (hold): fire", dev));
        SetText(hud.Get("firstRunSteer"), host::ComposeInto(promptText_[4], StickPrompt(), " or ", DpadPrompt(),
                                                            ": steer up and down"));
        SetText(hud.Get("firstRunFire"), host::ComposeInto(promptText_[5], button(Action::Fire), ": hold to fire"));
        SetText(pause.Get("prompt"), host::ComposeInto(promptText_[2], button(Action::Confirm), ": choose    ",
                                                       button(Action::Back), ": resume"));
        SetText(results.Get("prompt"), host::ComposeInto(promptText_[3], button(Action::Confirm), ": continue"));
    } else {
        using host::Key;
        // The menu moves by the steer keys and menu left and right, as bound.
        SetText(menu.Get("prompt"),
                host::ComposeInto(promptText_[0], key(Action::SteerUp), key(Action::SteerDown), key(Action::Left),
                                  key(Action::Right), ": move    ", key(Action::Confirm), ": choose    ",
                                  key(Action::Back), ": back    ", KeyPrompt(Key::F11), ": fullscreen    ",
                                  KeyPrompt(Key::M), ": mute"));
        SetText(hud.Get("prompt"), host::ComposeInto(promptText_[1], key(Action::SteerUp), key(Action::SteerDown),
                                                     ": steer    ", key(Action::Pause), ": pause    ",
                                                     key(Action::Fire), " (hold): fire    ", KeyPrompt(Key::M),
                                                     ": mute", dev));
        SetText(hud.Get("firstRunSteer"),
                host::ComposeInto(promptText_[4], key(Action::SteerUp), key(Action::SteerDown),
                                  ": steer up and down (or drag on the left half)"));
        SetText(hud.Get("firstRunFire"), host::ComposeInto(promptText_[5], key(Action::Fire),
                                                           ": hold to fire (or hold the right half)"));
        SetText(pause.Get("prompt"),
                host::ComposeInto(promptText_[2], key(Action::Confirm), ": choose    ", key(Action::Back), ": resume"));
        SetText(results.Get("prompt"), host::ComposeInto(promptText_[3], key(Action::Confirm), ": continue"));
    }
    RefreshTutorial(pad, family);
}

void FrontEnd::RefreshTutorial(bool pad, host::PadFamily family) {
    // Plain names, not pictures: a page is wrapped text, and a text with pictures keeps to one line.
    const host::InputBindings& b = world().input().bindings();
    // The pages of each kind of prompt are composed once for the bindings they name and kept, so
    // that a flip of the last device used sets kept texts and allocates nothing.
    TutorialPages& kept = tutorialPages_[pad ? 1 : 0];
    std::array<int, 8> codes{};
    size_t n = 0;
    for (const Action a : {Action::SteerUp, Action::SteerDown, Action::Fire, Action::Pause})
        for (int slot = 0; slot < 2; ++slot)
            codes[n++] = pad ? static_cast<int>(b.pad(a, slot)) : static_cast<int>(b.key(a, slot));
    const size_t count = std::min(pageTemplates_.size(), pages_.size());
    const bool same = kept.built && kept.codes == codes && (!pad || kept.family == family) && kept.texts.size() == count;
    if (!same) ComposeTutorial(pad, family, kept.texts);
    kept.built = true;
    kept.codes = codes;
    kept.family = family;
    for (size_t i = 0; i < count; ++i) SetText(tutorial.Get("page", static_cast<int>(i)), kept.texts[i]);
}

void FrontEnd::ComposeTutorial(bool pad, host::PadFamily family, std::vector<std::string>& texts) {
    const host::InputBindings& b = world().input().bindings();
    auto name = [&](Action a, int slot) -> std::string {
        if (pad) {
            const host::PadButton p = b.pad(a, slot);
            return p == host::PadButton::Count ? std::string() : std::string(PadGlyph(family, p).name);
        }
        const host::Key k = b.key(a, slot);
        return k == host::Key::Count ? std::string() : std::string(KeyCapName(k));
    };
    auto either = [](const std::string& a, const std::string& b) {
        return a.empty() ? (b.empty() ? std::string("-") : b) : (b.empty() || b == a ? a : a + " or " + b);
    };
    auto pair = [&](int slot) -> std::string {
        if (pad && b.pad(Action::SteerUp, slot) == host::PadButton::DpadUp &&
            b.pad(Action::SteerDown, slot) == host::PadButton::DpadDown)
            return "the d-pad";
        const std::string up = name(Action::SteerUp, slot);
        const std::string down = name(Action::SteerDown, slot);
        return up.empty() || down.empty() ? up + down : up + "/" + down;
    };
    std::string steer = either(pair(0), pair(1));
    if (pad) steer = (steer == "-" ? std::string() : steer + " or ") + "the left stick";
    const std::string fire = either(name(Action::Fire, 0), name(Action::Fire, 1));
    const std::string pause = either(name(Action::Pause, 0), name(Action::Pause, 1));
    texts.clear();
    for (size_t i = 0; i < pageTemplates_.size() && i < pages_.size(); ++i) {
        std::string text = pageTemplates_[i];
        for (const auto& [mark, words] :
             {std::pair<std::string_view, const std::string*>{"{steer}", &steer}, {"{fire}", &fire}, {"{pause}", &pause}})
            for (size_t at = text.find(mark); at != std::string::npos; at = text.find(mark, at + words->size()))
                text.replace(at, mark.size(), *words);
        texts.push_back(std::move(text));
    }
}

void FrontEnd::UpdateCursor() {
    const host::Input::PointerState& mouse = world().input().pointer(0);
    const bool moved = mouse.x != mouseX_ || mouse.y != mouseY_;
    mouseX_ = mouse.x;
    mouseY_ = mouse.y;
    if (phase_ != Phase::Running) {
        world().screen().cursorVisible = true;
        return;
    }
    mouseStill_ = moved ? 0.0f : mouseStill_ + world().time().unscaledDeltaTime();
    world().screen().cursorVisible = mouseStill_ < kCursorHideSeconds;
}

void FrontEnd::RefreshHud() {
    // A picked-up coin shows at once: the run's count and the balance.
    GameManager* g = gm();
    if (!g) return;
    if (g->currentSessionCoinsCollected != shownRunCoins_) {
        shownRunCoins_ = g->currentSessionCoinsCollected;
        SetText(hud.Get("runCoins"), std::to_string(shownRunCoins_));
    }
    if (g->coins != shownCoins_ && g->coinsInGame) {
        shownCoins_ = g->coins;
        g->coinsInGame->SetText(std::to_string(shownCoins_));
    }
}

void FrontEnd::UpdateHangarAdvert() {
    GameManager* g = gm();
    const host::Advertising::Video* v = world().advertising().video();
    const bool show = v != nullptr;  // only the hangar's own button starts one here
    // Offered within the day's limit and once the cooldown is over, as after a run.
    const bool offered = g && g->adsWatchedToday < g->dailyAdLimit && g->canWatchAds && !show;
    if (host::GameObject* button = hangar.Get("advert").object; button && button->activeSelf() != offered)
        button->SetActive(offered);
    if (show != hangarVideo_) {
        hangarVideo_ = show;
        hangar.Show("video", show);
        hangar.Show("videoText", show);
        // Nothing under the video takes a press while it plays.
        if (hangar.navigator) hangar.navigator->SetEnabled(!show);
    }
    if (!show) return;
    const bool skippable = v->canSkip();
    char line[128];
    const host::Key back = world().input().bindings().key(Action::Back, 0);
    const std::string_view key = skippable && back != host::Key::Count ? host::KeyName(back) : std::string_view();
    std::snprintf(line, sizeof line, "Advert playing... %d s%s%.*s", static_cast<int>(std::ceil(v->secondsLeft())),
                  key.empty() ? "" : "    skip (no coins): ", static_cast<int>(key.size()), key.data());
    SetText(hangar.Get("videoText"), line);
    if (skippable && world().input().GetActionDown(Action::Back)) world().advertising().Skip();
}

void FrontEnd::HangarAdvertEnded(AdvertEnd how) {
    switch (how) {
        case AdvertEnd::Watched:
            Sound("coin");
            Message("+" + std::to_string(adManager ? adManager->coinPerAdAfterRun : 0) + " coins");
            break;
        case AdvertEnd::Skipped: Message("Advert skipped: nothing was paid."); break;
        case AdvertEnd::Failed: Message("The advert did not finish: nothing was paid."); break;
    }
    if (store) store->UpdateCoins();
    RefreshHangar();
}

void FrontEnd::PlayCue(Cue cue) {
    const CueSound& c = cues[static_cast<size_t>(cue)];
    if (cueSource && c.clip) cueSource->PlayOneShot(c.clip, c.volume);
}

void FrontEnd::OpenChest() {
    GameManager* g = gm();
    // The chest opens while this draw's three are complete and it is still closed
    // (completed3Dailies stays set across draws, so it cannot tell).
    if (!g || g->howManyDailies != 3 || g->openedChest) return;
    g->OpenDailyChest();
    PlayCue(Cue::Chest);
    SetText(dailies.Get("rewardBalance"), "Balance: " + std::to_string(g->coins) + " coins");
    burstAge_ = 0.0f;
    RefreshChest();
}

void FrontEnd::RefreshChest() {
    GameManager* g = gm();
    if (!g) return;
    const bool armed = g->howManyDailies == 3;
    // The chest takes a press while armed and closed; once open it shows its open art, still lit.
    const Widget& chest = dailies.Get("chest");
    if (chest.button) {
        chest.button->interactable = armed && !g->openedChest;
        chest.button->dimWhenOff = !g->openedChest;
    }
    if (chest.image && chest.altSprite) chest.image->sprite = g->openedChest ? chest.altSprite : chest.sprite;
    const size_t hint = g->openedChest ? 2 : (armed ? 1 : 0);
    for (size_t i = 0; i < chestHints_.size(); ++i) SetActive(chestHints_[i], i == hint);
    // The burst: each coin leaves the chest on its own heading and falls back, fading at the end.
    const Widget& chestRect = chest;
    const bool flying = burstAge_ >= 0.0f && burstAge_ < chestBurst.seconds;
    const size_t count = burst_.size();
    for (size_t i = 0; i < count; ++i) {
        const Widget& coin = *burst_[i];
        SetActive(coin.object, flying);
        if (!flying || !coin.rect || !chestRect.rect || !coin.image) continue;
        const float u = count > 1 ? static_cast<float>(i) / static_cast<float>(count - 1) : 0.5f;
        constexpr float kRad = 3.14159265f / 180.0f;
        const float heading = (-90.0f + (u - 0.5f) * chestBurst.spreadDegrees) * kRad;
        // Speeds alternate between the slow and the fast end so the coins do not move as a line.
        const float speed = (i % 2 == 0) ? chestBurst.speedMax - (chestBurst.speedMax - chestBurst.speedMin) * u
                                         : chestBurst.speedMin + (chestBurst.speedMax - chestBurst.speedMin) * u;
        const float t = burstAge_;
        coin.rect->x = chestRect.rect->x + chestRect.rect->width * 0.5f - coin.rect->width * 0.5f +
                       std::cos(heading) * speed * t;
        coin.rect->y = chestRect.rect->y + chestRect.rect->height * 0.4f + std::sin(heading) * speed * t +
                       0.5f * chestBurst.gravity * t * t;
        const float fade = (chestBurst.seconds - t) / (0.3f * chestBurst.seconds);
        coin.image->color.a = std::clamp(fade, 0.0f, 1.0f);
    }
    if (burstAge_ >= 0.0f) {
        burstAge_ += world().time().unscaledDeltaTime();
        if (burstAge_ > chestBurst.seconds) burstAge_ = -1.0f;
    }
}

void FrontEnd::PlaceCoinPopup() {
    GameManager* g = gm();
    host::RectTransform* popup = g && g->coinNotificationPopUp ? g->coinNotificationPopUp->GetComponent<host::RectTransform>() : nullptr;
    if (!popup) return;
    // Under the coin read-out of the screen on top: the HUD's in a run, the hangar's or the menu's
    // between runs; the dailies' reward panel says the amount itself.
    const Widget* readout = nullptr;
    if (panel_ == Panel::Hangar) readout = &hangar.Get("coins");
    else if (phase_ == Phase::Menu && panel_ == Panel::None) readout = &menu.Get("coins");
    if (readout && readout->rect) {
        popup->x = readout->rect->x;
        popup->y = readout->rect->y + readout->rect->height;
    } else {
        popup->x = popupX_;
        popup->y = popupY_;
    }
    if (panel_ == Panel::Dailies || panel_ == Panel::Settings || panel_ == Panel::Tutorial || panel_ == Panel::Quit)
        SetActive(g->coinNotificationPopUp->gameObject().parent(), false);
}

void FrontEnd::WatchDailies() {
    GameManager* g = gm();
    if (!g) return;
    const std::array<float, 3> progress{g->daily1Progress, g->daily2Progress, g->daily3Progress};
    const std::array<float, 3> goals{g->daily1Goal, g->daily2Goal, g->daily3Goal};
    for (size_t i = 0; i < 3; ++i) {
        const bool done = goals[i] > 0.0f && progress[i] >= goals[i];
        // A slot that just reached its goal plays its cue; a new draw is taken as it comes.
        if (goals[i] == dailyGoals_[i] && done && !dailyDone_[i]) PlayCue(Cue::DailyComplete);
        dailyGoals_[i] = goals[i];
        dailyDone_[i] = done;
    }
}

void FrontEnd::HideAdvertOverlays() {
    for (const char* id : {"video", "videoText", "videoSkip", "errorPanel", "errorText", "errorOk"}) advert.Show(id, false);
    videoShown_ = false;
}

void FrontEnd::UpdateAdvert() {
    const host::Advertising::Video* v = world().advertising().video();
    const bool show = v != nullptr;
    GameManager* g = gm();
    if (show && !videoShown_ && g) coinsBeforeVideo_ = g->coins;
    // The video has its jingle; the game's music waits where it was.
    host::AudioSource* music = g ? g->musicAsource : nullptr;
    if (show && !videoShown_ && advertMusic) {
        if (music) music->Pause();
        advertMusic->Play();
    }
    if (show != videoShown_ || show) {
        advert.Show("video", show);
        advert.Show("videoText", show);
        // Skip shows once it may be pressed, but never takes the focus: throwing the reward away
        // is a choice of its own.
        advert.Show("videoSkip", show && v->canSkip());
    }
    if (show) {
        const int left = static_cast<int>(std::ceil(v->secondsLeft()));
        char line[96];
        std::snprintf(line, sizeof line, "Advert playing... %d s", left);
        SetText(advert.Get("videoText"), line);
    }
    if (videoShown_ && !show) {
        // The video is over (watched, skipped or failed): the adverts controller has paid what
        // it pays; back to the menu unless an error is on screen.
        const bool error = adManager && adManager->errorPanel && adManager->errorPanel->activeSelf();
        const int paid = g ? g->coins - coinsBeforeVideo_ : 0;
        if (!error && paid > 0) {
            Sound("coin");
            char notice[48];
            std::snprintf(notice, sizeof notice, "+%d coins", paid);
            LeaveAdvert(notice);
        } else if (!error) {
            LeaveAdvert("Advert skipped: nothing was paid.");
        }
        // The menu starts its own song; with an error on screen the game's music goes on.
        if (advertMusic) {
            advertMusic->Stop();
            if (music) music->UnPause();
        }
    }
    videoShown_ = show;
    const bool error = adManager && adManager->errorPanel && adManager->errorPanel->activeSelf();
    advert.Show("errorText", error);
    advert.Show("errorOk", error);
}

void FrontEnd::Update() {
    host::Input& in = world().input();
    GameManager* g = gm();
    if (!g) return;
    // M mutes and unmutes everywhere.
    if (in.GetKeyDown(host::Key::M) && settingsMenu && !capturing_) {
        Sound("mute");
        if (settingsMenu->volume < SettingsMenu::kSilent) settingsMenu->Unmute();
        else settingsMenu->Mute();
        RefreshSettings();
    }
    // The developer's read-out, over every screen.
    if (g->debugKeys && in.GetKeyDown(host::Key::F3) && g->rDebug) {
        g->rDebug->ToggleShown();
        readout.Show("panel", g->rDebug->shown());
    }
    RefreshPrompts(false);
    UpdateCursor();
    if (capturing_) {
        Capture();
        return;
    }
    // The run ended with its results (also after the debug kill in the menu or while paused).
    if (phase_ != Phase::Results && phase_ != Phase::Advert && tally && tally->gameObject().activeSelf()) {
        if (phase_ == Phase::Paused) g->SetPause(false);
        ShowPhase(Phase::Results);
        NoteRecords();
    }
    if (hud.root && hud.root->activeSelf()) RefreshHud();
    switch (phase_) {
        case Phase::Running:
            if (in.GetActionDown(Action::Pause) || (in.focusLost() && pauseOnFocusLoss())) Pause();
            break;
        case Phase::Paused:
            // The pause key resumes too (Escape, as the menu's back, is taken by the screen).
            if (in.GetActionDown(Action::Pause) && !in.GetActionDown(Action::Back)) Resume();
            break;
        case Phase::Advert: UpdateAdvert(); break;
        case Phase::Results:
            // The prompt to go on shows once the count is over: the reward is on its bar.
            results.Show("prompt", !tally || tally->counted());
            break;
        case Phase::Menu: break;
    }
    if (panel_ == Panel::Settings) RefreshSettings();
    if (panel_ == Panel::Tutorial) RefreshTutorialPage();
    if (panel_ == Panel::Hangar) UpdateHangarAdvert();
    RefreshFirstRunPrompts();
    if (panel_ == Panel::Dailies) {
        // The reward's texts come and go with the pop-up.
        const bool popup = g->dailyRewardPopUp && g->dailyRewardPopUp->activeSelf();
        dailies.Show("rewardCaption", popup);
        dailies.Show("rewardText", popup);
        dailies.Show("rewardCoin", popup);
        dailies.Show("rewardBalance", popup);
        RefreshChest();
    }
    WatchDailies();
    PlaceCoinPopup();
}

void FrontEnd::RefreshRecords() { SetText(menu.Get("records"), records ? records->MenuLine() : std::string()); }

void FrontEnd::NoteRecords() {
    GameManager* g = gm();
    if (!records || !g) {
        SetText(results.Get("best"), "");
        return;
    }
    Records::Run run;
    run.score = g->currentSessionShipScore;
    run.distance = g->currentSessionDistanceTraveled;
    run.kills = g->currentSessionShipsKilled;
    run.reward = tally && tally->dumpSlider ? static_cast<int>(tally->dumpSlider->maxValue()) : 0;
    const host::Date today = world().calendar().Today();
    char date[16];
    std::snprintf(date, sizeof date, "%04d-%02d-%02d", today.year, today.month, today.day);
    run.date = date;
    const int i = g->currentlyEquippedShip;
    if (i >= 0 && static_cast<size_t>(i) < g->allShips.size() && g->allShips[static_cast<size_t>(i)])
        run.ship = g->allShips[static_cast<size_t>(i)]->name;
    SetText(results.Get("best"), Records::Beaten(records->Note(run)));
}

void FrontEnd::RefreshReplays() {
    kept_ = keptRuns ? keptRuns() : std::vector<KeptRun>{};
    for (int i = 0; i < 15; ++i) {
        const bool shown = static_cast<size_t>(i) < kept_.size();
        replays.Show("row", i, shown);
        if (shown) SetText(replays.Get("row", i), kept_[static_cast<size_t>(i)].label);
    }
    SetText(replays.Get("message"), kept_.empty() ? "No runs kept yet: play one, and it is kept here." : "");
    // The first kept run has the focus, else Back.
    if (replays.navigator) replays.navigator->Focus(kept_.empty() ? replays.Get("back").selectable
                                                                  : replays.Get("row", 0).selectable);
}

void FrontEnd::ChooseReplay(size_t row) {
    if (row >= kept_.size()) return;
    const KeptRun& k = kept_[row];
    if (!k.refused.empty()) {
        SetText(replays.Get("message"), k.refused);
        return;
    }
    replayChosen_ = k.path;
}

FrontEnd* FrontEnd::Find(host::World& world) {
    host::GameObject* o = world.Find("FrontEnd");
    return o ? o->GetComponent<FrontEnd>() : nullptr;
}

void FrontEnd::PutWreckBack(const std::vector<host::Rigidbody2D*>& parts, const std::vector<host::Vec3>& places) {
    // The wreck leaves its parts where they drifted; each death starts from the whole ship.
    for (size_t i = 0; i < parts.size() && i < places.size(); ++i) {
        host::Rigidbody2D* part = parts[i];
        if (!part) continue;
        part->transform().SetLocalPosition(places[i]);
        part->transform().SetLocalRotation(host::Quaternion::Identity());
        part->SetVelocity({0.0f, 0.0f});
        part->SetAngularVelocity(0.0f);
    }
}
