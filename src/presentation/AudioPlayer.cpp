/*
 * Maps a sound name to one of the assigned clips and plays it at full volume, without stopping a
 * clip already sounding.
 */
#include "presentation/AudioPlayer.h"

#include "host/AudioSource.h"
#include "host/CloneMap.h"

void AudioPlayer::PlaySound(std::string_view s) {
    host::AudioClip* clip = nullptr;
    if (s == "start") clip = startButtonSfx;
    else if (s == "settings") clip = settingsButtonSfx;
    else if (s == "purchased") clip = purhcasedSfx;
    else if (s == "notEnough") clip = notEnoughCurrencySfx;
    else if (s == "mute") clip = muteButtonSfx;
    else if (s == "coin") clip = coinSfx;
    else if (s == "playerHit") clip = playerHit;
    else if (s == "equip") clip = equipShip;
    else if (s == "regularbtn") clip = regularButton;
    else return;
    // A known name with no clip assigned is as silent as an unknown one.
    if (aSource && clip) aSource->PlayOneShot(clip, 1.0f);
}

// Only the source is remapped; the clip pointers are left as they are.
void AudioPlayer::RemapReferences(const host::CloneMap& map) { map(aSource); }
