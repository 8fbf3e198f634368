/*
 * Adds single, preconfigured components to objects, so that a builder can put an object together
 * from short calls. The component helpers, Lifetime apart, return what they added, which lets the
 * caller store a pointer to it or change it further. None of them looks for an existing component
 * first, so calling one twice asks for a second component.
 */
#include "app/scene/SceneParts.h"

#include <string>

#include "host/BoxCollider2D.h"
#include "host/GameObject.h"
#include "host/RectTransform.h"
#include "host/SpriteLibrary.h"
#include "host/SpriteRenderer.h"
#include "host/World.h"
#include "presentation/DeleteIfOffscreen.h"
#include "presentation/SelfDestruction.h"

namespace scene_parts {

host::Sprite* SpriteOf(host::World& world, std::string_view id, const GameData::Look& look) {
    // The size is given in pixels: at 100 per unit, a look of 150 by 50 becomes 1.5 by 0.5 world
    // units.
    return &world.sprites().Add({std::string(id), look.widthPx, look.heightPx, 100.0f, look.colour});
}

host::SpriteRenderer& Renderer(host::GameObject& o, host::Sprite* sprite, int order) {
    auto& r = o.AddComponent<host::SpriteRenderer>();
    r.sprite = sprite;
    r.sortingOrder = order;
    return r;
}

host::Rigidbody2D& Body(host::GameObject& o, host::RigidbodyType2D type) {
    auto& rb = o.AddComponent<host::Rigidbody2D>();
    rb.bodyType = type;
    // Without this a Dynamic body would fall by itself.
    rb.gravityScale = 0.0f;
    rb.angularDrag = 0.0f;
    return rb;
}

host::BoxCollider2D& Box(host::GameObject& o, host::Vec2 size, bool trigger) {
    auto& c = o.AddComponent<host::BoxCollider2D>();
    c.size = size;
    c.isTrigger = trigger;
    return c;
}

void Lifetime(host::GameObject& o, float seconds) { o.AddComponent<SelfDestruction>().whenToSelfDestruct = seconds; }

DeleteIfOffscreen& Offscreen(host::GameObject& o, host::Vec2 min, host::Vec2 max) {
    auto& d = o.AddComponent<DeleteIfOffscreen>();
    d.minX = min.x;
    d.maxX = max.x;
    d.minY = min.y;
    d.maxY = max.y;
    return d;
}

host::RectTransform& Rect(host::GameObject& o, float x, float y, float width, float height) {
    auto& rt = o.AddComponent<host::RectTransform>();
    rt.x = x;
    rt.y = y;
    rt.width = width;
    rt.height = height;
    return rt;
}

}  // namespace scene_parts
