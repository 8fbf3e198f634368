/*
 * Gives each test a temporary folder and a world configured to use it; the folder outlasts
 * Restart, so files carry over.
 */
#include "support/WorldFixture.h"

#include <cstdlib>
#include <filesystem>

namespace testing_support {

TempDir::TempDir() {
    std::string tmpl = (std::filesystem::temp_directory_path() / "starlane-test-XXXXXX").string();
    // mkdtemp fills in the X's in place; on failure `path_` stays empty and the destructor removes
    // nothing.
    if (char* p = ::mkdtemp(tmpl.data())) path_ = p;
}

TempDir::~TempDir() {
    std::error_code ec;
    if (!path_.empty()) std::filesystem::remove_all(path_, ec);
}

WorldFixture::WorldFixture() { Restart(1); }

WorldFixture::~WorldFixture() = default;

void WorldFixture::Restart(uint64_t seed) {
    // The old world goes first, so two never share the folder.
    world_.reset();
    host::WorldConfig config;
    config.seed = seed;
    config.fixedDeltaTime = 1.0f / 60.0f;
    config.dataDir = dir_.path();
    config.captureLog = true;
    world_ = std::make_unique<host::World>(config);
}

void WorldFixture::Step(int frames) {
    for (int i = 0; i < frames; ++i) world_->Step();
}

}  // namespace testing_support
