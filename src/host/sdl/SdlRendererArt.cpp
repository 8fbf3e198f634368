#include "host/sdl/SdlRendererArt.h"

#include <SDL_image.h>

#include <algorithm>
#include <cmath>
#include <cstddef>
#include <optional>

#include "host/DataFolder.h"
#include "host/SpriteLibrary.h"
#include "host/SvgSize.h"

namespace host {

namespace {

constexpr size_t kRastersPerFile = 8;
/// The largest raster made of a picture, either way.
constexpr int kMaxSide = static_cast<int>(SvgSize::kMaxSide);
/// The box the start-up check draws each picture into.
constexpr int kProbeSide = 64;

bool AnythingDrawn(SDL_Surface* s) {
    SDL_Surface* rgba = SDL_ConvertSurfaceFormat(s, SDL_PIXELFORMAT_RGBA32, 0);
    if (!rgba) return false;
    bool any = false;
    SDL_LockSurface(rgba);
    for (int y = 0; y < rgba->h && !any; ++y) {
        const auto* row = static_cast<const Uint8*>(rgba->pixels) + static_cast<ptrdiff_t>(y) * rgba->pitch;
        for (int x = 0; x < rgba->w && !any; ++x) any = row[x * 4 + 3] != 0;
    }
    SDL_UnlockSurface(rgba);
    SDL_FreeSurface(rgba);
    return any;
}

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
            if (error) *error = it->second.fault;
            return nullptr;
        }
        return &it->second;
    }
    Art& art = art_[std::string(file)];
    const auto fail = [&](const std::string& why) -> Art* {
        art.failed = true;
        art.bytes.clear();
        art.fault = "art file \"" + std::string(file) + "\" " + why;
        if (error) *error = art.fault;
        return nullptr;
    };
    std::string why;
    std::optional<std::string> bytes = DataFolder::ReadFile(std::string(file), &why);
    if (!bytes) return fail("is missing or cannot be read (" + why + ")");
    art.bytes = std::move(*bytes);
    // Its own size first, without drawing: only what gives itself a size in bounds reaches the
    // parser (which also leaks on some text that is no SVG).
    SvgSize size;
    if (!SvgSize::Read(art.bytes, size, why)) return fail("cannot be drawn: " + why);
    // Then drawn once, small: the parser bounds the raster by both sides given.
    SDL_RWops* rw = SDL_RWFromConstMem(art.bytes.data(), static_cast<int>(art.bytes.size()));
    SDL_Surface* s = rw ? IMG_LoadSizedSVG_RW(rw, kProbeSide, kProbeSide) : nullptr;
    if (rw) SDL_RWclose(rw);
    if (!s) return fail(std::string("is not a readable SVG image (") + IMG_GetError() + ")");
    const bool drawn = s->w > 0 && s->h > 0 && AnythingDrawn(s);
    SDL_FreeSurface(s);
    if (!drawn)
        return fail("draws nothing (drawn at " + std::to_string(kProbeSide) + " pixels a side, no pixel shows)");
    art.width = static_cast<int>(std::ceil(size.width));
    art.height = static_cast<int>(std::ceil(size.height));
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
    // The scale that covers the drawn box, rounded up to the next quarter power of two (a box
    // that is no number counts as none, one beyond any size as the largest raster).
    const auto box = [](float v) { return v >= 0.0f ? std::min(v, 1e9f) : 0.0f; };
    const float need =
        std::max({box(w) / static_cast<float>(art->width), box(h) / static_cast<float>(art->height), 1e-3f});
    const float step = std::exp2(std::ceil(std::log2(need) * 4.0f) / 4.0f);
    // Both sides are bounded, and the parser fits the picture into both.
    // (clamped before the conversion: a huge box would not fit an int)
    const auto side = [&](int own, int least) {
        return static_cast<int>(std::clamp(std::ceil(static_cast<float>(own) * step), static_cast<float>(least),
                                           static_cast<float>(kMaxSide)));
    };
    const int width = side(art->width, 2);
    const int height = side(art->height, 1);
    ++uses_;
    for (Raster& r : art->rasters)
        if (r.width == width) {
            r.lastUse = uses_;
            return r.texture;
        }
    SDL_RWops* rw = SDL_RWFromConstMem(art->bytes.data(), static_cast<int>(art->bytes.size()));
    SDL_Surface* s = rw ? IMG_LoadSizedSVG_RW(rw, width, height) : nullptr;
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
