#pragma once
// The object pool: every short-lived object of a run (shots, enemies, asteroids, coins,
// explosions, score pop-ups, one-shot sounds) is a copy of a template, made before the first frame
// and handed out by the template's name. A copy is free exactly when it is not active in the
// scene; whatever makes it inactive has given it back. The pool never frees a copy.
//
// The world owns the copies; the pool keeps non-owning pointers to them, in creation order, and
// the templates are editor values owned by the world too. A take that finds no copy gives null
// and logs nothing; callers decide what to say (PoolingSystemExtensions::InstantiateOrWarn).

#include <cstddef>
#include <cstdint>
#include <string_view>
#include <vector>

#include "host/Behaviour.h"
#include "host/Quaternion.h"
#include "host/Vec3.h"

namespace host {
class GameObject;
}

class PoolingSystem : public host::BehaviourOf<PoolingSystem> {
public:
    /// One template and the stock of copies made of it before the first frame.
    struct PoolingItems {
        /// The template; its name is the key its copies are handed out under.
        host::GameObject* template_ = nullptr;
        /// Copies made before the first frame; 0 or less means defaultPoolAmount.
        int amount = 0;
    };

    PoolingSystem() = default;
    /// A copy takes the editor values only; it makes its own stock.
    PoolingSystem(const PoolingSystem& other);
    ~PoolingSystem() override;

    /// The live pool; set when the pool object wakes, null once it is destroyed.
    static inline PoolingSystem* Instance = nullptr;

    /// The templates, in search order.
    std::vector<PoolingItems> poolingItems;
    /// One list per entry of poolingItems, same index: that template's copies in creation order.
    /// Empty until the before-first-frame step has run.
    std::vector<std::vector<host::GameObject*>> pooledItems;
    int defaultPoolAmount = 10;
    /// Whether a take makes one more copy when every copy of the template is in use.
    bool poolExpand = true;

    /// A free copy of the template named `itemType`, placed and turned, then activated; or null.
    host::GameObject* InstantiateAPS(std::string_view itemType, host::Vec3 itemPosition,
                                     host::Quaternion itemRotation);
    /// A free copy, activated wherever it was left; or null.
    host::GameObject* InstantiateAPS(std::string_view itemType);
    /// A free copy, placed, made a child of `myParent` and activated; or null. It stays in its
    /// list and is handed out again, under its new parent, once it is inactive.
    host::GameObject* InstantiateAPS(std::string_view itemType, host::Vec3 itemPosition,
                                     host::Quaternion itemRotation, host::GameObject* myParent);
    /// The first free copy in creation order of the first entry whose template name equals
    /// `itemType` exactly, still inactive; grows that list by one copy when all are in use and
    /// poolExpand is set. Null for an unknown key, an exhausted fixed stock, or before the stock
    /// exists.
    host::GameObject* GetPooledItem(std::string_view itemType);
    /// How many copies of the template named `itemType` exist (0 for an unknown key, or before
    /// the stock exists); lists that hold such copies reserve this much.
    size_t Copies(std::string_view itemType) const;

    /// Gives an object back by making it inactive (any object; the pool does not check).
    static void DestroyAPS(host::GameObject* myObject);
    /// Makes the object's particle system emit `particlesAmount` particles at once, if it has one.
    static void PlayEffect(host::GameObject* particleEffect, int particlesAmount);
    /// Plays the object's audio source's own clip once over whatever it plays, if it has one.
    static void PlaySound(host::GameObject* soundSource);

protected:
    void Awake() override;
    void Start() override;
    void OnDestroy() override;

private:
    host::GameObject* MakeCopy(size_t entry);
    /// A copy destroyed by someone else leaves its list, so no dangling pointer is handed out.
    void Forget(const host::GameObject& object);
    void Release();

    /// A hash of an entry's template name, so a take compares one number per entry and the name
    /// only where the number matches. Taken again at a take when the entry's template, or its
    /// name, has changed since, so the name is matched as it is at the take.
    struct KeyHash {
        const host::GameObject* template_ = nullptr;
        uint32_t renames = 0;
        size_t hash = 0;
    };
    std::vector<KeyHash> keyHashes_;
    /// The world's destroy observer that keeps the lists free of destroyed copies; removed when
    /// the pool goes (0 while there is none).
    uint64_t destroyObserver_ = 0;
};
