#pragma once
// A small scene that shows the front end works before the game's own scenes exist: coloured
// sprites at different sorting orders, a drifting sprite, a bar and a text widget.

namespace host {
class World;
}

struct TestCardScene {
    static constexpr int kIndex = 2;
    /// Registers the scene with the world's scene manager under kIndex.
    static void Register(host::World& world);
};
