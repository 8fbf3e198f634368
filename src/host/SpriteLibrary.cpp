#include "host/SpriteLibrary.h"

namespace host {

Sprite& SpriteLibrary::Add(const Sprite& sprite) {
    auto it = sprites_.find(sprite.id);
    if (it != sprites_.end()) {
        *it->second = sprite;
        return *it->second;
    }
    auto& slot = sprites_[sprite.id];
    slot = std::make_unique<Sprite>(sprite);
    return *slot;
}

Sprite* SpriteLibrary::Find(std::string_view id) const {
    auto it = sprites_.find(id);
    return it == sprites_.end() ? nullptr : it->second.get();
}

}  // namespace host
