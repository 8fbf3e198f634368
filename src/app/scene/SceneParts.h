#pragma once
// Small helpers the scene assembly and the template builder share: each adds one component to an
// object with the values the game's scenes always give it.

#include <deque>
#include <string_view>

#include "app/data/GameData.h"
#include "player/PlayerShipData.h"
#include "host/Component.h"
#include "host/Rigidbody2D.h"
#include "host/Vec2.h"

namespace host {
class BoxCollider2D;
class GameObject;
class RectTransform;
struct Sprite;
class SpriteRenderer;
class World;
}  // namespace host

class DeleteIfOffscreen;

namespace scene_parts {

/// One world's copies of the ship definitions, on the game manager's object: the designer data's
/// records stay as read, and these take the world's sprites. The manager's `allShips` points at
/// them; they live as long as the manager's object (which outlives a scene reload).
struct ShipDefinitions : host::Cloneable<ShipDefinitions> {
    std::deque<PlayerShipData> ships;
};

/// A sprite of the world's library made from a look (100 pixels per world unit).
host::Sprite* SpriteOf(host::World& world, std::string_view id, const GameData::Look& look);
/// A renderer of `sprite` (may be null: the behaviour sets it later) at drawing order `order`.
host::SpriteRenderer& Renderer(host::GameObject& o, host::Sprite* sprite, int order);
/// A body of `type` that only the game's pushes move (no gravity, no angular drag).
host::Rigidbody2D& Body(host::GameObject& o, host::RigidbodyType2D type);
/// A box collider of `size` world units.
host::BoxCollider2D& Box(host::GameObject& o, host::Vec2 size, bool trigger);
/// Gives the object back to the pool `seconds` after it is taken.
void Lifetime(host::GameObject& o, float seconds);
/// Gives the object back once it leaves the box from its min to its max corner.
DeleteIfOffscreen& Offscreen(host::GameObject& o, host::Vec2 min, host::Vec2 max);
/// A canvas rectangle in pixels.
host::RectTransform& Rect(host::GameObject& o, float x, float y, float width, float height);

}  // namespace scene_parts
