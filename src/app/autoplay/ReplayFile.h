#pragma once
// A recorded run: JSON lines a person can read.
//
//   {"starlane-replay":2,"seed":7,"data":"9f0c…","date":"2026-12-23","step":0.0166666675,
//    "files":{"configData.dat":"<base64>","settings.json":"<base64>"}}
//   {"frame":31,"input":"key down Space"}
//   {"frame":60,"state":"3e1d…"}              (every 60 frames, after the frame)
//   {"run":{"start":240,"ship":"odyssey","when":"2026-12-23 18:04","distance":12.5,"score":310,
//          "kills":14,"reward":96}}     (a kept run of the player's: see below)
//   {"end":612,"state":"77a0…"}
//
// The first line is the header: the format version, the seed of the game's chance, the
// fingerprint of the designer data, the date the run started on, the fixed frame time (a replay
// of another frame time is refused), "developer":true for a run of developer mode, and the
// files of the data folder the run started from (the save and the settings), so that a replay
// starts from the same progress without touching the player's own. Input lines give each event in
// the text form of host/InputEvent.h with the frame it counts for, in order. State lines carry
// the game-state fingerprint (app/autoplay/StateHash.h) after that frame; the end line the number of
// frames run and the final fingerprint. A run the game keeps of its own (the player's runs, in
// replays/ of the data folder) is the session from its start to the end of that run, with a run
// line before the end line: the frame the run started on, its ship, when it ended and its results.
//
// A reader takes the frames only as far as the file holds them: a state line comes every
// kCheckEvery frames without a gap, the end lies before the next one would be due, and an input
// at most one frame past that (an event fed during a frame counts for the next). So a file of a
// few lines cannot make a replay run for ever; numbers beyond their field's type are refused.

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <map>
#include <optional>
#include <string>
#include <vector>

#include "host/InputEvent.h"

struct ReplayFile {
    /// 2: trigger contacts are delivered in a fixed pair order, so a run recorded with version 1
    /// may not play the same.
    static constexpr int kVersion = 2;
    /// Frames between two state lines.
    static constexpr int64_t kCheckEvery = 60;
    /// The largest replay file read (a regular file only; see host::DataFolder::ReadFile).
    static constexpr size_t kMaxBytes = 256u << 20;

    uint64_t seed = 1;
    uint64_t dataHash = 0;
    std::string date;  ///< "YYYY-MM-DD"
    float step = 1.0f / 60.0f;
    /// Recorded in developer mode (`--dev`), whose debug keys act: played back in it. The header
    /// has "developer":true then, and no such field otherwise.
    bool developer = false;
    std::map<std::string, std::string> files;  ///< name in the data folder → contents

    struct Event {
        int64_t frame = 1;
        host::InputEvent event;
    };
    std::vector<Event> events;
    std::map<int64_t, uint64_t> checks;   ///< frame → state after it
    std::optional<int64_t> endFrame;      ///< missing when the recording was cut short
    uint64_t endState = 0;

    /// What a kept run was: the frame its run started on (a playback shows it from there), and
    /// its results at its end.
    struct Run {
        int64_t start = 1;
        std::string ship;
        std::string when;  ///< "YYYY-MM-DD HH:MM", the local time the run ended
        float distance = 0.0f;
        int score = 0;
        int kills = 0;
        int reward = 0;
    };
    std::optional<Run> run;

    /// The run line and the end line, as the writer writes them (each with its newline).
    static std::string RunLine(const Run& run);
    static std::string EndLine(int64_t frames, uint64_t hash);

    /// Reads a replay. On a fault returns nothing with `error` saying "PATH:LINE: what"; a file
    /// of another format version is refused with a message naming both versions (and, for an
    /// older one, why it no longer plays).
    static std::optional<ReplayFile> Load(const std::string& path, std::string& error);
    static std::optional<ReplayFile> Parse(const std::string& text, const std::string& path, std::string& error);

    /// Writes a recording line by line as the run goes (so a crash keeps what came before).
    class Writer {
    public:
        Writer() = default;
        ~Writer();
        Writer(const Writer&) = delete;
        Writer& operator=(const Writer&) = delete;
        /// Creates (or truncates) the file. False with `error`.
        bool Open(const std::string& path, std::string& error);
        /// Writes into memory instead, for Snapshot. False when memory cannot be had.
        bool OpenMemory();
        /// What a memory recording holds so far (empty for a file).
        std::string Snapshot();
        bool open() const { return file_ != nullptr; }
        /// The header line: the first thing written.
        void Header(const ReplayFile& header);
        /// These write one line each and do not allocate.
        void Input(int64_t frame, const host::InputEvent& e);
        void State(int64_t frame, uint64_t hash);
        /// Writes the end line and closes the file. False with `error` if the file could not be
        /// written whole.
        bool End(int64_t frames, uint64_t hash, std::string& error);

    private:
        std::FILE* file_ = nullptr;
        std::string path_;
        char* memory_ = nullptr;  // open_memstream's buffer, freed with the writer
        size_t memorySize_ = 0;
    };
};

/// Standard base64 (with padding), and back; false on anything else.
std::string Base64Encode(const std::string& bytes);
bool Base64Decode(const std::string& text, std::string& out);
