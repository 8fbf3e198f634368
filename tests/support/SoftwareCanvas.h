#pragma once
// A 1280×720 picture drawn by SDL's software renderer (no display), with its pixels read back, for
// the tests of what the SDL backends draw.
#include <SDL.h>

namespace testing_support {

struct SoftwareCanvas {
    SDL_Surface* surface = SDL_CreateRGBSurfaceWithFormat(0, 1280, 720, 32, SDL_PIXELFORMAT_ARGB8888);
    SDL_Renderer* renderer = SDL_CreateSoftwareRenderer(surface);
    SoftwareCanvas() = default;
    SoftwareCanvas(const SoftwareCanvas&) = delete;
    SoftwareCanvas& operator=(const SoftwareCanvas&) = delete;
    ~SoftwareCanvas() {
        SDL_DestroyRenderer(renderer);
        SDL_FreeSurface(surface);
    }
    Uint32 At(int x, int y) const {
        return static_cast<const Uint32*>(surface->pixels)[y * surface->pitch / 4 + x];
    }
    int Red(int x, int y) const { return static_cast<int>((At(x, y) >> 16) & 0xff); }
    int Green(int x, int y) const { return static_cast<int>((At(x, y) >> 8) & 0xff); }
    int Blue(int x, int y) const { return static_cast<int>(At(x, y) & 0xff); }
    int Brightness(int x, int y) const { return Red(x, y) + Green(x, y) + Blue(x, y); }
};

}  // namespace testing_support
