// Straight shots and homing rockets.
#include <cmath>
#include <set>

#include "host/AudioSource.h"
#include "player/Missile.h"
#include "player/Projectile.h"
#include "support/WorldFixture.h"

namespace {

using testing_support::WorldFixture;

// Works with bare objects and no pool: a shot that is given back shows here only as one that has
// become inactive.
class ShotsTest : public WorldFixture {
protected:
    // The audio source is assigned before EndBuild, so the shot is complete when the build ends.
    // The rotation sets the direction of flight, and the speed stays at the default of one unit a
    // frame.
    Projectile& Shot(host::Vec3 at, float zDegrees = 0.0f) {
        world().BeginBuild();
        auto& o = world().CreateObject("shot");
        o.transform().SetPosition(at);
        o.transform().SetRotation(host::Quaternion::Euler(0, 0, zDegrees));
        auto& p = o.AddComponent<Projectile>();
        p.aSource = &o.AddComponent<host::AudioSource>();
        world().EndBuild();
        return p;
    }
    Missile& Rocket(host::Vec3 at) {
        auto& o = world().CreateObject("rocket");
        o.transform().SetPosition(at);
        return o.AddComponent<Missile>();
    }
};

TEST_F(ShotsTest, AShotMovesAFixedStepPerFrameAndGoesBackPastItsLimit) {
    Projectile& near = Shot({9.5f, 0, 0});
    Projectile& far = Shot({0, 0, 0});
    Step();
    EXPECT_FALSE(near.gameObject().activeSelf()) << "x 10.5 lies outside [-10, 10]";
    EXPECT_FLOAT_EQ(far.transform().position().x, 1.0f) << "one unit per frame whatever the frame time";
    // A frame of half a second still moves the shot by one unit. Eight normal frames then bring it
    // to x 10, which counts as inside, and the next one to 11, which does not.
    world().Step(0.5f);
    EXPECT_FLOAT_EQ(far.transform().position().x, 2.0f);
    Step(8);
    EXPECT_TRUE(far.gameObject().activeSelf()) << "x 10 is still inside";
    Step();
    EXPECT_FALSE(far.gameObject().activeSelf());

    // Leftwards the same: x -10 is still inside, -11 is not.
    Projectile& left = Shot({-9, 0, 0});
    left.projectileSpeed = -1.0f;
    Step();
    EXPECT_TRUE(left.gameObject().activeSelf()) << "x -10 is still inside";
    Step();
    EXPECT_FALSE(left.gameObject().activeSelf());
}

// The limit looks at x alone. Turned by 90 degrees the shot climbs 200 units in 200 frames while x
// stays at 3, so nothing ends its flight.
TEST_F(ShotsTest, AShotFlyingUpOrDownIsNeverGivenBackByItself) {
    Projectile& up = Shot({3, 0, 0}, 90.0f);
    Step(200);
    EXPECT_TRUE(up.gameObject().activeSelf());
    EXPECT_NEAR(up.transform().position().x, 3.0f, 1e-3f);
    EXPECT_NEAR(up.transform().position().y, 200.0f, 0.05f);
}

TEST_F(ShotsTest, PitchIsDrawnOnEveryActivation) {
    Projectile& p = Shot({0, 0, 0});
    // Equal ends leave the draw only one possible result. The shot is already active by now, so it
    // has to be switched off and on for the new range to take effect.
    p.minPitch = p.maxPitch = 1.25f;
    p.gameObject().SetActive(false);
    p.gameObject().SetActive(true);
    EXPECT_EQ(p.aSource->pitch, 1.25f);
    p.minPitch = 0.5f;
    p.maxPitch = 0.75f;
    std::set<float> pitches;
    for (int i = 0; i < 20; ++i) {
        p.gameObject().SetActive(false);
        p.gameObject().SetActive(true);
        EXPECT_GE(p.aSource->pitch, 0.5f);
        EXPECT_LE(p.aSource->pitch, 0.75f);
        pitches.insert(p.aSource->pitch);
    }
    EXPECT_GE(pitches.size(), 15u) << "a fresh pitch each time, spread over the range";
    EXPECT_LT(*pitches.begin(), 0.55f);
    EXPECT_GT(*pitches.rbegin(), 0.70f);
}

TEST_F(ShotsTest, ARocketWithoutATargetFliesStraightAndSpeedsUp) {
    Missile& m = Rocket({0, 1, 0});
    m.speedIncrement = 6.0f;
    Advance(1.0f);
    EXPECT_NEAR(m.speedIncrease, 6.0f, 1e-3f) << "speed after t seconds is the acceleration times t";
    const host::Vec3 p = m.transform().position();
    EXPECT_NEAR(p.y, 1.0f, 1e-5f);
    // The speed rises before the move in each frame, so the moves add up to 6 / 3600 * (1 + ... +
    // 60) = 3.05, a little more than the 3.0 of a smooth motion.
    EXPECT_NEAR(p.x, 3.05f, 0.01f) << "the sum of the per-frame moves of a linear speed-up";
    EXPECT_EQ(m.transform().rotation(), host::Quaternion::Identity());
}

TEST_F(ShotsTest, ARocketTurnsAtOnceTowardATargetAheadAndAwayFromOneBehind) {
    // Away from the origin, so the heading is the target's offset from the rocket, not its place.
    auto& ahead = world().CreateObject("ahead");
    ahead.transform().SetPosition({6, 3, 0});
    // The offset to the target is (5, 5), hence 45 degrees. Taking the target's position as the
    // heading would give about 26.6 degrees.
    Missile& m = Rocket({1, -2, 0});
    m.target = &ahead.transform();
    Step();
    EXPECT_NEAR(m.transform().eulerAngles().z, 45.0f, 0.1f) << "points straight at a target 45 degrees off";
    // Without a target it flies level again.
    m.target = nullptr;
    Step();
    EXPECT_EQ(m.transform().rotation(), host::Quaternion::Identity());

    auto& behind = world().CreateObject("behind");
    behind.transform().SetPosition({-10, 0.5f, 0});
    Missile& r = Rocket({0, 0, 0});
    r.target = &behind.transform();
    // A strong acceleration makes the flight visible soon: 11 frames cover about 60 / 3600 * 66 =
    // 1.1 units, enough for the check on x at the end.
    r.speedIncrement = 60.0f;
    Step();
    const host::Vec3 heading = r.transform().TransformDirection(host::Vec3::Right());
    const host::Vec3 away = (r.transform().position() - behind.transform().position()).Normalized();
    EXPECT_NEAR(heading.Dot(away), 1.0f, 1e-3f) << "flies directly away from a target behind it";
    Step(10);
    EXPECT_GT(r.transform().position().x, 0.5f);
}

TEST_F(ShotsTest, ARocketTakenAgainKeepsItsOldTargetAndStartsFromStandstill) {
    auto& old = world().CreateObject("oldTarget");
    old.transform().SetPosition({10, 0, 0});
    Missile& m = Rocket({0, 0, 0});
    m.target = &old.transform();
    Advance(0.5f);
    m.gameObject().SetActive(false);
    old.SetActive(false);  // the enemy went back to its pool
    // Moves the switched-off target, so that the old and new headings differ. From the origin, (1,
    // 10) lies at atan(10 / 1) = 84.29 degrees, while the old place would give 0.
    old.transform().SetPosition({1, 10, 0});
    m.transform().SetPosition({0, 0, 0});
    m.gameObject().SetActive(true);
    // Activation clears the speed gained in the first flight but leaves the target alone, so
    // whoever takes the rocket again has to set a new target if the old one is not wanted.
    EXPECT_EQ(m.speedIncrease, 0.0f);
    EXPECT_TRUE(m.isMoving);
    Step();
    EXPECT_EQ(m.target, &old.transform());
    EXPECT_NEAR(m.transform().eulerAngles().z, 84.29f, 0.1f) << "homes on where that object now is";
}

}  // namespace
