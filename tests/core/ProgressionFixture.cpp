/*
 * Sets up the data and objects a progression test needs around one game manager. The fixture owns
 * the challenge table and the ships, and the manager receives plain pointers to them, so both must
 * outlive it. Because the manager loads as it wakes, a save meant for that load has to be written
 * before StartManager, and widgets it should fill then have to be attached through the configure
 * callback.
 */
#include "core/ProgressionFixture.h"

#include "host/Animator.h"
#include "host/GameObject.h"
#include "host/Slider.h"
#include "host/Text.h"
#include "host/Toggle.h"
#include "host/World.h"
#include "player/PlayerShipData.h"
#include "progression/PlayerDataStream.h"

namespace testing_support {

namespace {
// Shared by WriteSave and ReadSave, so a test reads back the same file it wrote.
const std::string kSave = "configData.dat";
}

// Costs rise by 100 per ship from a free first one, so ship3 costs 300 and the index can be told
// from the price.
ProgressionFixture::ProgressionFixture() : table(DefaultTable()) {
    for (int i = 0; i < GameManager::kShipCount; ++i) {
        PlayerShipData& s = ships.emplace_back();
        s.name = "ship" + std::to_string(i);
        s.cost = 100 * i;
    }
}

std::deque<Daily> ProgressionFixture::DefaultTable() {
    return {
        {"coin", "Collect coins", 10, 20, "coinsDaily"},
        {"enemy", "Destroy ships", 5, 10, "enemyDaily"},
        {"incara", "Destroy Incara ships", 3, 6, "incaraDaily"},
        {"vizarai", "Destroy Vizarai ships", 3, 6, "vizaraiDaily"},
        {"arkunal", "Destroy Arkunal ships", 3, 6, "arkunalDaily"},
        {"asteroid", "Break asteroids", 4, 8, "asteroidDaily"},
        {"distance", "Fly far", 100, 200, "distanceDaily"},
    };
}

GameManager& ProgressionFixture::StartManager(const std::function<void(GameManager&)>& configure) {
    // The date must be fixed before EndBuild, since the manager already uses it for the load it
    // does on waking.
    world().calendar().Fix(today);
    world().BeginBuild();
    GameManager& gm = world().CreateObject("GameManager").AddComponent<GameManager>();
    // The manager keeps addresses of deque elements. Adding at either end leaves these valid, but
    // erasing from the middle or replacing the deque's contents does not.
    for (Daily& d : table) gm.allDailies.push_back(&d);
    for (PlayerShipData& s : ships) gm.allShips.push_back(&s);
    // Runs after the tables are bound and before the manager wakes, so a test can still replace or
    // extend them.
    if (configure) configure(gm);
    world().EndBuild();
    return gm;
}

void ProgressionFixture::AddDailyWidgets(GameManager& gm) {
    host::World& w = world();
    const auto text = [&](const char* name, host::GameObject* parent = nullptr) {
        return &w.CreateObject(name, parent).AddComponent<host::Text>();
    };
    for (size_t i = 0; i < 3; ++i) {
        gm.dailyTitles[i] = text("title");
        gm.dailySliders[i] = &w.CreateObject("bar").AddComponent<host::Slider>();
        gm.dailySliderText[i] = text("progress");
        gm.dailySliderTextB[i] = text("goal");
        gm.dailyToggles[i] = &w.CreateObject("tick").AddComponent<host::Toggle>();
    }
    gm.dailyThree = &w.CreateObject("three").AddComponent<host::Slider>();
    gm.dailyThreeText = text("threeText");
    gm.dailyChest = &w.CreateObject("chest").AddComponent<host::Animator>();
    gm.dailyRewardPopUp = &w.CreateObject("rewardPopUp");
    gm.dailyRewardText = text("rewardText", gm.dailyRewardPopUp);
    gm.coinsMainMenu = text("coinsMainMenu");
    // The text is a child of the notice object, as the reward text is of its pop-up, so showing or
    // hiding the parent takes the text with it.
    host::GameObject& notice = w.CreateObject("coinNotice");
    gm.coinNotificationPopUp = text("coinNoticeText", &notice);
}

void ProgressionFixture::WriteSave(const PlayerData& data) {
    // A failed ASSERT leaves just this helper; the calling test is marked as failed but carries
    // on.
    ASSERT_TRUE(world().files().Write(kSave, PlayerDataStream::Write(data)));
}

std::optional<GameManager::PlayerData> ProgressionFixture::ReadSave() {
    // With no file the result is empty, so a test can also use this to check that nothing was
    // saved.
    const auto bytes = world().files().Read(kSave);
    return bytes ? PlayerDataStream::Read(*bytes) : std::nullopt;
}

}  // namespace testing_support
