// 200 objects each running an endless chain of eased value tweens (every completion stops its
// object's tweens and starts the next, as enemy movements do), stepped one frame at a time.
#include <benchmark/benchmark.h>

#include "AllocationCount.h"
#include "host/GameObject.h"
#include "host/Tweener.h"
#include "host/World.h"

namespace {

class Chain : public host::BehaviourOf<Chain> {
public:
    float value = 0.0f;

    void Next() {
        world().tweens().Stop(gameObject());
        world().tweens().Value<&Chain::Set, &Chain::Next>(*this, 0.0f, 1.0f, 0.5f, host::Ease::OutSine);
    }
    void Set(float v) { value = v; }

protected:
    void Start() override { Next(); }
};

void BM_TweenChains(benchmark::State& state) {
    host::World world;
    for (int i = 0; i < 200; ++i) world.CreateObject("ship").AddComponent<Chain>();
    world.Advance(1.0f);  // every chain has started and completed at least once
    const int64_t before = bench_support::Allocations();
    for (auto _ : state) world.Step();
    bench_support::ReportAllocations(state, before);
}
BENCHMARK(BM_TweenChains);

}  // namespace
