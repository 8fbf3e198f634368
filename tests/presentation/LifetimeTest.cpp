// The lifetime behaviours that give pooled objects back: by position (DeleteIfOffscreen) and by
// time since activation (SelfDestruction).
#include <algorithm>

#include "core/GameManager.h"
#include "host/GameObject.h"
#include "presentation/DeleteIfOffscreen.h"
#include "presentation/SelfDestruction.h"
#include "support/WorldFixture.h"

namespace {

using testing_support::WorldFixture;

class LifetimeTest : public WorldFixture {};

TEST_F(LifetimeTest, OffscreenObjectsGoBackOnlyStrictlyOutsideTheBox) {
    struct Case { float x, y; bool stays; };
    // The edges belong to the box: 30 and -30 stay while 30.01 goes. Being outside on one axis is
    // enough, as with x at 0 and y at 10.5.
    const Case cases[] = {{30.0f, 0.0f, true},   {30.01f, 0.0f, false}, {-30.0f, 10.0f, true},
                          {0.0f, -10.01f, false}, {-30.5f, 0.0f, false}, {0.0f, 10.5f, false}};
    for (const Case& c : cases) {
        host::GameObject& o = world().CreateObject("shot");
        auto& d = o.AddComponent<DeleteIfOffscreen>();
        d.minX = -30;
        d.maxX = 30;
        d.minY = -10;
        d.maxY = 10;
        o.transform().SetPosition({c.x, c.y, 0});
        Step();
        // Going back means being deactivated; the object itself still exists and can be read here.
        EXPECT_EQ(o.activeSelf(), c.stays) << c.x << ", " << c.y;
    }
}

TEST_F(LifetimeTest, AnOffscreenCoinLeavesTheListOfCoinsInTheField) {
    GameManager& gm = world().CreateObject("GameManager").AddComponent<GameManager>();
    host::GameObject& coin = world().CreateObject("coin");
    host::GameObject& other = world().CreateObject("other coin");
    auto& d = coin.AddComponent<DeleteIfOffscreen>();
    d.minX = -16;
    d.maxX = 16;
    d.minY = -10;
    d.maxY = 10;
    d.isCoin = true;
    // The other coin has no component of its own to remove it, so it shows that only the entry of
    // the coin that left is taken out.
    gm.coinsToDisable = {&other, &coin};
    // A frame inside the box comes first, to show that being a coin does not by itself deactivate
    // the object.
    Step();
    EXPECT_TRUE(coin.activeSelf());
    coin.transform().SetPosition({-16.5f, 0, 0});
    Step();
    EXPECT_FALSE(coin.activeSelf());
    EXPECT_EQ(gm.coinsToDisable, (std::vector<host::GameObject*>{&other}));
}

TEST_F(LifetimeTest, SelfDestructionCountsFromEachActivation) {
    host::GameObject& o = world().CreateObject("explosion");
    // 0.49 s is 29.4 frames of 1/60 s, so the object outlives frame 29 and ends in frame 30, at
    // 0.5 s.
    o.AddComponent<SelfDestruction>().whenToSelfDestruct = 0.49f;
    Step(29);  // 0.483 s
    EXPECT_TRUE(o.activeSelf());
    Step();
    EXPECT_FALSE(o.activeSelf());
    // A pooled object is reused this way; time left over from its last life would end the new one
    // early.
    o.SetActive(true);
    Step(29);
    EXPECT_TRUE(o.activeSelf()) << "a new activation starts a new lifetime";
    Step();
    EXPECT_FALSE(o.activeSelf());
}

TEST_F(LifetimeTest, ALifetimeOfZeroEndsInTheFirstFrame) {
    host::GameObject& o = world().CreateObject("sound");
    // The lifetime is left at its default, and a single frame already exceeds it.
    o.AddComponent<SelfDestruction>();
    Step();
    EXPECT_FALSE(o.activeSelf());
}

}  // namespace
