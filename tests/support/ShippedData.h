#pragma once
// The shipped designer data (the source tree's data/), read once per test program on first use and
// shared by every suite that needs it. Scenes built from it leave its records as read, so tests
// may share it; a test that needs changed data reads its own copy.

#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "app/cli/CommandLine.h"
#include "app/data/Assets.h"
#include "app/data/GameData.h"
#include "app/scene/Boot.h"

namespace testing_support {

/// The game's records alone (no art, no sounds): the scene of flat quads and silent sources.
inline GameData& ShippedData() {
    static const std::unique_ptr<GameData> data = [] {
        std::string error;
        auto d = GameData::Load(STARLANE_SOURCE_DIR "/data", error);
        EXPECT_NE(d, nullptr) << error;
        return d;
    }();
    return *data;
}

/// The data as a headless run loads it: the records with their art and sounds (the clips' lengths,
/// no samples; a song's end is part of a run's timing).
inline GameData& ShippedRunData() {
    static const std::unique_ptr<GameData> data = [] {
        CommandLine cl;
        cl.headless = true;
        cl.gameData = STARLANE_SOURCE_DIR "/data";
        bool failed = false;
        auto d = Boot::LoadData(cl, failed);
        EXPECT_NE(d, nullptr) << "the shipped data does not load";
        return d;
    }();
    return *data;
}

/// The game's looks and sounds, as a window run loads them (the clips rendered when installed).
inline const Assets& ShippedAssets() {
    static const std::unique_ptr<Assets> assets = [] {
        std::string error;
        auto a = Assets::Load(STARLANE_SOURCE_DIR "/data", error);
        EXPECT_NE(a, nullptr) << error;
        return a;
    }();
    return *assets;
}

}  // namespace testing_support
