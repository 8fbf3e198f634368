#pragma once
// The base of everything attached to a scene object: host components (sprites, colliders, audio
// sources, widgets) and the game's behaviours. A component belongs to one object for its whole
// life and is owned by it.
//
// Lifecycle, as the world guarantees it:
// - Awake: once, the first time the object is active in the scene and the component enabled.
//   Every component that the object was built with exists at that point.
// - OnEnable: each time the component becomes active and enabled (right after Awake the first time).
// - OnDisable: each time it stops being active and enabled, and before OnDestroy if it was.
// - OnDestroy: once, at the end of the frame in which its object was destroyed, if Awake ran.
// - OnApplicationQuit: when the application quits, for every awoken component.
// Activating an object that is already active, or disabling a disabled component, runs nothing.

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

    virtual void Awake() {}
    virtual void OnEnable() {}
    virtual void OnDisable() {}
    virtual void OnDestroy() {}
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
