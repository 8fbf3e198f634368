#include "host/sdl/SdlRendererArt.h"

#include <SDL_image.h>

#include <algorithm>
#include <cmath>
#include <fstream>
#include <sstream>

#include "host/SpriteLibrary.h"

namespace host {

namespace {

constexpr size_t kRastersPerFile = 8;
constexpr int kMaxSide = 4096;

}  // namespace

SdlRendererArt::~SdlRendererArt() { DropTextures(); }

void SdlRendererArt::SetRenderer(SDL_Renderer* r) {
    if (r != renderer_) DropTextures();
    renderer_ = r;
}

void SdlRendererArt::DropTextures() {
    for (auto& [file, art] : art_) {
        for (Raster& r : art.rasters)
            if (r.texture) SDL_DestroyTexture(r.texture);
        art.rasters.clear();
    }
}

void SdlRendererArt::WatchOutputSize(int w, int h) {
    if (w == outputW_ && h == outputH_) return;
    outputW_ = w;
    outputH_ = h;
    DropTextures();
}

size_t SdlRendererArt::textureCount() const {
    size_t n = 0;
    for (const auto& [file, art] : art_) n += art.rasters.size();
    return n;
}

SdlRendererArt::Art* SdlRendererArt::Find(std::string_view file, std::string* error) {
    auto it = art_.find(file);
    if (it != art_.end()) {
        if (it->second.failed) {
            if (error) *error = "art file \"" + std::string(file) + "\" is not a readable SVG image";
            return nullptr;
        }
        return &it->second;
    }
    Art& art = art_[std::string(file)];
    std::ifstream in{std::string(file), std::ios::binary};
    std::ostringstream text;
    if (in) text << in.rdbuf();
    art.bytes = text.str();
    SDL_Surface* s = nullptr;
    // Only what looks like SVG reaches the parser (it leaks on some text that is none).
    if (in && art.bytes.find("<svg") != std::string::npos) {
        SDL_RWops* rw = SDL_RWFromConstMem(art.bytes.data(), static_cast<int>(art.bytes.size()));
        s = rw ? IMG_LoadSVG_RW(rw) : nullptr;
        if (rw) SDL_RWclose(rw);
    }
    if (!s || s->w <= 0 || s->h <= 0) {
        if (s) SDL_FreeSurface(s);
        art.failed = true;
        if (error)
            *error = in ? "art file \"" + std::string(file) + "\" is not a readable SVG image (" + IMG_GetError() + ")"
                        : "art file \"" + std::string(file) + "\" is missing or cannot be read";
        return nullptr;
    }
    art.width = s->w;
    art.height = s->h;
    SDL_FreeSurface(s);
    return &art;
}

bool SdlRendererArt::Load(std::string_view file, std::string* error) { return Find(file, error) != nullptr; }

bool SdlRendererArt::Preload(const SpriteLibrary& sprites, std::string* error) {
    bool ok = true;
    sprites.ForEach([&](Sprite& s) {
        if (!ok) return;
        std::string why;
        auto check = [&](const std::string& file) {
            if (ok && !file.empty() && !Load(file, &why)) {
                ok = false;
                if (error) *error = "sprite \"" + s.id + "\": " + why;
            }
        };
        check(s.file);
        for (const Sprite::Variant& v : s.variants) check(v.file);
        // One raster at the sprite's own size, so the first frames do not stall.
        if (ok && renderer_ && !s.file.empty())
            Texture(s.file, static_cast<float>(s.widthPx) * 0.4f, static_cast<float>(s.heightPx) * 0.4f);
    });
    return ok;
}

SDL_Texture* SdlRendererArt::Texture(std::string_view file, float w, float h) {
    if (!renderer_) return nullptr;
    std::string why;
    Art* art = Find(file, error_.empty() ? &why : nullptr);
    if (!art) {
        if (error_.empty()) error_ = why;
        return nullptr;
    }
    // The scale that covers the drawn box, rounded up to the next quarter power of two.
    const float need = std::max({w / static_cast<float>(art->width), h / static_cast<float>(art->height), 1e-3f});
    const float step = std::exp2(std::ceil(std::log2(need) * 4.0f) / 4.0f);
    const int width = std::clamp(static_cast<int>(std::ceil(static_cast<float>(art->width) * step)), 2, kMaxSide);
    ++uses_;
    for (Raster& r : art->rasters)
        if (r.width == width) {
            r.lastUse = uses_;
            return r.texture;
        }
    SDL_RWops* rw = SDL_RWFromConstMem(art->bytes.data(), static_cast<int>(art->bytes.size()));
    SDL_Surface* s = rw ? IMG_LoadSizedSVG_RW(rw, width, 0) : nullptr;
    if (rw) SDL_RWclose(rw);
    if (!s) return nullptr;
    SDL_Texture* t = SDL_CreateTextureFromSurface(renderer_, s);
    SDL_FreeSurface(s);
    if (!t) return nullptr;
    SDL_SetTextureScaleMode(t, SDL_ScaleModeLinear);
    if (art->rasters.size() >= kRastersPerFile) {
        auto oldest = std::min_element(art->rasters.begin(), art->rasters.end(),
                                       [](const Raster& a, const Raster& b) { return a.lastUse < b.lastUse; });
        SDL_DestroyTexture(oldest->texture);
        art->rasters.erase(oldest);
    }
    art->rasters.push_back({width, t, uses_});
    return t;
}

}  // namespace host
