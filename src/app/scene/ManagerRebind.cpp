#include "app/scene/ManagerRebind.h"

#include <tuple>

#include "core/GameManager.h"

void RebindToScene(GameManager& keep, const GameManager& fresh) {
    if (&keep == &fresh) return;
    std::apply([&](const auto&... ref) { ((keep.*(ref.member) = fresh.*(ref.member)), ...); }, kSceneReferences);
    keep.coinsToDisable.clear();  // the old field's coins are gone with it
}
