#pragma once
// Draws the canvas widgets over the world on the session's renderer: images (rectangles or discs,
// with their fill), bars and sliders (track, fill, and a handle on sliders the player drags),
// toggles (a box with a tick), texts with SDL2_ttf (never below 12 px) and the pictures and key
// caps inside them (host/TextMarkup.h), and a frame round the widget that has the focus. Widgets are drawn by their rectangle's layer, so a dialog covers the
// screen under it. It only reads the scene.
//
// Texts are rendered to textures once per change of their text, size or colour; a frame that
// changes no text allocates nothing.

#include <cstdint>
#include <map>
#include <string>
#include <string_view>
#include <vector>

#include "host/sdl/SdlTextCache.h"

struct SDL_Renderer;
struct SDL_Texture;

namespace host {

class Component;
class SdlRenderer;
class World;

class SdlWidgetDrawer {
public:
    /// The smallest font size drawn, in canvas pixels.
    static constexpr int kMinFontSize = 12;

    SdlWidgetDrawer() = default;
    ~SdlWidgetDrawer();
    SdlWidgetDrawer(const SdlWidgetDrawer&) = delete;
    SdlWidgetDrawer& operator=(const SdlWidgetDrawer&) = delete;

    /// Draws with `renderer` from now on (not owned).
    void Attach(SDL_Renderer* renderer);
    /// Images whose sprite has art are drawn through the world renderer's raster cache (not owned).
    void UseArt(SdlRenderer* art) { art_ = art; }
    void Draw(World& world);

private:
    struct Item {
        int layer;
        int kind;  // 0 image, 1 bar, 2 toggle, 3 text, 4 focus frame
        uint64_t serial;
        const Component* widget;
    };

    void DrawItem(const Item& item);
    void DrawText(const Component& key, const std::string& text, int size, unsigned rgba, int align, float x,
                  float y, float w, float h);
    /// A text with pictures, on one line; the names stand in for pictures without art.
    void DrawPictures(const Component& key, std::string_view text, int size, unsigned rgba, int align, float x,
                      float y, float w, float h);

    SDL_Renderer* renderer_ = nullptr;
    SdlRenderer* art_ = nullptr;
    World* world_ = nullptr;  // the world being drawn, for the sprites texts name (only read)
    SdlTextCache texts_;
    std::vector<Item> items_;
};

}  // namespace host
