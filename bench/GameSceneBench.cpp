// Whole world frames of the game itself: the scene the game boots, assembled from the shipped
// designer data, flown by the demo pilot in god mode (so runs never end and every hit kills). After
// a long warm-up one iteration is one frame; "allocs/op" counts operator new, "mallocs/op" every
// malloc of the process (Box2D allocates through malloc).
#include <benchmark/benchmark.h>

#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>

#include "AllocationCount.h"
#include "MallocCount.h"
#include "app/data/GameData.h"
#include "app/scene/GameScene.h"
#include "core/GameManager.h"
#include "host/World.h"

namespace {

constexpr int kWarmUpFrames = 20000;

/// The booted game, kept between runs of the benchmark; its saves go to a scratch folder.
struct Game {
    std::string folder;
    std::unique_ptr<GameData> data;
    std::unique_ptr<host::World> world;

    Game() {
        std::string tmpl = (std::filesystem::temp_directory_path() / "starlane-bench-XXXXXX").string();
        if (char* p = ::mkdtemp(tmpl.data())) folder = p;
        std::string error;
        data = GameData::Load(STARLANE_SOURCE_DIR "/data", error);
        if (!data) {
            std::fprintf(stderr, "game_bench: %s\n", error.c_str());
            std::exit(1);
        }
        host::WorldConfig config;
        config.seed = 7;
        config.dataDir = folder;
        world = std::make_unique<host::World>(config);
        GameScene::Build(*world, *data, {true});
        world->Step();
        if (GameManager::gManager) GameManager::gManager->godMode = true;
        for (int i = 0; i < kWarmUpFrames; ++i) world->Step();
    }
    ~Game() {
        world.reset();
        std::error_code ec;
        if (!folder.empty()) std::filesystem::remove_all(folder, ec);
    }
};

void BM_GameSceneFrame(benchmark::State& state) {
    static Game game;
    const size_t objectsBefore = game.world->objects().size();
    const int64_t allocs = bench_support::Allocations();
    const int64_t mallocs = bench_support::Mallocs();
    for (auto _ : state) game.world->Step();
    const int64_t mallocsAfter = bench_support::Mallocs();
    bench_support::ReportAllocations(state, allocs);
    bench_support::ReportMallocs(state, mallocs, mallocsAfter);
    state.counters["objects"] = static_cast<double>(game.world->objects().size());
    state.counters["new objects"] = static_cast<double>(game.world->objects().size() - objectsBefore);
}
BENCHMARK(BM_GameSceneFrame)->MinTime(1.0);

}  // namespace
