#pragma once
// Draws the world onto the session's 1280×720 canvas (host/sdl/SdlSession.h owns the window or
// the in-memory target and presents): every live sprite renderer by sorting order, each as its SVG
// art rasterised at the size it is drawn (a tinted quad while a sprite has no art), turned and
// scaled as its transform says, tinted by the renderer's colour, with additive blending for
// flashes, flames and explosions; then the particles in flight and world-space texts with
// SDL2_ttf. A shake asked of the screen moves the world's drawing for a moment. The canvas widgets
// are drawn after it by SdlWidgetDrawer, which can draw art through DrawSprite. It only reads the
// scene and never changes game state; the particles it advances are visual only.

#include <cstdint>
#include <map>
#include <string>
#include <vector>

#include "host/Canvas.h"
#include "host/Color.h"
#include "host/Vec3.h"
#include "host/sdl/SdlTextCache.h"
#include "host/sdl/SdlRendererArt.h"

struct SDL_Window;
struct SDL_Renderer;
struct SDL_Texture;
struct SDL_FRect;

namespace host {

class FrameSignature;
class World;
class SpriteRenderer;
class SpriteLibrary;
struct Sprite;

class SdlRenderer {
public:
    static constexpr int kCanvasWidth = canvas::kWidth;
    static constexpr int kCanvasHeight = canvas::kHeight;
    static constexpr float kHalfHeightUnits = canvas::kHalfHeightUnits;

    SdlRenderer() = default;
    ~SdlRenderer();
    SdlRenderer(const SdlRenderer&) = delete;
    SdlRenderer& operator=(const SdlRenderer&) = delete;

    /// Draws with `renderer` from now on (not owned; it must outlive this object's use).
    void Attach(SDL_Renderer* renderer);
    /// Reads and rasterises every art file the sprites name; false with `error` naming the first
    /// that is missing or unreadable (the game reports it at start-up).
    bool PreloadArt(const SpriteLibrary& sprites, std::string* error);
    /// Clears the canvas and draws the world's current state (no present): Prepare, then
    /// DrawPrepared.
    void Draw(World& world);
    /// Takes what the picture needs from this moment: the window's size, the shake asked of the
    /// screen and its run-down by real time, the particles at the game's time.
    void Prepare(World& world);
    /// Clears the canvas and draws the world as last prepared.
    void DrawPrepared(World& world);
    /// Clears the canvas to the colour of space.
    void Clear();
    /// Feeds `signature` with the picture DrawPrepared would draw now, drawing nothing.
    void Sign(World& world, FrameSignature& signature);
    /// While `signature` is set, DrawSprite feeds it instead of drawing (the widget drawer's
    /// Sign draws art through here).
    void SignInto(FrameSignature* signature) { sign_ = signature; }
    /// Draws `sprite`'s art (or its flat colour) filling a canvas rectangle, tinted.
    void DrawSprite(const Sprite& sprite, const SDL_FRect& dst, Color tint);
    /// The first art fault met while drawing ("" if none); such art is drawn as a flat quad.
    const std::string& artError() const { return art_.error(); }
    /// Textures in the raster cache (tests watch it follow the window's size).
    size_t artTextures() const { return art_.textureCount(); }

    /// Canvas pixel of a world point.
    static void WorldToCanvas(Vec3 p, float& x, float& y);

private:
    void DrawText(const void* key, const std::string& text, int size, float x, float y, unsigned rgba,
                  int align);
    void Shake(World& world, float realStep);
    void DrawScene(World& world);
    void DrawSprites(World& world);
    void DrawParticles(World& world);
    /// A textured (or flat) quad from its centre and the half-axes of the art's x and y, in
    /// canvas pixels.
    void DrawQuad(const std::string& file, float cx, float cy, float ux, float uy, float vx, float vy, Color tint,
                  Color flat, bool additive);
    float OutputScale() const;

    struct Entry {
        SpriteRenderer* renderer;
        int order;
        int under;  // 0 for art drawn under its peers (flames), 1 otherwise
        unsigned long long serial;
    };

    SDL_Renderer* renderer_ = nullptr;
    FrameSignature* sign_ = nullptr;  // set while signing instead of drawing
    SdlTextCache texts_;
    std::vector<Entry> drawOrder_;
    SdlRendererArt art_;
    // The view's shake: time left, its strength in world units, and this frame's offset.
    float shakeLeft_ = 0.0f;
    float shakeStrength_ = 0.0f;
    float shakeX_ = 0.0f, shakeY_ = 0.0f;
    uint32_t shakeSeed_ = 0x6d2b79f5u;
    // Real time at the last picture (−1: none drawn yet).
    double lastDrawReal_ = -1.0;
};

}  // namespace host
