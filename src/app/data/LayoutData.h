#pragma once
// The screens' layout as designer data: one file per screen in data/layout/ ("menu.json",
// "hud.json", ...) listing its widgets with their kind, place and size on the 1280×720 canvas,
// colours, font size and text. The C++ wires behaviour to the widgets by their ids; which ids each
// screen must have is checked at load, so a widget moves, recolours or is retitled without a
// rebuild, and a file that lacks a widget the game needs is refused with the file, the widget and
// the field.
//
// A widget may repeat (ship cards, daily rows, key bindings): `repeat` copies, `columns` per row,
// each copy `step` [dx, dy] from the last in its row and `rowStep` below the row above; copy i
// has the id followed by i ("buy0" .. "buy7"). Every copy must lie on the canvas, and no text is
// smaller than 12 px.

#include <map>
#include <string>
#include <string_view>
#include <vector>

#include "host/Color.h"
#include "host/Text.h"

struct WidgetLayout {
    enum class Kind { Text, Button, Bar, Slider, Toggle, Image };
    std::string id;
    Kind kind = Kind::Text;
    float x = 0.0f;
    float y = 0.0f;
    float width = 100.0f;
    float height = 30.0f;
    std::string text;
    /// A text per copy of a repeated widget (tutorial pages, stat captions), else empty.
    std::vector<std::string> texts;
    int fontSize = 24;
    host::TextAlign align = host::TextAlign::Center;
    host::Color colour = host::Color::White();
    /// Images, buttons and toggles: the face's art, a sprite id of data/art.json, drawn in its own
    /// colours with the face colour's opacity; empty for a flat face.
    std::string sprite;
    /// Images and buttons: the art of the widget's second state, which the screen gives it (a
    /// chest opened); empty for none.
    std::string altSprite;
    /// Buttons and toggles: the face's art while the widget has the focus; empty for the same face.
    std::string focusSprite;
    /// Bars and sliders: the filled part's art ("sprite" is the track's); empty for a flat fill.
    std::string fillSprite;
    /// Toggles: the box's art when on and when off; empty for a flat box with a tick.
    std::string onSprite;
    std::string offSprite;
    /// Images: the art keeps its proportions inside the rectangle instead of stretching.
    bool preserveAspect = false;
    /// Texts: the colour of the widget's second state, which the screen gives it (a price out of
    /// reach); the same as `colour` unless the layout says otherwise.
    host::Color altColour = host::Color::White();
    /// Buttons and toggles: the face; bars and sliders: the track.
    host::Color background{0.12f, 0.14f, 0.26f, 0.92f};
    /// Bars and sliders: the filled part.
    host::Color fill{0.35f, 0.78f, 1.0f, 1.0f};
    float min = 0.0f;
    float max = 1.0f;
    bool round = false;
    int repeat = 1;
    int columns = 1;
    float stepX = 0.0f;
    float stepY = 0.0f;
    float rowStepY = 0.0f;
    /// Drawn over the screen's other widgets (a pop-up within a screen).
    int layer = 0;
};

struct ScreenLayout {
    std::string name;
    /// Screens of higher layers are drawn over lower ones (pause over the HUD).
    int layer = 0;
    /// Seconds the screen stays up before it moves on by itself (the splash), 0 for none.
    float seconds = 0.0f;
    std::vector<WidgetLayout> widgets;

    const WidgetLayout* Find(std::string_view id) const;
};

struct LayoutData {
    std::map<std::string, ScreenLayout, std::less<>> screens;

    /// The files read ("layout/menu.json", ...), in the data folder.
    static const std::vector<std::string>& FileNames();
    /// Reads every screen from `files` (texts by file name); false with `error` on the first fault.
    static bool Read(const std::map<std::string, std::string>& files, LayoutData& out, std::string& error);
    /// The screen of that name; an empty layout for an unknown name (never null).
    const ScreenLayout& Screen(std::string_view name) const;
};
