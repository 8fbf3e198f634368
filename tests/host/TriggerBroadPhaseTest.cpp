// The trigger broad phase: the pairs it finds are exactly those every pair of proxies tested one
// by one gives, through moves, filter changes and removals; begun and ended pairs come out in
// pair order.
#include <algorithm>
#include <cstdint>
#include <random>
#include <set>
#include <utility>
#include <vector>

#include <gtest/gtest.h>

#include "host/TriggerBroadPhase.h"

namespace {

using host::TriggerBroadPhase;
using PairSet = std::set<std::pair<int, int>>;  // indices into Field::things, lower serial first

struct Thing {
    TriggerBroadPhase::ProxyDef def;
    b2PolygonShape box;
    b2CircleShape circle;
    bool isCircle = false;
    b2Transform xf;
    int32_t proxy = -1;
    const b2Shape& shape() const { return isCircle ? static_cast<const b2Shape&>(circle) : box; }
};

/// A field of boxes and circles in a few kinds of filter, on a few shared bodies.
class Field {
public:
    explicit Field(unsigned seed, int count) : rng_(seed) {
        things.resize(static_cast<size_t>(count));
        for (int i = 0; i < count; ++i) {
            Thing& t = things[static_cast<size_t>(i)];
            t.def.user = &t;
            t.def.serial = static_cast<uint32_t>(count - i);  // serials need not follow the handles
            t.isCircle = i % 3 == 0;
            t.box.SetAsBox(Uniform(0.05f, 0.8f), Uniform(0.05f, 0.8f), b2Vec2(Uniform(-0.3f, 0.3f), 0.0f),
                           Uniform(0.0f, 3.0f));
            t.circle.m_radius = Uniform(0.05f, 0.8f);
            Refilter(t);
            t.def.body = i % 7 == 0 ? &bodies_[static_cast<size_t>(i % 2)] : nullptr;
            Move(t);
            t.proxy = phase.Create(t.def, t.shape(), t.xf);
        }
    }

    float Uniform(float a, float b) { return std::uniform_real_distribution<float>(a, b)(rng_); }

    void Refilter(Thing& t) {
        static constexpr uint16_t kCategories[] = {0x1, 0x2, 0x4, 0x8};
        static constexpr uint16_t kMasks[] = {0xFFFF, 0x2 | 0x4, 0x1, 0x8 | 0x1};
        const int k = std::uniform_int_distribution<int>(0, 3)(rng_);
        t.def.category = kCategories[k];
        t.def.mask = kMasks[std::uniform_int_distribution<int>(0, 3)(rng_)];
        t.def.trigger = std::uniform_int_distribution<int>(0, 3)(rng_) != 0;
        t.def.fixed = std::uniform_int_distribution<int>(0, 4)(rng_) == 0;
    }

    void Move(Thing& t) { t.xf.Set(b2Vec2(Uniform(-8.0f, 8.0f), Uniform(-3.0f, 3.0f)), Uniform(-3.0f, 3.0f)); }

    /// Every pair that should touch, tested one by one.
    PairSet Expected() const {
        PairSet out;
        for (size_t i = 0; i < things.size(); ++i) {
            for (size_t j = i + 1; j < things.size(); ++j) {
                const Thing& a = things[i];
                const Thing& b = things[j];
                if (a.proxy < 0 || b.proxy < 0) continue;
                if (!a.def.trigger && !b.def.trigger) continue;
                if (a.def.fixed && b.def.fixed) continue;
                if (a.def.body && a.def.body == b.def.body) continue;
                if (!(a.def.mask & b.def.category) || !(a.def.category & b.def.mask)) continue;
                if (!b2TestOverlap(&a.shape(), 0, &b.shape(), 0, a.xf, b.xf)) continue;
                out.insert(a.def.serial < b.def.serial ? Named(&a, &b) : Named(&b, &a));
            }
        }
        return out;
    }

    std::pair<int, int> Named(const void* a, const void* b) const {
        const auto* ta = static_cast<const Thing*>(a);
        const auto* tb = static_cast<const Thing*>(b);
        return {static_cast<int>(ta - things.data()), static_cast<int>(tb - things.data())};
    }

    TriggerBroadPhase phase;
    std::vector<Thing> things;

private:
    std::mt19937 rng_;
    int bodies_[2]{};
};

/// The lower serial comes first in each pair, and the pairs are in order of (lower, higher) serial.
void ExpectInPairOrder(const std::vector<TriggerBroadPhase::Pair>& pairs) {
    uint64_t last = 0;
    for (const auto& p : pairs) {
        const uint32_t a = static_cast<const Thing*>(p.a)->def.serial;
        const uint32_t b = static_cast<const Thing*>(p.b)->def.serial;
        EXPECT_LT(a, b);
        const uint64_t key = (static_cast<uint64_t>(a) << 32) | b;
        EXPECT_GT(key, last);
        last = key;
    }
}

TEST(TriggerBroadPhaseTest, FindsExactlyThePairsThatTouchThroughMovesFilterChangesAndRemovals) {
    for (const unsigned seed : {1u, 2u, 3u}) {
        Field f(seed, 160);
        PairSet touching;
        for (int round = 0; round < 12; ++round) {
            std::vector<TriggerBroadPhase::Pair> ended, begun;
            f.phase.Update(ended, begun);
            ExpectInPairOrder(ended);
            ExpectInPairOrder(begun);
            for (const auto& p : ended) EXPECT_EQ(touching.erase(f.Named(p.a, p.b)), 1u) << "ended, never begun";
            for (const auto& p : begun) EXPECT_TRUE(touching.insert(f.Named(p.a, p.b)).second) << "begun twice";
            ASSERT_EQ(touching, f.Expected()) << "seed " << seed << ", round " << round;
            EXPECT_EQ(f.phase.touchingCount(), static_cast<int>(touching.size()));
            if (round == 0) {
                ASSERT_FALSE(touching.empty()) << "the field is too sparse to show anything";
            }

            // Between updates: some move a little, some jump, some change filter, some leave
            // (their pairs end at once) and come back.
            for (size_t i = 0; i < f.things.size(); ++i) {
                Thing& t = f.things[i];
                const int what = static_cast<int>((i * 7 + static_cast<size_t>(round) * 3) % 10);
                if (t.proxy < 0) {
                    t.proxy = f.phase.Create(t.def, t.shape(), t.xf);
                } else if (what < 4) {
                    t.xf.p += b2Vec2(f.Uniform(-0.3f, 0.3f), f.Uniform(-0.3f, 0.3f));
                    f.phase.SetTransform(t.proxy, t.xf);
                } else if (what == 4) {
                    f.Move(t);
                    f.phase.SetTransform(t.proxy, t.xf);
                } else if (what == 5) {
                    const bool trigger = t.def.trigger;  // a proxy keeps the trigger flag it was made with
                    f.Refilter(t);
                    t.def.trigger = trigger;
                    f.phase.SetFilter(t.proxy, t.def.category, t.def.mask, t.def.fixed);
                } else if (what == 6 && round % 2 == 1) {
                    std::vector<TriggerBroadPhase::Pair> gone;
                    f.phase.Destroy(t.proxy, gone);
                    ExpectInPairOrder(gone);
                    for (const auto& p : gone) {
                        EXPECT_TRUE(p.a == &t || p.b == &t);
                        EXPECT_EQ(touching.erase(f.Named(p.a, p.b)), 1u);
                    }
                    t.proxy = -1;
                }
            }
        }
    }
}

}  // namespace
