// The scrolling backdrop: a fixed step per frame times the world speed, and the wrap geometry of
// the two-sprite bands.
#include <cmath>
#include <set>

#include "core/GameManager.h"
#include "host/GameObject.h"
#include "host/SpriteRenderer.h"
#include "presentation/BackgroundConveyor.h"
#include "presentation/BackgroundPan.h"
#include "presentation/ConveyorElement.h"
#include "presentation/LeftMovingElement.h"
#include "support/WorldFixture.h"

namespace {

// Steps scrolling components through a simulated world and compares positions frame by frame. A
// test wires its objects between BeginBuild and EndBuild, sets the shared GameManager's
// worldSpeed, steps, and reads transforms back. BackgroundConveyor and ConveyorElement move two
// sprites left and send one that has gone too far back to the right, while BackgroundPan and
// LeftMovingElement only move their own object. Tests that leave worldSpeed alone rely on its
// default of 1.
class BackdropTest : public testing_support::WorldFixture {
protected:
    BackdropTest() {
        gm = &world().CreateObject("GameManager").AddComponent<GameManager>();
        wide.widthPx = 1000;  // 10 units at 100 pixels a unit
        wide.heightPx = 200;
    }

    host::SpriteRenderer& Sprite(const char* name, host::Sprite* s) {
        auto& r = world().CreateObject(name).AddComponent<host::SpriteRenderer>();
        r.sprite = s;
        return r;
    }

    float X(const host::SpriteRenderer& r) { return r.transform().position().x; }

    GameManager* gm = nullptr;
    host::Sprite wide;
    host::Sprite other;
};

TEST_F(BackdropTest, AConveyorMovesAFixedStepEachFrameWhateverTheFrameTime) {
    struct Case {
        float worldSpeed;
        float multiplier;
        float frameTime;
        float step;
    };
    // The step is worldSpeed times multiplier, with no frame time in it: 2 x 0.3 = 0.6 at a
    // sixtieth and at a twentieth of a second alike.
    const Case cases[] = {{2.0f, 0.3f, 1.0f / 60.0f, 0.6f}, {2.0f, 0.3f, 1.0f / 20.0f, 0.6f},
                          {0.0f, 0.3f, 1.0f / 60.0f, 0.0f}, {1.0f, 0.5f, 0.5f, 0.5f}};
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "speed " << c.worldSpeed << " x " << c.multiplier);
        world().BeginBuild();
        auto& band = world().CreateObject("band").AddComponent<BackgroundConveyor>();
        band.elementA = &Sprite("A", &wide);
        band.elementB = &Sprite("B", &wide);
        band.speedMultiplier = c.multiplier;
        world().EndBuild();
        gm->worldSpeed = c.worldSpeed;
        world().Step(c.frameTime);
        // The band puts A at 0 and B one width to the right at 10, then moves both, so after one
        // frame of 0.6 they stand at -0.6 and 9.4.
        EXPECT_FLOAT_EQ(X(*band.elementA), -c.step);
        EXPECT_FLOAT_EQ(X(*band.elementB), 10.0f - c.step);
        world().Step(c.frameTime);
        EXPECT_FLOAT_EQ(X(*band.elementA), -2.0f * c.step);
        // The world outlives the case, so this band and its sprites are switched off before the
        // next case builds its own.
        band.gameObject().SetActive(false);
        band.elementA->gameObject().SetActive(false);
        band.elementB->gameObject().SetActive(false);
    }
}

TEST_F(BackdropTest, AConveyorElementPastOneWidthLeftGoesOneWidthRight) {
    world().BeginBuild();
    auto& band = world().CreateObject("band").AddComponent<BackgroundConveyor>();
    band.elementA = &Sprite("A", &wide);
    band.elementB = &Sprite("B", &wide);
    // An odd starting place shows that the band lays out its elements itself: A goes to the origin
    // and B one width to the right, whatever the scene said. The zero speed keeps the first frame
    // from shifting them.
    band.elementA->transform().SetPosition({3, 4, 5});
    world().EndBuild();
    gm->worldSpeed = 0.0f;
    Step();
    EXPECT_EQ(band.distance, 10.0f) << "the drawn width";
    EXPECT_EQ(band.elementA->transform().position(), (host::Vec3{0, 0, 0}));
    EXPECT_EQ(band.elementB->transform().position(), (host::Vec3{10, 0, 0}));

    // One step is 1 x 0.4, so A goes from -9.8 to -10.2, past the width of 10, and is set to
    // exactly 10. The extra 0.2 is dropped, not carried over. B only moves, from 10 to 9.6.
    band.elementA->transform().SetPosition({-9.8f, 0, 0});
    band.speedMultiplier = 0.4f;
    gm->worldSpeed = 1.0f;
    Step();  // A reaches -10.2
    EXPECT_EQ(band.elementA->transform().position(), (host::Vec3{10, 0, 0}));
    EXPECT_FLOAT_EQ(X(*band.elementB), 9.6f);

    // At exactly one width left it stays.
    band.elementB->transform().SetPosition({-9.6f, 0, 0});
    // The step brings B from -9.6 to -10, and the comparison is strict, so B waits one more frame
    // before it wraps.
    Step();
    EXPECT_FLOAT_EQ(X(*band.elementB), -10.0f);
}

TEST_F(BackdropTest, AConveyorWhoseSecondElementIsDestroyedGoesOnWithTheFirst) {
    world().BeginBuild();
    auto& band = world().CreateObject("band").AddComponent<BackgroundConveyor>();
    band.elementA = &Sprite("A", &wide);
    band.elementB = &Sprite("B", &wide);
    band.speedMultiplier = 1.0f;
    world().EndBuild();
    Step();
    // Nothing here tells the band or clears elementB, so the band itself has to notice that the
    // element is gone and still move A.
    world().Destroy(band.elementB->gameObject());
    Step();
    for (int i = 0; i < 12; ++i) Step();
    // 14 steps of 1: -14 passed -10 at the 11th, back to 10, then 3 more.
    EXPECT_FLOAT_EQ(X(*band.elementA), 7.0f);
}

TEST_F(BackdropTest, AConveyorElementBandWrapsAtItsLimitAndMayChangeImage) {
    host::Sprite a, b, c;
    world().BeginBuild();
    auto& band = world().CreateObject("band").AddComponent<ConveyorElement>();
    band.spriteA = &Sprite("A", &wide);
    band.spriteB = &Sprite("B", &wide);
    band.spriteLenght = 40.0f;
    band.canChangeSprite = true;
    band.possibleSprites = {&a, &b, &c};
    world().EndBuild();
    gm->worldSpeed = 0.0f;
    Step();
    // A starts at -10 and B at spriteLenght - 10, here 30. The same spot, spriteLenght - 10, is
    // where a wrapped sprite returns.
    EXPECT_EQ(band.spriteA->transform().position(), (host::Vec3{-10, 0, 0}));
    EXPECT_EQ(band.spriteB->transform().position(), (host::Vec3{30, 0, 0}));
    EXPECT_EQ(band.spriteA->sprite, &wide);

    // A step of 1 takes A from -49.5 to -50.5, below the limit of -50, so it lands at 30. The
    // whole position is replaced, which also clears the 2 and 1 set here for y and z.
    band.spriteA->transform().SetPosition({-49.5f, 2, 1});
    gm->worldSpeed = 1.0f;
    Step();  // -50.5
    EXPECT_EQ(band.spriteA->transform().position(), (host::Vec3{30, 0, 0}));
    EXPECT_FLOAT_EQ(X(*band.spriteB), 29.0f);
    EXPECT_TRUE(band.spriteA->sprite == &a || band.spriteA->sprite == &b || band.spriteA->sprite == &c);

    // Every image comes up, and only those.
    std::set<host::Sprite*> seen;
    // Each pass forces one wrap and so one choice of image. Sixty passes give all three ample
    // chance to appear, and the set comparison would also fail on a stray one such as the
    // original.
    for (int i = 0; i < 60; ++i) {
        band.spriteA->transform().SetPosition({-49.5f, 0, 0});
        Step();
        seen.insert(band.spriteA->sprite);
    }
    EXPECT_EQ(seen, (std::set<host::Sprite*>{&a, &b, &c}));

    // Exactly at the limit is not below it.
    band.spriteA->transform().SetPosition({-49.0f, 0, 0});
    Step();
    EXPECT_FLOAT_EQ(X(*band.spriteA), -50.0f);

    // Without the flag the image stays.
    band.canChangeSprite = false;
    // B has only travelled from 29 to -32 in the frames above and never wrapped, so it still
    // carries its first image when this wrap tests the flag.
    band.spriteB->transform().SetPosition({-49.5f, 0, 0});
    Step();
    EXPECT_EQ(band.spriteB->sprite, &wide);
    EXPECT_FLOAT_EQ(X(*band.spriteB), 30.0f);
}

TEST_F(BackdropTest, ASeamlessConveyorElementBandKeepsItsSpacing) {
    world().BeginBuild();
    auto& band = world().CreateObject("band").AddComponent<ConveyorElement>();
    band.spriteA = &Sprite("A", &wide);
    band.spriteB = &Sprite("B", &wide);
    band.spriteLenght = 40.0f;
    band.speedMultiplier = 0.5f;
    world().EndBuild();
    for (int i = 0; i < 400; ++i) {
        Step();
        // A wrap drops the overshoot, so the gap can be off by up to one step of 0.5. A rests at
        // -50 after 80 frames, reaches -50.5 on the next and returns to 30 while B is at -10.5, a
        // gap of 40.5. The tolerance is that step plus room for rounding.
        EXPECT_NEAR(std::fabs(X(*band.spriteA) - X(*band.spriteB)), 40.0f, 0.51f) << "frame " << i;
    }
}

TEST_F(BackdropTest, PansMoveAlongTheirOwnLeftAndLeftMoversAlongTheWorlds) {
    world().BeginBuild();
    host::GameObject& panObject = world().CreateObject("pan");
    // A quarter turn about z points the object's own left straight down, which separates the two
    // kinds of motion: three frames of 2 x 0.5 give the pan y = -3 and the left mover x = -3.
    panObject.transform().SetEulerAngles({0, 0, 90});
    panObject.AddComponent<BackgroundPan>().speedMultiplier = 0.5f;
    host::GameObject& moverObject = world().CreateObject("mover");
    moverObject.transform().SetEulerAngles({0, 0, 90});
    auto& mover = moverObject.AddComponent<LeftMovingElement>();
    host::GameObject& idleObject = world().CreateObject("idle");
    idleObject.AddComponent<LeftMovingElement>();
    world().EndBuild();
    gm->worldSpeed = 2.0f;
    // The multiplier starts at zero, so a LeftMovingElement stands still until it is given a pace;
    // the idle object relies on that.
    EXPECT_EQ(mover.speedMultiplier, 0.0f);
    mover.speedMultiplier = 0.5f;
    Step(3);
    const host::Vec3 pan = panObject.transform().position();
    EXPECT_NEAR(pan.x, 0.0f, 1e-5f);
    EXPECT_NEAR(pan.y, -3.0f, 1e-5f) << "its own left, turned a quarter";
    const host::Vec3 moved = moverObject.transform().position();
    EXPECT_NEAR(moved.x, -3.0f, 1e-5f);
    EXPECT_NEAR(moved.y, 0.0f, 1e-5f);
    EXPECT_EQ(idleObject.transform().position(), (host::Vec3{0, 0, 0})) << "no pace, no motion";

    gm->worldSpeed = 0.0f;
    Step(10);
    EXPECT_EQ(moverObject.transform().position(), moved) << "paused";
}

TEST_F(BackdropTest, BandsWithAMissingElementMoveWhatTheyHave) {
    world().BeginBuild();
    auto& band = world().CreateObject("band").AddComponent<BackgroundConveyor>();
    band.elementA = &Sprite("A", &wide);
    auto& empty = world().CreateObject("empty band").AddComponent<BackgroundConveyor>();
    auto& element = world().CreateObject("element band").AddComponent<ConveyorElement>();
    element.spriteB = &Sprite("B", &wide);
    element.canChangeSprite = true;
    world().EndBuild();
    Step(3);
    // Three frames at the default multiplier of 0.3 make -0.9. The band without any element has no
    // sprite to measure, so its distance stays 0.
    EXPECT_FLOAT_EQ(X(*band.elementA), -0.9f);
    EXPECT_EQ(empty.distance, 0.0f);
    // spriteLenght is left unset here, so B starts at -10 and is at -13 after three steps of 1.
    // The limit is still -50, and the wrap below returns B to -10.
    EXPECT_FLOAT_EQ(X(*element.spriteB), -13.0f);
    element.spriteB->transform().SetPosition({-49.5f, 0, 0});
    Step();
    EXPECT_FLOAT_EQ(X(*element.spriteB), -10.0f) << "wrapped; no image to change to";
    EXPECT_EQ(element.spriteB->sprite, &wide);
}

}  // namespace
