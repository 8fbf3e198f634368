#pragma once
// The physics world's own search for trigger overlaps, beside Box2D (which keeps the solid
// shapes, their contacts and the solver).
//
// Every collider in the physics world has a proxy here: its shape in its body's frame, its
// body's pose and bounding box, its collision filter, whether it is a trigger and whether its
// body is fixed (static). Update() finds every pair that touches now and may report:
//   - at least one of the two is a trigger (two solid shapes are Box2D's business),
//   - not both fixed, not on the same body,
//   - each one's category has a bit in the other's mask,
//   - their shapes overlap by Box2D's own test (b2TestOverlap, the same one Box2D uses for
//     sensors, polygon skins included).
// The search keeps the proxies in groups of the same filter, trigger flag and fixedness, each
// group sorted along x; only pairs of groups that may meet are swept against each other, so the
// many pairs the filters refuse (shots beside shots, coins beside rocks) are never looked at.
//
// Pairs are named by the serials of their two proxies (lower first), which the owner gives out
// once per collider in a fixed order; the begun and ended pairs of an update come out in the
// order of those names, the lower-serial proxy first in each. Nothing here allocates once its
// vectors have grown to the number of proxies and pairs in use.

#include <box2d/b2_circle_shape.h>
#include <box2d/b2_collision.h>
#include <box2d/b2_math.h>
#include <box2d/b2_polygon_shape.h>

#include <cstdint>
#include <vector>

namespace host {

class TriggerBroadPhase {
public:
    struct ProxyDef {
        void* user = nullptr;  // handed back in pairs and ray hits
        const void* body = nullptr;  // proxies of the same body never pair (null: its own)
        uint32_t serial = 0;  // orders the pairs; unique per proxy
        uint16_t category = 0x0001;
        uint16_t mask = 0xFFFF;
        bool trigger = false;
        bool fixed = false;  // on a static body (two fixed proxies never pair)
    };
    struct Pair {
        void* a;  // the one of lower serial
        void* b;
    };
    struct RayHit {
        void* user = nullptr;
        float fraction = 1.0f;
        b2Vec2 normal{0.0f, 0.0f};
    };

    TriggerBroadPhase();

    /// A new proxy with a copy of `shape` (a box or a circle) at `xf`; returns its handle.
    int32_t Create(const ProxyDef& def, const b2Shape& shape, const b2Transform& xf);
    /// Removes a proxy; its touching pairs end now and are appended to `ended`, in pair order.
    void Destroy(int32_t proxy, std::vector<Pair>& ended);
    void SetShape(int32_t proxy, const b2Shape& shape);
    void SetTransform(int32_t proxy, const b2Transform& xf);
    /// A changed filter or fixedness takes effect at the next Update (pairs it now refuses end
    /// there).
    void SetFilter(int32_t proxy, uint16_t category, uint16_t mask, bool fixed);
    const b2Transform& transform(int32_t proxy) const { return proxies_[static_cast<size_t>(proxy)].xf; }

    /// Finds the pairs that touch now; appends those that ended since the last update to
    /// `ended`, then those that began to `begun`, each in pair order.
    void Update(std::vector<Pair>& ended, std::vector<Pair>& begun);

    /// The nearest trigger proxy on the segment p1 to p2 (filters ignored), where it is now.
    RayHit RayCastTriggers(b2Vec2 p1, b2Vec2 p2) const;
    /// A trigger proxy (the one of lowest serial) whose shape holds `point`, or null.
    void* TriggerAt(b2Vec2 point) const;

    /// Pairs touching as of the last update.
    int touchingCount() const { return static_cast<int>(touching_.size()); }
    int proxyCount() const { return live_; }

    /// Calls `f(def, shape, xf)` for every proxy, in handle order.
    template <class F>
    void ForEach(F&& f) const {
        for (const Proxy& p : proxies_)
            if (p.alive) f(p.def, p.shape(), p.xf);
    }

private:
    struct Proxy {
        ProxyDef def;
        b2PolygonShape box;
        b2CircleShape circle;
        bool isCircle = false;
        bool alive = false;
        b2Transform xf;
        int32_t group = -1;  // the group it belongs in
        int32_t listed = -1;  // the group whose list holds it
        const b2Shape& shape() const { return isCircle ? static_cast<const b2Shape&>(circle) : box; }
    };
    struct Entry {  // a proxy in its group's list, with a copy of its box for the sweep
        float minX, maxX, minY, maxY;
        int32_t proxy;
    };
    struct Group {
        uint16_t category, mask;
        bool trigger, fixed;
        std::vector<Entry> list;  // sorted by minX at each update
    };
    struct Touch {
        uint64_t key;  // lower serial << 32 | higher serial
        int32_t a, b;  // proxies, the lower serial first
        bool operator<(const Touch& o) const { return key < o.key; }
    };

    void Bound(int32_t id);
    int32_t GroupOf(const ProxyDef& def);
    void Regroup(int32_t proxy);
    void Refresh();
    void SweepOne(const Group& g);
    void SweepTwo(const Group& a, const Group& b);
    void Test(const Entry& ea, const Entry& eb);

    std::vector<Proxy> proxies_;
    // Beside the proxies, packed for the scans of every update and query: each one's box, and
    // whether it is a live trigger (rays and points look at those).
    std::vector<b2AABB> boxes_;
    std::vector<uint8_t> liveTrigger_;
    std::vector<int32_t> free_;  // handles to reuse
    std::vector<int32_t> dropped_;  // destroyed since the last update: free once out of the lists
    std::vector<int32_t> joining_;  // to be put in their group's list at the next update
    std::vector<Group> groups_;
    std::vector<std::vector<Entry>> spareLists_;  // reserved lists for groups still to come
    std::vector<std::pair<int32_t, int32_t>> meeting_;  // pairs of groups that may meet
    size_t meetingFor_ = 0;  // groups_ size meeting_ was worked out for
    std::vector<Touch> touching_;  // sorted by key
    std::vector<Touch> found_;
    int live_ = 0;
};

}  // namespace host
