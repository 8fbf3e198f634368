#pragma once
// Every sprite the game knows, by id. The library owns them; renderers and images point at them,
// and the pointers stay valid for the world's life.
//
// A resolver, when set, completes each sprite as it is added (the app gives sprites their art
// files from the designer data this way, whatever scene makes them).

#include <functional>
#include <map>
#include <memory>
#include <string>
#include <string_view>

#include "host/Sprite.h"

namespace host {

class SpriteLibrary {
public:
    using Resolver = std::function<void(Sprite&)>;

    /// Adds or replaces the sprite with this id (an existing sprite is updated in place), then
    /// lets the resolver complete it.
    Sprite& Add(const Sprite& sprite);
    /// The sprite with this id, or null.
    Sprite* Find(std::string_view id) const;
    size_t size() const { return sprites_.size(); }
    /// Runs for every sprite added from now on; the sprites already here are resolved at once.
    void SetResolver(Resolver resolver);
    /// Calls `f` for every sprite, in id order.
    void ForEach(const std::function<void(Sprite&)>& f) const {
        for (const auto& [id, s] : sprites_) f(*s);
    }

private:
    std::map<std::string, std::unique_ptr<Sprite>, std::less<>> sprites_;
    Resolver resolver_;
};

}  // namespace host
