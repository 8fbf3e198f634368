/*
 * Changes to an object's place, flags and components are stored on the object first and only then
 * reported to the world, so its RefreshActive and OnAttached work from the finished state.
 * Components reach their transform and world through the owner that Attach sets, and enabling one
 * goes back through the world too.
 */
#include "host/GameObject.h"

#include <algorithm>

#include "host/World.h"

namespace host {

GameObject::GameObject(World& world, std::string name)
    : world_(&world), name_(std::move(name)), transform_(*this) {
    name_.reserve(32);
}

// Links to parents and children are not followed: the world frees objects only after detaching
// them, or all together when it goes away.
GameObject::~GameObject() = default;

void GameObject::SetActive(bool active) {
    if (activeSelf_ == active) return;
    activeSelf_ = active;
    world_->RefreshActive(*this);
}

void GameObject::SetParent(GameObject* newParent, bool worldPositionStays) {
    if (newParent == parent_) return;
    // Refusing the object itself and its descendants keeps the tree free of cycles; IsChildOf's
    // walk up the parents would not end in one.
    if (newParent && (newParent == this || newParent->IsChildOf(*this))) return;
    // Read before the links change, while the world values still come from the old parent.
    const Vec3 pos = transform_.position();
    const Quaternion rot = transform_.rotation();
    const Vec3 scale = transform_.lossyScale();
    if (parent_) {
        auto& sib = parent_->children_;
        sib.erase(std::remove(sib.begin(), sib.end(), this), sib.end());
    }
    parent_ = newParent;
    transform_.MarkStale();
    if (newParent) {
        newParent->children_.push_back(this);
        sceneRoot_ = false;
    } else {
        // An object already waiting for destruction does not become a root of the live scene.
        sceneRoot_ = !destroyPending_;
    }
    if (worldPositionStays) {
        transform_.SetPosition(pos);
        transform_.SetRotation(rot);
        const Vec3 ps = newParent ? newParent->transform_.lossyScale() : Vec3::One();
        // World scale 6 under a parent of scale 2 gives local scale 3; a parent scale of 0 keeps
        // the world value instead of dividing by zero.
        auto d = [](float a, float b) { return b == 0.0f ? a : a / b; };
        transform_.SetLocalScale({d(scale.x, ps.x), d(scale.y, ps.y), d(scale.z, ps.z)});
    }
    world_->RefreshActive(*this);
}

GameObject* GameObject::FindChild(std::string_view childName) const {
    for (GameObject* c : children_)
        if (c->name_ == childName) return c;
    return nullptr;
}

bool GameObject::IsChildOf(const GameObject& ancestor) const {
    for (const GameObject* p = parent_; p; p = p->parent_)
        if (p == &ancestor) return true;
    return false;
}

Component& GameObject::Attach(std::unique_ptr<Component> c) {
    c->owner_ = this;
    // Taken before the move empties `c`; it stays valid when the vector grows, because only the
    // owning pointers move.
    Component& ref = *c;
    components_.push_back(std::move(c));
    world_->OnAttached(ref);
    return ref;
}

// Component forwarders live here, beside the object they reach.
Transform& Component::transform() const { return owner_->transform(); }
World& Component::world() const { return owner_->world(); }

bool Component::isActiveAndEnabled() const { return enabled_ && owner_ && owner_->activeInHierarchy(); }

void Component::SetEnabled(bool on) {
    if (enabled_ == on) return;
    enabled_ = on;
    if (!owner_ || !owner_->activeInHierarchy()) return;
    World& w = owner_->world();
    if (on) {
        w.WakeComponent(*this);
        // Checked again because code run by the wake may have disabled the component or
        // deactivated its object.
        if (enabled_ && owner_->activeInHierarchy()) w.EnableComponent(*this);
    } else {
        w.DisableComponent(*this);
    }
}

}  // namespace host
