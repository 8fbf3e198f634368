#pragma once
// A band of two sprites `spriteLenght` apart, starting at `startingPosition`: both slide left by
// world speed × `speedMultiplier` each frame, and one that passes `limit` goes back to
// `startingPosition` + `spriteLenght`, with a random image of `possibleSprites` when
// `canChangeSprite` is set. Seamless when `limit` = `startingPosition` − `spriteLenght`.

#include <vector>

#include "host/Behaviour.h"

namespace host {
class GameObject;
struct Sprite;
class SpriteRenderer;
}  // namespace host

class ConveyorElement : public host::BehaviourOf<ConveyorElement> {
public:
    host::SpriteRenderer* spriteA = nullptr;
    host::SpriteRenderer* spriteB = nullptr;
    float startingPosition = -10.0f;
    float spriteLenght = 0.0f;
    float limit = -50.0f;
    float speedMultiplier = 1.0f;
    bool canChangeSprite = false;
    /// Images for `canChangeSprite` (owned by the world's sprite library); at least one then.
    std::vector<host::Sprite*> possibleSprites;

    /// Places the two sprites at the start of the band.
    void SetupConveyor();

protected:
    void Awake() override;
    void Start() override { SetupConveyor(); }
    void Update() override;

private:
    bool Alive(const host::GameObject* o) const;
    void Wrap(host::GameObject& o, host::SpriteRenderer& renderer);
    host::GameObject* objectA_ = nullptr;
    host::GameObject* objectB_ = nullptr;
};
