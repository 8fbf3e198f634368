#pragma once
// A list of live components of one kind (for example every enabled sprite renderer), kept by
// components themselves from OnEnable to OnDisable so that systems and front ends can walk them
// without searching the scene. Order is not kept; removal swaps with the last entry.

#include <algorithm>
#include <vector>

namespace host {

template <typename T>
class ComponentList {
public:
    /// Room for the live components of a full scene, so enabling them does not grow the list.
    ComponentList() { items_.reserve(256); }

    void Add(T* c) {
        if (std::find(items_.begin(), items_.end(), c) == items_.end()) items_.push_back(c);
    }
    void Remove(T* c) {
        auto it = std::find(items_.begin(), items_.end(), c);
        if (it == items_.end()) return;
        *it = items_.back();
        items_.pop_back();
    }
    const std::vector<T*>& items() const { return items_; }
    size_t size() const { return items_.size(); }

private:
    std::vector<T*> items_;
};

}  // namespace host
