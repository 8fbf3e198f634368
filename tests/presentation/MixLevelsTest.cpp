// The music and effects levels under the master: each kept within −80 to 0 dB in its mixer group,
// its slider and its own stored key, read back at start; the stored levels put on the mixer
// before any scene; a level as the settings screen writes it.
#include <gtest/gtest.h>

#include <cmath>

#include "host/AudioMixer.h"
#include "host/AudioSystem.h"
#include "host/GameObject.h"
#include "host/Slider.h"
#include "host/StoredSettings.h"
#include "presentation/MixLevels.h"
#include "support/WorldFixture.h"

namespace {

// Build is a separate call and not part of the constructor, so a test can use the stored settings
// without any MixLevels component, as the one for ApplyStored does.
class MixLevelsTest : public testing_support::WorldFixture {
protected:
    void Build() {
        world().BeginBuild();
        host::GameObject& o = world().CreateObject("MixLevels");
        levels = &o.AddComponent<MixLevels>();
        // The component works on the world's own mixer, the same one Group reads back.
        levels->audioMixer = &world().audio().mixer();
        // Both sliders get the range of the levels, -80 to 0, so a level set on them can be read
        // back unchanged.
        for (host::Slider** s : {&levels->musicSlider, &levels->effectsSlider}) {
            *s = &world().CreateObject("slider", &o).AddComponent<host::Slider>();
            (*s)->SetMinValue(-80.0f);
            (*s)->SetMaxValue(0.0f);
        }
        world().EndBuild();
        Step();
    }
    float Group(const char* name) {
        // Starts at a value no level can have, so a read that leaves it untouched fails the
        // comparison and does not pass for full level.
        float db = 1234.0f;
        world().audio().mixer().GetFloat(name, db);
        return db;
    }
    MixLevels* levels = nullptr;
};

TEST_F(MixLevelsTest, AFirstStartIsAtFullLevelAndAStoredLevelComesBack) {
    Build();
    EXPECT_EQ(Group(MixLevels::kMusicGroup), 0.0f) << "exposed at full level";
    EXPECT_EQ(Group(MixLevels::kEffectsGroup), 0.0f);
    // Written straight to the store, past the setters, so Load is what has to bring the field, the
    // group and the slider into line.
    world().settings().SetFloat(MixLevels::kMusicKey, -30.0f);
    world().settings().SetFloat(MixLevels::kEffectsKey, -200.0f);  // beyond the floor: the floor
    levels->Load();
    EXPECT_EQ(levels->music, -30.0f);
    EXPECT_EQ(Group(MixLevels::kMusicGroup), -30.0f);
    EXPECT_EQ(levels->musicSlider->value(), -30.0f);
    // The stored -200 is limited on loading too, so a value from outside the range reaches neither
    // the mixer nor the slider.
    EXPECT_EQ(levels->effects, -80.0f);
    EXPECT_EQ(Group(MixLevels::kEffectsGroup), -80.0f);
    EXPECT_EQ(levels->effectsSlider->value(), -80.0f);
}

TEST_F(MixLevelsTest, ALevelIsKeptInRangeInItsGroupSliderAndKey) {
    Build();
    struct Case {
        float asked, kept;
    };
    // NaN compares false with both ends of the range, so an ordinary clamp would let it through;
    // it has to be caught separately and becomes 0. -95 and 6 are pulled to the nearer end, and
    // both ends themselves are valid.
    const Case cases[] = {{-12.5f, -12.5f}, {-80.0f, -80.0f}, {-95.0f, -80.0f}, {6.0f, 0.0f}, {NAN, 0.0f}, {0.0f, 0.0f}};
    for (const Case& c : cases) {
        levels->SetMusic(c.asked);
        EXPECT_EQ(levels->music, c.kept) << c.asked;
        EXPECT_EQ(Group(MixLevels::kMusicGroup), c.kept) << c.asked;
        EXPECT_EQ(levels->musicSlider->value(), c.kept) << c.asked;
        // The key holds the limited value, not the one asked for: after a request for -95 the
        // store reads -80.
        EXPECT_EQ(world().settings().GetFloat(MixLevels::kMusicKey), c.kept) << c.asked;
        levels->SetEffects(c.asked);
        EXPECT_EQ(Group(MixLevels::kEffectsGroup), c.kept) << c.asked;
        EXPECT_EQ(world().settings().GetFloat(MixLevels::kEffectsKey), c.kept) << c.asked;
    }
    // The last case left both levels at 0, so moving only the music shows whether the effects
    // level follows it.
    levels->SetMusic(-20.0f);
    EXPECT_EQ(levels->effects, 0.0f) << "the two levels are apart";
    EXPECT_FALSE(world().settings().HasKey("volume")) << "and apart from the master";
}

TEST_F(MixLevelsTest, TheStoredLevelsReachTheMixerBeforeAnySceneHasItsSettings) {
    host::StoredSettings& s = world().settings();
    s.SetFloat("volume", -80.0f);
    s.SetFloat(MixLevels::kMusicKey, -9.0f);
    // A mixer of its own, with no scene or component around it: ApplyStored needs nothing but the
    // store and a mixer.
    host::AudioMixer mixer;
    MixLevels::ApplyStored(s, mixer);
    float db = 0.0f;
    // The result of the read is asserted before the value, because db would otherwise keep its
    // last content and could match by chance.
    ASSERT_TRUE(mixer.GetFloat("master", db));
    EXPECT_EQ(db, -80.0f) << "a muted game is muted from its first frame";
    ASSERT_TRUE(mixer.GetFloat(MixLevels::kMusicGroup, db));
    EXPECT_EQ(db, -9.0f);
    ASSERT_TRUE(mixer.GetFloat(MixLevels::kEffectsGroup, db));
    EXPECT_EQ(db, 0.0f) << "a missing key is full level";
    // Applying again must replace the -80 already on the mixer, and a master level above the range
    // is cut to 0.
    s.SetFloat("volume", 7.0f);
    MixLevels::ApplyStored(s, mixer);
    ASSERT_TRUE(mixer.GetFloat("master", db));
    EXPECT_EQ(db, 0.0f) << "as the master's slider keeps it";
}

TEST(MixLevelsLabelTest, ALevelShowsAsWholeDecibels) {
    struct Case {
        float dB;
        const char* shown;
    };
    // Rounds to the nearest whole number, so -12.4 shows -12 and -12.6 shows -13. -0.4 must come
    // out as a plain 0 without a minus sign, and levels beyond the range show its ends.
    const Case cases[] = {{0.0f, "0 dB"}, {-0.4f, "0 dB"}, {-12.4f, "-12 dB"}, {-12.6f, "-13 dB"},
                          {-80.0f, "-80 dB"}, {-120.0f, "-80 dB"}, {3.0f, "0 dB"}};
    for (const Case& c : cases) EXPECT_EQ(MixLevels::Label(c.dB), c.shown) << c.dB;
}

}  // namespace
