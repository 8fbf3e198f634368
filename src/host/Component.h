#pragma once
// The base of everything attached to a scene object: host components (sprites, colliders, audio
// sources, widgets) and the game's behaviours. A component belongs to one object for its whole
// life and is owned by it.
//
// Each lifecycle hook states what the world guarantees when it runs, where it is declared below.
// Activating an object that is already active, or disabling a disabled component, runs nothing.
// The frame's phases (time, input, physics, start, update, delayed calls, tweens, audio, end of
// frame) are listed in World.h.

#include <memory>
#include <string_view>

namespace host {

class GameObject;
class Transform;
class World;
class CloneMap;

class Component {
public:
    virtual ~Component() = default;
    Component& operator=(const Component&) = delete;

    GameObject& gameObject() const { return *owner_; }
    Transform& transform() const;
    World& world() const;

    /// The component's own switch; its hooks run only while it and its object are active.
    bool enabled() const { return enabled_; }
    void SetEnabled(bool on);
    /// Enabled, and its object active in the scene.
    bool isActiveAndEnabled() const;
    /// Whether this component is a Behaviour (known without a cast on the per-frame paths).
    bool isBehaviour() const { return isBehaviour_; }

    /// A component of type T on the same object (the first one), or null.
    template <typename T>
    T* GetComponent() const;

    /// A fresh copy of this component with the same field values and no lifecycle state.
    virtual std::unique_ptr<Component> CloneComponent() const = 0;
    /// After a copy: rewrite references that pointed into the template (see CloneMap).
    virtual void RemapReferences(const CloneMap&) {}

protected:
    Component() = default;
    /// Copies carry none of the original's attachment or lifecycle state.
    Component(const Component&) {}

    /// Once, the first time the object is active in the scene and the component enabled (for the
    /// objects of a scene build, when the build ends); every component the object was built with
    /// exists, and the references the assembly set are in place.
    virtual void Awake() {}
    /// Each time the component becomes active and enabled, right after Awake the first time; runs
    /// inside the call that activated it (a pool take, SetActive), whatever the phase.
    virtual void OnEnable() {}
    /// Each time the component stops being active and enabled, inside the call that did it, and
    /// before OnDestroy if it was active and enabled then.
    virtual void OnDisable() {}
    /// Once, in the end-of-frame phase of the frame in which its object was destroyed, if Awake
    /// ran; its delayed calls are already cancelled and its object still exists.
    virtual void OnDestroy() {}
    /// When the application quits (World::Quit), for every awoken component, before the stored
    /// settings are written.
    virtual void OnApplicationQuit() {}

private:
    friend class GameObject;
    friend class World;
    friend class Behaviour;
    GameObject* owner_ = nullptr;
    bool enabled_ = true;
    bool awoken_ = false;
    bool live_ = false;  // between OnEnable and OnDisable
    bool destroyed_ = false;
    bool isBehaviour_ = false;  // set once by the Behaviour base
};

/// Gives a component class its copy operation: `class Foo : public Cloneable<Foo> {...}`.
template <typename Derived, typename Base = Component>
class Cloneable : public Base {
public:
    using Base::Base;
    std::unique_ptr<Component> CloneComponent() const override {
        return std::make_unique<Derived>(static_cast<const Derived&>(*this));
    }
};

}  // namespace host
