/*
 * Changes scenes in two stages: LoadScene only records a known index, a later request replacing an
 * earlier one, and LoadPending carries it out through LoadSceneNow. The old roots are destroyed
 * before the builder runs.
 */
#include "host/SceneManager.h"

#include <vector>

#include "host/World.h"

namespace host {

bool SceneManager::LoadScene(int index) {
    if (!Has(index)) {
        world_.log().Error("Scene " + std::to_string(index) + " is not registered.");
        return false;
    }
    pending_ = index;
    return true;
}

void SceneManager::LoadPending() {
    if (pending_ < 0) return;
    const int index = pending_;
    // Cleared before loading, so a LoadScene call made by the builder stays pending for the next
    // LoadPending.
    pending_ = -1;
    LoadSceneNow(index);
}

bool SceneManager::LoadSceneNow(int index) {
    auto it = builders_.find(index);
    if (it == builders_.end()) {
        world_.log().Error("Scene " + std::to_string(index) + " is not registered.");
        return false;
    }
    std::vector<GameObject*> leaving;
    for (const auto& o : world_.objects())
        if (!o->parent() && o->sceneRoot_ && !o->keptOnLoad() && !o->destroyPending()) leaving.push_back(o.get());
    for (GameObject* o : leaving) world_.Destroy(*o);
    // The size is read again on each pass, so objects queued during the loop are destroyed too.
    for (size_t i = 0; i < world_.toDestroy_.size(); ++i) world_.DestroyNow(*world_.toDestroy_[i]);
    world_.toDestroy_.clear();
    world_.DestroyDetachedNow();
    active_ = index;
    world_.BeginBuild();
    it->second(world_);
    world_.EndBuild();
    return true;
}

}  // namespace host
