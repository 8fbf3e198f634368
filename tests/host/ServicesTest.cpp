// Chance, number texts, the bar widget, stored settings, input and transforms.
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <string_view>
#include <filesystem>
#include <fstream>
#include <set>

#include "host/Chance.h"
#include "host/DataFolder.h"
#include "host/Quaternion.h"
#include "host/Slider.h"
#include "host/StoredSettings.h"
#include "host/TextFormat.h"
#include "support/WorldFixture.h"

namespace {

using testing_support::WorldFixture;

// The seed is fixed, so a pass or a failure repeats on every run. The two Range overloads differ:
// with int arguments the upper bound is excluded, while the float check lets a draw equal it.
TEST(ChanceTest, RangesReachTheirEndsAndNoFurther) {
    host::Chance c(7);
    std::set<int> ints;
    // lo and hi start at the opposite ends, so the draws pull them apart. The two checks after the
    // loop then cover each of the 20000 values at once.
    float lo = 1.0f;
    float hi = 0.0f;
    for (int i = 0; i < 20000; ++i) {
        ints.insert(c.Range(-2, 3));
        const float v = c.Value();
        lo = std::min(lo, v);
        hi = std::max(hi, v);
        const float f = c.Range(2.0f, 4.0f);
        ASSERT_GE(f, 2.0f);
        ASSERT_LE(f, 4.0f);
    }
    // Comparing whole sets catches a number that never came as well as one outside the range.
    EXPECT_EQ(ints, (std::set<int>{-2, -1, 0, 1, 2})) << "a included, b excluded";
    EXPECT_GE(lo, 0.0f);
    EXPECT_LE(hi, 1.0f);
    EXPECT_EQ(c.Range(5, 5), 5) << "equal bounds give a";
    EXPECT_EQ(c.Range(3.0f, 3.0f), 3.0f);
}

// Two generators with one seed are drawn in turn. They agree only if each keeps its own state, as
// a shared one would hand them alternate numbers.
TEST(ChanceTest, TheSameSeedGivesTheSameDrawsOnEveryMachine) {
    host::Chance a(42);
    host::Chance b(42);
    for (int i = 0; i < 100; ++i) ASSERT_EQ(a.NextU32(), b.NextU32());
    // Pinned values: a change here would change every recorded run.
    host::Chance c(1);
    EXPECT_EQ(c.NextU32(), 2415000151u);
    // Pinned as the draw that follows one NextU32 on this generator; the order of the two lines is
    // part of the expectation.
    EXPECT_EQ(c.Range(0, 1000), 488);
}

TEST(TextFormatTest, FloatsInTheGeneralFormat) {
    struct Case { float v; const char* text; };
    // The cases sit on both sides of each switch of notation: 1234567 is plain but 1e7 takes an
    // exponent, and 0.0001 is plain but 0.00001 does not stay so. Seven significant digits are
    // kept, which rounds 12345678 to 1.234568E+07.
    const Case cases[] = {
        {7.0f, "7"},          {10.0f, "10"},      {12.5f, "12.5"},       {0.135f, "0.135"},
        {1e7f, "1E+07"},      {12345678.0f, "1.234568E+07"},            {-3.25f, "-3.25"},
        {0.0001f, "0.0001"},  {0.00001f, "1E-05"}, {1234567.0f, "1234567"}, {0.0f, "0"},
        {1.0f / 3.0f, "0.3333333"},
    };
    for (const auto& c : cases) EXPECT_EQ(host::TextFormat::Float(c.v).view(), c.text) << c.v;
}

TEST(TextFormatTest, FixedTwoDecimalsWholeNumbersAndBooleans) {
    // Without a second argument Fixed writes two decimals and pads with zeros, so 12.5 becomes
    // 12.50.
    EXPECT_EQ(host::TextFormat::Fixed(37.99f).view(), "37.99");
    EXPECT_EQ(host::TextFormat::Fixed(12.5f).view(), "12.50");
    EXPECT_EQ(host::TextFormat::Fixed(0.0f).view(), "0.00");
    EXPECT_EQ(host::TextFormat::Int(-42).view(), "-42");
    EXPECT_EQ(host::TextFormat::Bool(true), "True");
    EXPECT_EQ(host::TextFormat::Bool(false), "False");
}

TEST(TextFormatTest, FixedDecimalsSpellEveryValueAsPrintfDoes) {
    // Ties at the last digit round to even on the exact binary value, negative zero keeps its
    // sign, and values past the quick road's range come out the same too.
    std::vector<float> values{0.0f, -0.0f, 0.005f, 0.015f, 0.125f, 0.375f, -0.001f, 2.5f, 3.5f, 1e-7f, 999999.99f,
                              123456789.0f, 1.5e9f, -7.25f, 1e20f};
    // A small generator with a fixed start gives the same values on each run. The unsigned product
    // wraps modulo 2^32, which the language defines.
    uint32_t x = 12345;
    for (int i = 0; i < 20000; ++i) {
        x = x * 1664525u + 1013904223u;
        // Whole multiples of 1/256 from -3000 to about 4812, which a float holds exactly, so real
        // ties occur: 2.5 with no decimals gives 2, and 0.125 with two gives 0.12. The next line
        // adds values up to about 4295 that are mostly not such neat fractions.
        values.push_back(static_cast<float>(x % 2000000) / 256.0f - 3000.0f);
        values.push_back(static_cast<float>(x) * 1e-6f);
    }
    // The longest text is 1e20 with 7 decimals: 21 digits, a point and 7 more, 29 characters, so
    // nothing is cut.
    char expected[64];
    for (int decimals : {0, 1, 2, 3, 6, 7}) {
        for (float v : values) {
            // Widening a float to double is exact, so printf rounds the very value that Fixed was
            // given.
            std::snprintf(expected, sizeof expected, "%.*f", decimals, static_cast<double>(v));
            ASSERT_EQ(host::TextFormat::Fixed(v, decimals).view(), std::string_view(expected)) << v << " " << decimals;
        }
    }
}

class WidgetTest : public WorldFixture {};

TEST_F(WidgetTest, BarClampsEveryValueAndReportsOnlyRealChanges) {
    auto& s = world().CreateObject("bar").AddComponent<host::Slider>();
    std::vector<float> changes;
    s.onValueChanged.AddListener([&](float v) { changes.push_back(v); });
    // Widening the range leaves the value where it was, so this reports nothing; the first change
    // heard is the 10 that 15 is clamped to.
    s.SetMaxValue(10.0f);
    s.SetValue(15.0f);
    EXPECT_EQ(s.value(), 10.0f);
    s.SetValue(10.0f);  // no change
    s.SetValue(-3.0f);
    EXPECT_EQ(s.value(), 0.0f);
    // Moving a bound past the value changes the value, and that counts as a real change. It is
    // reported like one made by SetValue, here as 2 and below, with the new maximum, as 4.
    s.SetMinValue(2.0f);  // the value follows the new minimum
    EXPECT_EQ(s.value(), 2.0f);
    s.SetValue(6.0f);
    s.SetMaxValue(4.0f);
    EXPECT_EQ(s.value(), 4.0f);
    EXPECT_EQ(changes, (std::vector<float>{10.0f, 0.0f, 2.0f, 6.0f, 4.0f}));
    s.SetValueWithoutNotify(3.0f);
    EXPECT_EQ(changes.size(), 5u);
}

class SettingsTest : public WorldFixture {};

TEST_F(SettingsTest, SurviveARestartAndAMissingKeyReadsZero) {
    EXPECT_EQ(world().settings().GetFloat("volume"), 0.0f);
    world().settings().SetFloat("volume", 0.35f);
    world().settings().SetFloat("storedVolume", -12.5f);
    Step();  // written at the end of the frame
    // Restart opens a new world on the same data folder, so the settings have to be fetched
    // through world() again afterwards.
    Restart();
    EXPECT_FLOAT_EQ(world().settings().GetFloat("volume"), 0.35f);
    EXPECT_FLOAT_EQ(world().settings().GetFloat("storedVolume"), -12.5f);
    EXPECT_EQ(world().settings().GetFloat("nothing"), 0.0f);
}

TEST_F(SettingsTest, ADamagedFileIsReportedKeptAsideAndReadAsEmpty) {
    // In turn: an object cut short, a list where an object belongs, a number too large even for a
    // double, bytes that begin no JSON value, and brackets nested 100000 deep, which would exhaust
    // the stack of a reader that recursed without a limit.
    const std::string damaged[] = {"{\"volume\": 0.5", "[1,2]", "{\"volume\": 1e309}", "\x01\x02garbage",
                                   "{\"v\": " + std::string(100000, '[')};
    int n = 0;
    for (const std::string& text : damaged) {
        {
            // The unnamed stream closes at the end of the statement, so the bytes are on disk
            // before Restart reads them. Binary mode keeps them exact for the comparison with the
            // copy.
            std::ofstream(dataDir() + "/settings.json", std::ios::binary) << text;
        }
        Restart();
        ++n;
        EXPECT_EQ(world().settings().GetFloat("volume"), 0.0f) << text;
        // The first error is the one for this round, as the log starts afresh with each Restart.
        // The assertion also guards the index below.
        ASSERT_FALSE(log().LinesAt(host::LogLevel::Error).empty()) << text;
        EXPECT_NE(log().LinesAt(host::LogLevel::Error)[0].find("damaged"), std::string::npos);
        // Each damaged file keeps its own numbered copy; none replaces an earlier one.
        const std::string copy = "settings.json.damaged-" + std::to_string(n);
        EXPECT_NE(log().LinesAt(host::LogLevel::Error)[0].find("moved to " + copy), std::string::npos)
            << log().LinesAt(host::LogLevel::Error)[0];
        EXPECT_EQ(world().files().Read(copy), text);
        // The game goes on and can store settings again.
        world().settings().SetFloat("volume", 1.0f);
        // Saves at once, without waiting for the end of a frame. The next round then overwrites
        // this good file with damaged text.
        world().settings().Save();
        Restart();
        EXPECT_EQ(world().settings().GetFloat("volume"), 1.0f);
    }
}

TEST_F(SettingsTest, AtomicWritesLeaveNoTemporaryFiles) {
    ASSERT_TRUE(world().files().Write("a.bin", "first"));
    ASSERT_TRUE(world().files().Write("a.bin", "second"));
    EXPECT_EQ(*world().files().Read("a.bin"), "second");
    int files = 0;
    for (const auto& e : std::filesystem::directory_iterator(dataDir())) {
        (void)e;
        ++files;
    }
    // The second write replaced the first file and left nothing beside it. Settings that were
    // never changed write no file either, or the count would be higher.
    EXPECT_EQ(files, 1);
    std::string error;
    EXPECT_FALSE(world().files().Read("missing.bin", &error));
    EXPECT_NE(error.find("missing.bin"), std::string::npos);
}

class InputTest : public WorldFixture {};

TEST_F(InputTest, KeysCountForTheFrameAfterTheyWentDown) {
    world().input().TapKey(host::Key::Space);
    // The axis is clamped to 1, and a name that was never set reads 0. Like the key, the new value
    // is checked once a Step has begun the next frame.
    world().input().SetAxis("Vertical", 3.0f);
    EXPECT_FALSE(world().input().GetKeyDown(host::Key::Space));
    Step();
    EXPECT_TRUE(world().input().GetKeyDown(host::Key::Space));
    EXPECT_EQ(world().input().GetAxis("Vertical"), 1.0f);
    EXPECT_EQ(world().input().GetAxis("Sideways"), 0.0f);
    Step();
    EXPECT_FALSE(world().input().GetKeyDown(host::Key::Space));
}

class TransformTest : public WorldFixture {};

// Compares by component, since turning a vector leaves small rounding errors. A failure is
// reported at the lines in here, not at the caller's.
void ExpectNear(host::Vec3 a, host::Vec3 b, float eps = 1e-4f) {
    EXPECT_NEAR(a.x, b.x, eps);
    EXPECT_NEAR(a.y, b.y, eps);
    EXPECT_NEAR(a.z, b.z, eps);
}

TEST_F(TransformTest, ChildrenFollowTheirParentsPlaceTurnAndScale) {
    auto& parent = world().CreateObject("parent");
    auto& child = world().CreateObject("child", &parent);
    parent.transform().SetPosition({10, 0, 0});
    parent.transform().SetRotation(host::Quaternion::Euler(0, 0, 90));
    parent.transform().SetLocalScale({2, 2, 1});
    child.transform().SetLocalPosition({1, 0, 0});
    // Scale, then turn, then move: (1, 0, 0) becomes (2, 0, 0), then (0, 2, 0), then (10, 2, 0).
    ExpectNear(child.transform().position(), {10, 2, 0});
    child.transform().SetPosition({10, 0, 0});
    ExpectNear(child.transform().localPosition(), {0, 0, 0});
    // The distance is not scaled by the parent: the child moves 1 unit, not 2.
    child.transform().Translate({1, 0, 0});  // along its own x, which the parent turned to +y
    ExpectNear(child.transform().position(), {10, 1, 0});
    child.transform().Translate({1, 0, 0}, host::Space::World);
    ExpectNear(child.transform().position(), {11, 1, 0});
    ExpectNear(child.transform().TransformDirection({1, 0, 0}), {0, 1, 0});
    // Re-parenting keeps the world placement.
    child.SetParent(nullptr);
    ExpectNear(child.transform().position(), {11, 1, 0});
    // The child's own scale was 1, so it takes over the parent's 2, 2, 1 to keep its size in the
    // world.
    ExpectNear(child.transform().localScale(), {2, 2, 1});
}

TEST(QuaternionTest, EulerLookRotationAndBlend) {
    const host::Quaternion q = host::Quaternion::Euler(0, 0, 90);
    ExpectNear(q * host::Vec3{1, 0, 0}, {0, 1, 0});
    ExpectNear(q.EulerAngles(), {0, 0, 90});
    ExpectNear(host::Quaternion::Euler(30, 40, 50).EulerAngles(), {30, 40, 50}, 1e-3f);
    // Angles come back from 0 up to 360, so -90 reads as 270.
    ExpectNear(host::Quaternion::Euler(0, 0, -90).EulerAngles(), {0, 0, 270});

    // The look rotation turns +z onto forward, +y as near to up as it can.
    const host::Quaternion look = host::Quaternion::LookRotation({1, 0, 0}, {0, 1, 0});
    ExpectNear(look * host::Vec3::Forward(), {1, 0, 0});
    ExpectNear(look * host::Vec3::Up(), {0, 1, 0});
    // This up is already at right angles to forward, so +y can land on it exactly once it is
    // normalized.
    const host::Quaternion tilted = host::Quaternion::LookRotation({0, 0, 1}, {1, 1, 0});
    ExpectNear(tilted * host::Vec3::Up(), host::Vec3{1, 1, 0}.Normalized());
    // A zero forward has no direction to look in, and the result is no turn at all.
    EXPECT_EQ(host::Quaternion::LookRotation({0, 0, 0}), host::Quaternion::Identity());

    const host::Quaternion half = host::Quaternion::Lerp(host::Quaternion::Identity(), q, 0.5f);
    ExpectNear(half.EulerAngles(), {0, 0, 45}, 1e-3f);
    // The blend factor is clamped to 1, so 2 gives the end rotation and does not run on to 180
    // degrees.
    ExpectNear(host::Quaternion::Lerp(host::Quaternion::Identity(), q, 2.0f).EulerAngles(), {0, 0, 90}, 1e-3f);
}

}  // namespace
