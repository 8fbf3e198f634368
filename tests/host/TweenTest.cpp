// Value tweens owned by objects, their ease curves, and points on Catmull-Rom paths.
#include <cmath>
#include <vector>

#include "host/GameObject.h"
#include "host/Path.h"
#include "host/Tweener.h"
#include "host/World.h"
#include "support/WorldFixture.h"

namespace {

using host::Ease;
using host::Tweener;
using host::Vec3;
using testing_support::WorldFixture;

/// Slides a value with a tween, writing down every value and completion; on completion it may
/// stop its object's tweens and start the next one, as an enemy's action chain does.
class Glider : public host::BehaviourOf<Glider> {
public:
    // Kept in call order, so a test can compare the whole run of values and not just the last one.
    std::vector<float> values;
    int completions = 0;
    // How many more tweens Done() may start. A value of 1 gives two completions in all: the first
    // finds 1 and chains, the second finds 0 and stops.
    int chainLeft = 0;

    // The two handlers are template arguments, so the tween is bound to this behaviour at compile
    // time. It also counts as a tween of the behaviour's game object, which is how Stop() and
    // CountOf() find it.
    void Go(float from, float to, float seconds, Ease ease = Ease::Linear) {
        world().tweens().Value<&Glider::Set, &Glider::Done>(*this, from, to, seconds, ease);
    }
    void Set(float v) { values.push_back(v); }
    void Done() {
        ++completions;
        // The count drops on each completion, even when nothing is chained; with the default 0 it
        // becomes -1 and the test for more than zero stays false.
        if (chainLeft-- > 0) {
            // Stop comes before Go. The other way round it would also stop the tween just started,
            // and the chain would end here. Both run from inside the tweener's own step.
            world().tweens().Stop(gameObject());
            Go(10.0f, 20.0f, 0.5f);
        }
    }
};

class TweenTest : public WorldFixture {
protected:
    Glider& Make() { return world().CreateObject("ship").AddComponent<Glider>(); }
    host::Tweener& tweens() { return world().tweens(); }
};

struct EaseCase {
    Ease ease;
    float elapsed;
    float expected;
};

TEST(EaseTest, CurvesFromStartToEnd) {
    // Half way through the time OutSine is at sin(pi/4), about 0.707 of the distance, so from 2 to
    // 6 it gives about 4.83, where a linear tween would give 4.
    const float half = 2.0f + 4.0f * std::sin(0.25f * 3.14159265f);
    // Each case runs from 2 to 6 in one second. Linear at 0.25 gives 2 + 4 * 0.25 = 3; an elapsed
    // time of 7 is past the end and has to give 6, not a value further along the curve.
    for (const EaseCase& c : {EaseCase{Ease::OutSine, 0.0f, 2.0f}, EaseCase{Ease::OutSine, 0.5f, half},
                              EaseCase{Ease::OutSine, 1.0f, 6.0f}, EaseCase{Ease::OutSine, 7.0f, 6.0f},
                              EaseCase{Ease::Linear, 0.25f, 3.0f}, EaseCase{Ease::Linear, 1.0f, 6.0f}})
        EXPECT_NEAR(Tweener::Evaluate(c.ease, 2.0f, 6.0f, c.elapsed, 1.0f), c.expected, 1e-6f)
            << "ease " << static_cast<int>(c.ease) << " at " << c.elapsed;
    // With a length of zero, elapsed divided by length has no meaning, so the end value is
    // expected exactly and without a tolerance.
    EXPECT_EQ(Tweener::Evaluate(Ease::OutSine, 2.0f, 6.0f, 0.0f, 0.0f), 6.0f) << "no time: the end at once";
}

TEST_F(TweenTest, StepsWithEachValueEndsExactlyAndCompletesOnce) {
    Glider& s = Make();
    s.Go(0.0f, 1.0f, 1.0f, Ease::OutSine);
    // Six quarter-second steps for a tween of one second: four bring values, and the two extra
    // ones would show a tween that goes on or completes again.
    for (int i = 0; i < 6; ++i) world().Step(0.25f);
    ASSERT_EQ(s.values.size(), 4u);
    EXPECT_NEAR(s.values[0], std::sin(0.25f * 1.5707963f), 1e-6f);
    EXPECT_NEAR(s.values[1], std::sin(0.5f * 1.5707963f), 1e-6f);
    // Compared exactly, unlike the steps before it: the last value must be the given end, free of
    // the sine's rounding.
    EXPECT_EQ(s.values.back(), 1.0f);
    EXPECT_EQ(s.completions, 1);
    EXPECT_EQ(tweens().count(), 0u);
}

TEST_F(TweenTest, FollowsScaledGameTime) {
    Glider& s = Make();
    // At half speed a step of 1.0 is 0.5 seconds of game time. The one-second tween is then half
    // way, while the quarter-second tween below has already ended.
    world().time().SetTimeScale(0.5f);
    s.Go(0.0f, 1.0f, 1.0f);
    Glider& stepsOnly = world().CreateObject("other").AddComponent<Glider>();
    tweens().Value<&Glider::Set>(stepsOnly, 4.0f, 2.0f, 0.25f);
    world().Step(1.0f);
    EXPECT_EQ(s.values, (std::vector<float>{0.5f}));
    EXPECT_EQ(s.completions, 0);
    EXPECT_EQ(stepsOnly.values, (std::vector<float>{2.0f})) << "a tween without a completion handler";
    EXPECT_EQ(stepsOnly.completions, 0);
}

TEST_F(TweenTest, StoppedTweenNeverCompletes) {
    Glider& s = Make();
    s.Go(0.0f, 1.0f, 0.5f);
    Step(10);
    tweens().Stop(s.gameObject());
    // Taken after the stop, so a single value delivered later changes the size and fails the
    // check.
    const size_t seen = s.values.size();
    Advance(2.0f);
    EXPECT_EQ(s.values.size(), seen);
    EXPECT_EQ(s.completions, 0);
}

TEST_F(TweenTest, TweenOfAnInactiveObjectStandsStillAndGoesOnWhenActive) {
    Glider& s = Make();
    s.Go(0.0f, 1.0f, 1.0f);
    world().Step(0.25f);
    s.gameObject().SetActive(false);
    // These eight steps make two seconds, twice the tween's length. If its time ran on while the
    // object was inactive, the next value would be 1 and not 0.5.
    for (int i = 0; i < 8; ++i) world().Step(0.25f);
    EXPECT_EQ(s.values, (std::vector<float>{0.25f}));
    s.gameObject().SetActive(true);
    world().Step(0.25f);
    EXPECT_EQ(s.values, (std::vector<float>{0.25f, 0.5f}));
}

TEST_F(TweenTest, CompletionMayStopItsObjectsTweensAndStartTheNext) {
    Glider& s = Make();
    s.chainLeft = 1;
    s.Go(0.0f, 1.0f, 0.5f);
    Glider& bystander = world().CreateObject("other").AddComponent<Glider>();
    // Five seconds is longer than the whole test, so this tween can only be gone if the other
    // object's Stop() reached it.
    bystander.Go(0.0f, 1.0f, 5.0f);
    // One step as long as the tween: it delivers just the end value, and Done() stops and starts
    // tweens within the same step.
    world().Step(0.5f);
    EXPECT_EQ(s.completions, 1);
    EXPECT_EQ(tweens().CountOf(s.gameObject()), 1u) << "the next tween runs";
    EXPECT_EQ(s.values, (std::vector<float>{1.0f})) << "and makes its first step in the next frame";
    // The chained tween goes from 10 to 20 in half a second, so two quarter steps give 15 and then
    // 20.
    world().Step(0.25f);
    world().Step(0.25f);
    EXPECT_EQ(s.values, (std::vector<float>{1.0f, 15.0f, 20.0f}));
    EXPECT_EQ(s.completions, 2);
    EXPECT_EQ(tweens().CountOf(bystander.gameObject()), 1u) << "other objects' tweens are not stopped";
}

TEST_F(TweenTest, DestroyedObjectTakesItsTweensAlong) {
    Glider& s = Make();
    s.Go(0.0f, 1.0f, 1.0f);
    // The tween is still running here. After the next frame `s` must not be used, so the checks
    // ask the tweener alone.
    world().Destroy(s.gameObject());
    Step(1);
    EXPECT_EQ(tweens().count(), 0u);
    Advance(2.0f);  // nothing calls into the freed behaviour
}

struct PathCase {
    const char* name;
    std::vector<Vec3> points;
    float fraction;
    Vec3 expected;
};

TEST(PathTest, PointsOnCatmullRomPaths) {
    // The fraction counts segments, not distance. In the three-point path the first segment is
    // about 21 long and the second 9, yet one half lands on the middle point. Two points make a
    // straight line: a quarter of (4, 2) is (1, 0.5).
    const std::vector<PathCase> cases = {
        {"two points: start", {{0, 0, 0}, {4, 2, 0}}, 0.0f, {0, 0, 0}},
        {"two points: a quarter on the straight", {{0, 0, 0}, {4, 2, 0}}, 0.25f, {1, 0.5f, 0}},
        {"two points: end", {{0, 0, 0}, {4, 2, 0}}, 1.0f, {4, 2, 0}},
        {"equal points stay still", {{3, 3, 1}, {3, 3, 1}, {3, 3, 1}}, 0.6f, {3, 3, 1}},
        {"three points: through the middle at one half", {{15, 0, 0}, {-6, 4, 0}, {-15, 4, 0}}, 0.5f, {-6, 4, 0}},
        {"three points: end", {{15, 0, 0}, {-6, 4, 0}, {-15, 4, 0}}, 1.0f, {-15, 4, 0}},
        {"fraction beyond the end is held there", {{0, 0, 0}, {4, 2, 0}}, 1.5f, {4, 2, 0}},
        {"one point", {{7, 1, 0}}, 0.3f, {7, 1, 0}},
    };
    for (const PathCase& c : cases) {
        const Vec3 p = host::Path::PointAt(c.points, c.fraction);
        EXPECT_NEAR(p.x, c.expected.x, 1e-5f) << c.name;
        EXPECT_NEAR(p.y, c.expected.y, 1e-5f) << c.name;
        EXPECT_NEAR(p.z, c.expected.z, 1e-5f) << c.name;
    }
    // Three points: the first segment bends towards the third point on its way to the middle one.
    const std::vector<Vec3> bend{{0, 0, 0}, {1, 1, 0}, {2, 0, 0}};
    // A quarter of a path of two segments is half way along the first, where a straight line would
    // be at exactly 0.5; anything above that is the bend.
    EXPECT_GT(host::Path::PointAt(bend, 0.25f).y, 0.5f);
}

TEST_F(TweenTest, PlacesAnObjectOnAPath) {
    host::GameObject& o = world().CreateObject("ship");
    const std::vector<Vec3> path{{15, 2, 0}, {5, 2, 0}};
    host::Path::Place(o.transform(), path, 0.5f);
    EXPECT_EQ(o.transform().position(), Vec3(10, 2, 0));
}

}  // namespace
