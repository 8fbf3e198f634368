/*
 * Owns sprites by id and runs the resolver, if set, on each one added.
 */
#include "host/SpriteLibrary.h"

namespace host {

Sprite& SpriteLibrary::Add(const Sprite& sprite) {
    auto it = sprites_.find(sprite.id);
    Sprite* s = nullptr;
    // A known id is overwritten in place, so pointers and references handed out earlier stay valid
    // and see the new data.
    if (it != sprites_.end()) {
        *it->second = sprite;
        s = it->second.get();
    } else {
        auto& slot = sprites_[sprite.id];
        slot = std::make_unique<Sprite>(sprite);
        s = slot.get();
    }
    if (resolver_) resolver_(*s);
    return *s;
}

Sprite* SpriteLibrary::Find(std::string_view id) const {
    auto it = sprites_.find(id);
    return it == sprites_.end() ? nullptr : it->second.get();
}

void SpriteLibrary::SetResolver(Resolver resolver) {
    resolver_ = std::move(resolver);
    // Catches up on sprites added before the resolver was set.
    if (resolver_)
        for (auto& [id, s] : sprites_) resolver_(*s);
}

}  // namespace host
