#pragma once
// A second load of the game scene builds a second game manager; it removes itself (the first one
// survives every load), but the survivor still points at the widgets, ship, spawner and screens of
// the scene that was just destroyed. Rebinding gives the survivor the new scene's references
// (every entry of `kSceneReferences`, core/GameManager.h), taken from the fresh manager the
// assembly wired, and forgets the coins of the old field, so no reference dangles. References to shared data (ships, challenge table, bound challenge records)
// and to the survivor's own object (its behaviour table) are kept.

class GameManager;

void RebindToScene(GameManager& survivor, const GameManager& fresh);
