// The sound device: SDL_AUDIODRIVER picks SDL's driver, and the one log line says which driver and
// device opened, or why none did (the game then plays silently).
#include <SDL.h>
#include <gtest/gtest.h>

#include <cstdlib>
#include <string>

#include "host/Log.h"
#include "host/World.h"
#include "host/sdl/SdlAudioBackend.h"
#include "host/sdl/SdlSession.h"
#include "support/WorldFixture.h"

namespace {

/// Runs `check` on a backend opened with SDL_AUDIODRIVER set to `driver`, then puts SDL's audio
/// and the environment back.
template <typename Check>
void WithDriver(const char* driver, Check check) {
    const char* before = std::getenv("SDL_AUDIODRIVER");
    const std::string kept = before ? before : "";
    ::setenv("SDL_AUDIODRIVER", driver, 1);
    {
        host::SdlAudioBackend backend;
        check(backend);
    }
    SDL_QuitSubSystem(SDL_INIT_AUDIO);
    if (before) ::setenv("SDL_AUDIODRIVER", kept.c_str(), 1);
    else ::unsetenv("SDL_AUDIODRIVER");
}

TEST(SdlAudioBackendTest, TheDriverNamedInTheEnvironmentOpensAndIsNamed) {
    WithDriver("dummy", [](const host::SdlAudioBackend& b) {
        EXPECT_TRUE(b.ok());
        EXPECT_EQ(b.description().rfind("Sound device opened: driver dummy, device ", 0), 0u) << b.description();
        EXPECT_NE(b.description().find(" Hz, stereo"), std::string::npos) << b.description();
    });
}

TEST(SdlAudioBackendTest, ADriverThatIsNotThereMeansSilenceAndSaysWhy) {
    WithDriver("no-such-driver", [](const host::SdlAudioBackend& b) {
        EXPECT_FALSE(b.ok());
        EXPECT_EQ(b.description().rfind("No sound device (driver no-such-driver: ", 0), 0u) << b.description();
        EXPECT_NE(b.description().find("); playing silently"), std::string::npos) << b.description();
    });
}

TEST(SdlAudioBackendTest, AWindowTriesTheNamedDriverEvenWithoutASoundCard) {
    // No sound card and no sound server here; SDL's own window driver that needs no display (the
    // session asks for a display's name, which that driver never uses).
    ::setenv("SDL_VIDEODRIVER", "offscreen", 1);
    ::setenv("DISPLAY", ":99", 0);
    ::setenv("SDL_AUDIODRIVER", "dummy", 1);
    testing_support::TempDir dir;
    host::WorldConfig config;
    config.dataDir = dir.path();
    config.captureLog = true;
    host::World world(config);
    std::string error;
    auto session = host::SdlSession::Open({}, error);
    if (!session) GTEST_SKIP() << "no offscreen video driver: " << error;
    session->AttachAudio(world);
    bool opened = false;
    for (const host::LogLine& line : world.log().Lines())
        opened = opened || line.text.rfind("Sound device opened: driver dummy", 0) == 0;
    EXPECT_TRUE(opened);
}

}  // namespace
