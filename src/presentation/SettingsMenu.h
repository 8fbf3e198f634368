#pragma once
// The master volume: one level in decibels kept equal in three places (`volume`, the main menu's
// and the pause screen's sliders, the mixer's "master"), and in the stored settings under
// "volume" and "storedVolume". Mute stores the level for unmute; a level below −79 counts as
// silent, so muting or unmuting from silence remembers −25 instead.
//
// Every change keeps the stored values current in memory; the stored settings decide when they
// reach the disk. Widget and mixer fields are editor values (non-owning).

#include "host/Behaviour.h"

namespace host {
class AudioMixer;
class AudioSource;
class Slider;
}  // namespace host

class SettingsMenu : public host::BehaviourOf<SettingsMenu> {
public:
    /// The muted level, the mixer's floor.
    static constexpr float kMuted = -80.0f;
    /// Levels strictly below this count as already silent.
    static constexpr float kSilent = -79.0f;
    /// Remembered or restored instead of a silent level.
    static constexpr float kFallback = -25.0f;

    /// Cleared when a run is set up; nothing reads it.
    bool menu = false;
    float volume = 0.0f;
    /// The level that unmute restores.
    float storedVolume = 0.0f;
    host::Slider* volumeSlider = nullptr;
    host::Slider* volumeSliderPause = nullptr;
    /// Not used by the settings.
    host::AudioSource* aSource = nullptr;
    /// Its exposed parameter "master" takes the level.
    host::AudioMixer* audioMixer = nullptr;

    /// Reads both stored keys, then applies the level. Runs before the first frame and on each
    /// enable.
    void Load();
    /// Writes `volume` and `storedVolume` to the stored settings.
    void Save();
    void SaveSettings() { Save(); }
    /// Pushes `volume` into both sliders, then applies the main slider's value.
    void UpdateSettings();
    /// Takes the level from the main slider (`b` true) or the pause slider, moves the other slider
    /// to it, sets the mixer and saves. The sliders' change events call this.
    void ChangeVolumes(bool b);
    void SetVolume(int i);
    void Mute();
    void Unmute();

protected:
    void OnEnable() override { Load(); }
    void Start() override { Load(); }

private:
    void SetMixer();
};
