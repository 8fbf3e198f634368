#pragma once
// The front end's test card (`--test-card`): coloured sprites at different sorting orders, a
// drifting sprite, a bar and a text widget, to check a display, a renderer or a driver.

namespace host {
class World;
}

struct TestCardScene {
    static constexpr int kIndex = 2;
    /// Registers the scene with the world's scene manager under kIndex.
    static void Register(host::World& world);
};
