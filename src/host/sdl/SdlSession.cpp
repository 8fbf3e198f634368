#include "host/sdl/SdlSession.h"

#include <SDL.h>
#include <SDL_image.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <optional>
#include <string_view>
#include <string>

#include "host/Canvas.h"
#include "host/AudioSystem.h"
#include "host/DataFolder.h"
#include "host/World.h"
#include "host/sdl/SdlAudioBackend.h"
#include "host/sdl/SdlInputSource.h"
#include "host/sdl/SdlRenderer.h"
#include "host/sdl/SdlWidgetDrawer.h"

namespace host {

namespace {

/// An SDL stream that appends what is written to `out` (not owned); it frees itself on close.
SDL_RWops* StringSink(std::string& out) {
    SDL_RWops* rw = SDL_AllocRW();
    if (!rw) return nullptr;
    rw->type = SDL_RWOPS_UNKNOWN;
    rw->hidden.unknown.data1 = &out;
    rw->size = [](SDL_RWops* c) -> Sint64 {
        return static_cast<Sint64>(static_cast<std::string*>(c->hidden.unknown.data1)->size());
    };
    rw->seek = [](SDL_RWops* c, Sint64 offset, int whence) -> Sint64 {
        // Only where it stands (the end) can be asked; the encoder writes straight through.
        const auto size = static_cast<Sint64>(static_cast<std::string*>(c->hidden.unknown.data1)->size());
        if ((whence == RW_SEEK_CUR || whence == RW_SEEK_END) && offset == 0) return size;
        if (whence == RW_SEEK_SET && offset == size) return size;
        return SDL_SetError("a picture being encoded cannot seek");
    };
    rw->read = [](SDL_RWops*, void*, size_t, size_t) -> size_t { return 0; };
    rw->write = [](SDL_RWops* c, const void* p, size_t size, size_t n) -> size_t {
        static_cast<std::string*>(c->hidden.unknown.data1)->append(static_cast<const char*>(p), size * n);
        return n;
    };
    rw->close = [](SDL_RWops* c) -> int {
        SDL_FreeRW(c);
        return 0;
    };
    return rw;
}

// Machines without a sound card or sound server (servers, CI) get silence without SDL's audio
// drivers complaining on every start. A driver named in SDL_AUDIODRIVER is always tried (the
// disk and dummy drivers need no device at all).
bool SoundDeviceLikely() {
    if (const char* driver = std::getenv("SDL_AUDIODRIVER"); driver && *driver) return true;
    std::error_code ec;
    if (std::filesystem::exists("/dev/snd", ec)) return true;
    if (std::getenv("PULSE_SERVER")) return true;
    if (const char* run = std::getenv("XDG_RUNTIME_DIR"); run && *run) {
        const std::string dir(run);
        return std::filesystem::exists(dir + "/pulse/native", ec) || std::filesystem::exists(dir + "/pipewire-0", ec);
    }
    return false;
}

// Whether `renderer` is an OpenGL one whose driver draws on the processor (Mesa's llvmpipe or
// softpipe, on a machine without a graphics card, or under a virtual display): SDL's own software
// renderer then draws the same picture for a fraction of the processor time.
bool GlDrawsOnTheProcessor(SDL_Renderer* renderer) {
    SDL_RendererInfo info{};
    if (SDL_GetRendererInfo(renderer, &info) != 0 || !info.name || std::string_view(info.name).substr(0, 6) != "opengl")
        return false;
    using GetString = const unsigned char* (*)(unsigned int);
    const auto get = reinterpret_cast<GetString>(SDL_GL_GetProcAddress("glGetString"));
    const unsigned char* name = get ? get(0x1F01) : nullptr;  // GL_RENDERER, of the context just made current
    if (!name) return false;
    const std::string_view gl(reinterpret_cast<const char*>(name));
    for (const std::string_view soft : {"llvmpipe", "softpipe", "Software Rasterizer", "swrast"})
        if (gl.find(soft) != std::string_view::npos) return true;
    return false;
}

}  // namespace

SdlSession::SdlSession(const Options& options) : options_(options) {}

std::unique_ptr<SdlSession> SdlSession::Open(const Options& options, std::string& error) {
    std::unique_ptr<SdlSession> s(new SdlSession(options));
    if (!s->Start(error)) return nullptr;  // the destructor undoes what was started
    return s;
}

bool SdlSession::Start(std::string& error) {
    // A size too small for the texts (a narrow strip kept from a portrait resize) is not used.
    const bool usable = canvas::WindowSizeUsable(options_.width, options_.height);
    windowW_ = usable ? options_.width : canvas::kWidth;
    windowH_ = usable ? options_.height : canvas::kHeight;
    if (options_.headless) {
        // No video subsystem: the software renderer draws into a surface in memory.
        if (SDL_Init(0) != 0) {
            error = SDL_GetError();
            return false;
        }
        sdlStarted_ = true;
        target_ = SDL_CreateRGBSurfaceWithFormat(0, canvas::kWidth, canvas::kHeight, 32, SDL_PIXELFORMAT_ARGB8888);
        if (target_) renderer_ = SDL_CreateSoftwareRenderer(target_);
    } else {
        const char* display = std::getenv("DISPLAY");
        const char* wayland = std::getenv("WAYLAND_DISPLAY");
        if (!(display && *display) && !(wayland && *wayland)) {
            error = "DISPLAY and WAYLAND_DISPLAY are not set";
            return false;
        }
        SDL_SetHint(SDL_HINT_VIDEO_MINIMIZE_ON_FOCUS_LOSS, "0");
        // Should the renderer be SDL's software one, its picture goes to the window as it is
        // (shared memory), not through a second, GL renderer that costs as much again per frame.
        SDL_SetHint(SDL_HINT_FRAMEBUFFER_ACCELERATION, "0");
        // Controller buttons by their place on the pad, whatever is printed on them: A is the
        // bottom face button on a Nintendo pad too (where it reads "B"). The prompts' pictures
        // follow the pad's family.
        SDL_SetHint(SDL_HINT_GAMECONTROLLER_USE_BUTTON_LABELS, "0");
        // SDL 2 reads the window's class (X11) and application id (Wayland) from these; a value
        // the player set is kept.
        if (!options_.appId.empty()) {
            SDL_setenv("SDL_VIDEO_X11_WMCLASS", options_.appId.c_str(), 0);
            SDL_setenv("SDL_VIDEO_WAYLAND_WMCLASS", options_.appId.c_str(), 0);
        }
        if (SDL_Init(SDL_INIT_VIDEO | SDL_INIT_GAMECONTROLLER | SDL_INIT_EVENTS) != 0) {
            error = SDL_GetError();
            return false;
        }
        sdlStarted_ = true;
        window_ = SDL_CreateWindow(options_.title.c_str(), SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, windowW_,
                                   windowH_, SDL_WINDOW_RESIZABLE | SDL_WINDOW_ALLOW_HIGHDPI);
        if (!window_) {
            error = SDL_GetError();
            return false;
        }
        SDL_SetWindowMinimumSize(window_, kMinWidth, kMinHeight);
        SetIcon();
        renderer_ = SDL_CreateRenderer(window_, -1, SDL_RENDERER_ACCELERATED | SDL_RENDERER_PRESENTVSYNC);
        // A renderer named in SDL_RENDER_DRIVER is kept as it is.
        const char* named = SDL_GetHint(SDL_HINT_RENDER_DRIVER);
        if (renderer_ && !(named && *named) && GlDrawsOnTheProcessor(renderer_)) {
            SDL_DestroyRenderer(renderer_);
            renderer_ = nullptr;
        }
        if (!renderer_) renderer_ = SDL_CreateRenderer(window_, -1, SDL_RENDERER_SOFTWARE);
    }
    if (!renderer_) {
        error = SDL_GetError();
        return false;
    }
    // The canvas keeps 16:9 whatever the window's shape: SDL letterboxes it.
    SDL_RenderSetLogicalSize(renderer_, canvas::kWidth, canvas::kHeight);
    SDL_SetRenderDrawBlendMode(renderer_, SDL_BLENDMODE_BLEND);
    world_ = std::make_unique<SdlRenderer>();
    world_->Attach(renderer_);
    widgets_ = std::make_unique<SdlWidgetDrawer>();
    widgets_->Attach(renderer_);
    widgets_->UseArt(world_.get());
    input_ = std::make_unique<SdlInputSource>();
    if (window_) {
        input_->OpenControllers();
        if (options_.fullscreen) SetFullscreen(true);
    }
    ReadRefreshRate();
    return true;
}

void SdlSession::SetIcon() {
    if (!window_ || options_.icon.empty()) return;
    // Drawn once at a size desktops scale down well; the window keeps its own copy.
    constexpr int kIconSize = 128;
    // A regular file of bounded size, as every file the game reads.
    const std::optional<std::string> bytes = DataFolder::ReadFile(options_.icon, nullptr);
    SDL_RWops* in = bytes ? SDL_RWFromConstMem(bytes->data(), static_cast<int>(bytes->size())) : nullptr;
    SDL_Surface* icon = in ? IMG_LoadSizedSVG_RW(in, kIconSize, kIconSize) : nullptr;
    if (in) SDL_RWclose(in);
    if (!icon) return;
    SDL_SetWindowIcon(window_, icon);
    SDL_FreeSurface(icon);
}

SdlSession::~SdlSession() {
    // Textures and controllers first, while the renderer and SDL still exist.
    input_.reset();
    widgets_.reset();
    world_.reset();
    if (renderer_) SDL_DestroyRenderer(renderer_);
    if (target_) SDL_FreeSurface(target_);
    if (window_) SDL_DestroyWindow(window_);
    if (sdlStarted_) SDL_Quit();
}

void SdlSession::AttachAudio(World& world) {
    if (options_.headless) return;
    if (!SoundDeviceLikely()) {
        world.log().Info("No sound device found; the game plays silently.");
        return;
    }
    auto audio = std::make_unique<SdlAudioBackend>();
    world.log().Info(audio->description());
    if (audio->ok()) world.audio().SetBackend(std::move(audio));
}

bool SdlSession::PreloadArt(World& world, std::string& error) {
    return !world_ || world_->PreloadArt(world.sprites(), &error);
}

void SdlSession::SetFullscreen(bool on) {
    if (!window_ || on == fullscreen_) return;
    if (SDL_SetWindowFullscreen(window_, on ? SDL_WINDOW_FULLSCREEN_DESKTOP : 0) == 0) fullscreen_ = on;
    if (!fullscreen_) SDL_SetWindowSize(window_, windowW_, windowH_);
    ReadRefreshRate();
}

bool SdlSession::visible() const {
    return !window_ || (SDL_GetWindowFlags(window_) & (SDL_WINDOW_MINIMIZED | SDL_WINDOW_HIDDEN)) == 0;
}

SdlSession::Events SdlSession::Poll(World& world) {
    Events out;
    if (!window_) return out;
    SDL_Event e;
    while (SDL_PollEvent(&e)) {
        switch (e.type) {
            case SDL_QUIT: out.quit = true; break;
            case SDL_DISPLAYEVENT: ReadRefreshRate(); break;
            case SDL_WINDOWEVENT:
                if (e.window.event == SDL_WINDOWEVENT_FOCUS_LOST || e.window.event == SDL_WINDOWEVENT_MINIMIZED) {
                    out.focusLost = true;
                    // No key-up reaches a window without the focus: let go of everything now.
                    world.input().ReleaseAll();
                    world.input().Feed(InputEvent::FocusLost());
                }
                switch (e.window.event) {
                    case SDL_WINDOWEVENT_EXPOSED:
                    case SDL_WINDOWEVENT_SHOWN:
                    case SDL_WINDOWEVENT_RESTORED:
                    case SDL_WINDOWEVENT_MAXIMIZED:
                    case SDL_WINDOWEVENT_SIZE_CHANGED: out.redraw = true; break;
                    case SDL_WINDOWEVENT_MOVED:
                    case SDL_WINDOWEVENT_DISPLAY_CHANGED: ReadRefreshRate(); break;
                    default: break;
                }
                if (e.window.event == SDL_WINDOWEVENT_SIZE_CHANGED && !fullscreen_ &&
                    !(SDL_GetWindowFlags(window_) & (SDL_WINDOW_MAXIMIZED | SDL_WINDOW_FULLSCREEN))) {
                    windowW_ = std::max(e.window.data1, kMinWidth);
                    windowH_ = std::max(e.window.data2, kMinHeight);
                }
                break;
            case SDL_KEYDOWN:
                if (!e.key.repeat && (e.key.keysym.sym == SDLK_F11 ||
                                      (e.key.keysym.sym == SDLK_RETURN && (e.key.keysym.mod & KMOD_ALT)))) {
                    SetFullscreen(!fullscreen_);
                    out.fullscreenChanged = true;
                    out.redraw = true;
                    break;  // Alt+Enter is not also a menu confirm
                }
                input_->Handle(e, world.input(), renderer_);
                break;
            default: input_->Handle(e, world.input(), renderer_); break;
        }
    }
    return out;
}

bool SdlSession::Draw(World& world, bool onlyIfChanged) {
    if (!renderer_) return false;
    if (window_ && world.screen().cursorVisible != cursorShown_) {
        cursorShown_ = world.screen().cursorVisible;
        SDL_ShowCursor(cursorShown_ ? SDL_ENABLE : SDL_DISABLE);
    }
    world_->Prepare(world);
    widgets_->Collect(world);
    // A full-screen panel hides the world: it is neither looked at nor drawn.
    const bool worldShows = !widgets_->coversCanvas();
    // The picture's fingerprint: the output's size, then everything drawn, in drawing order.
    int outW = 0;
    int outH = 0;
    SDL_GetRendererOutputSize(renderer_, &outW, &outH);
    signature_.Reset();
    signature_.Add(static_cast<std::uint64_t>(outW) << 32 | static_cast<std::uint32_t>(outH));
    signature_.Add(static_cast<std::uint64_t>(worldShows));
    if (worldShows) world_->Sign(world, signature_);
    widgets_->Sign(signature_);
    if (onlyIfChanged && drewOnce_ && signature_.value() == drawn_) return false;
    drawn_ = signature_.value();
    drewOnce_ = true;
    if (worldShows) world_->DrawPrepared(world);
    else world_->Clear();
    widgets_->DrawCollected();
    if (window_) SDL_RenderPresent(renderer_);
    return true;
}

bool SdlSession::SaveScreenshot(const std::string& path, std::string& error) {
    if (!renderer_) {
        error = "nothing is drawn";
        return false;
    }
    // The canvas as drawn: in a window it is the letterboxed viewport, scaled back to 1280×720.
    SDL_Rect view{};
    SDL_RenderGetViewport(renderer_, &view);
    float sx = 1.0f;
    float sy = 1.0f;
    SDL_RenderGetScale(renderer_, &sx, &sy);
    const SDL_Rect src{static_cast<int>(static_cast<float>(view.x) * sx), static_cast<int>(static_cast<float>(view.y) * sy),
                       static_cast<int>(static_cast<float>(view.w) * sx), static_cast<int>(static_cast<float>(view.h) * sy)};
    SDL_Surface* raw = SDL_CreateRGBSurfaceWithFormat(0, src.w, src.h, 32, SDL_PIXELFORMAT_ARGB8888);
    SDL_Surface* out = SDL_CreateRGBSurfaceWithFormat(0, canvas::kWidth, canvas::kHeight, 32, SDL_PIXELFORMAT_ARGB8888);
    bool ok = raw && out;
    if (ok) {
        // Read in output pixels, so drop the logical scaling for the read.
        SDL_RenderSetLogicalSize(renderer_, 0, 0);
        SDL_RenderSetScale(renderer_, 1.0f, 1.0f);
        SDL_RenderSetViewport(renderer_, nullptr);
        ok = SDL_RenderReadPixels(renderer_, &src, SDL_PIXELFORMAT_ARGB8888, raw->pixels, raw->pitch) == 0;
        SDL_RenderSetLogicalSize(renderer_, canvas::kWidth, canvas::kHeight);
    }
    if (ok) ok = src.w == canvas::kWidth && src.h == canvas::kHeight ? SDL_BlitSurface(raw, nullptr, out, nullptr) == 0
                                                                      : SDL_BlitScaled(raw, nullptr, out, nullptr) == 0;
    // Encoded in memory, then written with every write checked: a full disk or a device that
    // takes nothing is an error, not a cut picture.
    std::string png;
    if (ok) {
        SDL_RWops* sink = StringSink(png);
        ok = sink && IMG_SavePNG_RW(out, sink, 1) == 0;
    }
    if (!ok) error = "cannot write " + path + ": " + SDL_GetError();
    if (raw) SDL_FreeSurface(raw);
    if (out) SDL_FreeSurface(out);
    if (ok && !DataFolder::WriteOutputFile(path, png, &error)) ok = false;
    return ok;
}

double SdlSession::Seconds() const {
    return static_cast<double>(SDL_GetPerformanceCounter()) / static_cast<double>(SDL_GetPerformanceFrequency());
}

void SdlSession::ReadRefreshRate() {
    refreshHz_ = 60;
    if (!window_) return;
    SDL_DisplayMode mode{};
    const int display = SDL_GetWindowDisplayIndex(window_);
    if (display >= 0 && SDL_GetCurrentDisplayMode(display, &mode) == 0 && mode.refresh_rate > 0)
        refreshHz_ = mode.refresh_rate;
}

std::string SdlSession::rendererName() const {
    SDL_RendererInfo info{};
    if (!renderer_ || SDL_GetRendererInfo(renderer_, &info) != 0 || !info.name) return "none";
    return info.name;
}

int SdlSession::controllers() const { return input_ ? input_->controllers() : 0; }

}  // namespace host
