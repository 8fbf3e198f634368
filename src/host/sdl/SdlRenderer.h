#pragma once
// Draws the world onto the session's 1280×720 canvas (host/sdl/SdlSession.h owns the window or
// the in-memory target and presents): every live sprite renderer by sorting order (a tinted quad
// of the sprite's size until the art has pixels), then world-space texts with SDL2_ttf. The canvas
// widgets are drawn after it by SdlWidgetDrawer. It only reads the scene; it never changes game
// state.

#include <map>
#include <string>
#include <vector>

#include "host/Canvas.h"
#include "host/Vec3.h"

struct SDL_Window;
struct SDL_Renderer;
struct SDL_Texture;
typedef struct _TTF_Font TTF_Font;

namespace host {

class World;
class SpriteRenderer;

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
    /// Clears the canvas and draws the world's current state (no present).
    void Draw(World& world);

    /// Canvas pixel of a world point.
    static void WorldToCanvas(Vec3 p, float& x, float& y);

private:
    TTF_Font* Font(int size);
    void DrawText(const void* key, const std::string& text, int size, float x, float y, unsigned rgba,
                  int align);

    struct CachedText {
        std::string text;
        int size = 0;
        unsigned rgba = 0;
        SDL_Texture* texture = nullptr;
        int w = 0;
        int h = 0;
        bool used = false;
    };

    SDL_Renderer* renderer_ = nullptr;
    std::map<int, TTF_Font*> fonts_;
    std::map<const void*, CachedText> textCache_;
    std::vector<SpriteRenderer*> drawOrder_;
    bool ttfReady_ = false;
};

}  // namespace host
