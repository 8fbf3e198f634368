#pragma once
// Everything the game needs from SDL2 in one object, so the app never includes SDL: the library
// itself, the window (resizable, letterboxed to the 1280×720 canvas, desktop fullscreen on F11 or
// Alt+Enter) or, headless, an image in memory drawn by SDL's software renderer (no display
// needed, the same picture a window shows), the controllers, the input events, the sound device,
// the drawing of the world and its widgets, and PNG screenshots of the canvas.
//
// Open it once; destroying it is the one way out: it closes the controllers, the textures, the
// renderer and the window, then shuts SDL down. The world that used it (and the sound device the
// session gave that world) must be gone by then.

#include <cstdint>
#include <memory>
#include <string>

#include "host/Canvas.h"
#include "host/FrameSignature.h"

struct SDL_Window;
struct SDL_Renderer;
struct SDL_Surface;

namespace host {

class World;
class SdlInputSource;
class SdlRenderer;
class SdlWidgetDrawer;

class SdlSession {
public:
    /// The window's least size, and the largest side it opens with.
    /// The smallest window, at which the smallest text is still readable (host/Canvas.h).
    static constexpr int kMinWidth = canvas::kMinWindowWidth;
    static constexpr int kMinHeight = canvas::kMinWindowHeight;
    static constexpr int kMaxSide = 16384;

    struct Options {
        /// Draw into memory with the software renderer; no window, no sound, no events.
        bool headless = false;
        std::string title = "Starlane";
        /// The desktop's name for the game (its launcher's file name without ".desktop"): the
        /// window's X11 class and Wayland application id, so the desktop shows the launcher's
        /// icon and name for the window. Empty: SDL's own.
        std::string appId;
        /// An SVG image for the window's icon; empty or unreadable: the desktop's default.
        std::string icon;
        /// The window's size when not fullscreen; one smaller than the smallest window
        /// (canvas::kMinWindowWidth × kMinWindowHeight) either way opens at 1280×720 instead.
        int width = 1280;
        int height = 720;
        bool fullscreen = false;
    };

    /// What happened to the window since the last Poll.
    struct Events {
        bool quit = false;           ///< the window was closed
        bool focusLost = false;      ///< it lost the keyboard focus or was minimised
        bool fullscreenChanged = false;  ///< F11 or Alt+Enter toggled fullscreen
        bool redraw = false;  ///< the window's picture was lost or resized: draw it again
    };

    /// Starts SDL and opens the window or the image in memory; null with `error` on failure.
    static std::unique_ptr<SdlSession> Open(const Options& options, std::string& error);
    ~SdlSession();
    SdlSession(const SdlSession&) = delete;
    SdlSession& operator=(const SdlSession&) = delete;

    bool headless() const { return options_.headless; }
    /// Gives the world a sound device when the machine seems to have one (never headless), and
    /// logs once whether one opened.
    void AttachAudio(World& world);
    /// Reads and rasterises the art of every sprite the world knows; false with `error` naming
    /// the first art file that is missing or unreadable.
    bool PreloadArt(World& world, std::string& error);
    /// Handles every pending event, feeding the world's input. Headless: nothing happens.
    Events Poll(World& world);
    /// Draws the world and its widgets and presents them in a window; says whether it drew. The
    /// mouse cursor shows or hides as the world's screen says, drawn or not.
    /// With `onlyIfChanged`, a picture that would be the same as the one last drawn is neither
    /// drawn nor presented (a still screen costs a look at the scene, not a picture).
    bool Draw(World& world, bool onlyIfChanged = false);
    /// Whether the window can be seen: neither minimised nor hidden (always, headless).
    bool visible() const;
    /// Writes the canvas as last drawn to a PNG file (1280×720), encoded in memory and then
    /// written as host::DataFolder::WriteOutputFile does. False with `error` ("cannot write
    /// PATH: why") on failure.
    bool SaveScreenshot(const std::string& path, std::string& error);

    bool fullscreen() const { return fullscreen_; }
    void SetFullscreen(bool on);
    /// The window's size when it is not fullscreen, as the player last left it.
    int windowWidth() const { return windowW_; }
    int windowHeight() const { return windowH_; }
    /// Seconds of real time since some fixed point, for the frame clock.
    double Seconds() const;
    /// The refresh rate of the window's display in frames per second (60 when it is not known),
    /// read again when the window moves, changes display or goes fullscreen.
    int RefreshRate() const { return refreshHz_; }
    int controllers() const;
    /// The widget drawer (tests read what it could not fit).
    const SdlWidgetDrawer& widgetDrawer() const { return *widgets_; }
    /// SDL's name of the renderer in use ("software", "opengl", ...).
    std::string rendererName() const;

private:
    explicit SdlSession(const Options& options);
    bool Start(std::string& error);
    void ReadRefreshRate();

    Options options_;
    SDL_Window* window_ = nullptr;
    SDL_Renderer* renderer_ = nullptr;
    SDL_Surface* target_ = nullptr;  // headless: the image the software renderer draws into
    std::unique_ptr<SdlInputSource> input_;
    std::unique_ptr<SdlRenderer> world_;
    std::unique_ptr<SdlWidgetDrawer> widgets_;
    FrameSignature signature_;
    std::uint64_t drawn_ = 0;  // the signature of the picture last drawn
    bool drewOnce_ = false;
    int refreshHz_ = 60;
    void SetIcon();

    bool fullscreen_ = false;
    bool cursorShown_ = true;
    int windowW_ = 1280;
    int windowH_ = 720;
    bool sdlStarted_ = false;
};

}  // namespace host
