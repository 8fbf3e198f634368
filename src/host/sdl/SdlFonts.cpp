/*
 * Opens the first font file that loads for each clamped pixel size and keeps it until destruction,
 * when the fonts close before SDL_ttf quits.
 */
#include "host/sdl/SdlFonts.h"

#include <SDL_ttf.h>

#include <algorithm>

namespace host {

namespace {

const char* const kFontPaths[] = {
    "/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf",
    "/usr/share/fonts/dejavu/DejaVuSans.ttf",
    "/usr/local/share/fonts/DejaVuSans.ttf",
};

}  // namespace

SdlFonts::~SdlFonts() {
    for (auto& [size, f] : fonts_)
        if (f) TTF_CloseFont(f);
    if (ready_) TTF_Quit();
}

void SdlFonts::Init() {
    if (!ready_) ready_ = TTF_Init() == 0;
}

TTF_Font* SdlFonts::Get(int size, int minSize) {
    if (!ready_) return nullptr;
    size = std::clamp(size, minSize, 200);
    auto it = fonts_.find(size);
    if (it != fonts_.end()) return it->second;
    TTF_Font* font = nullptr;
    for (const char* path : kFontPaths)
        if ((font = TTF_OpenFont(path, size))) break;
    // A failed open is stored as null too, so later requests for that size stop at the lookup
    // above and do not try the files again.
    fonts_[size] = font;
    return font;
}

}  // namespace host
