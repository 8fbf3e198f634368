#pragma once
// Draws the canvas widgets over the world on the session's renderer: images (their art, stretched
// or in its own proportions, or rectangles and discs with their fill), bars and sliders (track and
// fill, as art or flat, and a handle on sliders the player drags), toggles (the art of their state,
// or a box with a tick), texts with SDL2_ttf (never below 12 px) and the pictures and key caps
// inside them (host/TextMarkup.h), and a frame round the widget that has the focus. Widgets are drawn by their rectangle's layer, so a dialog covers the
// screen under it. It only reads the scene.
//
// Texts are rendered to textures once per change of their text, size or colour; a frame that
// changes no text allocates nothing.

#include <cstdint>
#include <map>
#include <string>
#include <string_view>
#include <vector>

#include "host/Canvas.h"
#include "host/sdl/SdlTextCache.h"

struct SDL_Renderer;
struct SDL_Texture;
struct SDL_FRect;

namespace host {

class Component;
class FrameSignature;
class SdlRenderer;
struct Sprite;
class World;

class SdlWidgetDrawer {
public:
    /// The smallest font size drawn, in canvas pixels.
    static constexpr int kMinFontSize = canvas::kMinTextPixels;

    SdlWidgetDrawer() = default;
    ~SdlWidgetDrawer();
    SdlWidgetDrawer(const SdlWidgetDrawer&) = delete;
    SdlWidgetDrawer& operator=(const SdlWidgetDrawer&) = delete;

    /// Draws with `renderer` from now on (not owned).
    void Attach(SDL_Renderer* renderer);
    /// Images whose sprite has art are drawn through the world renderer's raster cache (not owned).
    void UseArt(SdlRenderer* art) { art_ = art; }
    /// Collect, then DrawCollected.
    void Draw(World& world);
    /// Gathers the widgets to draw, in drawing order.
    void Collect(World& world);
    /// Whether a widget collected covers the whole canvas with opaque colour (a full-screen
    /// panel): what lies under it, the world and lower widgets, does not show and is not drawn.
    bool coversCanvas() const { return first_ > 0 || covered_; }
    /// Draws the widgets collected.
    void DrawCollected();
    /// Feeds `signature` with the picture DrawCollected would draw, drawing nothing.
    void Sign(FrameSignature& signature);
    /// The texts the last drawing could not fit into their rectangles even at the smallest size
    /// (their widgets; a well-made screen has none).
    const std::vector<const Component*>& overflowing() const { return overflowing_; }

private:
    struct Item {
        int layer;
        int kind;  // 0 image, 1 bar, 2 toggle, 3 text, 4 focus frame
        uint64_t serial;
        const Component* widget;
    };

    void DrawItem(const Item& item);
    // The drawing calls, which feed the signature instead while one is set.
    void Colour(unsigned char r, unsigned char g, unsigned char b, unsigned char a);
    void Fill(const SDL_FRect& box);
    void Disc(const SDL_FRect& box);
    void Outline(SDL_FRect box, float thickness);
    /// Whether `sprite` is file-backed art this drawer can draw (the world renderer is attached).
    bool HasArt(const Sprite* sprite) const;
    void DrawText(const Component& key, const std::string& text, int size, unsigned rgba, int align, float x,
                  float y, float w, float h);
    /// A text with pictures, on one line; the names stand in for pictures without art.
    void DrawPictures(const Component& key, std::string_view text, int size, unsigned rgba, int align, float x,
                      float y, float w, float h);

    SDL_Renderer* renderer_ = nullptr;
    SdlRenderer* art_ = nullptr;
    FrameSignature* sign_ = nullptr;
    World* world_ = nullptr;  // the world collected, for the sprites texts name (only read)
    SdlTextCache texts_;
    std::vector<Item> items_;
    /// What a text with pictures was fitted to, by its widget: the font size that fits.
    struct PictureFit {
        std::string text;
        int size = 0;
        float w = 0.0f;
        float h = 0.0f;
        int fitted = 0;
        bool fits = true;
        bool used = false;
    };
    std::map<const Component*, PictureFit> pictureFits_;
    std::vector<const Component*> overflowing_;
    size_t first_ = 0;      // the first collected item that shows (the covering panel, if any)
    bool covered_ = false;  // items_[first_] covers the canvas
};

}  // namespace host
