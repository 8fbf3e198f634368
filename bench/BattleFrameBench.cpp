// Whole world frames of a run in full battle, in the game's own scene: the scene assembly builds
// it from the shipped designer data with the waves of a small data folder of the benchmark's own
// (bench/data/battle, bench/data/patrol). The player's rocket ship is steered up and down and fires
// every frame; god mode keeps it alive and makes every hit a kill or a break, so deaths, coins,
// score labels, explosions, rocket blasts and asteroid pieces happen all the time. After a long
// warm-up (every copy used, every list at its peak) one iteration is one frame. "allocs/op" counts
// operator new, "mallocs/op" every malloc of the process (Box2D allocates through malloc), "pool
// growth" the copies the pool had to add during the timed frames.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <map>
#include <memory>
#include <optional>
#include <string>

#include "AllocationCount.h"
#include "MallocCount.h"
#include "app/data/GameData.h"
#include "app/scene/GameScene.h"
#include "core/GameManager.h"
#include "core/PoolingSystem.h"
#include "host/DataFolder.h"
#include "host/GameObject.h"
#include "host/Input.h"
#include "host/World.h"

namespace {

/// A data folder of its own for the save the manager writes at start-up, removed afterwards.
class ScratchFolder {
public:
    ScratchFolder() {
        std::string pattern = (std::filesystem::temp_directory_path() / "starlane-bench-XXXXXX").string();
        if (::mkdtemp(pattern.data())) path_ = pattern;
    }
    ~ScratchFolder() {
        std::error_code ec;
        if (!path_.empty()) std::filesystem::remove_all(path_, ec);
    }
    ScratchFolder(const ScratchFolder&) = delete;
    ScratchFolder& operator=(const ScratchFolder&) = delete;
    const std::string& path() const { return path_; }

private:
    std::string path_;
};

/// What a scene holds beyond the shipped data.
struct SceneKind {
    /// The benchmark's folder whose files replace the shipped ones (its waves).
    const char* folder;
    /// The ship fires (Space every frame); otherwise it only steers.
    bool fire;
};

/// Waves of five to eight ships and asteroids, the ship firing lasers and rockets.
constexpr SceneKind kBattle{"battle", true};
/// One or two ships at a time that fly in, shoot and leave; the ship only steers.
constexpr SceneKind kPatrol{"patrol", false};

/// A missile-capable ship of the store (rockets every sixth shot).
constexpr int kRocketShip = 2;

/// The ship's steering: a cosine on the "Vertical" axis, so ships entering further out live to
/// shoot, ram and leave.
constexpr float kSteerAmplitude = 0.35f;
constexpr float kSteerPeriodFrames = 240.0f;

/// The shipped designer data with the files of `kind`'s folder in place of their namesakes.
std::unique_ptr<GameData> LoadData(const SceneKind& kind) {
    std::map<std::string, std::string> files;
    const std::string shipped = STARLANE_SOURCE_DIR "/data/";
    const std::string own = STARLANE_SOURCE_DIR "/bench/data/" + std::string(kind.folder) + "/";
    for (const std::string& name : GameData::FileNames()) {
        int number = 0;
        std::optional<std::string> text = host::DataFolder::ReadFile(own + name, nullptr, &number);
        if (!text) text = host::DataFolder::ReadFile(shipped + name, nullptr, &number);
        if (text) files[name] = std::move(*text);
    }
    std::string error;
    std::unique_ptr<GameData> data = GameData::FromTexts(files, error);
    if (!data) {
        std::fprintf(stderr, "battle_bench: %s: %s\n", kind.folder, error.c_str());
        std::exit(1);
    }
    return data;
}

class BattleScene {
public:
    explicit BattleScene(const SceneKind& kind) : kind_(kind), data_(LoadData(kind)), world_(Config(folder_)) {
        GameScene::Build(world_, *data_, {});
        gm_ = GameManager::gManager;
        pool_ = PoolingSystem::Instance;
        if (!gm_ || !pool_) {
            std::fprintf(stderr, "battle_bench: the scene has no game manager or pool\n");
            std::exit(1);
        }
        // The rocket ship, equipped before the scene's first run starts.
        gm_->phantom = true;
        gm_->EquipShip(kRocketShip);
        world_.Step();  // the pool makes its stock, the first run starts
        gm_->godMode = true;
    }

    GameManager& manager() { return *gm_; }

    /// One frame of play: steer, press fire, step the world.
    void Frame() {
        const float phase = static_cast<float>(frame_++) * (2.0f * 3.14159265f / kSteerPeriodFrames);
        world_.input().SetAxis("Vertical", kSteerAmplitude * std::cos(phase));
        if (kind_.fire) world_.input().TapKey(host::Key::Space);
        world_.Step();
    }
    void Frames(int n) {
        for (int i = 0; i < n; ++i) Frame();
    }

    size_t Objects() const { return world_.objects().size(); }
    size_t ActiveObjects() const {
        return static_cast<size_t>(std::count_if(world_.objects().begin(), world_.objects().end(),
                                                 [](const auto& o) { return o->activeInHierarchy(); }));
    }
    size_t PooledCopies() const {
        size_t n = 0;
        for (const auto& list : pool_->pooledItems) n += list.size();
        return n;
    }

private:
    static host::WorldConfig Config(const ScratchFolder& folder) {
        host::WorldConfig c;
        c.seed = 7;
        c.dataDir = folder.path();
        return c;
    }

    SceneKind kind_;
    ScratchFolder folder_;
    // The data records outlive the world that points at them.
    std::unique_ptr<GameData> data_;
    host::World world_;
    GameManager* gm_ = nullptr;
    PoolingSystem* pool_ = nullptr;
    int64_t frame_ = 0;
};

/// Frames run before the first timed frame: about five and a half minutes of play, a dozen wave
/// lists, so that every copy the battle needs has been used and every list has reached its peak.
constexpr int kWarmUpFrames = 20000;

/// The scene under measurement, kept from one run of a benchmark to the next so that every run
/// goes on with the same warmed-up battle. One scene at a time: the game manager and the pool are
/// the game's single instances.
BattleScene& SceneOf(const SceneKind& kind) {
    static std::unique_ptr<BattleScene> scene;
    static const SceneKind* built = nullptr;
    if (built != &kind) {
        scene.reset();
        scene = std::make_unique<BattleScene>(kind);
        scene->Frames(kWarmUpFrames);
        built = &kind;
    }
    return *scene;
}

void RunFrames(benchmark::State& state, const SceneKind& kind) {
    BattleScene& scene = SceneOf(kind);
    GameManager& gm = scene.manager();
    const size_t copiesBefore = scene.PooledCopies();
    const int killsBefore = gm.currentSessionShipsKilled;
    const int coinsBefore = gm.currentSessionCoinsCollected;
    const int64_t allocs = bench_support::Allocations();
    const int64_t mallocs = bench_support::Mallocs();
    for (auto _ : state) scene.Frame();
    // Both counts are read before the first counter goes in (the counter map allocates).
    const int64_t mallocsAfter = bench_support::Mallocs();
    bench_support::ReportAllocations(state, allocs);
    bench_support::ReportMallocs(state, mallocs, mallocsAfter);
    state.counters["objects"] = static_cast<double>(scene.Objects());
    state.counters["active"] = static_cast<double>(scene.ActiveObjects());
    state.counters["pool growth"] = static_cast<double>(scene.PooledCopies() - copiesBefore);
    state.counters["kills/op"] = benchmark::Counter(static_cast<double>(gm.currentSessionShipsKilled - killsBefore),
                                                    benchmark::Counter::kAvgIterations);
    state.counters["coins/op"] = benchmark::Counter(
        static_cast<double>(gm.currentSessionCoinsCollected - coinsBefore), benchmark::Counter::kAvgIterations);
}

// Full battle: waves of five to eight ships and asteroids, the ship firing lasers and rockets.
void BM_BattleFrame(benchmark::State& state) { RunFrames(state, kBattle); }
BENCHMARK(BM_BattleFrame)->MinTime(1.0);

// A quiet patrol: one or two ships at a time fly in, shoot and leave; the ship only steers.
void BM_PatrolFrame(benchmark::State& state) { RunFrames(state, kPatrol); }
BENCHMARK(BM_PatrolFrame);

}  // namespace
