#pragma once
// Every sprite the game knows, by id. The library owns them; renderers and images point at them,
// and the pointers stay valid for the world's life.

#include <map>
#include <memory>
#include <string>
#include <string_view>

#include "host/Sprite.h"

namespace host {

class SpriteLibrary {
public:
    /// Adds or replaces the sprite with this id (an existing sprite is updated in place).
    Sprite& Add(const Sprite& sprite);
    /// The sprite with this id, or null.
    Sprite* Find(std::string_view id) const;
    size_t size() const { return sprites_.size(); }

private:
    std::map<std::string, std::unique_ptr<Sprite>, std::less<>> sprites_;
};

}  // namespace host
