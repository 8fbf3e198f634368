// 500 bodies driven by their transforms, each with a trigger, as shots and enemies are: our
// physics step (placing the bodies, Box2D's step, contact delivery) beside Box2D's own step of
// the same bodies moved the same way.
#include <benchmark/benchmark.h>
#include <box2d/box2d.h>

#include <cmath>
#include <vector>

#include "AllocationCount.h"
#include "host/BoxCollider2D.h"
#include "host/GameObject.h"
#include "host/PhysicsWorld2D.h"
#include "host/Rigidbody2D.h"
#include "host/World.h"

namespace {

constexpr int kColumns = 25;
constexpr int kRows = 20;  // 500 bodies
constexpr float kSpacing = 1.2f;
constexpr float kStep = 1.0f / 60.0f;

/// Where body i is in frame f: rows sway sideways out of phase, so neighbours overlap by turns
/// and triggers begin and end all the time.
b2Vec2 PlaceOf(int i, int64_t frame) {
    const int col = i % kColumns;
    const int row = i / kColumns;
    const float sway = 0.5f * std::sin(static_cast<float>(frame) * 0.2f + static_cast<float>(col) * 1.7f);
    return {static_cast<float>(col) * kSpacing + sway, static_cast<float>(row) * kSpacing};
}

class TriggerCount : public host::BehaviourOf<TriggerCount> {
public:
    static inline int64_t begun = 0;

protected:
    void OnTriggerEnter2D(host::Collider2D&) override { ++begun; }
};

void BM_HostPhysicsStep(benchmark::State& state) {
    host::World world;
    std::vector<host::Transform*> bodies;
    for (int i = 0; i < kColumns * kRows; ++i) {
        host::GameObject& o = world.CreateObject("shot");
        o.AddComponent<host::Rigidbody2D>().bodyType = host::RigidbodyType2D::Kinematic;
        o.AddComponent<host::BoxCollider2D>().isTrigger = true;
        o.AddComponent<TriggerCount>();
        const b2Vec2 p = PlaceOf(i, 0);
        o.transform().SetPosition({p.x, p.y, 0});
        bodies.push_back(&o.transform());
    }
    host::PhysicsWorld2D& physics = world.physics();
    physics.Step(kStep);  // everything joins
    int64_t frame = 1;
    double box2dMs = 0.0;
    TriggerCount::begun = 0;
    const int64_t before = bench_support::Allocations();
    for (auto _ : state) {
        for (size_t i = 0; i < bodies.size(); ++i) {
            const b2Vec2 p = PlaceOf(static_cast<int>(i), frame);
            bodies[i]->SetPosition({p.x, p.y, 0});
        }
        physics.Step(kStep);
        box2dMs += physics.lastBox2DStepMilliseconds();
        ++frame;
    }
    bench_support::ReportAllocations(state, before);
    state.counters["box2d_ms"] = benchmark::Counter(box2dMs, benchmark::Counter::kAvgIterations);
    // Each contact that begins is told to the behaviours on both sides.
    state.counters["begins/step"] =
        benchmark::Counter(static_cast<double>(TriggerCount::begun) / 2.0, benchmark::Counter::kAvgIterations);
}
BENCHMARK(BM_HostPhysicsStep);

class CountBegins : public b2ContactListener {
public:
    void BeginContact(b2Contact*) override { ++begun; }
    int64_t begun = 0;
};

// Box2D alone cannot make two non-dynamic bodies meet, so these are dynamic bodies without
// gravity, placed anew before each step: the same work Box2D does inside our step.
void BM_Box2DStep(benchmark::State& state) {
    b2World world({0.0f, 0.0f});
    world.SetAllowSleeping(false);
    CountBegins listener;
    world.SetContactListener(&listener);
    std::vector<b2Body*> bodies;
    b2PolygonShape box;
    box.SetAsBox(0.5f, 0.5f);
    for (int i = 0; i < kColumns * kRows; ++i) {
        b2BodyDef def;
        def.type = b2_dynamicBody;
        def.position = PlaceOf(i, 0);
        def.fixedRotation = true;
        b2Body* b = world.CreateBody(&def);
        b2FixtureDef fd;
        fd.shape = &box;
        fd.isSensor = true;
        b->CreateFixture(&fd);
        bodies.push_back(b);
    }
    world.Step(kStep, 8, 3);
    int64_t frame = 1;
    listener.begun = 0;
    const int64_t before = bench_support::Allocations();
    for (auto _ : state) {
        for (size_t i = 0; i < bodies.size(); ++i) bodies[i]->SetTransform(PlaceOf(static_cast<int>(i), frame), 0.0f);
        world.Step(kStep, 8, 3);
        ++frame;
    }
    bench_support::ReportAllocations(state, before);
    state.counters["begins/step"] =
        benchmark::Counter(static_cast<double>(listener.begun), benchmark::Counter::kAvgIterations);
}
BENCHMARK(BM_Box2DStep);

}  // namespace
