#pragma once
// A straight shot: the player's lasers and the enemies' shots. It moves a fixed step per frame
// along its own x axis (not scaled by the frame time) and goes back to the pool when its x leaves
// [−rightLimit, rightLimit]. What a hit does is up to what it hits.

#include "host/Behaviour.h"

namespace host {
class AudioSource;
class SpriteRenderer;
struct Sprite;
}  // namespace host

class Projectile : public host::BehaviourOf<Projectile> {
public:
    /// Damage to the player's ship of a shot tagged "enemylaser".
    float damage = 10.0f;
    /// Distance per frame along the shot's own x axis.
    float projectileSpeed = 1.0f;
    int rightLimit = 10;
    float minPitch = 1.0f;
    float maxPitch = 1.0f;
    host::AudioSource* aSource = nullptr;      // editor
    host::SpriteRenderer* spriteRend = nullptr;  // editor

    void ChangeSprite(host::Sprite* s);

    void RemapReferences(const host::CloneMap& map) override;

protected:
    void OnEnable() override;
    void Update() override;
};
