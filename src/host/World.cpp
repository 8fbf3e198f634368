/*
 * Owns the scene's objects and takes their components through wake, enable, start, update, disable
 * and destroy. Within a step, starts come before updates and freeing waits for the end of the
 * frame, so a pointer in the start, update or call lists stays usable while hooks run. Creation,
 * copying, the end of a build and destruction set an object's parent or root flag, and
 * RefreshActive then wakes or quiets its subtree. Hooks may call back into the world, so the
 * activation, start and update loops go by index, set state flags before a hook and test them
 * again after it.
 */
#include "host/World.h"

#include <algorithm>
#include <cmath>

#include "host/Advertising.h"
#include "host/AudioSystem.h"
#include "host/CloneMap.h"
#include "host/CloneName.h"
#include "host/PhysicsWorld2D.h"
#include "host/SceneManager.h"
#include "host/ParticleSystem.h"
#include "host/SpriteLibrary.h"
#include "host/StoredSettings.h"
#include "host/Tweener.h"

namespace host {

World::World(WorldConfig config)
    : config_(std::move(config)),
      chance_(config_.seed),
      files_(config_.dataDir),
      audio_(std::make_unique<AudioSystem>()),
      scenes_(std::make_unique<SceneManager>(*this)),
      sprites_(std::make_unique<SpriteLibrary>()),
      particles_(std::make_unique<ParticleField>()),
      physics_(std::make_unique<PhysicsWorld2D>()),
      tweens_(std::make_unique<Tweener>()),
      advertising_(std::make_unique<Advertising>()) {
    // Capture is switched on before the folder check, so the error below is among the captured
    // lines.
    log_.SetCapture(config_.captureLog);
    if (std::string why; !files_.CheckUsable(&why))
        log_.Error("The " + why + "; progress and settings will not be saved.");
    settings_ = std::make_unique<StoredSettings>(files_, log_);
    // Made with NewObject, not CreateObject, so it never becomes a scene root. Templates hang
    // below it and stay inactive because nothing above them is in the scene.
    GameObject& root = NewObject("Templates");
    root.activeSelf_ = false;
    templateRoot_ = &root;
    stepping_.reserve(1024);
    pendingStart_.reserve(256);
    delayed_.reserve(1024);  // a full field schedules hundreds of calls at once
    toDestroy_.reserve(16);
    // The observer holds a plain pointer to the Tweener. The world owns both, and the destructor
    // empties the observer list before it frees anything.
    AddDestroyObserver([tweens = tweens_.get()](GameObject& o) { tweens->Forget(o); });
}

World::~World() {
    // Free children before parents without running hooks: the world is going away.
    destroyObservers_.clear();
    // A first pass drops the components while all objects still exist. Doing this in the body
    // matters too: the component lists are declared after objects_, so member destruction alone
    // would take them away before the components.
    for (auto& o : objects_) o->components_.clear();
    objects_.clear();
}

// ---------------------------------------------------------------------------------------------
// Objects

GameObject& World::NewObject(std::string_view name) {
    // Each object has its own heap allocation, so references to it stay valid when objects_ grows.
    objects_.push_back(std::make_unique<GameObject>(*this, std::string(name)));
    GameObject& o = *objects_.back();
    // live_ is kept sorted by address for the binary search in Exists. std::less gives a total
    // order over unrelated pointers, which a plain < does not promise.
    live_.insert(std::upper_bound(live_.begin(), live_.end(), &o, std::less<const GameObject*>()), &o);
    o.serial_ = nextSerial_++;
    return o;
}

GameObject& World::CreateObject(std::string_view name, GameObject* parent) {
    GameObject& o = NewObject(name);
    if (parent) {
        o.parent_ = parent;
        parent->children_.push_back(&o);
    } else if (buildDepth_ > 0) {
        waitingRoots_.push_back(&o);
    } else {
        o.sceneRoot_ = true;
    }
    // The object has no components yet, so this only settles its active flag; components added
    // later are woken by OnAttached. A root waiting for EndBuild is not in the scene and stays
    // inactive here.
    RefreshActive(o);
    return o;
}

GameObject& World::CreateTemplate(std::string_view name) {
    GameObject& o = NewObject(name);
    o.parent_ = templateRoot_;
    templateRoot_->children_.push_back(&o);
    return o;
}

// Walks in creation order, so the oldest match wins. Inactive roots are found; children,
// templates, roots still waiting for EndBuild and objects queued for destruction are not.
GameObject* World::Find(std::string_view name) const {
    for (const auto& o : objects_)
        if (!o->parent_ && o->sceneRoot_ && !o->destroyPending_ && o->name_ == name) return o.get();
    return nullptr;
}

bool World::Exists(const GameObject* object) const {
    if (!object) return false;
    // Only a pointer found among the live objects is followed.
    const auto at = std::lower_bound(live_.begin(), live_.end(), object, std::less<const GameObject*>());
    // An object queued by Destroy counts as gone at once, although its memory stays until the end
    // of the frame.
    return at != live_.end() && *at == object && !object->destroyPending_;
}

// Copies depth first and notes each original with its copy in the map. References are left alone
// here, since one may point to a part of the tree that has not been copied yet; Instantiate remaps
// them once the tree is complete.
GameObject& World::CloneTree(const GameObject& original, CloneMap& map, GameObject* parent) {
    GameObject& copy = NewObject(original.name_);
    map.Add(&original, &copy);
    map.Add(&original.transform_, &copy.transform_);
    copy.tag_ = original.tag_;
    copy.activeSelf_ = original.activeSelf_;
    copy.transform_.SetLocalPosition(original.transform_.localPosition());
    copy.transform_.SetLocalRotation(original.transform_.localRotation());
    copy.transform_.SetLocalScale(original.transform_.localScale());
    if (parent) {
        copy.parent_ = parent;
        parent->children_.push_back(&copy);
    }
    for (const auto& c : original.components_) {
        std::unique_ptr<Component> cc = c->CloneComponent();
        // The flag is written directly, so no enable or disable hook runs, and it is set before
        // Attach so that the component joins with its final state.
        cc->enabled_ = c->enabled_;
        map.Add(c.get(), cc.get());
        copy.Attach(std::move(cc));
    }
    for (const GameObject* child : original.children_) CloneTree(*child, map, &copy);
    return copy;
}

GameObject& World::Instantiate(const GameObject& original, GameObject* parent, bool active) {
    CloneMap map;
    // World placement is read here because the copy starts without a parent, where local and world
    // values are the same. An original at local x 1 under an unrotated, unscaled parent at x 2
    // gives a copy at local x 3.
    const Vec3 pos = original.transform_.position();
    const Quaternion rot = original.transform_.rotation();
    const Vec3 scale = original.transform_.lossyScale();
    GameObject& copy = CloneTree(original, map, nullptr);
    copy.name_ = CloneName(copy.name_);
    copy.transform_.SetLocalPosition(pos);
    copy.transform_.SetLocalRotation(rot);
    copy.transform_.SetLocalScale(scale);
    // Only the top object's flag is cleared; children keep their own flags and follow when the
    // copy is activated.
    if (!active) copy.activeSelf_ = false;
    // Point the copy's references into the copy, not the original.
    std::vector<GameObject*> stack{&copy};
    while (!stack.empty()) {
        GameObject* o = stack.back();
        stack.pop_back();
        for (auto& c : o->components_) c->RemapReferences(map);
        for (GameObject* ch : o->children_) stack.push_back(ch);
    }
    if (parent) {
        copy.SetParent(parent, true);
    } else if (buildDepth_ > 0) {
        waitingRoots_.push_back(&copy);
    } else {
        // Joining the scene comes last, because RefreshActive may run Awake and OnEnable, and
        // these must see references that already point into the copy.
        copy.sceneRoot_ = true;
        RefreshActive(copy);
    }
    return copy;
}

// Only marks and queues, so a second call does nothing. The object keeps its place in the frame
// until EndFrame, and its children still count as existing until DestroyNow reaches them.
void World::Destroy(GameObject& object) {
    if (object.destroyPending_) return;
    object.destroyPending_ = true;
    toDestroy_.push_back(&object);
}

void World::BeginBuild() { ++buildDepth_; }

void World::EndBuild() {
    // An EndBuild without a matching BeginBuild is ignored, and an inner one only lowers the
    // depth.
    if (buildDepth_ == 0) return;
    if (--buildDepth_ > 0) return;
    // Roots created during the build join the scene in creation order.
    for (size_t i = 0; i < waitingRoots_.size(); ++i) {
        GameObject* o = waitingRoots_[i];
        // A root that was given a parent during the build follows that parent's activity instead,
        // and one already destroyed must not wake.
        if (o->parent_ || o->destroyPending_) continue;
        o->sceneRoot_ = true;
        RefreshActive(*o);
    }
    waitingRoots_.clear();
}

// ---------------------------------------------------------------------------------------------
// Activation and the component lifecycle

void World::OnAttached(Component& c) {
    // The number is given on attachment, even on an inactive object, so update order follows
    // creation and not activation. It is kept for good, which lets a behaviour return to its old
    // place after being disabled.
    if (c.isBehaviour()) static_cast<Behaviour&>(c).order_ = nextBehaviourOrder_++;
    GameObject& o = *c.owner_;
    if (o.activeInHierarchy_ && c.enabled_) {
        WakeComponent(c);
        // Awake may have disabled the component or its object, so both conditions are tested
        // again.
        if (o.activeInHierarchy_ && c.enabled_) EnableComponent(c);
    }
}

void World::WakeComponent(Component& c) {
    if (c.awoken_) return;
    // Set before the call, so activation changes made inside Awake cannot run it a second time.
    c.awoken_ = true;
    c.Awake();
}

void World::EnableComponent(Component& c) {
    if (c.live_) return;
    c.live_ = true;
    c.OnEnable();
    // OnEnable may have disabled the component again; it must not then be queued or stepped.
    if (!c.isBehaviour() || !c.live_) return;
    auto& b = static_cast<Behaviour&>(c);
    // A behaviour that has not started goes to the start queue and joins the update list after
    // Start. One that has started is passed over by QueueStart and rejoins the update list
    // directly.
    QueueStart(b);
    if (b.started_) AddStepping(b);
}

// Delayed calls are left in place, so they still fall due while the behaviour is disabled. A
// queued start stays too, and RunStarts passes over it.
void World::DisableComponent(Component& c) {
    if (!c.live_) return;
    c.live_ = false;
    if (c.isBehaviour()) RemoveStepping(static_cast<Behaviour&>(c));
    c.OnDisable();
}

// The behaviours that get a frame step: live, started, and with a frame step of their own, in
// creation order. Entries leave as null while the update phase walks the list.

void World::AddStepping(Behaviour& b) {
    if (b.stepping_ || b.noFrameStep_) return;
    b.stepping_ = true;
    const auto at = std::lower_bound(stepping_.begin(), stepping_.end(), b.order_,
                                     [](const Stepper& s, uint64_t order) { return s.order < order; });
    // A matching order can only be an entry emptied during the current update phase. Filling it
    // again avoids a duplicate and lets the behaviour still run in this pass if its place has not
    // been reached.
    if (at != stepping_.end() && at->order == b.order_) {  // left and came back in this phase
        at->behaviour = &b;
        --deadSteppers_;
        return;
    }
    stepping_.insert(at, {b.order_, &b});
}

void World::RemoveStepping(Behaviour& b) {
    if (!b.stepping_) return;
    b.stepping_ = false;
    const auto at = std::lower_bound(stepping_.begin(), stepping_.end(), b.order_,
                                     [](const Stepper& s, uint64_t order) { return s.order < order; });
    if (at == stepping_.end() || at->behaviour != &b) return;
    // Emptying the slot keeps the indexes of the running walk steady; RunUpdates removes such
    // slots when the walk is over.
    if (updating_) {
        at->behaviour = nullptr;
        ++deadSteppers_;
    } else {
        stepping_.erase(at);
    }
}

void World::QueueStart(Behaviour& b) {
    if (b.started_ || b.startQueued_) return;
    b.startQueued_ = true;
    pendingStart_.push_back(&b);
}

void World::RefreshActive(GameObject& o) {
    // An object without a parent is active only as a scene root. This keeps waiting roots and the
    // template tree asleep, and lets DestroyNow quiet a subtree by clearing sceneRoot_.
    const bool parentActive = o.parent_ ? o.parent_->activeInHierarchy_ : o.sceneRoot_;
    const bool desired = o.activeSelf_ && parentActive;
    if (desired == o.activeInHierarchy_) return;
    o.activeInHierarchy_ = desired;
    // Each hook may change activation again; stop as soon as this object's state moved on.
    if (desired) {
        // Two passes, so the enabled components of this object are awake before the first OnEnable
        // runs. A component added by a hook is handled by OnAttached, and the awoken_ and live_
        // flags make meeting it again here harmless.
        for (size_t i = 0; i < o.components_.size(); ++i) {
            if (!o.activeInHierarchy_) return;
            Component& c = *o.components_[i];
            if (c.enabled_) WakeComponent(c);
        }
        for (size_t i = 0; i < o.components_.size(); ++i) {
            if (!o.activeInHierarchy_) return;
            Component& c = *o.components_[i];
            if (c.enabled_) EnableComponent(c);
        }
    } else {
        for (size_t i = 0; i < o.components_.size(); ++i) {
            if (o.activeInHierarchy_) return;
            DisableComponent(*o.components_[i]);
        }
    }
    for (size_t i = 0; i < o.children_.size(); ++i) {
        if (o.activeInHierarchy_ != desired) return;
        RefreshActive(*o.children_[i]);
    }
}

// ---------------------------------------------------------------------------------------------
// The frame

void World::Step(float realSeconds) {
    // Written as a negated comparison so that NaN is caught as well. A bad value gives a frame of
    // zero length, and the phases still run.
    if (!(realSeconds >= 0.0f) || !std::isfinite(realSeconds)) realSeconds = 0.0f;
    // 1. Time.
    time_.BeginFrame(realSeconds);
    // 2. Input.
    input_.BeginFrame();
    // 3. Physics and its contact reports.
    physics_->Step(time_.deltaTime());
    // 4. Start of new behaviours.
    RunStarts();
    // 5. Frame steps.
    RunUpdates();
    // 6. Due delayed calls.
    RunDelayedCalls();
    // Uses unscaled time, so advertising moves on even while scaled game time stands still.
    advertising_->Advance(time_.unscaledDeltaTime());
    // 7. Tweens.
    tweens_->Advance(time_.deltaTime());
    // 8. Audio.
    audio_->Advance(time_.unscaledDeltaTime());
    // 9. End of frame.
    EndFrame();
}

void World::Advance(float seconds) {
    const float dt = config_.fixedDeltaTime > 0.0f ? config_.fixedDeltaTime : 1.0f / 60.0f;
    // The small subtraction absorbs rounding: 0.05 seconds at 1/60 is 3 frames, but a quotient of
    // 3.0000002 would round up to 4. Zero or negative seconds give no frames.
    const auto frames = static_cast<int64_t>(std::ceil(seconds / dt - 1e-4f));
    for (int64_t i = 0; i < frames; ++i) Step(dt);
}

void World::RunStarts() {
    // Behaviours that start during this phase and queue further ones are started here too.
    for (size_t i = 0; i < pendingStart_.size(); ++i) {
        Behaviour* b = pendingStart_[i];
        if (!b) continue;
        // Cleared before the checks, so a behaviour disabled while waiting can be queued again
        // when it is next enabled.
        b->startQueued_ = false;
        if (b->started_ || !b->live_) continue;  // re-queued when it is enabled again
        b->started_ = true;
        b->Start();
        // Start may have disabled the behaviour. Otherwise it joins the list now and gets its
        // first Update in this same frame.
        if (b->live_) AddStepping(*b);
    }
    pendingStart_.clear();
}

void World::RunUpdates() {
    // A frame step may enable or disable others: one enabled later in the order still runs in
    // this pass, one earlier waits for the next frame, one disabled is skipped. Behaviours made
    // during the pass have not started, so they wait a frame.
    updating_ = true;
    for (size_t i = 0; i < stepping_.size();) {
        // Taken by value, because Update may insert into the list and move its storage.
        const Stepper s = stepping_[i];
        if (s.behaviour) {
            s.behaviour->Update();
            // Behaviour's own Update marks a class without a frame step: it is not called again.
            if (s.behaviour->noFrameStep_) RemoveStepping(*s.behaviour);
        }
        if (i < stepping_.size() && stepping_[i].order == s.order) {
            ++i;
        } else {  // the list moved under us: go on after this entry's place
            // With orders 3, 5, 9 and the walk at 5, enabling order 4 makes the list 3, 4, 5, 9.
            // Index 1 now holds 4, so the search for the first order above 5 gives index 3, and 5
            // does not run twice.
            i = static_cast<size_t>(std::upper_bound(stepping_.begin(), stepping_.end(), s.order,
                                                     [](uint64_t order, const Stepper& x) { return order < x.order; }) -
                                    stepping_.begin());
        }
    }
    updating_ = false;
    if (deadSteppers_ > 0) {
        std::erase_if(stepping_, [](const Stepper& x) { return x.behaviour == nullptr; });
        deadSteppers_ = 0;
    }
}

void World::ScheduleCall(Behaviour& b, Behaviour::Call call, float seconds) {
    // Negative and NaN delays become zero; a NaN due time would break the sorted order.
    if (!(seconds >= 0.0f)) seconds = 0.0f;
    const DelayedCall dc{&b, call, static_cast<double>(time_.time()) + seconds, nextCallSeq_++};
    // The new call has the highest sequence number, so it goes behind calls with the same due time
    // and these run in the order they were scheduled.
    auto it = std::upper_bound(delayed_.begin(), delayed_.end(), dc, [](const DelayedCall& a, const DelayedCall& x) {
        return a.due < x.due || (a.due == x.due && a.seq < x.seq);
    });
    delayed_.insert(it, dc);
}

void World::CancelCalls(const Behaviour& b, Behaviour::Call call) {
    std::erase_if(delayed_, [&](const DelayedCall& d) { return d.target == &b && (!call || d.call == call); });
}

bool World::HasCall(const Behaviour& b, Behaviour::Call call) const {
    return std::any_of(delayed_.begin(), delayed_.end(),
                       [&](const DelayedCall& d) { return d.target == &b && d.call == call; });
}

void World::RunDelayedCalls() {
    const double now = time_.time();
    // Without this limit a call that schedules itself again with zero delay would be due at once
    // and the loop would never end.
    const uint64_t limit = nextCallSeq_;  // calls scheduled while running wait for a later frame
    for (size_t i = 0; i < delayed_.size();) {
        const DelayedCall d = delayed_[i];
        if (d.due > now) break;
        if (d.seq >= limit) {
            ++i;
            continue;
        }
        // Removed before it runs, because the call may schedule or cancel others and shift the
        // list. HasCall is then already false for it unless another is scheduled.
        delayed_.erase(delayed_.begin() + static_cast<std::ptrdiff_t>(i));
        (d.call)(*d.target);
    }
}

void World::EndFrame() {
    // Deferred destruction; destroy hooks may ask for more, which go in this same pass.
    for (size_t i = 0; i < toDestroy_.size(); ++i) DestroyNow(*toDestroy_[i]);
    // Emptied before the objects are freed, so the queue never holds pointers to freed objects.
    toDestroy_.clear();
    DestroyDetachedNow();
    scenes_->LoadPending();
    settings_->SaveIfDue(time_.unscaledTime());
}

void World::DestroyNow(GameObject& o) {
    // Leave the scene: the subtree goes inactive (OnDisable), then OnDestroy, children first.
    o.destroyPending_ = true;
    // The object is only detached here; DestroyDetachedNow frees it once the hooks of the whole
    // queue have run.
    freeAfterFrame_ = true;
    if (o.parent_) {
        auto& sib = o.parent_->children_;
        sib.erase(std::remove(sib.begin(), sib.end(), &o), sib.end());
        o.parent_ = nullptr;
        o.transform_.MarkStale();
    }
    o.sceneRoot_ = false;
    RefreshActive(o);
    // Parents are listed before their children, so the reverse walk reaches children first. A with
    // children B and C, and D under B, lists A, B, C, D and is destroyed as D, C, B, A.
    std::vector<GameObject*> subtree{&o};
    for (size_t i = 0; i < subtree.size(); ++i)
        for (GameObject* ch : subtree[i]->children_) subtree.push_back(ch);
    for (auto it = subtree.rbegin(); it != subtree.rend(); ++it) {
        GameObject* x = *it;
        x->destroyPending_ = true;
        for (auto& c : x->components_) {
            // Keeps OnDestroy to one call when both an object and its ancestor were queued.
            if (c->destroyed_) continue;
            c->destroyed_ = true;
            if (c->isBehaviour()) {
                auto* b = static_cast<Behaviour*>(c.get());
                CancelCalls(*b, nullptr);
                // A behaviour enabled late in a frame waits in this queue for the next one, so its
                // entry must go before it is freed. Null keeps the other entries in place, and
                // RunStarts skips it.
                std::replace(pendingStart_.begin(), pendingStart_.end(), b, static_cast<Behaviour*>(nullptr));
                RemoveStepping(*b);
            }
            // A component that was never woken gets no OnDestroy.
            if (c->awoken_) c->OnDestroy();
        }
        NotifyDestroyed(*x);
    }
}

World::DestroyObserverId World::AddDestroyObserver(std::function<void(GameObject&)> observer) {
    // Numbering starts at 1 and numbers are not reused, so an old id cannot remove a newer
    // observer.
    const DestroyObserverId id = nextObserverId_++;
    destroyObservers_.push_back({id, std::move(observer)});
    return id;
}

void World::RemoveDestroyObserver(DestroyObserverId id) {
    auto it = std::find_if(destroyObservers_.begin(), destroyObservers_.end(),
                           [id](const DestroyObserver& o) { return o.id == id; });
    if (it == destroyObservers_.end()) return;
    // While observers are called the entry only goes quiet; it leaves once the calls are over.
    if (notifyingDestroy_ > 0)
        it->call = nullptr;
    else
        destroyObservers_.erase(it);
}

size_t World::destroyObserverCount() const {
    // Entries that were emptied during a notification but not yet erased are left out of the
    // count.
    return static_cast<size_t>(std::count_if(destroyObservers_.begin(), destroyObservers_.end(),
                                             [](const DestroyObserver& o) { return static_cast<bool>(o.call); }));
}

void World::NotifyDestroyed(GameObject& object) {
    ++notifyingDestroy_;
    // By index: observers added meanwhile are called too, and no entry moves.
    for (size_t i = 0; i < destroyObservers_.size(); ++i)
        if (destroyObservers_[i].call) destroyObservers_[i].call(object);
    // Notifications can nest; only the outermost one erases emptied entries, since an inner one
    // would shift the list under the outer loop.
    if (--notifyingDestroy_ == 0)
        std::erase_if(destroyObservers_, [](const DestroyObserver& o) { return !o.call; });
}

void World::DestroyDetachedNow() {
    // Only frames that destroyed something walk the objects.
    if (!freeAfterFrame_) return;
    freeAfterFrame_ = false;
    // Must come before the objects are freed, because the test reads each object through its
    // pointer.
    std::erase_if(live_, [](const GameObject* o) { return o->destroyPending_; });
    std::erase_if(objects_, [](const std::unique_ptr<GameObject>& o) {
        if (!o->destroyPending_) return false;
        o->components_.clear();
        return true;
    });
}

void World::Quit() {
    for (auto& o : objects_)
        for (auto& c : o->components_)
            if (c->awoken_ && !c->destroyed_) c->OnApplicationQuit();
    // Saved after the hooks, so settings they change are written too.
    settings_->Save();
}

// ---------------------------------------------------------------------------------------------
// Forwarders from the object and component classes

void Behaviour::ScheduleCall(Call call, float seconds) { world().ScheduleCall(*this, call, seconds); }
void Behaviour::CancelCall(Call call) { world().CancelCalls(*this, call); }
void Behaviour::CancelInvoke() { world().CancelCalls(*this, nullptr); }
bool Behaviour::HasCall(Call call) const { return world().HasCall(*this, call); }

}  // namespace host
