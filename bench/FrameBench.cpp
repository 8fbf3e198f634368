// The whole frame of the game (World::Step) beside a bare Box2D world holding the same bodies.
//
// The game scene is booted from the shipped designer data and flown by the demo pilot in god mode
// (runs never end, every hit kills). Before each frame the field is topped up through the pool to a
// number of active bodies (asteroids, coins, enemy shots and the player's lasers spread over the
// field, besides what the waves bring). After each game frame two bare b2Worlds copy the game's
// Box2D bodies, frame by frame: bodies that appeared are created with the same shapes, bodies
// that went are destroyed, every body is put where the game's is, then the world steps once with
// the same frame time. The first bare world has no collision filters (every shape meets every
// other, as the game did before it had its table); the second has the same filters and the same
// sleeping bodies as the game. Frames alternate game, bare, filtered in one process.
//
// Printed per count of active bodies: the mean time of each per frame, the ratios, the contacts of
// each world, the allocations per game frame (operator new, and every malloc of the process,
// which Box2D allocates through) and the copies the pool still had to add while timed (a pool
// whose stock is short grows; each new copy allocates).
//
//   frame_bench [--frames N] [--warmup N] [--game-only] [counts...]     (default 100 500 2000)
// --game-only skips the bare worlds (for profiling the game's frame alone).
#include <box2d/box2d.h>

#include <algorithm>
#include <chrono>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "AllocationCount.h"
#include "MallocCount.h"
#include "app/data/GameData.h"
#include "app/scene/Boot.h"
#include "core/GameManager.h"
#include "core/PoolKeys.h"
#include "core/PoolingSystem.h"
#include "host/Chance.h"
#include "host/PhysicsWorld2D.h"
#include "host/World.h"

namespace {

using Clock = std::chrono::steady_clock;

double Micros(Clock::duration d) { return std::chrono::duration<double, std::micro>(d).count(); }

/// A bare Box2D world that copies the bodies of another one.
class Mirror {
public:
    explicit Mirror(bool filtered) : filtered_(filtered), world_(b2Vec2{0.0f, 0.0f}) {
        world_.SetAllowSleeping(false);
    }

    /// Brings the copy up to date with `game` (bodies in and out, poses), then steps once.
    void Follow(const b2World& game, float seconds) {
        ++stamp_;
        for (const b2Body* gb = game.GetBodyList(); gb; gb = gb->GetNext()) {
            auto it = copies_.find(gb);
            if (it != copies_.end() && !Same(it->second, *gb)) {
                world_.DestroyBody(it->second.body);
                copies_.erase(it);
                it = copies_.end();
            }
            if (it == copies_.end()) it = copies_.emplace(gb, Copy(*gb)).first;
            Entry& e = it->second;
            e.stamp = stamp_;
            if (e.body->GetPosition() != gb->GetPosition() || e.body->GetAngle() != gb->GetAngle())
                e.body->SetTransform(gb->GetPosition(), gb->GetAngle());
            if (gb->GetType() == b2_dynamicBody) {
                e.body->SetLinearVelocity(gb->GetLinearVelocity());
                e.body->SetAngularVelocity(gb->GetAngularVelocity());
                if (filtered_ && e.body->IsAwake() != gb->IsAwake()) e.body->SetAwake(gb->IsAwake());
            }
        }
        for (auto it = copies_.begin(); it != copies_.end();) {
            if (it->second.stamp == stamp_) {
                ++it;
                continue;
            }
            world_.DestroyBody(it->second.body);
            it = copies_.erase(it);
        }
        world_.Step(seconds, 8, 3);
    }

    int contacts() const { return world_.GetContactCount(); }
    int bodies() const { return world_.GetBodyCount(); }

private:
    struct Entry {
        b2Body* body;
        uintptr_t owner;          // the game body's user data: the component it stands for
        const b2Fixture* first;   // and its first fixture, to notice a body made anew in its place
        uint64_t stamp;
    };

    static bool Same(const Entry& e, const b2Body& gb) {
        return e.owner == const_cast<b2Body&>(gb).GetUserData().pointer && e.first == gb.GetFixtureList();
    }

    Entry Copy(const b2Body& gb) {
        b2BodyDef def;
        def.type = gb.GetType();
        def.position = gb.GetPosition();
        def.angle = gb.GetAngle();
        def.fixedRotation = gb.IsFixedRotation();
        def.gravityScale = gb.GetGravityScale();
        def.linearDamping = gb.GetLinearDamping();
        def.angularDamping = gb.GetAngularDamping();
        b2Body* body = world_.CreateBody(&def);
        for (const b2Fixture* f = gb.GetFixtureList(); f; f = f->GetNext()) {
            b2FixtureDef fd;
            fd.shape = f->GetShape();
            fd.isSensor = f->IsSensor();
            fd.density = f->GetDensity();
            fd.friction = f->GetFriction();
            if (filtered_) fd.filter = f->GetFilterData();
            body->CreateFixture(&fd);
        }
        if (gb.GetType() == b2_dynamicBody) {
            b2MassData md;
            gb.GetMassData(&md);
            body->SetMassData(&md);
        }
        return {body, const_cast<b2Body&>(gb).GetUserData().pointer, gb.GetFixtureList(), 0};
    }

    bool filtered_;
    b2World world_;
    std::unordered_map<const b2Body*, Entry> copies_;
    uint64_t stamp_ = 0;
};

struct Figures {
    double game = 0, bare = 0, filtered = 0;  // µs per frame
    double gameContacts = 0, bareContacts = 0, filteredContacts = 0;
    double bodies = 0;
    double allocs = 0, mallocs = 0;  // per game frame
    double grown = 0;                // objects the pool added during the timed frames
};

/// The booted game with its own data folder, topped up to a count of active bodies.
class Field {
public:
    Field(GameData& data, int target) : target_(target), chance_(11) {
        std::string pattern = (std::filesystem::temp_directory_path() / "starlane-frame-bench-XXXXXX").string();
        if (::mkdtemp(pattern.data())) folder_ = pattern;
        host::WorldConfig config;
        config.seed = 7;
        config.dataDir = folder_;
        world_ = std::make_unique<host::World>(config);
        Boot::Start(*world_, &data, true);
        world_->Step();
        if (GameManager::gManager) GameManager::gManager->godMode = true;
    }
    ~Field() {
        world_.reset();
        std::error_code ec;
        if (!folder_.empty()) std::filesystem::remove_all(folder_, ec);
    }

    host::World& world() { return *world_; }
    const b2World& box2d() { return world_->physics().box2dWorld(); }

    /// Takes copies from the pool until the next step holds `target` active bodies.
    void TopUp() {
        PoolingSystem* pool = PoolingSystem::Instance;
        if (!pool) return;
        static constexpr std::string_view kKinds[] = {pool_keys::kAsteroid, pool_keys::kCoin,
                                                      pool_keys::kIncProjectileMedium, pool_keys::kDefaultLaser};
        int bodies = box2d().GetBodyCount();
        for (int tries = 0; bodies < target_ && tries < 4 * target_; ++tries) {
            const std::string_view key = kKinds[next_++ % std::size(kKinds)];
            const host::Vec3 at{chance_.Range(-13.0f, 13.0f), chance_.Range(-7.5f, 7.5f), 0.0f};
            if (pool->InstantiateAPS(key, at, host::Quaternion::Identity())) ++bodies;
        }
    }

private:
    int target_;
    host::Chance chance_;
    size_t next_ = 0;
    std::string folder_;
    std::unique_ptr<host::World> world_;
};

Figures Measure(GameData& data, int target, int warmup, int frames, bool mirrors) {
    Field field(data, target);
    Mirror bare(false);
    Mirror filtered(true);
    const float dt = field.world().config().fixedDeltaTime;
    for (int i = 0; i < warmup; ++i) {
        field.TopUp();
        field.world().Step();
        if (!mirrors) continue;
        bare.Follow(field.box2d(), dt);
        filtered.Follow(field.box2d(), dt);
    }
    Figures f;
    Clock::duration game{}, plain{}, filt{};
    int64_t allocs = 0, mallocs = 0;
    const size_t objectsBefore = field.world().objects().size();
    for (int i = 0; i < frames; ++i) {
        field.TopUp();
        const int64_t a0 = bench_support::Allocations();
        const int64_t m0 = bench_support::Mallocs();
        const auto t0 = Clock::now();
        field.world().Step();
        const auto t1 = Clock::now();
        allocs += bench_support::Allocations() - a0;
        mallocs += bench_support::Mallocs() - m0;
        if (mirrors) bare.Follow(field.box2d(), dt);
        const auto t2 = Clock::now();
        if (mirrors) filtered.Follow(field.box2d(), dt);
        const auto t3 = Clock::now();
        game += t1 - t0;
        plain += t2 - t1;
        filt += t3 - t2;
        f.gameContacts += field.box2d().GetContactCount();
        f.bareContacts += bare.contacts();
        f.filteredContacts += filtered.contacts();
        f.bodies += field.box2d().GetBodyCount();
    }
    f.grown = static_cast<double>(field.world().objects().size() - objectsBefore);
    const double n = frames;
    f.game = Micros(game) / n;
    f.bare = Micros(plain) / n;
    f.filtered = Micros(filt) / n;
    f.gameContacts /= n;
    f.bareContacts /= n;
    f.filteredContacts /= n;
    f.bodies /= n;
    f.allocs = static_cast<double>(allocs) / n;
    f.mallocs = static_cast<double>(mallocs) / n;
    return f;
}

}  // namespace

int main(int argc, char** argv) {
    int frames = 2000;
    int warmup = 3000;
    bool mirrors = true;
    std::vector<int> counts;
    for (int i = 1; i < argc; ++i) {
        const std::string_view a = argv[i];
        if (a == "--frames" && i + 1 < argc) {
            frames = std::max(1, std::atoi(argv[++i]));
        } else if (a == "--warmup" && i + 1 < argc) {
            warmup = std::max(0, std::atoi(argv[++i]));
        } else if (a == "--game-only") {
            mirrors = false;
        } else if (!a.empty() && a[0] != '-' && std::atoi(argv[i]) > 0) {
            counts.push_back(std::atoi(argv[i]));
        } else {
            std::fprintf(stderr, "usage: frame_bench [--frames N] [--warmup N] [--game-only] [counts...]\n");
            return 2;
        }
    }
    if (counts.empty()) counts = {100, 500, 2000};

    std::string error;
    std::unique_ptr<GameData> data = GameData::Load(STARLANE_SOURCE_DIR "/data", error);
    if (!data) {
        std::fprintf(stderr, "frame_bench: %s\n", error.c_str());
        return 1;
    }
    std::printf("frame_bench: %d frames after %d of warm-up; times in µs per frame\n", frames, warmup);
    std::printf("%7s %7s | %9s %9s %9s | %6s %6s | %8s %8s %8s | %7s %8s %6s\n", "target", "bodies", "game",
                "bare", "filtered", "g/bare", "g/filt", "contacts", "bare", "filtered", "allocs", "mallocs", "grown");
    for (int target : counts) {
        const Figures f = Measure(*data, target, warmup, frames, mirrors);
        std::printf("%7d %7.0f | %9.1f %9.1f %9.1f | %6.2f %6.2f | %8.0f %8.0f %8.0f | %7.3f %8.3f %6.0f\n", target,
                    f.bodies, f.game, f.bare, f.filtered, f.game / f.bare, f.game / f.filtered, f.gameContacts,
                    f.bareContacts, f.filteredContacts, f.allocs, f.mallocs, f.grown);
        std::fflush(stdout);
    }
    return 0;
}
