// World values kept on transforms: every change up the parent chain reaches the children, and
// the 2D angle of a rotation.
#include <cmath>
#include <numbers>

#include "host/GameObject.h"
#include "host/Quaternion.h"
#include "host/Transform.h"
#include "support/WorldFixture.h"

namespace {

using host::GameObject;
using host::Quaternion;
using host::Vec3;
using testing_support::WorldFixture;

::testing::AssertionResult Near(Vec3 a, Vec3 b) {
    constexpr float eps = 1e-4f;
    // Written as differences within eps so that a NaN, which fails any comparison, ends in
    // failure.
    if (std::fabs(a.x - b.x) <= eps && std::fabs(a.y - b.y) <= eps && std::fabs(a.z - b.z) <= eps)
        return ::testing::AssertionSuccess();
    return ::testing::AssertionFailure() << "(" << a.x << ", " << a.y << ", " << a.z << ") is not (" << b.x << ", "
                                         << b.y << ", " << b.z << ")";
}

class TransformCacheTest : public WorldFixture {
protected:
    // root → mid → leaf, the leaf one unit along mid's x.
    GameObject& root = world().CreateObject("root");
    // Members are initialised in the order they are declared, so a parent must stand above its
    // child here.
    GameObject& mid = world().CreateObject("mid", &root);
    GameObject& leaf = world().CreateObject("leaf", &mid);

    // Puts the leaf at (2, 0, 0) in the world, one unit from each of the two lower objects. The
    // tests start from this place.
    TransformCacheTest() {
        mid.transform().SetLocalPosition({1, 0, 0});
        leaf.transform().SetLocalPosition({1, 0, 0});
    }
};

TEST_F(TransformCacheTest, EveryChangeUpTheChainReachesAChildAlreadyRead) {
    host::Transform& t = leaf.transform();
    // This read matters: it lets the transform keep a world value that the later changes must make
    // stale.
    EXPECT_TRUE(Near(t.position(), {2, 0, 0}));
    root.transform().SetPosition({10, 0, 0});
    EXPECT_TRUE(Near(t.position(), {12, 0, 0})) << "root moved";
    mid.transform().SetLocalRotation(Quaternion::Euler(0, 0, 90));
    // Mid stands at (11, 0), and the quarter turn takes the leaf's offset from (1, 0) to (0, 1).
    EXPECT_TRUE(Near(t.position(), {11, 1, 0})) << "middle turned";
    EXPECT_NEAR(t.depthAngleRadians(), std::numbers::pi_v<float> / 2, 1e-5f);
    root.transform().SetLocalScale({2, 2, 1});
    // The root's scale doubles what hangs below it but not its own position: 10 + 2 * 1 = 12 along
    // x, and the leaf's turned offset becomes (0, 2).
    EXPECT_TRUE(Near(t.position(), {12, 2, 0})) << "root scaled";
    EXPECT_TRUE(Near(t.lossyScale(), {2, 2, 1}));
    root.transform().SetPosition({0, 0, 0});
    root.transform().SetPosition({5, 0, 0});  // twice before a read: the second counts too
    EXPECT_TRUE(Near(t.position(), {7, 2, 0}));
    EXPECT_TRUE(Near(mid.transform().position(), {7, 0, 0}));
    t.SetLocalPosition({0, 0, 0});
    // With no offset left, the leaf sits on mid, at 5 + 2 * 1 = 7.
    EXPECT_TRUE(Near(t.position(), {7, 0, 0})) << "own change";
}

TEST_F(TransformCacheTest, AParentLeavingTheOriginCarriesItsChildren) {
    // Under a parent at the origin a child's local values are its world values; once the parent
    // moves, turns or scales, they are not.
    mid.transform().SetLocalPosition({0, 0, 0});
    leaf.transform().SetPosition({3, 4, 0});
    EXPECT_TRUE(Near(leaf.transform().localPosition(), {3, 4, 0}));
    root.transform().SetLocalRotation(Quaternion::Euler(0, 0, 90));
    EXPECT_TRUE(Near(leaf.transform().position(), {-4, 3, 0}));
    leaf.transform().SetPosition({3, 4, 0});
    // Setting a world position under a turned parent stores it turned back: (4, -3) turned by 90
    // degrees gives (3, 4).
    EXPECT_TRUE(Near(leaf.transform().localPosition(), {4, -3, 0}));
    leaf.transform().SetRotation(Quaternion::Identity());
    // To face along the world's axes under a quarter turn the leaf needs -90 degrees, which is
    // reported as 270.
    EXPECT_NEAR(leaf.transform().localEulerAngles().z, 270.0f, 1e-3f);
    root.transform().SetLocalRotation(Quaternion::Identity());
    root.transform().SetLocalScale({2, 2, 2});
    // The stored local (4, -3) is doubled; the root's rotation was undone just before.
    EXPECT_TRUE(Near(leaf.transform().position(), {8, -6, 0}));
    root.transform().SetLocalScale({1, 1, 1});
    EXPECT_TRUE(Near(leaf.transform().position(), {4, -3, 0})) << "back at the origin";
}

TEST_F(TransformCacheTest, EachWorldValueIsFreshWhenReadFirst) {
    // After each change a different value is read first, so refreshing cannot depend on position()
    // having been called.
    const host::Transform& t = leaf.transform();
    EXPECT_TRUE(Near(t.position(), {2, 0, 0}));
    root.transform().SetLocalRotation(Quaternion::Euler(0, 0, 90));
    EXPECT_NEAR(t.rotation().EulerAngles().z, 90.0f, 1e-3f);
    root.transform().SetLocalRotation(Quaternion::Euler(0, 0, 180));
    EXPECT_NEAR(t.depthAngleRadians(), std::numbers::pi_v<float>, 1e-5f);
    root.transform().SetLocalScale({3, 3, 3});
    EXPECT_TRUE(Near(t.lossyScale(), {3, 3, 3}));
    // The leaf's offset of 2 becomes -6 after the half turn and the scale of 3, and the point one
    // unit further out lands at -6 - 3 = -9.
    EXPECT_TRUE(Near(t.TransformPoint({1, 0, 0}), {-9, 0, 0})) << "leaf at (-6, 0), turned half round, scaled 3";
    EXPECT_TRUE(Near(t.InverseTransformPoint({-9, 0, 0}), {1, 0, 0}));
}

TEST_F(TransformCacheTest, NewParentMovesTheChild) {
    GameObject& other = world().CreateObject("other");
    other.transform().SetPosition({0, 5, 0});
    EXPECT_TRUE(Near(leaf.transform().position(), {2, 0, 0}));
    // With false the local position (1, 0, 0) is kept, so the leaf jumps to (0, 5) + (1, 0).
    leaf.SetParent(&other, false);
    EXPECT_TRUE(Near(leaf.transform().position(), {1, 5, 0})) << "local kept under the new parent";
    other.transform().SetPosition({0, 6, 0});
    EXPECT_TRUE(Near(leaf.transform().position(), {1, 6, 0}));
    // With true the local position is worked out anew: mid is at (1, 0), so the leaf's becomes (0,
    // 6) and it stays at (1, 6).
    leaf.SetParent(&mid, true);
    EXPECT_TRUE(Near(leaf.transform().position(), {1, 6, 0})) << "world kept";
    root.transform().SetPosition({1, 0, 0});
    // The root's step of 1 must arrive through the new chain, not through the parent just left.
    EXPECT_TRUE(Near(leaf.transform().position(), {2, 6, 0}));
}

TEST_F(TransformCacheTest, VersionMovesOnWithEveryChangeUpTheChain) {
    const host::Transform& t = leaf.transform();
    uint64_t v = t.version();
    EXPECT_EQ(t.version(), v) << "reading changes nothing";
    // Compares for difference alone, so the size of a version step does not matter. It also stores
    // the version it saw, which is why a second call with no change between gives false.
    auto moved = [&] {
        const uint64_t now = t.version();
        const bool changed = now != v;
        v = now;
        return changed;
    };
    root.transform().SetPosition({1, 0, 0});
    EXPECT_TRUE(moved());
    EXPECT_FALSE(moved());
    mid.transform().SetLocalScale({3, 3, 3});
    // Two changes before one read must still show as a change; the version need not count them
    // separately.
    mid.transform().SetLocalScale({2, 2, 2});
    EXPECT_TRUE(moved());
    root.transform().SetPosition({2, 0, 0});
    root.transform().SetPosition({3, 0, 0});  // the root read in between did not refresh the leaf
    EXPECT_TRUE(moved());
    leaf.SetParent(nullptr, false);
    EXPECT_TRUE(moved());
    // The kept local position is now the world position, since nothing stands above the leaf.
    EXPECT_TRUE(Near(t.position(), {1, 0, 0}));
}

// One rotation with the name its test gets. GoogleTest accepts only letters, digits and
// underscores there, and the names must be unique.
struct AngleCase {
    const char* name;
    Quaternion q;
};

class DepthAngleTest : public ::testing::TestWithParam<AngleCase> {};

TEST_P(DepthAngleTest, IsTheZEulerAngleInRadians) {
    const Quaternion q = GetParam().q;
    // EulerAngles gives degrees, so the slower route through all three angles is converted to
    // radians and serves as the reference.
    const float expected = q.EulerAngles().z * std::numbers::pi_v<float> / 180.0f;
    EXPECT_NEAR(q.DepthAngleRadians(), expected, 1e-5f);
    EXPECT_GE(q.DepthAngleRadians(), 0.0f);
    // The upper end is excluded, so a full turn must come out as 0. A turn of -30 degrees is
    // expected as 330, about 5.76.
    EXPECT_LT(q.DepthAngleRadians(), 2.0f * std::numbers::pi_v<float>);
}

// The cases go past plain turns about z: tilts on the other axes, the pole at 90 degrees, where
// Euler angles are ambiguous, a quaternion not of unit length, and one of all zeros, which has no
// direction to normalise.
INSTANTIATE_TEST_SUITE_P(
    Rotations, DepthAngleTest,
    ::testing::Values(AngleCase{"Identity", Quaternion::Identity()},
                      AngleCase{"Quarter", Quaternion::Euler(0, 0, 90)},
                      AngleCase{"Negative", Quaternion::Euler(0, 0, -30)},
                      AngleCase{"Half", Quaternion::Euler(0, 0, 180)},
                      AngleCase{"TurnedToFaceLeft", Quaternion::Euler(0, 90, 25)},
                      AngleCase{"AllThree", Quaternion::Euler(30, 40, 50)},
                      AngleCase{"Pole", Quaternion::Euler(90, 0, 40)},
                      AngleCase{"NotUnitLength", Quaternion{0, 0, 1.0f, 1.0f}},
                      AngleCase{"Null", Quaternion{0, 0, 0, 0}}),
    [](const ::testing::TestParamInfo<AngleCase>& i) { return std::string(i.param.name); });

}  // namespace
