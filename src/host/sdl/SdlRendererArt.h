#pragma once
// The raster cache of file-backed sprites: each SVG file is read once (a regular file of bounded
// size), checked (its own size within bounds, host/SvgSize.h, and drawn once into a 64-pixel box:
// a picture that does not parse or shows no pixel there is refused by name), and rasterised with
// SDL2_image at the size it is drawn in the window (rounded up to steps of about 19 %, so a sprite
// that grows or shrinks smoothly is not rasterised every frame, and never more than 4096 pixels
// either way), giving textures that stay sharp at any window size. A change of the window's
// pixel size drops every texture; they are made again at the new size as they are drawn.

#include <SDL.h>

#include <map>
#include <string>
#include <string_view>
#include <vector>

namespace host {

class SpriteLibrary;

class SdlRendererArt {
public:
    SdlRendererArt() = default;
    ~SdlRendererArt();
    SdlRendererArt(const SdlRendererArt&) = delete;
    SdlRendererArt& operator=(const SdlRendererArt&) = delete;

    void SetRenderer(SDL_Renderer* r);
    /// Reads and rasterises once every art file the library's sprites name (their variants
    /// included); false with `error` naming the first file that is missing or not a readable SVG.
    bool Preload(const SpriteLibrary& sprites, std::string* error);
    /// Reads and checks one file (see above); false with `error` naming it. Files are read once.
    /// Needs no renderer: the game's start-up check of every picture uses it so.
    bool Load(std::string_view file, std::string* error);
    /// A texture of `file` covering at least `w`×`h` output pixels, or null (the file does not
    /// load; that is reported once through `error()`).
    SDL_Texture* Texture(std::string_view file, float w, float h);
    /// Drops every texture when the output's pixel size changed since the last call.
    void WatchOutputSize(int w, int h);
    /// The first fault met while drawing, "" if none.
    const std::string& error() const { return error_; }
    size_t textureCount() const;

private:
    struct Raster {
        int width = 0;
        SDL_Texture* texture = nullptr;
        uint64_t lastUse = 0;
    };
    struct Art {
        std::string bytes;
        int width = 0;  // the SVG's own size
        int height = 0;
        bool failed = false;
        std::string fault;  ///< why it failed, naming the file
        std::vector<Raster> rasters;
    };
    Art* Find(std::string_view file, std::string* error);
    void DropTextures();

    SDL_Renderer* renderer_ = nullptr;
    std::map<std::string, Art, std::less<>> art_;
    std::string error_;
    uint64_t uses_ = 0;
    int outputW_ = 0, outputH_ = 0;
};

}  // namespace host
