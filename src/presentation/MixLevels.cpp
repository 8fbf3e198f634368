/*
 * Sends a level, whether from a slider or from the stored settings, through Apply, which clamps it
 * and gives the same value to the field, the mixer, the slider and the settings. Load therefore
 * also writes back what it has just read, in clamped form. ApplyStored needs no instance and
 * touches the mixer alone.
 */
#include "presentation/MixLevels.h"

#include <algorithm>
#include <cmath>

#include "host/AudioMixer.h"
#include "host/Slider.h"
#include "host/StoredSettings.h"
#include "host/TextFormat.h"
#include "host/World.h"

namespace {

constexpr std::string_view kMasterKey = "volume";
constexpr const char* kMasterParameter = "master";

float Clamp(float dB) {
    // NaN or an infinity, even minus infinity, becomes full level, since std::clamp would not
    // catch NaN. Of the finite values, 12 gives 0 and −95 gives −80.
    return std::clamp(std::isfinite(dB) ? dB : MixLevels::kHighest, MixLevels::kLowest, MixLevels::kHighest);
}

}  // namespace

void MixLevels::Load() {
    const host::StoredSettings& s = world().settings();
    Apply(kMusicGroup, kMusicKey, music, musicSlider, s.GetFloat(kMusicKey));
    Apply(kEffectsGroup, kEffectsKey, effects, effectsSlider, s.GetFloat(kEffectsKey));
}

void MixLevels::SetMusic(float dB) { Apply(kMusicGroup, kMusicKey, music, musicSlider, dB); }

void MixLevels::SetEffects(float dB) { Apply(kEffectsGroup, kEffectsKey, effects, effectsSlider, dB); }

void MixLevels::Apply(const char* group, std::string_view key, float& level, host::Slider* slider, float dB) {
    level = Clamp(dB);
    // When SetFloat returns false, Expose puts the parameter on the mixer at this level instead.
    if (audioMixer && !audioMixer->SetFloat(group, level)) audioMixer->Expose(group, level);
    // Moves the slider without raising its change event, which could otherwise lead back into
    // Apply.
    if (slider) slider->SetValueWithoutNotify(level);
    world().settings().SetFloat(key, level);
}

void MixLevels::ApplyStored(const host::StoredSettings& settings, host::AudioMixer& mixer) {
    mixer.Expose(kMasterParameter, Clamp(settings.GetFloat(kMasterKey)));
    mixer.Expose(kMusicGroup, Clamp(settings.GetFloat(kMusicKey)));
    mixer.Expose(kEffectsGroup, Clamp(settings.GetFloat(kEffectsKey)));
}

std::string MixLevels::Label(float dB) {
    // Rounds to the nearest whole decibel after clamping: −12.4 reads "-12 dB" and −0.3 reads "0
    // dB".
    return host::Concat(host::TextFormat::Int(std::lround(Clamp(dB))), " dB");
}
