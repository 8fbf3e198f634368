/*
 * Keeps rendered text as SDL textures from frame to frame, so unchanged text is not rasterised
 * again. Get finds an entry by key and part, renders it when the stored inputs it compares differ,
 * and marks it used. BeginFrame clears those marks and EndFrame destroys what stayed unmarked, so
 * each frame's Get calls belong between the two.
 */
#include "host/sdl/SdlTextCache.h"

#include <SDL.h>
#include <SDL_ttf.h>

#include <algorithm>
#include <string>

namespace host {

SdlTextCache::~SdlTextCache() {
    // The renderer must still exist here: SDL frees a renderer's textures along with it.
    for (auto& [key, e] : entries_)
        if (e.made.texture) SDL_DestroyTexture(e.made.texture);
}

void SdlTextCache::Attach(SDL_Renderer* renderer) {
    renderer_ = renderer;
    fonts_.Init();
}

void SdlTextCache::BeginFrame() {
    for (auto& [key, e] : entries_) e.used = false;
}

// Pointers that Get returned for a dropped entry end here.
void SdlTextCache::EndFrame() {
    for (auto it = entries_.begin(); it != entries_.end();) {
        if (!it->second.used) {
            if (it->second.made.texture) SDL_DestroyTexture(it->second.made.texture);
            it = entries_.erase(it);
        } else {
            ++it;
        }
    }
}

// Measures one unwrapped line at the size asked, without Get's shrinking; 0 without a font or
// text.
int SdlTextCache::Width(std::string_view text, int size, int minSize) {
    TTF_Font* font = fonts_.Get(size, minSize);
    if (!font || text.empty()) return 0;
    const std::string s(text);
    int tw = 0;
    int th = 0;
    TTF_SizeUTF8(font, s.c_str(), &tw, &th);
    return tw;
}

const SdlTextCache::Texture* SdlTextCache::Get(const void* key, int part, std::string_view text, int size,
                                               int minSize, unsigned rgba, int wrapWidth, int align, int boxHeight) {
    if (text.empty() || !renderer_) return nullptr;
    Entry& e = entries_[{key, part}];
    e.used = true;
    // An entry whose rendering failed has no texture, so the next Get tries again.
    if (!e.made.texture || e.text != text || e.size != size || e.rgba != rgba || e.wrap != wrapWidth ||
        e.box != boxHeight) {
        if (e.made.texture) SDL_DestroyTexture(e.made.texture);
        e.made = {};
        e.text = text;
        e.size = size;
        e.rgba = rgba;
        e.wrap = wrapWidth;
        e.box = boxHeight;
        // Red is the top byte and alpha the lowest: 0xFF8000C0 gives 255, 128, 0, 192.
        const SDL_Color col{static_cast<Uint8>(rgba >> 24), static_cast<Uint8>(rgba >> 16),
                            static_cast<Uint8>(rgba >> 8), static_cast<Uint8>(rgba)};
        // From the size asked down to the smallest, until the text fits its box (one try when
        // there is no box to fit, or it fits at once, as nearly every text does).
        const bool fitting = boxHeight > 0 && wrapWidth > 0;
        // Size 20 with minimum 14 tries 20, 19 and so on to 14; a size below the minimum starts at
        // the minimum.
        for (int at = std::max(size, minSize);; --at) {
            TTF_Font* font = fonts_.Get(at, minSize);
            if (!font) return nullptr;
            int wrap = 0;
            int tw = 0;
            if (wrapWidth > 0) {
                int th = 0;
                TTF_SizeUTF8(font, e.text.c_str(), &tw, &th);
                // A line break needs the wrapped renderer even when the text is narrow.
                if (text.find('\n') != std::string_view::npos || tw > wrapWidth) wrap = wrapWidth;
            }
            const bool last = !fitting || at <= minSize;
            // The font's height alone rules this size out, which saves rendering it.
            if (!last && wrap == 0 && TTF_FontHeight(font) > boxHeight) continue;  // one line, too tall
            if (wrap > 0)
                TTF_SetFontWrappedAlign(font, align == 1   ? TTF_WRAPPED_ALIGN_CENTER
                                              : align == 2 ? TTF_WRAPPED_ALIGN_RIGHT
                                                           : TTF_WRAPPED_ALIGN_LEFT);
            SDL_Surface* s = wrap > 0
                                 ? TTF_RenderUTF8_Blended_Wrapped(font, e.text.c_str(), col, static_cast<Uint32>(wrap))
                                 : TTF_RenderUTF8_Blended(font, e.text.c_str(), col);
            if (!s) return nullptr;
            // A word longer than the line sticks out of a wrapped text; the lines may be too many.
            const bool fits = !fitting || (s->w <= wrapWidth && s->h <= boxHeight);
            if (!fits && !last) {
                SDL_FreeSurface(s);
                continue;
            }
            e.made.texture = SDL_CreateTextureFromSurface(renderer_, s);
            e.made.w = s->w;
            e.made.h = s->h;
            e.made.size = at;
            // At the smallest size the picture is kept even if it overflows, with this flag false.
            e.made.fits = fits;
            SDL_FreeSurface(s);
            break;
        }
    }
    return e.made.texture ? &e.made : nullptr;
}

}  // namespace host
