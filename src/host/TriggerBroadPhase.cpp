/*
 * Holds copies of collider shapes, poses and filters, and reports which pairs started or stopped
 * touching. A proxy's box is recomputed as soon as its shape or pose changes, so ray and point
 * queries see the change at once, while the group lists are brought up to date only when Update
 * begins. Until then new and regrouped handles wait in joining_ and destroyed ones in dropped_.
 * Update sweeps the group pairs in meeting_ along x, sorts the hits by serial key and merges them
 * with the previous set. proxies_, boxes_ and liveTrigger_ run in parallel, indexed by handle.
 */
#include "host/TriggerBroadPhase.h"

#include <algorithm>

namespace host {

namespace {

// Boxes are widened by this much, so that a pair Box2D's overlap test counts as touching (it
// allows a distance of about 1e-6) is never refused by its bounds first.
constexpr float kSlack = 1.0e-4f;
// Groups (kinds of filter) and proxies per group that the search makes room for up front.
constexpr size_t kGroupRoom = 32;
constexpr size_t kListRoom = 256;

// Both directions must agree. With category 1 and mask 2 against category 2 and mask 1 the pair
// meets; change the second mask to 2 and it is refused, since 1 & 2 is 0.
bool Meets(uint16_t categoryA, uint16_t maskA, uint16_t categoryB, uint16_t maskB) {
    return (maskA & categoryB) != 0 && (categoryA & maskB) != 0;
}

// The order of the arguments does not matter: serials 7 and 3 give (3 << 32) | 7 either way, so a
// pair has one key however the sweep came upon it, and keys sort by lower serial, then higher.
uint64_t KeyOf(uint32_t a, uint32_t b) {
    return a < b ? (static_cast<uint64_t>(a) << 32) | b : (static_cast<uint64_t>(b) << 32) | a;
}

}  // namespace

TriggerBroadPhase::TriggerBroadPhase() {
    proxies_.reserve(1024);
    boxes_.reserve(1024);
    liveTrigger_.reserve(1024);
    free_.reserve(1024);
    dropped_.reserve(1024);
    joining_.reserve(1024);
    groups_.reserve(kGroupRoom);
    // The lists of the groups that the filters in use will make, reserved now so that a kind of
    // collider first seen in play allocates nothing.
    spareLists_.resize(kGroupRoom);
    for (std::vector<Entry>& l : spareLists_) l.reserve(kListRoom);
    meeting_.reserve(64);
    // These two swap their storage at the end of each Update, so both get the same room.
    touching_.reserve(1024);
    found_.reserve(1024);
}

int32_t TriggerBroadPhase::Create(const ProxyDef& def, const b2Shape& shape, const b2Transform& xf) {
    int32_t id;
    // A handle comes back into use only after Refresh has cleared it out of the lists. Otherwise
    // the three parallel arrays grow together, which keeps one index valid for all of them.
    if (!free_.empty()) {
        id = free_.back();
        free_.pop_back();
    } else {
        id = static_cast<int32_t>(proxies_.size());
        proxies_.emplace_back();
        boxes_.emplace_back();
        liveTrigger_.push_back(0);
    }
    // Taken only after the growth above, which may move the array.
    Proxy& p = proxies_[static_cast<size_t>(id)];
    p.def = def;
    p.alive = true;
    p.listed = -1;
    p.xf = xf;
    // The pose has to be set before this call, because SetShape ends by computing the box from it.
    SetShape(id, shape);
    p.group = GroupOf(def);
    liveTrigger_[static_cast<size_t>(id)] = def.trigger ? 1 : 0;
    // The proxy enters its group's list at the next Update; queries can already find it through
    // boxes_ and liveTrigger_.
    joining_.push_back(id);
    ++live_;
    return id;
}

// Ends the pairs here rather than in the next Update, which therefore does not report them again.
// Removing them also keeps each handle in touching_ alive, so a later lookup of its user cannot
// land on a new proxy that took over the handle.
void TriggerBroadPhase::Destroy(int32_t id, std::vector<Pair>& ended) {
    Proxy& p = proxies_[static_cast<size_t>(id)];
    if (!p.alive) return;
    p.alive = false;
    liveTrigger_[static_cast<size_t>(id)] = 0;
    --live_;
    // Not free yet: a group list may still hold an entry for this handle until Refresh.
    dropped_.push_back(id);
    // Its pairs end now, in pair order; the rest keep theirs.
    auto kept = touching_.begin();
    for (auto it = touching_.begin(); it != touching_.end(); ++it) {
        if (it->a == id || it->b == id) {
            ended.push_back(
                {proxies_[static_cast<size_t>(it->a)].def.user, proxies_[static_cast<size_t>(it->b)].def.user});
        } else {
            *kept++ = *it;
        }
    }
    touching_.erase(kept, touching_.end());
}

// Anything that is not a circle is cast to a polygon, so the caller must pass only those two
// kinds. The member for the other kind keeps its old content, which shape() ignores.
void TriggerBroadPhase::SetShape(int32_t id, const b2Shape& shape) {
    Proxy& p = proxies_[static_cast<size_t>(id)];
    p.isCircle = shape.GetType() == b2Shape::e_circle;
    if (p.isCircle) {
        p.circle = static_cast<const b2CircleShape&>(shape);
    } else {
        p.box = static_cast<const b2PolygonShape&>(shape);
    }
    Bound(id);
}

void TriggerBroadPhase::SetTransform(int32_t id, const b2Transform& xf) {
    proxies_[static_cast<size_t>(id)].xf = xf;
    Bound(id);
}

void TriggerBroadPhase::SetFilter(int32_t id, uint16_t category, uint16_t mask, bool fixed) {
    Proxy& p = proxies_[static_cast<size_t>(id)];
    if (p.def.category == category && p.def.mask == mask && p.def.fixed == fixed) return;
    p.def.category = category;
    p.def.mask = mask;
    p.def.fixed = fixed;
    // The flag liveTrigger_ needs no update, since a filter change leaves the trigger flag as it
    // was.
    Regroup(id);
}

// Must run after each change of shape or pose, as the sweeps and both queries reject by this box
// before they look at the shape.
void TriggerBroadPhase::Bound(int32_t id) {
    const Proxy& p = proxies_[static_cast<size_t>(id)];
    b2AABB& box = boxes_[static_cast<size_t>(id)];
    if (p.isCircle) {
        // A circle's box without the general shape's virtual call.
        const b2Vec2 c = b2Mul(p.xf, p.circle.m_p);
        const float r = p.circle.m_radius + kSlack;
        box.lowerBound.Set(c.x - r, c.y - r);
        box.upperBound.Set(c.x + r, c.y + r);
        return;
    }
    p.box.ComputeAABB(&box, p.xf, 0);
    box.lowerBound -= b2Vec2(kSlack, kSlack);
    box.upperBound += b2Vec2(kSlack, kSlack);
}

// A linear search for the group with the same four values, adding one if there is none. Groups are
// never removed or reordered, so an index stored in a proxy stays valid, and a group that has
// emptied is found again when its filter returns.
int32_t TriggerBroadPhase::GroupOf(const ProxyDef& def) {
    for (size_t i = 0; i < groups_.size(); ++i) {
        const Group& g = groups_[i];
        if (g.category == def.category && g.mask == def.mask && g.trigger == def.trigger && g.fixed == def.fixed)
            return static_cast<int32_t>(i);
    }
    Group g{def.category, def.mask, def.trigger, def.fixed, {}};
    if (!spareLists_.empty()) {
        // Moving the vector hands over its reserved storage. Once the spares run out, a new group
        // starts with an unreserved list.
        g.list = std::move(spareLists_.back());
        spareLists_.pop_back();
    }
    groups_.push_back(std::move(g));
    return static_cast<int32_t>(groups_.size() - 1);
}

void TriggerBroadPhase::Regroup(int32_t id) {
    Proxy& p = proxies_[static_cast<size_t>(id)];
    const int32_t g = GroupOf(p.def);
    if (g == p.group) return;
    p.group = g;
    // The old list still holds the entry; Refresh drops it there because the group no longer
    // matches. A handle may be queued here more than once, which Refresh tolerates.
    joining_.push_back(id);
}

// ---------------------------------------------------------------------------------------------
// The update

void TriggerBroadPhase::Refresh() {
    // Lists drop what left them, copy the boxes of what stays, take in what joined, then sort.
    for (size_t gi = 0; gi < groups_.size(); ++gi) {
        // Compacts the list in place. Entries keep their relative order, so the list stays nearly
        // sorted for the insertion sort below.
        Group& g = groups_[gi];
        const auto group = static_cast<int32_t>(gi);
        auto kept = g.list.begin();
        for (const Entry& e : g.list) {
            Proxy& p = proxies_[static_cast<size_t>(e.proxy)];
            if (!p.alive || p.group != group) {
                // Cleared so that the joining step below adds the proxy to its new group.
                if (p.listed == group) p.listed = -1;
                continue;
            }
            const b2AABB& box = boxes_[static_cast<size_t>(e.proxy)];
            *kept++ = {box.lowerBound.x, box.upperBound.x, box.lowerBound.y, box.upperBound.y, e.proxy};
        }
        g.list.erase(kept, g.list.end());
    }
    for (const int32_t id : joining_) {
        Proxy& p = proxies_[static_cast<size_t>(id)];
        // Skips proxies destroyed while waiting, those queued twice, and those whose filter
        // changed and changed back before this update, which never left their list.
        if (!p.alive || p.listed == p.group) continue;
        p.listed = p.group;
        const b2AABB& box = boxes_[static_cast<size_t>(id)];
        groups_[static_cast<size_t>(p.group)].list.push_back(
            {box.lowerBound.x, box.upperBound.x, box.lowerBound.y, box.upperBound.y, id});
    }
    joining_.clear();
    // Safe to reuse only now. Had Create taken the handle earlier, the old entry would look alive
    // again and, in the same group, the proxy would be listed twice.
    for (const int32_t id : dropped_) free_.push_back(id);
    dropped_.clear();
    for (Group& g : groups_) {
        // Frame to frame the order barely changes: an insertion sort is close to one pass.
        // Entries of the same minX keep their handle order, so the sweep is the same every run.
        auto less = [](const Entry& x, const Entry& y) {
            return x.minX < y.minX || (x.minX == y.minX && x.proxy < y.proxy);
        };
        for (size_t i = 1; i < g.list.size(); ++i) {
            const Entry e = g.list[i];
            size_t j = i;
            while (j > 0 && less(e, g.list[j - 1])) {
                g.list[j] = g.list[j - 1];
                --j;
            }
            g.list[j] = e;
        }
    }
    // The number of groups is enough to tell whether meeting_ is current, since groups are only
    // appended and their filter values do not change.
    if (meetingFor_ != groups_.size()) {
        meeting_.clear();
        for (size_t a = 0; a < groups_.size(); ++a) {
            // Starting at a includes the group paired with itself, for proxies of the same kind
            // that can touch each other.
            for (size_t b = a; b < groups_.size(); ++b) {
                const Group& ga = groups_[a];
                const Group& gb = groups_[b];
                if (!ga.trigger && !gb.trigger) continue;
                if (ga.fixed && gb.fixed) continue;
                if (!Meets(ga.category, ga.mask, gb.category, gb.mask)) continue;
                meeting_.emplace_back(static_cast<int32_t>(a), static_cast<int32_t>(b));
            }
        }
        meetingFor_ = groups_.size();
    }
}

void TriggerBroadPhase::Test(const Entry& ea, const Entry& eb) {
    // The sweeps have already established overlap along x, so only y is left to check. Edges that
    // just meet count as overlapping.
    if (ea.maxY < eb.minY || eb.maxY < ea.minY) return;
    const Proxy& a = proxies_[static_cast<size_t>(ea.proxy)];
    const Proxy& b = proxies_[static_cast<size_t>(eb.proxy)];
    // A null body matches nothing, so two proxies without a body can still pair.
    if (a.def.body && a.def.body == b.def.body) return;
    if (!b2TestOverlap(&a.shape(), 0, &b.shape(), 0, a.xf, b.xf)) return;
    const bool aFirst = a.def.serial < b.def.serial;
    found_.push_back({KeyOf(a.def.serial, b.def.serial), aFirst ? ea.proxy : eb.proxy, aFirst ? eb.proxy : ea.proxy});
}

// Relies on the list being sorted by minX: the inner loop stops at the first entry that starts
// beyond the current one's end, as later ones start no earlier. Taking j after i tests each pair
// once.
void TriggerBroadPhase::SweepOne(const Group& g) {
    const std::vector<Entry>& l = g.list;
    for (size_t i = 0; i < l.size(); ++i)
        for (size_t j = i + 1; j < l.size() && l[j].minX <= l[i].maxX; ++j) Test(l[i], l[j]);
}

// With a spanning 0 to 4 and b 2 to 5, the first loop finds the pair; with a 3 to 6 and b 1 to 4,
// the second does. If both start at 2 only the first loop takes it, because the second skips equal
// starts. The index from never moves back, since both lists ascend by minX.
void TriggerBroadPhase::SweepTwo(const Group& ga, const Group& gb) {
    const std::vector<Entry>& a = ga.list;
    const std::vector<Entry>& b = gb.list;
    if (a.empty() || b.empty()) return;
    // Each overlapping pair once: where b starts within a (at or after a's start), then where a
    // starts within b (strictly after b's start).
    size_t from = 0;
    for (const Entry& ea : a) {
        while (from < b.size() && b[from].minX < ea.minX) ++from;
        for (size_t j = from; j < b.size() && b[j].minX <= ea.maxX; ++j) Test(ea, b[j]);
    }
    from = 0;
    for (const Entry& eb : b) {
        while (from < a.size() && a[from].minX <= eb.minX) ++from;
        for (size_t i = from; i < a.size() && a[i].minX <= eb.maxX; ++i) Test(a[i], eb);
    }
}

// For example, with pairs 1-2 and 1-5 touching before and 1-5 and 2-3 found now, 1-2 ends, 2-3
// begins and 1-5 is reported in neither list.
void TriggerBroadPhase::Update(std::vector<Pair>& ended, std::vector<Pair>& begun) {
    Refresh();
    found_.clear();
    for (const auto& [a, b] : meeting_) {
        if (a == b) {
            SweepOne(groups_[static_cast<size_t>(a)]);
        } else {
            SweepTwo(groups_[static_cast<size_t>(a)], groups_[static_cast<size_t>(b)]);
        }
    }
    std::sort(found_.begin(), found_.end());
    auto pair = [&](const Touch& t) {
        return Pair{proxies_[static_cast<size_t>(t.a)].def.user, proxies_[static_cast<size_t>(t.b)].def.user};
    };
    // Both lists are in key order: one merge tells what ended and what began.
    size_t i = 0, j = 0;
    while (i < touching_.size() || j < found_.size()) {
        if (j == found_.size() || (i < touching_.size() && touching_[i].key < found_[j].key)) {
            ended.push_back(pair(touching_[i++]));
        } else if (i == touching_.size() || found_[j].key < touching_[i].key) {
            ++j;
        } else {
            ++i;
            ++j;
        }
    }
    // A second pass over the same lists collects what began: keys in found_ that touching_ lacks.
    i = j = 0;
    while (j < found_.size()) {
        if (i < touching_.size() && touching_[i].key < found_[j].key) {
            ++i;
        } else if (i < touching_.size() && touching_[i].key == found_[j].key) {
            ++i;
            ++j;
        } else {
            begun.push_back(pair(found_[j++]));
        }
    }
    // The new set becomes the reference for the next Update; the old one is cleared there, keeping
    // its storage.
    touching_.swap(found_);
}

// ---------------------------------------------------------------------------------------------
// Queries

TriggerBroadPhase::RayHit TriggerBroadPhase::RayCastTriggers(b2Vec2 p1, b2Vec2 p2) const {
    RayHit hit;
    b2RayCastInput input;
    input.p1 = p1;
    input.p2 = p2;
    input.maxFraction = 1.0f;
    const b2Vec2 lo = b2Min(p1, p2);
    const b2Vec2 hi = b2Max(p1, p2);
    uint32_t bestSerial = 0;
    for (size_t i = 0; i < boxes_.size(); ++i) {
        if (!liveTrigger_[i]) continue;
        const b2AABB& box = boxes_[i];
        if (box.upperBound.x < lo.x || box.lowerBound.x > hi.x || box.upperBound.y < lo.y || box.lowerBound.y > hi.y)
            continue;
        const Proxy& p = proxies_[i];
        b2RayCastOutput out;
        if (!p.shape().RayCast(&out, input, p.xf, 0)) continue;
        if (hit.user && (out.fraction > hit.fraction || (out.fraction == hit.fraction && p.def.serial > bestSerial)))
            continue;
        hit.user = p.def.user;
        hit.fraction = out.fraction;
        hit.normal = out.normal;
        bestSerial = p.def.serial;
    }
    return hit;
}

// Checks the box first, then the exact shape. It cannot stop at the first match, because handles
// are reused and so do not follow serial order.
void* TriggerBroadPhase::TriggerAt(b2Vec2 point) const {
    const Proxy* best = nullptr;
    for (size_t i = 0; i < boxes_.size(); ++i) {
        if (!liveTrigger_[i]) continue;
        const b2AABB& box = boxes_[i];
        if (point.x < box.lowerBound.x || point.x > box.upperBound.x || point.y < box.lowerBound.y ||
            point.y > box.upperBound.y)
            continue;
        const Proxy& p = proxies_[i];
        if (!p.shape().TestPoint(p.xf, point)) continue;
        if (!best || p.def.serial < best->def.serial) best = &p;
    }
    return best ? best->def.user : nullptr;
}

}  // namespace host
