#pragma once
// Scenes by index: each index has a builder that creates the scene's objects. Loading a scene
// happens at the end of the frame: every root object not marked to survive scene loads is
// destroyed (OnDisable, OnDestroy), then the builder runs inside a scene build, so the new
// objects wake together once all of them exist.

#include <functional>
#include <map>

namespace host {

class World;

class SceneManager {
public:
    using Builder = std::function<void(World&)>;

    explicit SceneManager(World& world) : world_(world) {}

    void Register(int index, Builder builder) { builders_[index] = std::move(builder); }
    bool Has(int index) const { return builders_.count(index) != 0; }
    /// Asks for the scene to be loaded at the end of this frame. False for an unknown index.
    bool LoadScene(int index);
    /// Loads a scene at once (outside a frame: start-up and tests).
    bool LoadSceneNow(int index);
    /// The index of the scene loaded last, or −1.
    int activeScene() const { return active_; }

    /// Called by the world at the end of a frame.
    void LoadPending();

private:
    World& world_;
    std::map<int, Builder> builders_;
    int pending_ = -1;
    int active_ = -1;
};

}  // namespace host
