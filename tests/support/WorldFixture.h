#pragma once
// A fresh world for each test: chance seeded with 1, every log line captured, a temporary data
// folder removed afterwards, and a fixed frame time of 1/60 s. Step(n) runs n frames;
// Advance(seconds) runs whole frames until that much time has passed.

#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "host/Log.h"
#include "host/World.h"

namespace testing_support {

/// A temporary folder, removed with everything in it when the object goes.
class TempDir {
public:
    TempDir();
    ~TempDir();
    TempDir(const TempDir&) = delete;
    TempDir& operator=(const TempDir&) = delete;
    const std::string& path() const { return path_; }

private:
    std::string path_;
};

class WorldFixture : public ::testing::Test {
protected:
    WorldFixture();
    ~WorldFixture() override;

    host::World& world() { return *world_; }
    host::Log& log() { return world_->log(); }
    const std::string& dataDir() const { return dir_.path(); }

    void Step(int frames = 1);
    void Advance(float seconds) { world_->Advance(seconds); }
    /// Replaces the world by a new one on the same data folder (a restart of the game).
    void Restart(uint64_t seed = 1);
    /// Whether a captured line equals `text` exactly.
    bool Logged(std::string_view text) const { return world_->log().Contains(text); }

private:
    TempDir dir_;
    std::unique_ptr<host::World> world_;
};

}  // namespace testing_support
