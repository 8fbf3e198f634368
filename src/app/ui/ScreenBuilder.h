#pragma once
// Builds a screen from its layout: a root object (inactive screens are hidden by making it
// inactive) with one child per widget copy, carrying the widget's parts — a rectangle on the
// canvas; a text; a button, toggle or slider with a Selectable so the focus can reach it; an image
// for faces, panels and pictures — and a MenuNavigator on the root when the screen has anything
// to select. Widgets are found again by id ("play") or by id and copy ("buy", 3).

#include <map>
#include <string>
#include <string_view>

#include "app/data/LayoutData.h"

namespace host {
class Button;
class GameObject;
class Image;
class MenuNavigator;
class RectTransform;
class Selectable;
class Slider;
class Text;
class Toggle;
class World;
struct Sprite;
}  // namespace host

struct Widget {
    /// The widget's record in the layout (owned by the designer data, which outlives the scene).
    const WidgetLayout* layout = nullptr;
    host::GameObject* object = nullptr;
    host::RectTransform* rect = nullptr;
    host::Text* text = nullptr;
    host::Button* button = nullptr;
    host::Slider* slider = nullptr;
    host::Toggle* toggle = nullptr;
    host::Image* image = nullptr;
    host::Selectable* selectable = nullptr;
    /// The face's art and the art of its second state (owned by the world's sprite library), or null.
    host::Sprite* sprite = nullptr;
    host::Sprite* altSprite = nullptr;
};

struct BuiltScreen {
    host::GameObject* root = nullptr;
    host::MenuNavigator* navigator = nullptr;
    std::map<std::string, Widget, std::less<>> widgets;

    /// The widget (copy `index` of a repeated one); an empty Widget when there is none, so a
    /// missing optional widget is skipped rather than dereferenced.
    const Widget& Get(std::string_view id) const;
    const Widget& Get(std::string_view id, int index) const;
    /// Shows or hides a widget's object (no-op for a missing one).
    void Show(std::string_view id, bool on) const;
    void Show(std::string_view id, int index, bool on) const;
};

/// Makes the screen's objects in `world` (inside the scene build that is under way). The root is
/// active; the caller hides it as the screen's state needs.
BuiltScreen BuildScreen(host::World& world, const ScreenLayout& layout);
