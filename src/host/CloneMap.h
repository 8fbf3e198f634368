#pragma once
// While a template is copied, maps each object and component of the template to its copy, so that
// a copied behaviour's references into its own template point into the copy instead. References
// to anything outside the template are left as they are.

#include <unordered_map>

namespace host {

class GameObject;
class Component;

class CloneMap {
public:
    void Add(const void* original, void* copy) { map_[original] = copy; }

    /// Rewrites `ref` to the copy of what it points at, when that lies inside the copied template.
    template <typename T>
    void Remap(T*& ref) const {
        if (!ref) return;
        auto it = map_.find(static_cast<const void*>(ref));
        if (it != map_.end()) ref = static_cast<T*>(it->second);
    }
    template <typename T>
    void operator()(T*& ref) const { Remap(ref); }
    /// Every pointer of a container of pointers.
    template <typename Container>
    void RemapAll(Container& refs) const {
        for (auto& r : refs) Remap(r);
    }

private:
    std::unordered_map<const void*, void*> map_;
};

}  // namespace host
