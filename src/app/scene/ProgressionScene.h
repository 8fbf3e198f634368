#pragma once
// The scene's progression objects, made from dailies.json's and adverts.json's records: the
// manager's challenge table and limits, the advert controller and the debug read-out.

#include "app/data/ProgressionData.h"

class AdManager;
class GameManager;
class RealDebug;

namespace host {
class World;
}

/// The progression objects of one scene, for the screens to bind their widgets to.
struct ProgressionScene {
    AdManager* adManager = nullptr;
    RealDebug* debug = nullptr;

    /// Gives the game manager its table, chest reward and advert limits (before it wakes) and
    /// configures the world's advertising service. The manager points at `data`'s challenge
    /// records, which stay owned there (their progress is the manager's to keep).
    static void Apply(ProgressionData& data, GameManager& gm, host::World& world);
    /// Makes the scene's progression objects beside the manager: the advert controller
    /// ("AdManager") and the debug read-out ("RealDebug", its text hidden until a developer shows
    /// it), which becomes the manager's `rDebug`.
    static ProgressionScene Build(const ProgressionData& data, GameManager& gm, host::World& world);
};
