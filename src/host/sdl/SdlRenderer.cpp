#include "host/sdl/SdlRenderer.h"

#include <SDL.h>
#include <SDL_ttf.h>

#include <algorithm>
#include <cmath>

#include "host/SpriteRenderer.h"
#include "host/TextMesh.h"
#include "host/World.h"

namespace host {

namespace {

const char* const kFontPaths[] = {
    "/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf",
    "/usr/share/fonts/dejavu/DejaVuSans.ttf",
    "/usr/local/share/fonts/DejaVuSans.ttf",
};

Uint8 Channel(float v) { return static_cast<Uint8>(std::lround(std::clamp(v, 0.0f, 1.0f) * 255.0f)); }

unsigned Pack(Color c) {
    return (unsigned{Channel(c.r)} << 24) | (unsigned{Channel(c.g)} << 16) | (unsigned{Channel(c.b)} << 8) |
           unsigned{Channel(c.a)};
}

Color Multiply(Color a, Color b) { return {a.r * b.r, a.g * b.g, a.b * b.b, a.a * b.a}; }

void SetColour(SDL_Renderer* r, Color c) {
    SDL_SetRenderDrawColor(r, Channel(c.r), Channel(c.g), Channel(c.b), Channel(c.a));
}

}  // namespace

SdlRenderer::~SdlRenderer() {
    for (auto& [key, t] : textCache_)
        if (t.texture) SDL_DestroyTexture(t.texture);
    for (auto& [size, f] : fonts_)
        if (f) TTF_CloseFont(f);
    if (ttfReady_) TTF_Quit();
}

void SdlRenderer::Attach(SDL_Renderer* renderer) {
    renderer_ = renderer;
    if (!ttfReady_) ttfReady_ = TTF_Init() == 0;
}

TTF_Font* SdlRenderer::Font(int size) {
    if (!ttfReady_) return nullptr;
    size = std::clamp(size, 6, 200);
    auto it = fonts_.find(size);
    if (it != fonts_.end()) return it->second;
    TTF_Font* font = nullptr;
    for (const char* path : kFontPaths)
        if ((font = TTF_OpenFont(path, size))) break;
    fonts_[size] = font;
    return font;
}

void SdlRenderer::WorldToCanvas(Vec3 p, float& x, float& y) {
    const float ppu = kCanvasHeight / (2.0f * kHalfHeightUnits);
    x = kCanvasWidth * 0.5f + p.x * ppu;
    y = kCanvasHeight * 0.5f - p.y * ppu;
}

void SdlRenderer::DrawText(const void* key, const std::string& text, int size, float x, float y, unsigned rgba,
                           int align) {
    if (text.empty()) return;
    CachedText& c = textCache_[key];
    c.used = true;
    if (!c.texture || c.text != text || c.size != size || c.rgba != rgba) {
        if (c.texture) SDL_DestroyTexture(c.texture);
        c.texture = nullptr;
        c.text = text;
        c.size = size;
        c.rgba = rgba;
        TTF_Font* font = Font(size);
        if (!font) return;
        const SDL_Color col{static_cast<Uint8>(rgba >> 24), static_cast<Uint8>(rgba >> 16),
                            static_cast<Uint8>(rgba >> 8), static_cast<Uint8>(rgba)};
        SDL_Surface* s = TTF_RenderUTF8_Blended(font, text.c_str(), col);
        if (!s) return;
        c.texture = SDL_CreateTextureFromSurface(renderer_, s);
        c.w = s->w;
        c.h = s->h;
        SDL_FreeSurface(s);
    }
    if (!c.texture) return;
    float left = x;
    if (align == 1) left = x - c.w * 0.5f;
    if (align == 2) left = x - c.w;
    const SDL_FRect dst{left, y, static_cast<float>(c.w), static_cast<float>(c.h)};
    SDL_RenderCopyF(renderer_, c.texture, nullptr, &dst);
}

void SdlRenderer::Draw(World& world) {
    if (!renderer_) return;
    SDL_SetRenderDrawColor(renderer_, 6, 8, 20, 255);
    SDL_RenderClear(renderer_);
    for (auto& [key, t] : textCache_) t.used = false;

    // World sprites, lowest sorting order first; equal orders keep their creation order.
    drawOrder_.assign(world.spriteRenderers().items().begin(), world.spriteRenderers().items().end());
    std::sort(drawOrder_.begin(), drawOrder_.end(), [](const SpriteRenderer* a, const SpriteRenderer* b) {
        if (a->sortingOrder != b->sortingOrder) return a->sortingOrder < b->sortingOrder;
        return a->gameObject().serial() < b->gameObject().serial();
    });
    const float ppu = kCanvasHeight / (2.0f * kHalfHeightUnits);
    for (const SpriteRenderer* sr : drawOrder_) {
        if (!sr->sprite) continue;
        const Bounds b = sr->bounds();
        float cx;
        float cy;
        WorldToCanvas(b.center, cx, cy);
        const SDL_FRect r{cx - b.extents.x * ppu, cy - b.extents.y * ppu, b.extents.x * 2 * ppu, b.extents.y * 2 * ppu};
        SetColour(renderer_, Multiply(sr->sprite->fallback, sr->color));
        SDL_RenderFillRectF(renderer_, &r);
    }
    for (const TextMesh* tm : world.textMeshes().items()) {
        float x;
        float y;
        WorldToCanvas(tm->transform().position(), x, y);
        const int size = std::max(8, static_cast<int>(tm->characterSize * ppu));
        DrawText(tm, tm->text(), size, x, y - size * 0.5f, Pack(tm->color), 1);
    }

    // Forget the textures of texts that are gone.
    for (auto it = textCache_.begin(); it != textCache_.end();) {
        if (!it->second.used) {
            if (it->second.texture) SDL_DestroyTexture(it->second.texture);
            it = textCache_.erase(it);
        } else {
            ++it;
        }
    }
}

}  // namespace host
