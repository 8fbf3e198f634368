#pragma once
// The interface's short sound effects, played by name as one-shots through one source, over
// whatever that source already plays.

#include <string_view>

#include "host/Behaviour.h"

namespace host {
struct AudioClip;
class AudioSource;
}  // namespace host

class AudioPlayer : public host::BehaviourOf<AudioPlayer> {
public:
    host::AudioClip* startButtonSfx = nullptr;
    host::AudioClip* settingsButtonSfx = nullptr;
    host::AudioClip* purhcasedSfx = nullptr;
    host::AudioClip* notEnoughCurrencySfx = nullptr;
    host::AudioClip* muteButtonSfx = nullptr;
    /// A counting sound; no sound name selects it.
    host::AudioClip* counterSfx = nullptr;
    host::AudioClip* coinSfx = nullptr;
    host::AudioClip* playerHit = nullptr;
    host::AudioClip* equipShip = nullptr;
    host::AudioClip* regularButton = nullptr;
    host::AudioSource* aSource = nullptr;

    /// Plays the clip named `s` once ("start", "settings", "purchased", "notEnough", "mute",
    /// "coin", "playerHit", "equip", "regularbtn"); any other name plays nothing, silently.
    void PlaySound(std::string_view s);

    void RemapReferences(const host::CloneMap& map) override;
};
