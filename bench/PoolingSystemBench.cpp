// Taking a copy from the pool and giving it back, with 20 templates of 50 copies each.
#include <benchmark/benchmark.h>

#include <string>
#include <vector>

#include "AllocationCount.h"
#include "core/PoolingSystem.h"
#include "host/GameObject.h"
#include "host/World.h"

namespace {

constexpr int kTemplates = 20;
constexpr int kCopies = 50;

/// Something for activation to wake, as every real template has.
class Blip : public host::BehaviourOf<Blip> {
public:
    int enables = 0;

protected:
    void OnEnable() override { ++enables; }
};

struct PoolScene {
    host::World world;
    PoolingSystem* pool = nullptr;
    std::vector<std::string> keys;

    /// Every template has `inUse` of its copies taken and not given back.
    explicit PoolScene(int inUse) {
        world.BeginBuild();
        pool = &world.CreateObject("Pool").AddComponent<PoolingSystem>();
        for (int i = 0; i < kTemplates; ++i) {
            keys.push_back("prefab_template_" + std::to_string(i));
            host::GameObject& t = world.CreateTemplate(keys.back());
            t.AddComponent<Blip>();
            pool->poolingItems.push_back({&t, kCopies});
        }
        world.EndBuild();
        world.Step();
        for (const std::string& key : keys)
            for (int k = 0; k < inUse; ++k) pool->InstantiateAPS(key, {}, {});
        world.Step();  // the taken copies start, as they would in play
    }
};

// Cycles through the templates: on average half the entries are passed over by name, then
// `inUse` taken copies before the first free one.
void BM_PoolTakeAndReturn(benchmark::State& state) {
    PoolScene scene(static_cast<int>(state.range(0)));
    size_t i = 0;
    const int64_t before = bench_support::Allocations();
    for (auto _ : state) {
        host::GameObject* item = scene.pool->InstantiateAPS(scene.keys[i], {1, 2, 0}, {});
        PoolingSystem::DestroyAPS(item);
        benchmark::DoNotOptimize(item);
        i = (i + 1) % scene.keys.size();
    }
    bench_support::ReportAllocations(state, before);
}
BENCHMARK(BM_PoolTakeAndReturn)->Arg(0)->Arg(25)->Arg(49);

// The worst take that finds a free copy: the last template, every copy but its last in use.
void BM_PoolTakeAndReturnWorstCase(benchmark::State& state) {
    PoolScene scene(kCopies - 1);
    const std::string& key = scene.keys.back();
    const int64_t before = bench_support::Allocations();
    for (auto _ : state) {
        host::GameObject* item = scene.pool->InstantiateAPS(key, {1, 2, 0}, {});
        PoolingSystem::DestroyAPS(item);
        benchmark::DoNotOptimize(item);
    }
    bench_support::ReportAllocations(state, before);
}
BENCHMARK(BM_PoolTakeAndReturnWorstCase);

// The search alone (no activation): the last template's entry, with `inUse` copies taken.
void BM_PoolFindFreeCopy(benchmark::State& state) {
    PoolScene scene(static_cast<int>(state.range(0)));
    const std::string& key = scene.keys.back();
    const int64_t before = bench_support::Allocations();
    for (auto _ : state) benchmark::DoNotOptimize(scene.pool->GetPooledItem(key));
    bench_support::ReportAllocations(state, before);
}
BENCHMARK(BM_PoolFindFreeCopy)->Arg(0)->Arg(49);

}  // namespace
