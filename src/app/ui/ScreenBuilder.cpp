/*
 * Turns a screen's layout records into live objects under one new root and remembers where each
 * widget's parts are. BuildScreen walks the records in order and has MakeWidget build each copy,
 * whose component pointers come back in a Widget. That Widget goes into a map under the copy's id,
 * and its Selectable, if it has one, joins the navigator's list. Get and Show later work from that
 * map alone, so the ids made while building and while looking up must be formed the same way.
 */
#include "app/ui/ScreenBuilder.h"

#include "host/Button.h"
#include "host/GameObject.h"
#include "host/Image.h"
#include "host/MenuNavigator.h"
#include "host/RectTransform.h"
#include "host/Selectable.h"
#include "host/Slider.h"
#include "host/Sprite.h"
#include "host/SpriteLibrary.h"
#include "host/Text.h"
#include "host/Toggle.h"
#include "host/World.h"

namespace {

using Kind = WidgetLayout::Kind;

// Copies count from 0, so copy 3 of "buy" is "buy3", both as object name and as map key.
std::string CopyId(std::string_view id, int index) { return std::string(id) + std::to_string(index); }

/// The sprite of that id in the world's library, made (and given its art, if art.json has it) when
/// it is not there yet; null for an empty id.
host::Sprite* Named(host::World& world, const std::string& id) {
    if (id.empty()) return nullptr;
    if (host::Sprite* art = world.sprites().Find(id)) return art;
    host::Sprite named;
    named.id = id;
    return &world.sprites().Add(named);
}

Widget MakeWidget(host::World& world, host::GameObject& root, const WidgetLayout& w, int copy, int layer) {
    // Copies fill a grid row by row: with 3 columns, copy 7 lands in column 1 of row 2. The column
    // count must be at least 1, as it divides here.
    const int col = copy % w.columns;
    const int row = copy / w.columns;
    host::GameObject& o = world.CreateObject(w.repeat > 1 ? CopyId(w.id, copy) : w.id, &root);
    Widget out;
    out.layout = &w;
    out.object = &o;
    auto& rt = o.AddComponent<host::RectTransform>();
    rt.x = w.x + w.stepX * static_cast<float>(col);
    // The column moves y as well as x, so a row of copies can run slanted or, with stepX at 0,
    // straight down.
    rt.y = w.y + w.stepY * static_cast<float>(col) + w.rowStepY * static_cast<float>(row);
    rt.width = w.width;
    rt.height = w.height;
    // A widget on layer 3 of a screen on layer 2 gets 20 + 3 = 23.
    rt.layer = layer + w.layer;
    out.rect = &rt;
    // A non-empty texts list needs an entry for every copy, since the index is not checked.
    const std::string& label = w.texts.empty() ? w.text : w.texts[static_cast<size_t>(copy)];
    auto addText = [&](host::TextAlign align) {
        auto& t = o.AddComponent<host::Text>();
        t.fontSize = w.fontSize;
        t.color = w.colour;
        t.align = align;
        t.SetText(label);
        out.text = &t;
    };
    auto addFace = [&](host::Color c) {
        auto& img = o.AddComponent<host::Image>();
        img.color = c;
        img.round = w.round;
        img.preserveAspect = w.preserveAspect;
        if (host::Sprite* art = Named(world, w.sprite)) {
            img.sprite = art;
            // Art keeps its own colours; without art the face stays the flat colour.
            if (!art->file.empty()) img.color = {1.0f, 1.0f, 1.0f, c.a};
        }
        out.image = &img;
        out.sprite = img.sprite;
        // The second art is handed out through the Widget and not put on the image, which starts
        // with the first.
        out.altSprite = Named(world, w.altSprite);
        img.focusSprite = Named(world, w.focusSprite);
    };
    switch (w.kind) {
        case Kind::Text: addText(w.align); break;
        case Kind::Image:
            addFace(w.colour);
            break;
        case Kind::Button:
            addFace(w.background);
            out.button = &o.AddComponent<host::Button>();
            out.selectable = &o.AddComponent<host::Selectable>();
            addText(w.align);
            break;
        case Kind::Toggle:
            addFace(w.background);
            out.toggle = &o.AddComponent<host::Toggle>();
            out.toggle->onSprite = Named(world, w.onSprite);
            out.toggle->offSprite = Named(world, w.offSprite);
            out.selectable = &o.AddComponent<host::Selectable>();
            addText(w.align);
            break;
        // A bar is a slider the player cannot move: no handle, not interactable and no Selectable,
        // so the navigator passes it by. Neither kind calls addFace, so image and sprite stay null
        // in the Widget and the art sits on the slider itself.
        case Kind::Bar:
        case Kind::Slider: {
            auto& s = o.AddComponent<host::Slider>();
            s.SetMinValue(w.min);
            s.SetMaxValue(w.max);
            s.SetValueWithoutNotify(w.min);
            s.backColor = w.background;
            s.fillColor = w.fill;
            s.interactable = w.kind == Kind::Slider;
            s.showHandle = w.kind == Kind::Slider;
            s.backSprite = Named(world, w.sprite);
            s.fillSprite = Named(world, w.fillSprite);
            out.slider = &s;
            if (w.kind == Kind::Slider) out.selectable = &o.AddComponent<host::Selectable>();
            break;
        }
    }
    return out;
}

}  // namespace

const Widget& BuiltScreen::Get(std::string_view id) const {
    // Static, so the reference returned for a missing id stays valid after the call.
    static const Widget kNone;
    const auto it = widgets.find(id);
    return it == widgets.end() ? kNone : it->second;
}

const Widget& BuiltScreen::Get(std::string_view id, int index) const { return Get(CopyId(id, index)); }

void BuiltScreen::Show(std::string_view id, bool on) const {
    if (host::GameObject* o = Get(id).object) o->SetActive(on);
}

void BuiltScreen::Show(std::string_view id, int index, bool on) const {
    if (host::GameObject* o = Get(id, index).object) o->SetActive(on);
}

BuiltScreen BuildScreen(host::World& world, const ScreenLayout& layout) {
    BuiltScreen s;
    s.root = &world.CreateObject("Screen_" + layout.name);
    // Each screen owns ten layers, so a widget's own layer (a pop-up) stays within its screen.
    const int layer = layout.layer * 10;
    // Filled in layout order, then copy order, which becomes the order of the navigator's items.
    std::vector<host::Selectable*> selectables;
    for (const WidgetLayout& w : layout.widgets) {
        for (int i = 0; i < w.repeat; ++i) {
            Widget made = MakeWidget(world, *s.root, w, i, layer);
            if (made.selectable) selectables.push_back(made.selectable);
            // A widget with a repeat of 1 keeps its bare id, so it is found by Get(id) and not by
            // Get(id, 0).
            s.widgets[w.repeat > 1 ? CopyId(w.id, i) : w.id] = made;
        }
    }
    // Without anything to select, navigator stays null, and users of the screen have to allow for
    // that.
    if (!selectables.empty()) {
        s.navigator = &s.root->AddComponent<host::MenuNavigator>();
        s.navigator->items = std::move(selectables);
    }
    return s;
}
