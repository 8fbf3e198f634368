#pragma once
// The game's font (DejaVu Sans), opened once per pixel size; each text cache holds a set.
// Private to the SDL backends.

#include <map>

typedef struct _TTF_Font TTF_Font;

namespace host {

/// Owns one start of SDL_ttf and every font it opened; both end with it.
class SdlFonts {
public:
    SdlFonts() = default;
    SdlFonts(const SdlFonts&) = delete;
    SdlFonts& operator=(const SdlFonts&) = delete;
    ~SdlFonts();

    /// Starts SDL_ttf once; text is not drawn when it cannot start.
    void Init();
    /// The font at `size` pixels, clamped to [minSize, 200] and opened on first use; null when no
    /// font file is found or SDL_ttf did not start.
    TTF_Font* Get(int size, int minSize);

private:
    bool ready_ = false;
    std::map<int, TTF_Font*> fonts_;
};

}  // namespace host
