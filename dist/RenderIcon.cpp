// Build step: rasterises the icon's SVG into a square PNG of one size for the desktop's icon theme,
// with the same SVG reader the game draws its art with.
//   starlane_render_icon IN.svg SIZE OUT.png
#include <SDL.h>
#include <SDL_image.h>

#include <charconv>
#include <cstdio>
#include <cstring>

int main(int argc, char** argv) {
    int size = 0;
    if (argc != 4 || std::from_chars(argv[2], argv[2] + std::strlen(argv[2]), size).ec != std::errc() || size < 1 ||
        size > 4096) {
        std::fputs("usage: starlane_render_icon IN.svg SIZE OUT.png (SIZE 1 to 4096)\n", stderr);
        return 2;
    }
    SDL_RWops* in = SDL_RWFromFile(argv[1], "rb");
    SDL_Surface* image = in ? IMG_LoadSizedSVG_RW(in, size, size) : nullptr;
    if (in) SDL_RWclose(in);
    if (!image || image->w != size || image->h != size) {
        std::fprintf(stderr, "starlane_render_icon: %s does not read as a square SVG image: %s\n", argv[1],
                     image ? "not square" : SDL_GetError());
        if (image) SDL_FreeSurface(image);
        return 1;
    }
    const bool saved = IMG_SavePNG(image, argv[3]) == 0;
    SDL_FreeSurface(image);
    if (!saved) {
        std::fprintf(stderr, "starlane_render_icon: cannot write %s: %s\n", argv[3], SDL_GetError());
        return 1;
    }
    return 0;
}
