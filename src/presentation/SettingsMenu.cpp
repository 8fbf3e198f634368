/*
 * Keeps the master level in step across the fields, two sliders, the mixer and the settings. Load,
 * SetVolume, Mute and Unmute set the fields first and then call UpdateSettings, which pushes the
 * level into the sliders. It ends in ChangeVolumes, where the level is read back from a slider,
 * sent to the mixer and saved.
 */
#include "presentation/SettingsMenu.h"

#include "host/AudioMixer.h"
#include "host/Slider.h"
#include "host/StoredSettings.h"
#include "host/World.h"

namespace {

constexpr std::string_view kVolumeKey = "volume";
constexpr std::string_view kStoredVolumeKey = "storedVolume";
constexpr std::string_view kMasterParameter = "master";

}  // namespace

void SettingsMenu::Load() {
    volume = world().settings().GetFloat(kVolumeKey);
    // Both fields must be read before UpdateSettings, which ends in Save and would otherwise
    // overwrite this key with the field's old value.
    storedVolume = world().settings().GetFloat(kStoredVolumeKey);
    UpdateSettings();
}

void SettingsMenu::Save() {
    world().settings().SetFloat(kVolumeKey, volume);
    world().settings().SetFloat(kStoredVolumeKey, storedVolume);
}

void SettingsMenu::SetMixer() {
    if (audioMixer) audioMixer->SetFloat(kMasterParameter, volume);
}

void SettingsMenu::UpdateSettings() {
    if (volumeSlider) volumeSlider->SetValue(volume);
    if (volumeSliderPause) volumeSliderPause->SetValue(volume);
    ChangeVolumes(true);
}

void SettingsMenu::ChangeVolumes(bool b) {
    host::Slider* from = b ? volumeSlider : volumeSliderPause;
    host::Slider* other = b ? volumeSliderPause : volumeSlider;
    // What the slider holds becomes the level; without that slider, `volume` stays as it is.
    if (from) volume = from->value();
    if (other) other->SetValue(volume);
    SetMixer();
    Save();
}

void SettingsMenu::SetVolume(int i) {
    volume = static_cast<float>(i);
    SetMixer();
    UpdateSettings();
    Save();
}

void SettingsMenu::Mute() {
    // Must run before `volume` is overwritten. Muting at −12 remembers −12; muting again at −80
    // remembers −25.
    storedVolume = volume < kSilent ? kFallback : volume;
    volume = kMuted;
    UpdateSettings();
}

void SettingsMenu::Unmute() {
    // Without this, a remembered −80 would leave the game silent after unmuting; exactly −79 is
    // still restored as it is.
    if (storedVolume < kSilent) storedVolume = kFallback;
    volume = storedVolume;
    UpdateSettings();
}
