#pragma once
// A scene object: a name, a tag, an own active flag, a place in the hierarchy, a Transform and the
// components attached to it. The world owns every object; an object owns its components; parents
// and children are non-owning links. Create objects through World::CreateObject, copies through
// World::Instantiate, and remove them with World::Destroy (deferred to the end of the frame).

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "host/Component.h"
#include "host/Transform.h"

namespace host {

class World;

class GameObject {
public:
    GameObject(World& world, std::string name);
    GameObject(const GameObject&) = delete;
    GameObject& operator=(const GameObject&) = delete;
    ~GameObject();

    World& world() const { return *world_; }
    Transform& transform() { return transform_; }
    const Transform& transform() const { return transform_; }

    const std::string& name() const { return name_; }
    void SetName(std::string_view n) {
        name_.assign(n);
        ++renames_;
    }
    /// How often SetName has run: a cache of the name is fresh while this stays the same.
    uint32_t renames() const { return renames_; }
    const std::string& tag() const { return tag_; }
    void SetTag(std::string_view t) { tag_.assign(t); }
    bool CompareTag(std::string_view t) const { return tag_ == t; }

    /// The object's own flag.
    bool activeSelf() const { return activeSelf_; }
    /// Active itself and every parent up to a live root of the scene.
    bool activeInHierarchy() const { return activeInHierarchy_; }
    /// Sets the own flag; runs enable or disable hooks of this object and its children whose
    /// state in the scene changes. Setting the flag it already has runs nothing.
    void SetActive(bool active);

    GameObject* parent() const { return parent_; }
    /// Moves the object under `newParent` (null: the scene root). With `worldPositionStays` the
    /// object keeps its world position, rotation and scale. A parent that is this object or one of
    /// its children is refused (the call does nothing).
    void SetParent(GameObject* newParent, bool worldPositionStays = true);
    size_t childCount() const { return children_.size(); }
    /// The child at `index`, or null when the index is out of range.
    GameObject* GetChild(size_t index) const {
        return index < children_.size() ? children_[index] : nullptr;
    }
    /// The first direct child with this name, or null.
    GameObject* FindChild(std::string_view childName) const;
    bool IsChildOf(const GameObject& ancestor) const;

    /// Adds a component built from `args`. If the object is active in the scene, the new
    /// component's Awake and OnEnable run before this returns.
    template <typename T, typename... Args>
    T& AddComponent(Args&&... args);
    /// The first component of type T (or derived from it) on this object, or null.
    template <typename T>
    T* GetComponent() const;
    /// This object's component of type T, else the nearest parent's, or null.
    template <typename T>
    T* GetComponentInParent() const;
    /// This object's component of type T, else the first found depth-first among the children.
    template <typename T>
    T* GetComponentInChildren(bool includeInactive = false) const;
    template <typename T>
    void GetComponentsInChildren(std::vector<T*>& out, bool includeInactive = false) const;
    const std::vector<std::unique_ptr<Component>>& components() const { return components_; }

    /// Survives scene loads (only meaningful on a root object).
    void DontDestroyOnLoad() { keepOnLoad_ = true; }
    bool keptOnLoad() const { return keepOnLoad_; }
    /// Destruction was asked for; the object goes at the end of the frame.
    bool destroyPending() const { return destroyPending_; }
    /// Order of creation in the world (copies get a fresh number).
    uint64_t serial() const { return serial_; }

private:
    friend class World;
    friend class SceneManager;
    Component& Attach(std::unique_ptr<Component> c);

    World* world_;
    std::string name_;
    uint32_t renames_ = 0;
    std::string tag_;
    Transform transform_;
    GameObject* parent_ = nullptr;
    std::vector<GameObject*> children_;
    std::vector<std::unique_ptr<Component>> components_;
    bool activeSelf_ = true;
    bool activeInHierarchy_ = false;
    bool sceneRoot_ = false;  // a root that belongs to the live scene (not a template)
    bool keepOnLoad_ = false;
    bool destroyPending_ = false;
    uint64_t serial_ = 0;
};

template <typename T, typename... Args>
T& GameObject::AddComponent(Args&&... args) {
    static_assert(std::is_base_of_v<Component, T>, "AddComponent needs a component type");
    return static_cast<T&>(Attach(std::make_unique<T>(std::forward<Args>(args)...)));
}

template <typename T>
T* GameObject::GetComponent() const {
    for (const auto& c : components_)
        if (auto* t = dynamic_cast<T*>(c.get())) return t;
    return nullptr;
}

template <typename T>
T* GameObject::GetComponentInParent() const {
    for (const GameObject* o = this; o; o = o->parent_)
        if (T* t = o->GetComponent<T>()) return t;
    return nullptr;
}

template <typename T>
T* GameObject::GetComponentInChildren(bool includeInactive) const {
    if (!includeInactive && !activeInHierarchy_) return nullptr;
    if (T* t = GetComponent<T>()) return t;
    for (const GameObject* c : children_)
        if (T* t = c->GetComponentInChildren<T>(includeInactive)) return t;
    return nullptr;
}

template <typename T>
void GameObject::GetComponentsInChildren(std::vector<T*>& out, bool includeInactive) const {
    if (!includeInactive && !activeInHierarchy_) return;
    for (const auto& c : components_)
        if (auto* t = dynamic_cast<T*>(c.get())) out.push_back(t);
    for (const GameObject* c : children_) c->GetComponentsInChildren<T>(out, includeInactive);
}

template <typename T>
T* Component::GetComponent() const {
    return owner_ ? owner_->GetComponent<T>() : nullptr;
}

}  // namespace host
