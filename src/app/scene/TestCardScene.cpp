/*
 * Builds a scene that shows at a glance whether sprites, a text and a slider are drawn and kept
 * moving. Register hands Build to the world's scene manager under the scene's index. Build adds
 * the sprites to the library, then the objects, and last the TestCardDrift component, once the
 * text and the slider it points at exist. From then on Update works out position, bar and caption
 * from the world's clock, with no state kept between frames.
 */
#include "app/scene/TestCardScene.h"

#include <cmath>

#include "host/RectTransform.h"
#include "host/SceneManager.h"
#include "host/Slider.h"
#include "host/SpriteLibrary.h"
#include "host/SpriteRenderer.h"
#include "host/Text.h"
#include "host/TextFormat.h"
#include "host/World.h"

namespace {

// Moves its object up and down and shows the game time in a text widget.
class TestCardDrift : public host::BehaviourOf<TestCardDrift> {
public:
    host::Text* clock = nullptr;
    host::Slider* bar = nullptr;

protected:
    void Update() override {
        const float t = world().time().time();
        // The height comes from the time itself, not from the last position, so no error adds up
        // over the frames. At t = 0 the ship is at y = 0, and near t = 1.57 it reaches its peak of
        // 6.
        transform().SetPosition({-6.0f, 6.0f * std::sin(t), 0.0f});
        // The sine runs from -1 to 1, so the value runs from 0.5 - 0.5 = 0 to 0.5 + 0.5 = 1.
        if (bar) bar->SetValue(0.5f + 0.5f * std::sin(t * 0.7f));
        if (clock) {
            const host::NumberText secs = host::TextFormat::Fixed(t);
            char buf[64];
            // A string view need not end in a zero byte, so its length goes along through %.*s.
            const int n = std::snprintf(buf, sizeof buf, "Starlane test card  %.*s s",
                                        static_cast<int>(secs.view().size()), secs.view().data());
            clock->SetText(std::string_view(buf, n > 0 ? static_cast<size_t>(n) : 0));
        }
    }
};

host::SpriteRenderer& Quad(host::World& w, const char* name, host::Sprite* sprite, host::Vec3 pos, host::Vec3 scale,
                           int order) {
    auto& o = w.CreateObject(name);
    o.transform().SetPosition(pos);
    o.transform().SetLocalScale(scale);
    auto& sr = o.AddComponent<host::SpriteRenderer>();
    sr.sprite = sprite;
    sr.sortingOrder = order;
    return sr;
}

void Build(host::World& w) {
    auto& lib = w.sprites();
    host::Sprite* red = &lib.Add({"testcard_red", 100, 100, 100.0f, {0.9f, 0.2f, 0.25f, 1.0f}});
    host::Sprite* green = &lib.Add({"testcard_green", 100, 100, 100.0f, {0.2f, 0.85f, 0.35f, 1.0f}});
    host::Sprite* blue = &lib.Add({"testcard_blue", 100, 100, 100.0f, {0.25f, 0.45f, 0.95f, 1.0f}});
    host::Sprite* ship = &lib.Add({"testcard_ship", 120, 60, 100.0f, {1.0f, 0.85f, 0.2f, 1.0f}});

    Quad(w, "red", red, {-2.0f, 1.0f, 0.0f}, {4, 4, 1}, 0);
    Quad(w, "green", green, {0.0f, 0.0f, 0.0f}, {4, 4, 1}, 1);
    Quad(w, "blue", blue, {2.0f, -1.0f, 0.0f}, {4, 4, 1}, 2);
    auto& drifter = Quad(w, "ship", ship, {-6.0f, 0.0f, 0.0f}, {1.5f, 1.5f, 1}, 5);

    auto& label = w.CreateObject("caption");
    auto& rt = label.AddComponent<host::RectTransform>();
    rt.x = 24;
    rt.y = 20;
    rt.width = 600;
    rt.height = 40;
    auto& text = label.AddComponent<host::Text>();
    text.fontSize = 32;
    text.SetText("Starlane test card");

    auto& barObj = w.CreateObject("bar");
    auto& brt = barObj.AddComponent<host::RectTransform>();
    brt.x = 24;
    brt.y = 670;
    brt.width = 400;
    brt.height = 20;
    auto& bar = barObj.AddComponent<host::Slider>();

    auto& drift = drifter.gameObject().AddComponent<TestCardDrift>();
    drift.clock = &text;
    drift.bar = &bar;
}

}  // namespace

void TestCardScene::Register(host::World& world) { world.scenes().Register(kIndex, &Build); }
