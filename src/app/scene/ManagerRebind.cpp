#include "app/scene/ManagerRebind.h"

#include "core/GameManager.h"

void RebindToScene(GameManager& keep, const GameManager& fresh) {
    if (&keep == &fresh) return;
    keep.godModeToggle = fresh.godModeToggle;
    keep.coinsToDisable.clear();  // the old field's coins are gone with it
    keep.adScreen = fresh.adScreen;
    keep.dailyTitles = fresh.dailyTitles;
    keep.dailySliders = fresh.dailySliders;
    keep.dailySliderText = fresh.dailySliderText;
    keep.dailySliderTextB = fresh.dailySliderTextB;
    keep.dailyToggles = fresh.dailyToggles;
    keep.dailyThree = fresh.dailyThree;
    keep.dailyThreeText = fresh.dailyThreeText;
    keep.dailyChest = fresh.dailyChest;
    keep.dailyRewardPopUp = fresh.dailyRewardPopUp;
    keep.dailyRewardText = fresh.dailyRewardText;
    keep.musicAsource = fresh.musicAsource;
    keep.playerScript = fresh.playerScript;
    keep.playerShip = fresh.playerShip;
    keep.enemySpawner = fresh.enemySpawner;
    keep.storeScript = fresh.storeScript;
    keep.coinsEarned3 = fresh.coinsEarned3;
    keep.settingsMenu = fresh.settingsMenu;
    keep.musicController = fresh.musicController;
    keep.aPlayer = fresh.aPlayer;
    keep.uiScript = fresh.uiScript;
    keep.rDebug = fresh.rDebug;
    keep.menu = fresh.menu;
    keep.game = fresh.game;
    keep.panelGoDark = fresh.panelGoDark;
    keep.playerDeathExplosion = fresh.playerDeathExplosion;
    keep.scoreText = fresh.scoreText;
    keep.coinsMainMenu = fresh.coinsMainMenu;
    keep.coinsInGame = fresh.coinsInGame;
    keep.distanceDisplay = fresh.distanceDisplay;
    keep.coinNotificationPopUp = fresh.coinNotificationPopUp;
    keep.frontStarA = fresh.frontStarA;
    keep.frontStarB = fresh.frontStarB;
}
