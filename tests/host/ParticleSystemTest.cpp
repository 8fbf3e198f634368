// Particle effects: bursts on emission, on activation and on an animator's trigger; particles fly,
// slow, fade and retire in the world's field as functions of game time, the field never grows and
// never touches the game's chance; art variants chosen by an object's scale.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>

#include "host/Animator.h"
#include "host/ParticleSystem.h"
#include "host/Sprite.h"
#include "support/WorldFixture.h"

namespace {

using testing_support::WorldFixture;

// Exercises particle bursts in the one field that the world keeps for its particle systems. A test
// sets a system's ranges, emits, then asks the particles for position, size, colour or angle at a
// time of its choosing, so little game time needs to pass. Retirement is separate: it happens when
// the field is updated with a later time. The closing tests cover two neighbours of the effects,
// the age of an animator's trigger and a sprite's choice of file by scale.
class ParticleSystemTest : public WorldFixture {
protected:
    host::ParticleSystem& System(host::Vec3 at = {}) {
        host::GameObject& o = world().CreateObject("fx");
        o.transform().SetPosition(at);
        return o.AddComponent<host::ParticleSystem>();
    }
    host::ParticleField& field() { return world().particles(); }
};

TEST_F(ParticleSystemTest, AnEmissionStartsParticlesAtTheObject) {
    host::ParticleSystem& p = System({3, -2, 0});
    // An equal least and greatest value pins a random range to one number, so the distances below
    // can be exact.
    p.speedMin = p.speedMax = 2.0f;
    p.drag = 0.0f;
    p.lifeMin = p.lifeMax = 1.0f;
    p.Emit(5);
    EXPECT_EQ(p.emitted(), 5);
    EXPECT_EQ(p.bursts(), 1);
    EXPECT_EQ(field().alive(), 5);
    const double born = world().time().time();
    // The field's list also holds slots that are not alive, so a loop over it has to skip them
    // before reading motion.
    for (const auto& q : field().particles()) {
        if (!q.alive()) continue;
        const host::Vec2 at = q.Position(born + 0.5);
        EXPECT_NEAR(std::hypot(at.x - 3.0f, at.y + 2.0f), 1.0f, 1e-3f) << "half a second at 2 units a second";
        EXPECT_NEAR(q.T(born + 0.5), 0.5f, 1e-4f);
    }
    // The life of 1 second is measured against the time handed to Update: 0.9 leaves all five, 1.1
    // retires them.
    field().Update(born + 0.9);
    EXPECT_EQ(field().alive(), 5);
    field().Update(born + 1.1);
    EXPECT_EQ(field().alive(), 0) << "past their life";
    p.Emit(0);
    EXPECT_EQ(p.bursts(), 1) << "an empty emission is no burst";
}

TEST_F(ParticleSystemTest, SizeColourDragAndDirection) {
    host::ParticleSystem& p = System();
    p.speedMin = p.speedMax = 4.0f;
    p.spread = 0.0f;
    p.direction = 90.0f;
    p.drag = 0.5f;
    p.lifeMin = p.lifeMax = 2.0f;
    p.sizeStart = 1.0f;
    p.sizeEnd = 0.0f;
    p.colorStart = {1, 0, 0, 1};
    p.colorEnd = {0, 0, 1, 0};
    p.Emit(1);
    // In an empty field the first particle lands in slot 0 and the next one in slot 1, which the
    // last check relies on.
    const auto& q = field().particles()[0];
    const double t = world().time().time() + 1.0;
    EXPECT_NEAR(q.Position(t).x, 0.0f, 1e-4f);
    // Speed 4 falling as e^(−0.5 t): 4 (1 − e^−0.5) / 0.5 units in the first second.
    EXPECT_NEAR(q.Position(t).y, 8.0f * (1.0f - std::exp(-0.5f)), 1e-4f) << "straight up, slowing";
    // One second is half of the 2-second life, so size, red and alpha each stand halfway between
    // their start and end values.
    EXPECT_NEAR(q.Size(t), 0.5f, 1e-4f);
    EXPECT_NEAR(q.Colour(t).r, 0.5f, 1e-4f);
    EXPECT_NEAR(q.Colour(t).a, 0.5f, 1e-4f);
    // Takes effect for the second emission: 4 units in the first second, against about 3.15 for
    // the particle that slows.
    p.drag = 0.0f;
    p.Emit(1);
    EXPECT_NEAR(field().particles()[1].Position(t).y, 4.0f, 1e-4f) << "without drag, steady";
}

TEST_F(ParticleSystemTest, AScaledBurstIsLargerFasterAndWiderInProportion) {
    host::ParticleSystem& p = System({1, 1, 0});
    p.speedMin = p.speedMax = 2.0f;
    p.spread = 0.0f;
    p.drag = 0.0f;
    p.radius = 0.5f;
    p.lifeMin = p.lifeMax = 1.0f;
    p.sizeStart = 0.4f;
    p.sizeEnd = 1.0f;
    // One factor works on size, speed and start radius alike: 0.4 becomes 1.0, 1.0 becomes 2.5, 2
    // units a second become 5 and radius 0.5 becomes 1.25.
    p.scale = 2.5f;
    p.Emit(20);
    const double born = world().time().time();
    for (const auto& q : field().particles()) {
        if (!q.alive()) continue;
        EXPECT_NEAR(q.Size(born), 1.0f, 1e-5f);
        EXPECT_NEAR(q.Size(born + 1.0), 2.5f, 1e-5f);
        EXPECT_NEAR(q.velocity.x, 5.0f, 1e-4f) << "2 units a second at scale 2.5";
        EXPECT_LE(q.origin.x - 1.0f, 1.25f + 1e-4f) << "within the scaled radius";
    }
    // The upper bound alone would also pass if the radius were left unscaled, so at least one
    // start must lie beyond 0.5.
    float widest = 0.0f;
    for (const auto& q : field().particles())
        if (q.alive()) widest = std::max(widest, q.origin.x - 1.0f);
    EXPECT_GT(widest, 0.5f) << "and reaching past the unscaled one";
}

TEST_F(ParticleSystemTest, SpreadAndSpinGoBothWaysWithinTheirRange) {
    host::ParticleSystem& p = System();
    p.direction = 90.0f;
    // The spread is the full angle, half on each side: 90 ± 30 gives headings from 60 to 120
    // degrees.
    p.spread = 60.0f;
    p.spin = 100.0f;
    p.speedMin = p.speedMax = 1.0f;
    p.drag = 0.0f;
    p.lifeMin = p.lifeMax = 5.0f;
    // Enough particles that both halves of each random range are practically sure to be reached.
    p.Emit(200);
    const double t = world().time().time() + 1.0;
    bool left = false, right = false, spinUp = false, spinDown = false;
    for (const auto& q : field().particles()) {
        if (!q.alive()) continue;
        const host::Vec2 at = q.Position(t);
        // The particles start at the origin, so the angle of the position is the heading; 57.29578
        // turns radians into degrees.
        const float heading = std::atan2(at.y, at.x) * 57.29578f;
        EXPECT_GE(heading, 60.0f - 1e-3f);
        EXPECT_LE(heading, 120.0f + 1e-3f);
        left = left || heading > 100.0f;
        right = right || heading < 80.0f;
        const float turned = q.Angle(t) - q.angle;
        EXPECT_LE(std::fabs(turned), 100.0f + 1e-3f);
        spinUp = spinUp || turned > 20.0f;
        spinDown = spinDown || turned < -20.0f;
    }
    EXPECT_TRUE(left && right) << "the spread lies on both sides of the direction";
    EXPECT_TRUE(spinUp && spinDown) << "particles spin either way";
}

TEST_F(ParticleSystemTest, ALoneParticleRetiresAndClearEmptiesTheField) {
    host::ParticleSystem& p = System();
    p.lifeMin = p.lifeMax = 0.5f;
    p.Emit(1);
    field().Update(world().time().time() + 0.6);
    EXPECT_EQ(field().alive(), 0);
    p.Emit(3);
    // Clears particles whose life has not run out; slots may stay in the list, but none may be
    // alive.
    field().Clear();
    EXPECT_EQ(field().alive(), 0);
    for (const auto& q : field().particles()) EXPECT_FALSE(q.alive());
}

TEST_F(ParticleSystemTest, TheFieldNeverGrowsAndTheOldestGiveWay) {
    host::ParticleSystem& p = System();
    p.lifeMin = p.lifeMax = 5.0f;
    // With 5 seconds to live, none retires by age here, so only the capacity holds the count down.
    p.Emit(static_cast<int>(host::ParticleField::kCapacity) + 10);
    EXPECT_EQ(field().alive(), static_cast<int>(host::ParticleField::kCapacity));
}

TEST_F(ParticleSystemTest, BurstsOnEnableAndOnItsTriggerButNotOnOthers) {
    host::ParticleSystem& p = System();
    p.burstOnEnable = 4;
    p.emitOnTrigger = "dmg";
    p.triggerBurst = 3;
    host::Animator& anim = p.gameObject().AddComponent<host::Animator>();
    EXPECT_EQ(p.emitted(), 0) << "added while its object was active: no enable step after the fact";
    // Going inactive and active again gives the system a real enable step, which fires the burst
    // of 4.
    p.gameObject().SetActive(false);
    p.gameObject().SetActive(true);
    EXPECT_EQ(p.emitted(), 4);
    anim.SetTrigger("flash");
    EXPECT_EQ(p.emitted(), 4);
    anim.SetTrigger("dmg");
    // The total runs on, 4 + 3 = 7, while lastBurst holds the newest burst alone.
    EXPECT_EQ(p.emitted(), 7);
    EXPECT_EQ(p.lastBurst(), 3);
}

TEST_F(ParticleSystemTest, ParticlesNeverDrawOnTheGamesChance) {
    const float before = world().chance().Value();
    // The restarted world must yield the same first chance value as before, although 50 particles
    // have been emitted and updated in between.
    Restart();
    host::ParticleSystem& p = System();
    p.Emit(50);
    field().Update(0.1);
    EXPECT_EQ(world().chance().Value(), before);
}

TEST_F(ParticleSystemTest, AnAnimatorTellsHowLongAgoATriggerFired) {
    host::Animator& anim = world().CreateObject("muzzle").AddComponent<host::Animator>();
    EXPECT_LT(anim.SecondsSince("shoot"), 0.0f) << "never fired";
    anim.SetTrigger("shoot");
    EXPECT_NEAR(anim.SecondsSince("shoot"), 0.0f, 1e-6f);
    Advance(0.25f);
    // A different trigger must not reset the age of "shoot".
    anim.SetTrigger("other");
    EXPECT_NEAR(anim.SecondsSince("shoot"), 0.25f, 0.02f);
    EXPECT_LT(anim.SecondsSince(""), 0.0f);
}

TEST(SpriteTest, VariantsFollowTheScaleThenTheObject) {
    host::Sprite s;
    s.file = "plain.svg";
    EXPECT_EQ(s.FileFor(1.0f, 7), "plain.svg") << "no variants: its own file";
    // Each entry pairs a file with the least scale it serves, and entries with the same least form
    // a group. The scale selects the group with the highest least it reaches; the second argument,
    // modulo the group's size, selects within it. Scale 0.3 with 2 gives the group at 0.0 and 2
    // mod 2 = 0, so small_a.
    s.variants = {{"small_a", 0.0f}, {"small_b", 0.0f}, {"medium", 0.45f}, {"large_a", 0.9f}, {"large_b", 0.9f}};
    EXPECT_EQ(s.FileFor(0.3f, 0), "small_a");
    EXPECT_EQ(s.FileFor(0.3f, 1), "small_b");
    EXPECT_EQ(s.FileFor(0.3f, 2), "small_a");
    EXPECT_EQ(s.FileFor(0.5f, 9), "medium");
    EXPECT_EQ(s.FileFor(0.45f, 0), "medium") << "a scale at a group's least counts for that group";
    EXPECT_EQ(s.FileFor(1.0f, 0), "large_a");
    EXPECT_EQ(s.FileFor(1.0f, 1), "large_b");
    s.variants = {{"big", 0.5f}, {"bigger", 0.8f}};
    EXPECT_EQ(s.FileFor(0.1f, 3), "big") << "below every group: the smallest";
}

}  // namespace
