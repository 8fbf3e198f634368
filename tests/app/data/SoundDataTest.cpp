// The game's sound data: every sound name the game plays has a clip description, every song has a
// score of the right length, every clip comes out at its category's loudness and under its peak
// (clicks under the music, effects above it), and faults name the file, the entry and the field.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>

#include "app/data/SoundData.h"
#include "host/Synth.h"

namespace {

// Loads the sound data on the first call and keeps it for the rest of the run, so the tests of one
// process share a single load. The reference is const, so a test cannot change what a later one
// sees.
const SoundData& Game() {
    static const std::unique_ptr<SoundData> data = [] {
        std::string error;
        auto d = SoundData::Load(STARLANE_SOURCE_DIR "/data", error);
        // EXPECT rather than ASSERT: a fatal assertion returns void and would not compile in a
        // lambda that returns a value.
        EXPECT_NE(d, nullptr) << error;
        return d;
    }();
    return *data;
}

TEST(SoundDataTest, EverySoundTheGamePlaysHasAClip) {
    // The interface's names, the pooled sound templates, shots, rockets, hits, explosions of each
    // size, the tallies' counting sounds, the store and the chest.
    for (const char* name :
         {"start", "settings", "purchased", "notEnough", "mute", "counter", "coin", "playerHit", "equip", "regularbtn",
          "audio_start", "audio_enemy_hit", "laser", "rocket", "enemy_shot_small", "enemy_shot_medium",
          "enemy_shot_large", "rocket_blast", "explosion_small", "explosion_medium", "explosion_large",
          "explosion_huge", "explosion_asteroid", "asteroid_hit", "player_death", "blip", "chest", "daily_toggle"})
        EXPECT_NE(Game().FindSound(name), nullptr) << name;
}

TEST(SoundDataTest, EverySoundRendersAudiblyWithinRange) {
    for (const auto& s : Game().sounds) {
        const auto out = host::synth::Render(s, 22050);
        float peak = 0.0f;
        // The peak is the largest absolute sample, with 1.0 as full scale. The floor of 0.05 below
        // catches a clip that renders as silence or close to it.
        for (float v : out) peak = std::max(peak, std::fabs(v));
        // The sample count must be the length times the rate, rounded to the nearest: 0.1 s gives
        // 2205 samples. The product is taken in double, which keeps float rounding out of the
        // multiplication.
        EXPECT_EQ(out.size(), static_cast<size_t>(std::lround(static_cast<double>(s.length) * 22050))) << s.name;
        EXPECT_GT(peak, 0.05f) << s.name << " is audible";
        EXPECT_LE(peak, 1.0f) << s.name;
    }
}

TEST(SoundDataTest, TheMenuSongTheAdvertsJingleAndAtLeastThreeGameplaySongsOfTwoToThreeMinutes) {
    ASSERT_NE(Game().FindSong("MainMenu"), nullptr);
    // A short loop under the advert's countdown.
    ASSERT_NE(Game().FindSong("AdvertJingle"), nullptr);
    EXPECT_GE(Game().FindSong("AdvertJingle")->Length(), 4.0f);
    EXPECT_LE(Game().FindSong("AdvertJingle")->Length(), 20.0f);
    int gameplay = 0;
    for (const auto& s : Game().songs) {
        // Gameplay songs are picked by exclusion: a song with another name than these two must
        // last two to three minutes and counts towards the three. A new song for another purpose
        // has to be named in this line as well, or the length checks apply to it.
        if (s.name == "MainMenu" || s.name == "AdvertJingle") continue;
        EXPECT_GE(s.Length(), 120.0f) << s.name;
        EXPECT_LE(s.Length(), 180.0f) << s.name;
        ++gameplay;
    }
    EXPECT_GE(gameplay, 3);
}

TEST(SoundDataTest, EveryClipMeetsItsCategorysLevel) {
    namespace synth = host::synth;
    // at() throws on an unknown key, so the three categories are checked first and a missing one
    // ends the test with a plain failure.
    ASSERT_TRUE(Game().levels.count("interface") && Game().levels.count("effects") && Game().levels.count("music"));
    const synth::Level& interface = Game().levels.at("interface");
    const synth::Level& effects = Game().levels.at("effects");
    const synth::Level& music = Game().levels.at("music");
    // What each clip measures, rendered at the rate the game renders it.
    const auto check = [](const std::string& name, const std::vector<float>& out, int rate, const synth::Level& l) {
        // Loudness is measured over the window of the given level, since a figure taken over
        // another window would not compare with its target. It may miss the target by 0.5 either
        // way; the peak is an upper limit with 0.01 of tolerance, so a limit of -6 still accepts
        // -5.995.
        const synth::Loudness m = synth::Measure(out, rate, l.window);
        EXPECT_NEAR(m.loudness, l.loudness, 0.5f) << name;
        EXPECT_LE(m.peak, l.peak + 0.01f) << name;
    };
    for (const auto& s : Game().sounds) {
        ASSERT_TRUE(s.level.set) << s.name << " names its category";
        check(s.name, synth::Render(s, 44100), 44100, s.level);
    }
    // The loudest tenth of a second of the quietest song, and the songs' loudness.
    float quietestSongMoment = 0.0f;
    // The start value of 0 is full scale. A song that measures below it replaces it, and std::min
    // then keeps the lowest.
    for (const auto& s : Game().songs) {
        ASSERT_TRUE(s.level.set) << s.name;
        const auto out = synth::Render(s, 22050);
        // Songs are compared with the music level itself, so one mixed to a clearly louder or
        // quieter level fails here.
        check(s.name, out, 22050, music);
        // Measured a second time with the interface window, so that a song's loudest moment and a
        // click are compared over the same span.
        quietestSongMoment = std::min(quietestSongMoment, synth::Measure(out, 22050, interface.window).loudness);
    }
    EXPECT_LT(interface.loudness, quietestSongMoment) << "a click never jumps above the music";
    // The effects have a band of their own: with music at -22, their target would have to lie from
    // -19 to -12.
    EXPECT_GE(effects.loudness, music.loudness + 3.0f) << "effects sit a few dB above the music";
    EXPECT_LE(effects.loudness, music.loudness + 10.0f);
}

TEST(SoundDataTest, FaultsNameTheFileEntryAndField) {
    // The two good texts are the base of the table: a faulty case replaces one of them and keeps
    // the other, so the message can come only from the replaced file.
    const std::string goodSound = R"({"sounds": {"a": {"length": 0.1, "layers": [{"wave": "sine", "freq": 440}]}}})";
    const std::string goodSong = R"({"name": "S", "tempo": 120, "instruments": {"i": {"layers": [{"wave": "sine"}]}},
        "patterns": {"p": {"instrument": "i", "notes": "C4 - . ."}}, "sections": {"s": {"bars": 1, "patterns": ["p"]}},
        "order": ["s"]})";
    struct Case {
        const char* what;
        std::string sounds;
        std::string song;
        const char* expected;
    };
    // Levels are figured against 0 as full scale: a loudness of 3 lies above it, and a peak of -26
    // lies under its own loudness of -20. In the song a beat too long, 75 bars of 4 beats at tempo
    // 60 last 300 s, exactly the 5:00 allowed; the one bar of section "t" makes it 76 bars, or 304
    // s, which is refused as 5:04.
    const Case cases[] = {
        {"good", goodSound, goodSong, ""},
        {"bad wave", R"({"sounds": {"a": {"length": 0.1, "layers": [{"wave": "organ"}]}}})", goodSong,
         "sounds.json: sound \"a\": layer 0: field \"wave\""},
        {"no layers", R"({"sounds": {"a": {"length": 0.1, "layers": []}}})", goodSong,
         "sounds.json: sound \"a\": field \"layers\""},
        {"length out of range", R"({"sounds": {"a": {"length": 0, "layers": [{"wave": "sine"}]}}})", goodSong,
         "sounds.json: sound \"a\": field \"length\""},
        {"short envelope", R"({"sounds": {"a": {"length": 0.1, "layers": [{"wave": "sine", "env": [0, 1]}]}}})",
         goodSong, "layer 0: field \"env\""},
        {"unknown field", R"({"sounds": {"a": {"length": 0.1, "layers": [{"wave": "sine", "pitch": 3}]}}})", goodSong,
         "layer 0: field \"pitch\""},
        {"bad filter", R"({"sounds": {"a": {"length": 0.1, "layers": [{"wave": "sine", "filter": {"type": "comb", "cutoff": 100}}]}}})",
         goodSong, "layer 0: filter: field \"type\""},
        {"bad note", goodSound,
         R"({"name": "S", "tempo": 120, "instruments": {"i": {"layers": [{"wave": "sine"}]}},
             "patterns": {"p": {"instrument": "i", "notes": "C4 H9"}}, "sections": {"s": {"bars": 1, "patterns": ["p"]}},
             "order": ["s"]})",
         "music/s.json: pattern \"p\": field \"notes\": \"H9\""},
        {"unknown section", goodSound,
         R"({"name": "S", "tempo": 120, "instruments": {"i": {"layers": [{"wave": "sine"}]}},
             "patterns": {"p": {"instrument": "i", "notes": "C4"}}, "sections": {"s": {"bars": 1, "patterns": ["p"]}},
             "order": ["t"]})",
         "music/s.json: field \"order\": no section \"t\""},
        {"unknown instrument", goodSound,
         R"({"name": "S", "tempo": 120, "instruments": {"i": {"layers": [{"wave": "sine"}]}},
             "patterns": {"p": {"instrument": "j", "notes": "C4"}}, "sections": {"s": {"bars": 1, "patterns": ["p"]}},
             "order": ["s"]})",
         "music/s.json: pattern \"p\": field \"instrument\""},
        {"a song of 570 hours, every field within its range", goodSound,
         R"({"name": "S", "tempo": 30, "beatsPerBar": 16, "instruments": {"i": {"layers": [{"wave": "sine"}]}},
             "patterns": {"p": {"instrument": "i", "notes": "C4"}}, "sections": {"s": {"bars": 256, "patterns": ["p"]}},
             "order": [)" + [] {
             // Builds an order of 1000 entries: one "s" and 999 more. At 256 bars each that is
             // 256000 bars, or 4096000 beats at 16 to the bar. At tempo 30 a beat takes 2 s, so
             // the song lasts 8192000 s, the 2275:33:20 of the message. The length has to be
             // worked out from the whole order, since no single field gives it away.
             std::string order = "\"s\"";
             for (int i = 1; i < 1000; ++i) order += ", \"s\"";
             return order;
         }() + "]}",
         "music/s.json: field \"order\": the song lasts 2275:33:20 (256000 bars at tempo 30, 16 beats a bar); a "
         "song lasts at most 5:00"},
        {"a song a beat too long", goodSound,
         R"({"name": "S", "tempo": 60, "beatsPerBar": 4, "instruments": {"i": {"layers": [{"wave": "sine"}]}},
             "patterns": {"p": {"instrument": "i", "notes": "C4"}}, "sections": {"s": {"bars": 75, "patterns": ["p"]},
             "t": {"bars": 1, "patterns": ["p"]}}, "order": ["s", "t"]})",
         "music/s.json: field \"order\": the song lasts 5:04 (76 bars at tempo 60, 4 beats a bar)"},
        {"not json", "{", goodSong, "sounds.json: not valid JSON"},
        {"unknown top field", R"({"sounds": {}, "volume": 1})", goodSong, "sounds.json: field \"volume\""},
        {"a category without a level",
         R"({"levels": {"fx": {"loudness": -20, "peak": -6, "window": 0.1}},
             "sounds": {"a": {"category": "ui", "length": 0.1, "layers": [{"wave": "sine"}]}}})",
         goodSong, "sounds.json: sound \"a\": field \"category\": no level \"ui\""},
        {"a peak under the loudness", R"({"levels": {"fx": {"loudness": -20, "peak": -26, "window": 0.1}}, "sounds": {}})",
         goodSong, "sounds.json: level \"fx\": field \"peak\""},
        {"a level without its window", R"({"levels": {"fx": {"loudness": -20, "peak": -6}}, "sounds": {}})", goodSong,
         "sounds.json: level \"fx\": field \"window\""},
        {"a loudness above full scale", R"({"levels": {"fx": {"loudness": 3, "peak": 0, "window": 0.1}}, "sounds": {}})",
         goodSong, "sounds.json: level \"fx\": field \"loudness\""},
        {"levels and a category",
         R"({"levels": {"fx": {"loudness": -20, "peak": -6, "window": 0.1}, "music": {"loudness": -22, "peak": -6, "window": 3}},
             "sounds": {"a": {"category": "fx", "length": 0.1, "layers": [{"wave": "sine"}]}}})",
         goodSong, ""},
        {"unknown section field", goodSound,
         R"({"name": "S", "tempo": 120, "instruments": {"i": {"layers": [{"wave": "sine"}]}},
             "patterns": {"p": {"instrument": "i", "notes": "C4"}},
             "sections": {"s": {"bars": 1, "patterns": ["p"], "repeat": 2}}, "order": ["s"]})",
         "music/s.json: section \"s\": field \"repeat\""},
    };
    for (const Case& c : cases) {
        std::string error;
        const auto data = SoundData::FromTexts({{"sounds.json", c.sounds}, {"music/s.json", c.song}}, error);
        // Tests the first character: a terminator there means an empty string, so the load must
        // succeed and there is no message to look for.
        if (*c.expected == 0) {
            EXPECT_NE(data, nullptr) << c.what << ": " << error;
            continue;
        }
        EXPECT_EQ(data, nullptr) << c.what;
        EXPECT_NE(error.find(c.expected), std::string::npos) << c.what << ": " << error;
    }
}

TEST(SoundDataTest, TwoSongsOfOneNameAreRefused) {
    const std::string song = R"({"name": "S", "tempo": 120, "instruments": {"i": {"layers": [{"wave": "sine"}]}},
        "patterns": {"p": {"instrument": "i", "notes": "C4"}}, "sections": {"s": {"bars": 1, "patterns": ["p"]}},
        "order": ["s"]})";
    std::string error;
    // Both files hold the same text and the sounds are empty, so the clash of names is the single
    // fault. The second file is blamed, as a.json has already taken the name "S".
    EXPECT_EQ(SoundData::FromTexts({{"sounds.json", R"({"sounds": {}})"}, {"music/a.json", song}, {"music/b.json", song}},
                                   error),
              nullptr);
    EXPECT_NE(error.find("music/b.json: field \"name\""), std::string::npos) << error;
}

}  // namespace
