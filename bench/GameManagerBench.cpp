// The game manager's per-frame step during a run: every counting flag set, every display wired.
#include <benchmark/benchmark.h>

#include "AllocationCount.h"
#include "core/GameManager.h"
#include "host/AudioSource.h"
#include "host/GameObject.h"
#include "host/Text.h"
#include "host/World.h"

namespace {

/// Opens the per-frame step to the benchmark.
class MeasuredManager : public GameManager {
public:
    using GameManager::Update;
};

struct RunScene {
    host::World world;
    MeasuredManager* gm = nullptr;

    RunScene() {
        world.BeginBuild();
        host::GameObject& o = world.CreateObject("GameManager");
        gm = &o.AddComponent<MeasuredManager>();
        gm->distanceDisplay = &world.CreateObject("distance", &o).AddComponent<host::Text>();
        gm->frontStarA = &world.CreateObject("starA").transform();
        gm->frontStarB = &world.CreateObject("starB").transform();
        gm->musicAsource = &world.CreateObject("music").AddComponent<host::AudioSource>();
        world.EndBuild();
        world.Step();
        gm->countingAdTimer = true;
        gm->cooldownBetweenAds = 1e9f;
        gm->difficultyCounting = true;
        gm->currentSessionDistanceCounting = true;
        gm->worldSpeed = 1.3f;
    }
};

// The step alone; the distance changes every call, so the display text is rewritten each time.
void BM_GameManagerUpdate(benchmark::State& state) {
    RunScene scene;
    const int64_t before = bench_support::Allocations();
    for (auto _ : state) {
        scene.gm->Update();
        benchmark::DoNotOptimize(scene.gm->currentSessionDistanceTraveled);
    }
    bench_support::ReportAllocations(state, before);
}
BENCHMARK(BM_GameManagerUpdate);

// A whole frame of a world that holds only the manager and its displays.
void BM_WorldFrameWithGameManager(benchmark::State& state) {
    RunScene scene;
    const int64_t before = bench_support::Allocations();
    for (auto _ : state) scene.world.Step();
    bench_support::ReportAllocations(state, before);
}
BENCHMARK(BM_WorldFrameWithGameManager);

}  // namespace
