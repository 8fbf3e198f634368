/*
 * Turns script text into events in frame order and hands them to the input as the game reaches
 * their frames. Load reads a file and passes its text to Parse, which goes line by line and gives
 * up at the first bad one, leaving only an error text. The order Parse enforces is what lets
 * FeedDue stop at the first entry that is not due yet. FeedDue moves one index forward through the
 * entries, so a script object plays its events once.
 */
#include "app/autoplay/InputScript.h"

#include <charconv>

#include "host/DataFolder.h"
#include "host/Input.h"

namespace {

std::string_view Trim(std::string_view s) {
    // The carriage return counts as a blank, so a script with CRLF line ends reads the same.
    const auto space = [](char c) { return c == ' ' || c == '\t' || c == '\r'; };
    while (!s.empty() && space(s.front())) s.remove_prefix(1);
    while (!s.empty() && space(s.back())) s.remove_suffix(1);
    return s;
}

// "tap" stands for a down and an up in the same frame.
bool ExpandTap(std::string_view text, std::string& down, std::string& up) {
    // A blank must follow the prefix, so "key tap" alone or "key tapX" is not expanded and reaches
    // the event parser as it stands. For "key tap Return", `rest` is " Return" with its leading
    // blank, which gives "key down Return" and "key up Return".
    for (const std::string_view kind : {std::string_view("key"), std::string_view("button")}) {
        const std::string prefix = std::string(kind) + " tap";
        if (text.size() > prefix.size() && text.substr(0, prefix.size()) == prefix &&
            (text[prefix.size()] == ' ' || text[prefix.size()] == '\t')) {
            const std::string_view rest = text.substr(prefix.size());
            down = std::string(kind) + " down" + std::string(rest);
            up = std::string(kind) + " up" + std::string(rest);
            return true;
        }
    }
    return false;
}

}  // namespace

std::optional<InputScript> InputScript::Parse(std::string_view text, std::string_view name, std::string& error) {
    std::vector<Entry> entries;
    int64_t previous = 0;
    size_t lineNo = 0;
    const auto fail = [&](const std::string& what) {
        error = std::string(name) + ":" + std::to_string(lineNo) + ": " + what;
        return std::nullopt;
    };
    while (!text.empty()) {
        ++lineNo;
        const size_t nl = text.find('\n');
        std::string_view line = text.substr(0, nl);
        // Without a newline this was the last line: the text becomes empty and the loop ends.
        text = nl == std::string_view::npos ? std::string_view() : text.substr(nl + 1);
        // "#" starts a comment, on a line of its own or after an event (no event holds one).
        line = Trim(line.substr(0, line.find('#')));
        if (line.empty()) continue;

        // The frame: N or +N.
        const size_t gap = line.find_first_of(" \t");
        const std::string_view frameText = line.substr(0, gap);
        // The line is trimmed and not empty here, so `frameText` has at least one character for
        // front().
        const bool relative = frameText.front() == '+';
        const std::string_view digits = relative ? frameText.substr(1) : frameText;
        int64_t n = 0;
        const auto [end, ec] = std::from_chars(digits.data(), digits.data() + digits.size(), n);
        // from_chars stops at the first character it cannot use, so "12x" fails on the end check.
        // A number too large for int64_t is let through to get the message about the last frame
        // instead.
        if (digits.empty() || (ec != std::errc() && ec != std::errc::result_out_of_range) ||
            end != digits.data() + digits.size() || n < 0)
            return fail("\"" + std::string(frameText) + "\" is not a frame number (N from 1, or +N)");
        // Checked before the sum, which could not overflow then.
        if (ec == std::errc::result_out_of_range || n > kLastFrame || (relative && n > kLastFrame - previous))
            return fail("\"" + std::string(frameText) + "\" lies beyond frame " + std::to_string(kLastFrame) +
                        ", the last a script may name");
        // `previous` is 0 before the first event, so a leading "+30" means frame 30 and a leading
        // "+0" is refused below. On later lines "+0" adds an event to the same frame.
        const int64_t frame = relative ? previous + n : n;
        if (frame < 1) return fail("frame numbers start at 1");
        if (frame < previous)
            return fail("frame " + std::to_string(frame) + " comes before frame " + std::to_string(previous) +
                        " of an earlier line");
        const std::string_view rest = gap == std::string_view::npos ? std::string_view() : Trim(line.substr(gap));
        if (rest.empty()) return fail("frame " + std::to_string(frame) + " has no event");

        std::string down, up, what;
        host::InputEvent e;
        if (ExpandTap(rest, down, up)) {
            // Down goes into the list before up, both with the same frame; FeedDue keeps list
            // order, so the press comes before the release.
            if (!host::ParseInputEvent(down, e, what)) return fail(what);
            entries.push_back({frame, e});
            if (!host::ParseInputEvent(up, e, what)) return fail(what);
            entries.push_back({frame, e});
        } else {
            if (!host::ParseInputEvent(rest, e, what)) return fail(what);
            entries.push_back({frame, e});
        }
        previous = frame;
    }
    return InputScript(std::move(entries));
}

std::optional<InputScript> InputScript::Load(const std::string& path, std::string& error) {
    std::string why;
    const std::optional<std::string> text = host::DataFolder::ReadFile(path, &why, nullptr, kMaxBytes);
    if (!text) {
        error = path + ": cannot read the input script (" + why + ")";
        return std::nullopt;
    }
    return Parse(*text, path, error);
}

void InputScript::FeedDue(host::Input& input) {
    // Entries of frames already passed are fed as well, so one that is late cannot block those
    // behind it.
    const int64_t frame = input.feedFrame();
    while (next_ < entries_.size() && entries_[next_].frame <= frame) input.Feed(entries_[next_++].event);
}
