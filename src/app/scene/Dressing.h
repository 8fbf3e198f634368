#pragma once
// Dresses a scene with the game's looks and sounds (the records of data/Assets.h): art on every
// sprite, the clips rendered, sounds and particles on templates and objects, muzzle flashes, the
// music and the shake on hits.

struct Assets;

namespace host {
class GameObject;
class World;
}

struct Dressing {
    /// Before a scene is built: every sprite takes its art, and the clips are rendered (once per
    /// world; songs on a worker thread).
    static void Install(const Assets& assets, host::World& world);
    /// After the scene is built: sounds and particles on its templates and objects, muzzle
    /// flashes, the music and the shake on hits.
    static void DressScene(const Assets& assets, host::World& world);
    /// Flash art on the muzzles of an enemy template and its children.
    static void DressMuzzles(const Assets& assets, host::World& world, host::GameObject& o);
};
