#pragma once
// Textures of drawn texts, kept by the thing that shows them (a text mesh, a widget) until its
// text, size, colour or wrap width changes, and forgotten once a frame draws it no more. The world
// renderer and the widget drawer each keep one, with its own fonts. Private to the SDL backends.

#include <map>
#include <string>
#include <string_view>
#include <utility>

#include "host/sdl/SdlFonts.h"

struct SDL_Renderer;
struct SDL_Texture;

namespace host {

class SdlTextCache {
public:
    /// A text's texture and its size in pixels; owned by the cache.
    struct Texture {
        SDL_Texture* texture = nullptr;
        int w = 0;
        int h = 0;
        int size = 0;       ///< the font size drawn (smaller than asked when shrunk to fit)
        bool fits = true;   ///< within the box it was fitted to (false: too big even at minSize)
    };

    SdlTextCache() = default;
    SdlTextCache(const SdlTextCache&) = delete;
    SdlTextCache& operator=(const SdlTextCache&) = delete;
    ~SdlTextCache();

    /// Draws with `renderer` from now on (not owned); starts the fonts.
    void Attach(SDL_Renderer* renderer);
    /// Marks every text unused; call before a frame's texts are drawn.
    void BeginFrame();
    /// Forgets (and frees) the textures of texts this frame did not draw.
    void EndFrame();
    /// The texture of `text` for `key`, at `size` pixels (never below `minSize`) in colour `rgba`
    /// (0xRRGGBBAA). With `wrapWidth` above 0 a text wider than that (or with line breaks) wraps
    /// onto lines of that width, aligned by `align` (0 left, 1 centre, 2 right). With `boxHeight`
    /// above 0 too, a text that would not fit the box wrapWidth × boxHeight is drawn at the largest
    /// size down to `minSize` at which it fits (or at `minSize`, not fitting). Null for an empty
    /// text, without a font or when SDL cannot make the texture.
    const Texture* Get(const void* key, std::string_view text, int size, int minSize, unsigned rgba,
                       int wrapWidth = 0, int align = 0, int boxHeight = 0) {
        return Get(key, 0, text, size, minSize, rgba, wrapWidth, align, boxHeight);
    }
    /// The same for one of several texts a thing shows, told apart by `part` (the runs of a text
    /// with inline pictures).
    const Texture* Get(const void* key, int part, std::string_view text, int size, int minSize, unsigned rgba,
                       int wrapWidth = 0, int align = 0, int boxHeight = 0);
    /// The width in pixels of `text` on one line at `size` (0 without a font).
    int Width(std::string_view text, int size, int minSize);

private:
    struct Entry {
        std::string text;
        int size = 0;
        unsigned rgba = 0;
        int wrap = 0;
        int box = 0;
        Texture made;
        bool used = false;
    };

    SDL_Renderer* renderer_ = nullptr;
    SdlFonts fonts_;
    std::map<std::pair<const void*, int>, Entry> entries_;
};

}  // namespace host
