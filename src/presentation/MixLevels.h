#pragma once
// The music and effects levels under the master volume: two mixer groups, "music" (the songs and
// the advert's jingle) and "effects" (every other sound), in decibels from −80 (silent) to 0
// (full), each kept in the stored settings under a key of its own ("musicVolume",
// "effectsVolume"; a missing key is full level). The settings screen's sliders set them and show
// each as a number. ApplyStored puts the stored master, music and effects levels on the mixer
// before any scene is up, so the splash's music already plays at the player's levels.
//
// The widget and mixer fields are non-owning.

#include <string>
#include <string_view>

#include "host/Behaviour.h"

namespace host {
class AudioMixer;
class Slider;
class StoredSettings;
}  // namespace host

class MixLevels : public host::BehaviourOf<MixLevels> {
public:
    static constexpr const char* kMusicGroup = "music";
    static constexpr const char* kEffectsGroup = "effects";
    static constexpr std::string_view kMusicKey = "musicVolume";
    static constexpr std::string_view kEffectsKey = "effectsVolume";
    static constexpr float kLowest = -80.0f;
    static constexpr float kHighest = 0.0f;

    host::AudioMixer* audioMixer = nullptr;
    host::Slider* musicSlider = nullptr;
    host::Slider* effectsSlider = nullptr;
    float music = 0.0f;
    float effects = 0.0f;

    /// Reads both stored levels and applies them (mixer and sliders). Runs before the first frame.
    void Load();
    /// Sets a level (kept within −80 to 0), its mixer group and slider, and the stored setting.
    void SetMusic(float dB);
    void SetEffects(float dB);

    /// Exposes "master", "music" and "effects" on `mixer` at the stored levels ("volume" for the
    /// master), as the settings will set them once they run.
    static void ApplyStored(const host::StoredSettings& settings, host::AudioMixer& mixer);
    /// A level as the settings screen shows it: "-12 dB", "0 dB".
    static std::string Label(float dB);

protected:
    void Start() override { Load(); }

private:
    void Apply(const char* group, std::string_view key, float& level, host::Slider* slider, float dB);
};
