// The game scene's screens: built from the layouts of data/layout/ and wired to the game manager,
// the store, the dailies, the tally, the volume, the adverts and the tutorial; the front end that
// switches them; the player's controls. See GameScene.cpp for where this step falls.
#include <string>

#include "app/data/GameData.h"
#include "app/scene/GameSceneAssembly.h"
#include "app/ui/BossAlert.h"
#include "app/ui/FrontEnd.h"
#include "app/ui/Glyphs.h"
#include "app/scene/ManagerRebind.h"
#include "app/ui/ShipControls.h"
#include "core/GameManager.h"
#include "host/Animator.h"
#include "host/Button.h"
#include "host/AudioSource.h"
#include "host/AudioSystem.h"
#include "host/GameObject.h"
#include "host/Image.h"
#include "host/MenuNavigator.h"
#include "host/Slider.h"
#include "host/SpriteLibrary.h"
#include "host/Text.h"
#include "host/Toggle.h"
#include "host/World.h"
#include "player/PlayerShip.h"
#include "player/PlayerShipData.h"
#include "presentation/CoinsEarnedMk3.h"
#include "presentation/SelfDestruction.h"
#include "presentation/MixLevels.h"
#include "presentation/SettingsMenu.h"
#include "presentation/TutorialSlides.h"
#include "presentation/UIController.h"
#include "progression/AdManager.h"
#include "progression/CardAdjuster.h"
#include "progression/RewardedAdsButton.h"
#include "progression/RealDebug.h"
#include "progression/StoreMk2.h"

using host::GameObject;

void GameSceneAssembly::BuildManagerHud() {
    // The HUD is the manager's "game" screen: score, coins and distance here, the ship's bars
    // with the ship.
    hud_ = BuildScreen(w_, d_.layouts.Screen("hud"));
    gm_->game = hud_.root;
    gm_->scoreText = hud_.Get("score").text;
    gm_->coinsInGame = hud_.Get("coins").text;
    gm_->distanceDisplay = hud_.Get("distance").text;
    hud_.root->SetActive(false);
}

void GameSceneAssembly::BuildShipHud() {
    ship_->healthSlider = hud_.Get("hull").slider;
    ship_->shieldSlider = hud_.Get("shield").slider;
}

void GameSceneAssembly::BuildScreens() {
    const LayoutData& layouts = d_.layouts;
    // The prompts' button pictures and key caps, ready before any screen shows them.
    AddGlyphSprites(w_.sprites());
    GameObject& frontObject = w_.CreateObject("FrontEnd");
    auto& front = frontObject.AddComponent<FrontEnd>();
    front.hud = hud_;
    front.cueSource = &frontObject.AddComponent<host::AudioSource>();

    // The volume: one settings behaviour (on an object of its own, so M mutes on every screen)
    // for the settings screen's slider (the main one) and the pause screen's.
    SettingsMenu* volume = presentation_.settingsMenu;
    front.settingsMenu = volume;

    // Main menu with the coin read-out.
    front.menu = BuildScreen(w_, layouts.Screen("menu"));
    gm_->menu = front.menu.root;
    gm_->coinsMainMenu = front.menu.Get("coins").text;
    if (presentation_.coinReadout) presentation_.coinReadout->text_coins = front.menu.Get("coins").text;
    front.quit = BuildScreen(w_, layouts.Screen("quit"));
    front.purchase = BuildScreen(w_, layouts.Screen("confirm"));

    // Settings.
    front.settings = BuildScreen(w_, layouts.Screen("settings"));
    if (volume) volume->volumeSlider = front.settings.Get("volume").slider;
    // The music and effects levels beside it.
    if (MixLevels* levels = presentation_.mixLevels) {
        levels->musicSlider = front.settings.Get("musicVolume").slider;
        levels->effectsSlider = front.settings.Get("effectsVolume").slider;
    }
    front.mixLevels = presentation_.mixLevels;
    front.advertMusic = presentation_.advertMusic;

    // Hangar: the store and a stat card per ship.
    front.hangar = BuildScreen(w_, layouts.Screen("hangar"));
    auto& store = front.hangar.root->AddComponent<StoreMk2>();
    store.ownedShips.assign(GameManager::kShipCount, false);
    store.ownedShips[0] = true;
    store.coinDisplay = front.hangar.Get("coins").text;
    for (int i = 0; i < GameManager::kShipCount && i < static_cast<int>(gm_->allShips.size()); ++i) {
        PlayerShipData* ship = gm_->allShips[static_cast<size_t>(i)];
        store.allShips.push_back(ship);
        store.buyButtons.push_back(front.hangar.Get("buy", i).object);
        store.equipButtons.push_back(front.hangar.Get("equip", i).object);
        store.equippedImages.push_back(front.hangar.Get("equipped", i).object);
        // The card shows the ship's own hull art, and its title beside its name.
        if (host::Image* picture = front.hangar.Get("ship", i).image) picture->sprite = ship->bodyGraphic;
        if (static_cast<size_t>(i) < d_.shipLooks.size()) front.shipTitles.push_back(d_.shipLooks[static_cast<size_t>(i)].title);
        const Widget& card = front.hangar.Get("card", i);
        if (!card.object) continue;
        auto& adjuster = card.object->AddComponent<CardAdjuster>();
        adjuster.pData = ship;
        adjuster.cardRect = card.rect;
        for (int s = 0; s < 5; ++s) {
            adjuster.sliders[static_cast<size_t>(s)] = front.hangar.Get("stat" + std::to_string(s), i).slider;
            adjuster.texts[static_cast<size_t>(s)] = front.hangar.Get("value" + std::to_string(s), i).text;
        }
    }
    gm_->storeScript = &store;
    front.store = &store;
    // The hangar's own advert for coins: the coins placement, which the adverts controller pays
    // and counts towards the day's limit and the cooldown.
    auto& hangarAdvert = front.hangar.root->AddComponent<RewardedAdsButton>();
    hangarAdvert.gameId = d_.progression.adverts.gameId;
    hangarAdvert.myButton = front.hangar.Get("advert").button;
    hangarAdvert.myPlacementId = d_.progression.adverts.coinsPlacement;
    hangarAdvert.OnAdWatched.AddListener([&front] { front.HangarAdvertEnded(FrontEnd::AdvertEnd::Watched); });
    hangarAdvert.OnAdSkip.AddListener([&front] { front.HangarAdvertEnded(FrontEnd::AdvertEnd::Skipped); });
    hangarAdvert.OnAdFailed.AddListener([&front] { front.HangarAdvertEnded(FrontEnd::AdvertEnd::Failed); });
    if (const Widget& advert = front.hangar.Get("advert"); advert.text && adManager_) {
        std::string text = advert.text->text();
        if (const size_t at = text.find("{coins}"); at != std::string::npos)
            text.replace(at, 7, std::to_string(adManager_->coinPerAdAfterRun));
        advert.text->SetText(text);
    }

    // Dailies: the manager's widgets of the three slots and the chest.
    front.dailies = BuildScreen(w_, layouts.Screen("dailies"));
    for (int i = 0; i < 3; ++i) {
        const auto slot = static_cast<size_t>(i);
        gm_->dailyTitles[slot] = front.dailies.Get("title", i).text;
        gm_->dailySliders[slot] = front.dailies.Get("bar", i).slider;
        gm_->dailySliderText[slot] = front.dailies.Get("progress", i).text;
        gm_->dailySliderTextB[slot] = front.dailies.Get("goal", i).text;
        gm_->dailyToggles[slot] = front.dailies.Get("done", i).toggle;
        if (host::Toggle* t = gm_->dailyToggles[slot]) t->interactable = false;  // shows, not set by hand
    }
    gm_->dailyThree = front.dailies.Get("threeBar").slider;
    gm_->dailyThreeText = front.dailies.Get("threeText").text;
    if (GameObject* chest = front.dailies.Get("chest").object) gm_->dailyChest = &chest->AddComponent<host::Animator>();
    gm_->dailyRewardPopUp = front.dailies.Get("rewardPopup").object;
    gm_->dailyRewardText = front.dailies.Get("rewardText").text;

    // Tutorial slides, one picture and title per page.
    front.tutorial = BuildScreen(w_, layouts.Screen("tutorial"));
    front.replays = BuildScreen(w_, layouts.Screen("replays"));
    TutorialSlides* slides = presentation_.tutorial;
    if (slides) {
        slides->currentSlide = front.tutorial.Get("slide").image;
        slides->currentTitle = front.tutorial.Get("slideTitle").image;
    }
    front.slides = slides;
    // The tutorial opens on its way forward.
    if (front.tutorial.navigator) front.tutorial.navigator->firstChoice = front.tutorial.Get("next").selectable;

    // Pause, with the second volume slider.
    front.pause = BuildScreen(w_, layouts.Screen("pause"));
    if (volume) volume->volumeSliderPause = front.pause.Get("volume").slider;

    // Results: the run's tally.
    front.results = BuildScreen(w_, layouts.Screen("results"));
    // The tally lives on its own object, shown by the run's end; the screen shows it.
    if (CoinsEarnedMk3* tally = presentation_.tally) {
        tally->enemiesDestroyed = front.results.Get("enemies").slider;
        tally->enemiesDestroyedT = front.results.Get("enemiesText").text;
        tally->noEnemiesDestroyed = front.results.Get("noEnemies").object;
        tally->travelDistance = front.results.Get("distance").slider;
        tally->travelDistanceT = front.results.Get("distanceText").text;
        tally->noTravelDistance = front.results.Get("noDistance").object;
        tally->coinsCollected = front.results.Get("coins").slider;
        tally->coinsCollectedT = front.results.Get("coinsText").text;
        tally->noCoinsCollected = front.results.Get("noCoins").object;
        tally->dumpSlider = front.results.Get("dump").slider;
        tally->dumpText = front.results.Get("dumpText").text;
    }
    front.tally = presentation_.tally;


    // The advert offer and its simulated video.
    front.advert = BuildScreen(w_, layouts.Screen("advert"));
    gm_->adScreen = front.advert.root;
    if (const Widget& offer = front.advert.Get("offer"); offer.text && adManager_) {
        // The layout's text names the reward as "{coins}".
        std::string text = offer.text->text();
        if (const size_t at = text.find("{coins}"); at != std::string::npos)
            text.replace(at, 7, std::to_string(adManager_->coinPerAdAfterRun));
        offer.text->SetText(text);
    }
    front.adManager = adManager_;
    if (front.adManager) {
        front.adManager->coinsAfterRunAdButton = front.advert.Get("watch").button;
        // Clickable once the coins placement is ready (the controller sees to it).
        if (host::Button* watch = front.advert.Get("watch").button) watch->interactable = false;
        front.adManager->errorPanel = front.advert.Get("errorPanel").object;
        front.adManager->errorText = front.advert.Get("errorText").text;
    }

    // The coin notification: its own object, whose activation restarts the pop-up, which then
    // hides itself after a while.
    BuiltScreen popup = BuildScreen(w_, layouts.Screen("popup"));
    gm_->coinNotificationPopUp = popup.Get("coinPopup").text;
    auto& hide = popup.root->AddComponent<SelfDestruction>();
    hide.whenToSelfDestruct = layouts.Screen("popup").seconds;
    popup.root->SetActive(false);

    // The developer's debug read-out (F3 in developer mode) shows the manager's read-out text.
    front.readout = BuildScreen(w_, layouts.Screen("debug"));
    // It and its panel wait hidden.
    if (host::Text* readout = front.readout.Get("readout").text; readout && gm_->rDebug) gm_->rDebug->text = readout;
    front.readout.Show("readout", false);
    front.readout.Show("panel", false);

    // The HUD's warning and health bar of a boss.
    auto& bossAlert = frontObject.AddComponent<BossAlert>();
    bossAlert.spawner = spawner_;
    bossAlert.front = &front;
    for (const char* id : {"bossBanner", "bossWarning", "bossName"}) bossAlert.banner.push_back(hud_.Get(id).object);
    for (const char* id : {"bossPlate", "bossBarName", "bossBar"}) bossAlert.healthBar.push_back(hud_.Get(id).object);
    bossAlert.warning = hud_.Get("bossWarning").text;
    bossAlert.bannerName = hud_.Get("bossName").text;
    bossAlert.health = hud_.Get("bossBar").slider;
    bossAlert.healthName = hud_.Get("bossBarName").text;

    // The player's hands on the ship, after the ship so a held fire control meets a cooled gun in
    // the same frame.
    auto& controls = frontObject.AddComponent<ShipControls>();
    controls.ship = ship_;
    controls.front = &front;
    controls.stickBase = hud_.Get("stickBase").image;
    controls.stickKnob = hud_.Get("stickKnob").image;

    // Only the menu is up at the start; every other screen waits hidden (the tally counts on its
    // activation, so it must not wake shown).
    for (BuiltScreen* s : {&front.quit, &front.purchase, &front.settings, &front.hangar, &front.dailies,
                           &front.tutorial, &front.replays, &front.pause, &front.results, &front.advert})
        s->root->SetActive(false);
    front_ = &front;

    // A second load of the scene: the manager that survived takes this scene's references.
    if (GameManager::gManager && GameManager::gManager != gm_) RebindToScene(*GameManager::gManager, *gm_);
}
