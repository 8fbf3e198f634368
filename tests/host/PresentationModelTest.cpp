// The models a front end draws and plays: buttons and toggles, sprites, animators, audio, particles.
#include <string>
#include <vector>

#include "host/Animator.h"
#include "host/AudioSource.h"
#include "host/AudioSystem.h"
#include "host/Button.h"
#include "host/CharacterController.h"
#include "host/ParticleSystem.h"
#include "host/SpriteLibrary.h"
#include "host/SpriteRenderer.h"
#include "host/Text.h"
#include "host/Toggle.h"
#include "support/WorldFixture.h"

namespace {

using testing_support::WorldFixture;

// Adds nothing to WorldFixture but a suite name of its own. Each test creates its objects through
// world(), lets time pass with Step() for one frame or Advance() for a number of seconds where
// that matters, and then checks what the models report.
class PresentationModelTest : public WorldFixture {};

host::AudioClip Clip(const char* name, float length) {
    host::AudioClip c;
    c.name = name;
    c.length = length;
    return c;
}

TEST_F(PresentationModelTest, EventsCallHandlersInBindOrderAndDeadButtonsDoNothing) {
    auto& o = world().CreateObject("button");
    auto& b = o.AddComponent<host::Button>();
    std::vector<int> calls;
    b.onClick.AddListener([&] { calls.push_back(1); });
    b.onClick.AddListener([&] { calls.push_back(2); });
    // The result tells whether the click was accepted. The two refused clicks below return false
    // and leave calls at {1, 2}.
    EXPECT_TRUE(b.Click());
    b.interactable = false;
    EXPECT_FALSE(b.Click());
    // Made clickable again first, so that the next refusal can only come from the inactive object.
    b.interactable = true;
    o.SetActive(false);
    EXPECT_FALSE(b.Click());
    EXPECT_EQ(calls, (std::vector<int>{1, 2}));

    auto& t = world().CreateObject("toggle").AddComponent<host::Toggle>();
    std::vector<bool> states;
    t.onValueChanged.AddListener([&](bool on) { states.push_back(on); });
    t.SetIsOn(true);
    // Setting the state the toggle already has raises no event, so three calls report two changes.
    t.SetIsOn(true);
    t.SetIsOn(false);
    EXPECT_EQ(states, (std::vector<bool>{true, false}));
}

TEST_F(PresentationModelTest, SpriteBoundsFollowSizeScaleAndPlace) {
    // 200 by 100 at 100 to the unit is 2 by 1. The scale of 2 and -1 makes that 4 by 1, and the
    // extents are half the size: 2 and 0.5.
    host::Sprite* s = &world().sprites().Add({"ship", 200, 100, 100.0f, host::Color::White()});
    auto& o = world().CreateObject("ship");
    o.transform().SetPosition({3, -1, 0});
    o.transform().SetLocalScale({2, -1, 1});
    auto& sr = o.AddComponent<host::SpriteRenderer>();
    sr.sprite = s;
    const host::Bounds b = sr.bounds();
    EXPECT_FLOAT_EQ(b.center.x, 3.0f);
    EXPECT_FLOAT_EQ(b.extents.x, 2.0f);
    EXPECT_FLOAT_EQ(b.extents.y, 0.5f) << "a mirrored scale still covers its area";
    EXPECT_EQ(world().spriteRenderers().size(), 1u);
    o.SetActive(false);
    EXPECT_EQ(world().spriteRenderers().size(), 0u) << "inactive renderers are not drawn";
}

TEST_F(PresentationModelTest, AnimatorsKeepTheirRecentTriggers) {
    auto& a = world().CreateObject("enemy").AddComponent<host::Animator>();
    EXPECT_EQ(a.lastTrigger(), "");
    std::vector<std::string> heard;
    // The listener is static, so it is not tied to this animator, and it captures heard by
    // reference. It has to be cleared before the test ends, or a later trigger would write to a
    // vector that is gone.
    host::Animator::SetListener([&](host::Animator&, std::string_view t) { heard.emplace_back(t); });
    a.SetTrigger("flash");
    a.SetTrigger("dmg");
    a.SetTrigger("dmg");
    host::Animator::SetListener(nullptr);
    EXPECT_EQ(a.triggerCount(), 3u);
    EXPECT_EQ(a.lastTrigger(), "dmg");
    // Recent counts back from the newest trigger, which is 0: dmg, dmg, flash.
    EXPECT_EQ(a.Recent(2), "flash");
    EXPECT_EQ(a.RecentCount("dmg"), 2);
    EXPECT_EQ(heard, (std::vector<std::string>{"flash", "dmg", "dmg"}));
}

TEST_F(PresentationModelTest, SourcesAdvanceWithPitchAndOneShotsPlayOver) {
    host::AudioClip* song = &world().audio().AddClip(Clip("song", 1.0f));
    // The pointer to the song is used after this second clip goes in, so adding a clip must not
    // move the earlier ones.
    host::AudioClip* blip = &world().audio().AddClip(Clip("blip", 0.5f));
    auto& src = world().CreateObject("music").AddComponent<host::AudioSource>();
    src.clip = song;
    src.pitch = 2.0f;
    src.Play();
    src.PlayOneShot(blip);
    // 0.2 s at pitch 2 covers 0.4 s of clip, so the blip of 0.5 s is still sounding.
    Advance(0.2f);
    EXPECT_NEAR(src.time(), 0.4f, 0.02f) << "position moves at the pitch's speed";
    EXPECT_EQ(src.oneShotsPlaying(), 1);
    // 0.6 s of clip has now passed: more than the blip, less than the song.
    Advance(0.1f);
    EXPECT_EQ(src.oneShotsPlaying(), 0) << "the blip is over (0.5 s of clip at pitch 2)";
    EXPECT_TRUE(src.isPlaying());
    Advance(0.3f);
    EXPECT_FALSE(src.isPlaying()) << "the song ended after 0.5 s";

    src.SetTime(5.0f);
    EXPECT_EQ(src.time(), 1.0f) << "a position past the end is clamped to the clip";

    host::AudioMixer& m = world().audio().mixer();
    // Starts at a value the test does not expect, so a GetFloat that wrote nothing would show.
    float db = 1.0f;
    EXPECT_FALSE(m.SetFloat("volume", -10.0f)) << "only exposed parameters exist";
    m.Expose("volume");
    EXPECT_TRUE(m.SetFloat("volume", -80.0f));
    EXPECT_TRUE(m.GetFloat("volume", db));
    EXPECT_EQ(db, -80.0f);
    // The plain formula, 10^(dB/20), would give 0.0001 here. -80 dB counts as silence and gives
    // exactly 0, while -20 dB below follows the formula to 0.1.
    EXPECT_EQ(host::AudioMixer::DecibelsToGain(-80.0f), 0.0f);
    EXPECT_FLOAT_EQ(host::AudioMixer::DecibelsToGain(0.0f), 1.0f);
    EXPECT_NEAR(host::AudioMixer::DecibelsToGain(-20.0f), 0.1f, 1e-6f);
}

TEST_F(PresentationModelTest, TextsAndParticlesKeepWhatTheyWereTold) {
    auto& t = world().CreateObject("score").AddComponent<host::Text>();
    t.SetText("12");
    EXPECT_EQ(t.text(), "12");
    auto& p = world().CreateObject("sparks").AddComponent<host::ParticleSystem>();
    p.Emit(30);
    p.Emit(0);
    EXPECT_EQ(p.emitted(), 30);
    EXPECT_EQ(p.bursts(), 1);
}

TEST_F(PresentationModelTest, CharacterMovementGoesAtItsVelocityAndFallsToTheGround) {
    auto& o = world().CreateObject("walker");
    o.transform().SetPosition({0, 2, 0});
    auto& cc = o.AddComponent<host::CharacterController>();
    auto walk = [&](int frames, host::Vec3 v) {
        for (int i = 0; i < frames; ++i) {
            Step();
            cc.SimpleMove(v);  // its y is ignored: gravity acts
        }
    };
    // 30 frames of 1/60 s make 0.5 s, so x moves 3 * 0.5 = 1.5. Gravity covers about 1.2 of the 2
    // units in that time.
    walk(30, {3, 100, 0});
    EXPECT_NEAR(o.transform().position().x, 1.5f, 1e-3f);
    EXPECT_GT(o.transform().position().y, 0.0f) << "a fall of 2 takes about 0.64 s";
    EXPECT_FALSE(cc.isGrounded());
    // After a full second the fall is over. The test creates no floor, so height 0 itself stops
    // the walker, and y is compared exactly.
    walk(30, {3, 0, 0});
    EXPECT_NEAR(o.transform().position().x, 3.0f, 1e-3f);
    EXPECT_EQ(o.transform().position().y, 0.0f);
    EXPECT_TRUE(cc.isGrounded());
}

}  // namespace
