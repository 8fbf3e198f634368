// The master volume: the level kept equal in the sliders, the mixer and the stored settings, the
// mute model with its −80, −79 and −25, and the stored values winning on each enable.
#include "host/AudioMixer.h"
#include "host/AudioSystem.h"
#include "host/GameObject.h"
#include "host/Slider.h"
#include "host/StoredSettings.h"
#include "presentation/SettingsMenu.h"
#include "support/WorldFixture.h"

namespace {

// Tests that need an earlier stored state write it before Build, because the component takes the
// settings while it is being enabled there.
class SettingsMenuTest : public testing_support::WorldFixture {
protected:
    /// The settings with both sliders bound as the screens bind them.
    void Build(float sliderMin = -80.0f, float sliderMax = 0.0f) {
        world().audio().mixer().Expose("master", 0.0f);
        world().BeginBuild();
        host::GameObject& o = world().CreateObject("Settings");
        menu = &o.AddComponent<SettingsMenu>();
        menu->audioMixer = &world().audio().mixer();
        // The loop goes through the addresses of the two fields, so one body creates and assigns
        // both sliders. They are children of the Settings object and go inactive with it.
        for (host::Slider** s : {&menu->volumeSlider, &menu->volumeSliderPause}) {
            *s = &world().CreateObject("slider", &o).AddComponent<host::Slider>();
            (*s)->SetMinValue(sliderMin);
            (*s)->SetMaxValue(sliderMax);
        }
        // The flag tells ChangeVolumes which slider moved: true for the main one, false for the
        // one on the pause screen. The listeners come after both sliders have their ranges, so
        // setting a range cannot call into a half-bound menu.
        menu->volumeSlider->onValueChanged.AddListener([this](float) { menu->ChangeVolumes(true); });
        menu->volumeSliderPause->onValueChanged.AddListener([this](float) { menu->ChangeVolumes(false); });
        world().EndBuild();
        Step();
    }

    float Master() {
        // 1234 is no level a test uses, so a failed read that leaves db alone cannot pass for a
        // real level.
        float db = 1234.0f;
        world().audio().mixer().GetFloat("master", db);
        return db;
    }

    /// The level is the same in all four places.
    void ExpectLevel(float level) {
        EXPECT_EQ(menu->volume, level);
        EXPECT_EQ(menu->volumeSlider->value(), level);
        EXPECT_EQ(menu->volumeSliderPause->value(), level);
        EXPECT_EQ(Master(), level);
        EXPECT_EQ(world().settings().GetFloat("volume"), level);
        // Compared with the menu's own field and not with level, because the two part after a
        // mute: at -10 the level becomes -80 while storedVolume stays -10.
        EXPECT_EQ(world().settings().GetFloat("storedVolume"), menu->storedVolume);
    }

    SettingsMenu* menu = nullptr;
};

TEST_F(SettingsMenuTest, TheFirstLaunchStartsAtZeroAndWritesBothKeys) {
    world().audio().mixer().Expose("master", -40.0f);
    Build();
    ExpectLevel(0.0f);
    EXPECT_EQ(menu->storedVolume, 0.0f);
    EXPECT_TRUE(world().settings().HasKey("volume"));
    EXPECT_TRUE(world().settings().HasKey("storedVolume"));
}

TEST_F(SettingsMenuTest, MuteAndUnmute) {
    struct Case {
        const char* name;
        float level;
        int mutes;
        float stored;
        float restored;
    };
    // Mute remembers the current level before going to -80. The second mute in a row sees -80,
    // which is below -79, so it remembers -25 instead. The limit is strict: -79 itself is still
    // remembered as it is.
    const Case cases[] = {
        {"mute at -10", -10.0f, 1, -10.0f, -10.0f},
        {"mute twice", -10.0f, 2, -25.0f, -25.0f},
        {"exactly -79 is audible", -79.0f, 1, -79.0f, -79.0f},
        {"just below -79 is silent", -79.5f, 1, -25.0f, -25.0f},
        {"mute at 0", 0.0f, 1, 0.0f, 0.0f},
    };
    // One menu serves all rows, so each row first sets its own level over whatever the previous
    // Unmute restored.
    Build();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        menu->volumeSlider->SetValue(c.level);
        ExpectLevel(c.level);
        for (int i = 0; i < c.mutes; ++i) menu->Mute();
        EXPECT_EQ(menu->storedVolume, c.stored);
        ExpectLevel(-80.0f);
        menu->Unmute();
        EXPECT_EQ(menu->storedVolume, c.stored);
        ExpectLevel(c.restored);
    }
}

TEST_F(SettingsMenuTest, UnmuteFromASilentStoredLevelRestoresMinus25) {
    world().settings().SetFloat("volume", -80.0f);
    world().settings().SetFloat("storedVolume", -80.0f);
    Build();
    ExpectLevel(-80.0f);
    // The remembered level is itself silent here, so restoring it would leave the sound off.
    // Unmute replaces it with -25, in the field and in the settings.
    menu->Unmute();
    EXPECT_EQ(menu->storedVolume, -25.0f);
    ExpectLevel(-25.0f);
}

TEST_F(SettingsMenuTest, EitherSliderMovesTheOtherTheMixerAndTheStoredLevel) {
    Build();
    // The pause slider moves first and the main one second, so both values of the listener flag
    // are run.
    menu->volumeSliderPause->SetValue(-30.0f);
    ExpectLevel(-30.0f);
    menu->volumeSlider->SetValue(-12.5f);
    ExpectLevel(-12.5f);
}

TEST_F(SettingsMenuTest, SetVolumeIsClampedToTheMainSlidersRange) {
    struct Case {
        float max;
        int asked;
        float level;
    };
    // The limit comes from the slider and not from a constant: 5 becomes 0 on a slider up to 0,
    // but stays 5 on one up to 20.
    for (const Case c : {Case{0.0f, 5, 0.0f}, Case{20.0f, 5, 5.0f}, Case{0.0f, -100, -80.0f}, Case{0.0f, -45, -45.0f}}) {
        SCOPED_TRACE(testing::Message() << "SetVolume(" << c.asked << ") on a slider up to " << c.max);
        Restart();
        Build(-80.0f, c.max);
        menu->SetVolume(c.asked);
        ExpectLevel(c.level);
    }
}

TEST_F(SettingsMenuTest, TheMainSlidersRangeDecidesTheAppliedLevel) {
    Build();
    menu->volumeSliderPause->SetMaxValue(20.0f);
    menu->SetVolume(5);
    EXPECT_EQ(menu->volume, 0.0f) << "read back from the main slider";
    EXPECT_EQ(Master(), 0.0f);
    EXPECT_EQ(world().settings().GetFloat("volume"), 0.0f);
}

TEST_F(SettingsMenuTest, EachEnableTakesTheStoredValues) {
    world().settings().SetFloat("volume", -12.0f);
    world().settings().SetFloat("storedVolume", -33.0f);
    Build();
    ExpectLevel(-12.0f);
    EXPECT_EQ(menu->storedVolume, -33.0f);

    menu->gameObject().SetActive(false);
    world().settings().SetFloat("volume", -50.0f);
    // Moves the slider without calling ChangeVolumes, so it disagrees with the settings. The
    // enable must then overwrite -3 with the stored -50, not the other way round.
    menu->volumeSlider->SetValueWithoutNotify(-3.0f);
    menu->gameObject().SetActive(true);
    ExpectLevel(-50.0f);
}

TEST_F(SettingsMenuTest, ReapplyingAnUnchangedLevelChangesNothingStored) {
    Build();
    menu->volumeSlider->SetValue(-20.0f);
    world().settings().Save();
    // Without a clean state here, the same check after the loop would prove nothing.
    ASSERT_FALSE(world().settings().dirty());
    // What every coin pick-up does.
    for (int i = 0; i < 50; ++i) menu->UpdateSettings();
    EXPECT_FALSE(world().settings().dirty()) << "nothing for the file to take";
    ExpectLevel(-20.0f);
}

TEST_F(SettingsMenuTest, SettingsWithoutSlidersOrMixerStillKeepTheLevel) {
    world().BeginBuild();
    menu = &world().CreateObject("Settings").AddComponent<SettingsMenu>();
    world().EndBuild();
    Step();
    // There is no slider to clamp through or read back from, so the asked level is taken directly.
    menu->SetVolume(-7);
    EXPECT_EQ(menu->volume, -7.0f);
    EXPECT_EQ(world().settings().GetFloat("volume"), -7.0f);
    menu->Mute();
    EXPECT_EQ(menu->storedVolume, -7.0f);
}

}  // namespace
