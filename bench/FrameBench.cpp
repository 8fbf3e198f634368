// The whole frame of the game (World::Step) beside a bare Box2D world holding the same bodies.
//
// The game scene is booted from the shipped designer data and flown by the demo pilot in god mode
// (runs never end, every hit kills). Before each frame the field is topped up through the pool to a
// number of active bodies (asteroids, coins, enemy shots and the player's lasers spread over the
// field, besides what the waves bring). After each game frame two bare b2Worlds copy the game's
// colliders, frame by frame, every one of them a Box2D fixture (triggers included, as the game's
// world held them before it found trigger overlaps with a broad phase of its own): bodies that
// appeared are created with the same shapes, bodies that went are destroyed, every body is put
// where the game's is, then the world steps once with the same frame time. The first bare world
// has no collision filters (every shape meets every other, as the game did before it had its
// table); the second has the same filters and the same sleeping bodies as the game. Frames
// alternate game, bare, filtered in one process.
//
// Printed per count of active bodies: the mean time of each per frame (and of the game's trigger
// broad phase within its frame), the ratios, the contacts of each world (the game's: Box2D's
// solid contacts and the touching trigger pairs), the allocations per game frame (operator new, and every malloc of the process,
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
#include "host/Collider2D.h"
#include "host/PhysicsWorld2D.h"
#include "host/Rigidbody2D.h"
#include "host/World.h"

namespace {

using Clock = std::chrono::steady_clock;

double Micros(Clock::duration d) { return std::chrono::duration<double, std::micro>(d).count(); }

/// A bare Box2D world that holds every collider of the game as a Box2D fixture, triggers
/// included (as the game's world did before it found trigger overlaps itself).
class Mirror {
public:
    explicit Mirror(bool filtered) : filtered_(filtered), world_(b2Vec2{0.0f, 0.0f}) {
        world_.SetAllowSleeping(false);
        seen_.reserve(4096);
        gameBodies_.reserve(4096);
    }

    /// Makes and removes copies to match the game's bodies (not timed: the bookkeeping is the
    /// benchmark's own, and leaving out Box2D's creations and removals only favours the copy).
    void Prepare(const host::PhysicsWorld2D& game) {
        ++stamp_;
        gameBodies_.clear();
        for (const b2Body* gb = game.box2dWorld().GetBodyList(); gb; gb = gb->GetNext())
            gameBodies_[const_cast<b2Body*>(gb)->GetUserData().pointer] = gb;
        // The colliders of each owner (a rigid body, or a collider without one), in the game's order.
        seen_.clear();
        game.ForEachCollider([&](const host::Collider2D& c, const host::Rigidbody2D* rb, const b2Shape& shape,
                                 const b2Transform& xf) {
            const void* owner = rb ? static_cast<const void*>(rb) : &c;
            Seen& s = seen_[owner];
            s.rb = rb;
            s.xf = xf;
            s.signature = s.signature * 1000003u + reinterpret_cast<uintptr_t>(&c);
            s.parts.push_back({&c, &shape});
        });
        for (auto& [owner, s] : seen_) {
            auto it = copies_.find(owner);
            if (it != copies_.end() && it->second.signature != s.signature) {
                world_.DestroyBody(it->second.body);
                copies_.erase(it);
                it = copies_.end();
            }
            const b2Body* gb = nullptr;
            if (s.rb) {
                auto g = gameBodies_.find(reinterpret_cast<uintptr_t>(s.rb));
                if (g != gameBodies_.end()) gb = g->second;
            }
            if (it == copies_.end()) it = copies_.emplace(owner, Copy(s, gb)).first;
            Entry& e = it->second;
            e.stamp = stamp_;
            Update u{e.body, gb ? gb->GetPosition() : s.xf.p, gb ? gb->GetAngle() : s.xf.q.GetAngle(), gb};
            updates_.push_back(u);
        }
        for (auto it = copies_.begin(); it != copies_.end();) {
            if (it->second.stamp == stamp_) {
                ++it;
                continue;
            }
            world_.DestroyBody(it->second.body);
            it = copies_.erase(it);
        }
    }

    /// Puts every copy where the game's body is, then steps once (timed).
    void Step(float seconds) {
        for (const Update& u : updates_) {
            b2Body* body = u.body;
            if (body->GetPosition() != u.position || body->GetAngle() != u.angle) body->SetTransform(u.position, u.angle);
            const b2Body* gb = u.game;
            if (gb && gb->GetType() == b2_dynamicBody) {
                body->SetLinearVelocity(gb->GetLinearVelocity());
                body->SetAngularVelocity(gb->GetAngularVelocity());
                if (filtered_ && body->IsAwake() != gb->IsAwake()) body->SetAwake(gb->IsAwake());
            }
        }
        updates_.clear();
        world_.Step(seconds, 8, 3);
    }

    /// Contacts whose shapes touch (Box2D also keeps pairs whose boxes merely overlap).
    int contacts() const { return Touching(world_); }
    static int Touching(const b2World& w) {
        int n = 0;
        for (const b2Contact* c = w.GetContactList(); c; c = c->GetNext())
            if (c->IsTouching()) ++n;
        return n;
    }
    int bodies() const { return world_.GetBodyCount(); }

private:
    struct Part {
        const host::Collider2D* collider;
        const b2Shape* shape;
    };
    struct Seen {
        const host::Rigidbody2D* rb = nullptr;
        b2Transform xf;
        uint64_t signature = 0;  // which colliders it holds
        std::vector<Part> parts;
    };
    struct Entry {
        b2Body* body;
        uint64_t signature;
        uint64_t stamp;
    };
    struct Update {
        b2Body* body;
        b2Vec2 position;
        float angle;
        const b2Body* game;
    };

    Entry Copy(const Seen& s, const b2Body* gb) {
        b2BodyDef def;
        def.type = gb ? gb->GetType() : b2_staticBody;
        def.position = gb ? gb->GetPosition() : s.xf.p;
        def.angle = gb ? gb->GetAngle() : s.xf.q.GetAngle();
        if (gb) {
            def.fixedRotation = gb->IsFixedRotation();
            def.gravityScale = gb->GetGravityScale();
            def.linearDamping = gb->GetLinearDamping();
            def.angularDamping = gb->GetAngularDamping();
        }
        b2Body* body = world_.CreateBody(&def);
        for (const Part& p : s.parts) {
            b2FixtureDef fd;
            fd.shape = p.shape;
            fd.isSensor = p.collider->isTrigger;
            fd.density = 1.0f;
            fd.friction = 0.4f;
            if (filtered_) {
                fd.filter.categoryBits = p.collider->categoryBits;
                fd.filter.maskBits = p.collider->maskBits;
            }
            body->CreateFixture(&fd);
        }
        if (gb && gb->GetType() == b2_dynamicBody) {
            b2MassData md;
            gb->GetMassData(&md);
            body->SetMassData(&md);
        }
        return {body, s.signature, 0};
    }

    bool filtered_;
    b2World world_;
    std::unordered_map<const void*, Seen> seen_;
    std::unordered_map<uintptr_t, const b2Body*> gameBodies_;
    std::unordered_map<const void*, Entry> copies_;
    std::vector<Update> updates_;
    uint64_t stamp_ = 0;
};

struct Figures {
    double game = 0, bare = 0, filtered = 0;  // µs per frame
    double overlaps = 0;                       // µs per frame of the game's own trigger broad phase
    double gameContacts = 0, bareContacts = 0, filteredContacts = 0;
    double bodies = 0;
    double allocs = 0, mallocs = 0;  // per game frame
    double grown = 0;                // objects the pool added during the timed frames
};

/// The kinds of copy the field is topped up with.
constexpr std::string_view kKinds[] = {pool_keys::kAsteroid, pool_keys::kCoin, pool_keys::kIncProjectileMedium,
                                       pool_keys::kDefaultLaser};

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
        world_->physics().SetTimeTriggerPhase(true);
        // The battle of a full field needs more of everything than the shipped stocks: every
        // pool starts with four times its stock, and the kinds the field is topped up with (and
        // the rocks they break into) as many as the field holds (made at the first frame), so
        // the pool does not grow while the frames are timed.
        if (PoolingSystem* pool = PoolingSystem::Instance) {
            for (PoolingSystem::PoolingItems& item : pool->poolingItems) {
                item.amount = 4 * (item.amount > 0 ? item.amount : pool->defaultPoolAmount);
                for (const std::string_view kind : kKinds)
                    if (item.template_ && item.template_->name() == kind) item.amount = std::max(item.amount, target);
            }
        }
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
    const host::PhysicsWorld2D& physics() { return world_->physics(); }

    /// Takes copies from the pool until the next step holds `target` active bodies.
    void TopUp() {
        PoolingSystem* pool = PoolingSystem::Instance;
        if (!pool) return;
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
        bare.Prepare(field.physics());
        bare.Step(dt);
        filtered.Prepare(field.physics());
        filtered.Step(dt);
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
        if (mirrors) bare.Prepare(field.physics());
        const auto t2 = Clock::now();
        if (mirrors) bare.Step(dt);
        const auto t3 = Clock::now();
        if (mirrors) filtered.Prepare(field.physics());
        const auto t4 = Clock::now();
        if (mirrors) filtered.Step(dt);
        const auto t5 = Clock::now();
        game += t1 - t0;
        plain += t3 - t2;
        filt += t5 - t4;
        f.overlaps += 1000.0 * field.physics().lastTriggerPhaseMilliseconds();
        f.gameContacts += Mirror::Touching(field.box2d()) + field.physics().triggerContactCount();
        f.bareContacts += bare.contacts();
        f.filteredContacts += filtered.contacts();
        f.bodies += field.box2d().GetBodyCount();
    }
    f.grown = static_cast<double>(field.world().objects().size() - objectsBefore);
    const double n = frames;
    f.game = Micros(game) / n;
    f.bare = Micros(plain) / n;
    f.filtered = Micros(filt) / n;
    f.overlaps /= n;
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
    std::printf("%7s %7s | %9s %9s %9s %9s | %6s %6s | %8s %8s %8s | %7s %8s %6s\n", "target", "bodies", "game",
                "overlaps", "bare", "filtered", "g/bare", "g/filt", "contacts", "bare", "filtered", "allocs", "mallocs",
                "grown");
    for (int target : counts) {
        const Figures f = Measure(*data, target, warmup, frames, mirrors);
        std::printf("%7d %7.0f | %9.1f %9.1f %9.1f %9.1f | %6.2f %6.2f | %8.0f %8.0f %8.0f | %7.3f %8.3f %6.0f\n",
                    target, f.bodies, f.game, f.overlaps, f.bare, f.filtered, f.game / f.bare, f.game / f.filtered, f.gameContacts,
                    f.bareContacts, f.filteredContacts, f.allocs, f.mallocs, f.grown);
        std::fflush(stdout);
    }
    return 0;
}
