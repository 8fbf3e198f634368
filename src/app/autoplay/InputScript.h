#pragma once
// Input events by frame number, for tests that walk the screens and for replays. A script is a
// text file with one event per line:
//
//   # a comment (to the end of the line, here or after an event); blank lines are skipped
//   30 key tap Return          (frame 30: Return goes down and up, a press)
//   +20 key down Space         (20 frames after the line before: frame 50)
//   +120 key up Space
//   200 axis Vertical -1
//   240 pointer down 1 900 360
//   +5 pointer up 1 900 360
//   260 button down A
//
// The frame is a whole number from 1 (frame 1 is the first frame the game runs) to kLastFrame,
// or "+N" for N frames after the previous line; frames never go back. The rest of the line is one event in
// the text form of host/InputEvent.h, or "key tap NAME" / "button tap NAME" for a down and an up
// in the same frame.

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "host/InputEvent.h"

namespace host {
class Input;
}

class InputScript {
public:
    struct Entry {
        int64_t frame = 1;
        host::InputEvent event;
        bool operator==(const Entry&) const = default;
    };

    /// Reads a script from text. On a bad line returns nothing and sets `error` to
    /// "NAME:LINE: what is wrong", NAME being `name` (the file's path).
    static std::optional<InputScript> Parse(std::string_view text, std::string_view name, std::string& error);
    /// The last frame a script may name: over 190 days of play at 60 frames a second.
    static constexpr int64_t kLastFrame = 1'000'000'000;
    /// The largest script file read (a regular file only; see host::DataFolder::ReadFile).
    static constexpr size_t kMaxBytes = 256u << 20;
    /// Reads the script file at `path`; an unreadable file is an error like a bad line.
    static std::optional<InputScript> Load(const std::string& path, std::string& error);
    /// A script of these entries, which must be in frame order.
    explicit InputScript(std::vector<Entry> entries = {}) : entries_(std::move(entries)) {}

    const std::vector<Entry>& entries() const { return entries_; }
    /// The last frame with an event (0 for an empty script).
    int64_t lastFrame() const { return entries_.empty() ? 0 : entries_.back().frame; }

    /// Feeds `input` every event not fed yet whose frame is at most input.feedFrame(), in order.
    /// Call it before each frame. Does not allocate.
    void FeedDue(host::Input& input);
    /// Whether every event has been fed.
    bool done() const { return next_ >= entries_.size(); }

private:
    std::vector<Entry> entries_;
    size_t next_ = 0;
};
