#pragma once
// The window and what it shows: a 1280×720 landscape canvas, resizable and letterboxed to 16:9.
// Draws every live sprite renderer by sorting order (a tinted quad of the sprite's size until the
// art has pixels), world-space texts, then the canvas widgets (images, bars, texts) with SDL2_ttf.
// It only reads the scene; it never changes game state.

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

    /// Opens the window. False with `error` when there is no display or SDL fails.
    bool Open(const char* title, std::string* error);
    /// Draws the world's current state and presents it.
    void Draw(World& world);
    /// The next Draw also writes what it drew to this BMP file (screenshots for checks).
    void RequestScreenshot(std::string path) { screenshotPath_ = std::move(path); }
    SDL_Window* window() const { return window_; }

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

    SDL_Window* window_ = nullptr;
    SDL_Renderer* renderer_ = nullptr;
    std::map<int, TTF_Font*> fonts_;
    std::map<const void*, CachedText> textCache_;
    std::vector<SpriteRenderer*> drawOrder_;
    bool ttfReady_ = false;
    std::string screenshotPath_;
    bool SaveScreenshot(const std::string& path);
};

}  // namespace host
