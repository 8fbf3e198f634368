/*
 * Writes and reads recordings as text with one JSON object per line: a header, then input events
 * and state hashes by frame, at most one run line, and an end line. A Writer is opened on a file
 * or on memory, then takes the header, the frame lines and End, which closes the stream. Parse
 * checks each line against those before it, using the last state line as the measure of how far
 * the recording reaches, and gives up with an error at the first fault. A recording that has no
 * end line is still accepted.
 */
#include "app/autoplay/ReplayFile.h"

#include <nlohmann/json.hpp>

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <limits>
#include <type_traits>

#include "app/autoplay/StateHash.h"
#include "host/Calendar.h"
#include "host/DataFolder.h"

using nlohmann::json;

namespace {

// The position of a character is its 6-bit value; B64Value is the inverse and has to agree with
// it.
constexpr char kB64[] = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";

// Gives 26 for 'a' and 52 for '0'. The padding sign '=' gives -1 like any foreign character, so
// Base64Decode has to deal with it before calling this.
int B64Value(char c) {
    if (c >= 'A' && c <= 'Z') return c - 'A';
    if (c >= 'a' && c <= 'z') return c - 'a' + 26;
    if (c >= '0' && c <= '9') return c - '0' + 52;
    if (c == '+') return 62;
    if (c == '/') return 63;
    return -1;
}

std::string HeaderLine(const ReplayFile& r) {
    // ordered_json keeps the order of insertion, so the version stays the first key of the line.
    // File contents go in as base64 because a JSON string must be valid UTF-8 and dump() throws on
    // other bytes.
    nlohmann::ordered_json files = nlohmann::ordered_json::object();
    for (const auto& [name, bytes] : r.files) files[name] = Base64Encode(bytes);
    nlohmann::ordered_json h = {{"starlane-replay", ReplayFile::kVersion},
              {"seed", r.seed},
              {"data", StateHash::Hex(r.dataHash)},
              {"date", r.date},
              {"step", r.step}};
    // Written only when set; Parse leaves the field at its default when the key is absent.
    if (r.developer) h["developer"] = true;
    h["files"] = files;
    return h.dump();
}

// A typed field of a line, with the fault named.
template <typename T>
bool Field(const json& line, const char* name, T& out, std::string& what) {
    const auto it = line.find(name);
    if (it == line.end()) {
        what = std::string("has no \"") + name + "\"";
        return false;
    }
    // Whole numbers are checked by hand because the library's get() converts between number types
    // without complaint: 2.5 would turn into 2, and -1 into a huge unsigned value.
    if constexpr (std::is_integral_v<T>) {
        // The library keeps parsed integers of 0 or more as unsigned, so for an unsigned T a
        // negative number is what fails the second test.
        if (!it->is_number_integer() || (std::is_unsigned_v<T> && it->is_number_integer() && !it->is_number_unsigned())) {
            what = std::string("\"") + name + "\" is not a whole number" + (std::is_unsigned_v<T> ? ", 0 or more" : "");
            return false;
        }
        // Within the type: a larger number is refused, never taken modulo its size.
        const bool fits = it->is_number_unsigned()
                              ? it->template get<uint64_t>() <= static_cast<uint64_t>(std::numeric_limits<T>::max())
                              : it->template get<int64_t>() >= static_cast<int64_t>(std::numeric_limits<T>::min()) &&
                                    it->template get<int64_t>() <= static_cast<int64_t>(std::numeric_limits<T>::max());
        // For a 32-bit int, 3000000000 is above 2147483647 and is refused here.
        if (!fits) {
            what = std::string("\"") + name + "\" is out of range (" + it->dump() + ")";
            return false;
        }
    }
    // Wrong types for strings and fractional numbers show up only here, as an exception. A
    // fractional field also takes a whole number, so 1 is as good as 1.0.
    try {
        out = it->get<T>();
    } catch (const json::exception&) {
        what = std::string("\"") + name + "\" is not a " + (std::is_same_v<T, std::string> ? "string" : "number");
        return false;
    }
    return true;
}

// Reads a 64-bit hash kept as hex text. Going through Field first means that a hash written as a
// plain JSON number is refused as not being a string.
bool Hash(const json& line, const char* name, uint64_t& out, std::string& what) {
    std::string hex;
    if (!Field(line, name, hex, what)) return false;
    if (!StateHash::FromHex(hex, out)) {
        what = std::string("\"") + name + "\" is not 16 hex digits";
        return false;
    }
    return true;
}

}  // namespace

std::string Base64Encode(const std::string& bytes) {
    std::string out;
    // Every started group of three bytes takes four characters: 4 bytes give (4 + 2) / 3 * 4 = 8.
    out.reserve((bytes.size() + 2) / 3 * 4);
    size_t i = 0;
    // Adding to `i` rather than subtracting from the size matters: size() - 2 would wrap around
    // for fewer than two bytes.
    for (; i + 2 < bytes.size(); i += 3) {
        // The cast to uint8_t comes before the shift because char may be signed, and a negative
        // one would set the bits of its neighbours.
        const uint32_t v = (static_cast<uint8_t>(bytes[i]) << 16) | (static_cast<uint8_t>(bytes[i + 1]) << 8) |
                           static_cast<uint8_t>(bytes[i + 2]);
        out += kB64[(v >> 18) & 63];
        out += kB64[(v >> 12) & 63];
        out += kB64[(v >> 6) & 63];
        out += kB64[v & 63];
    }
    if (i < bytes.size()) {
        // One or two bytes are left, and the missing ones count as zero bits. The single byte 65
        // gives the values 16 and 16, so "QQ==".
        uint32_t v = static_cast<uint32_t>(static_cast<uint8_t>(bytes[i])) << 16;
        if (i + 1 < bytes.size()) v |= static_cast<uint32_t>(static_cast<uint8_t>(bytes[i + 1])) << 8;
        out += kB64[(v >> 18) & 63];
        out += kB64[(v >> 12) & 63];
        out += i + 1 < bytes.size() ? kB64[(v >> 6) & 63] : '=';
        out += '=';
    }
    return out;
}

// Accepts only whole groups of four, with no line breaks or blanks. `out` is written on success
// alone, and empty text decodes to no bytes.
bool Base64Decode(const std::string& text, std::string& out) {
    if (text.size() % 4 != 0) return false;
    std::string bytes;
    bytes.reserve(text.size() / 4 * 3);
    for (size_t i = 0; i < text.size(); i += 4) {
        int v[4];
        int pad = 0;
        for (int k = 0; k < 4; ++k) {
            const char c = text[i + static_cast<size_t>(k)];
            // Padding is accepted only as the third or fourth character of the last group.
            // Elsewhere, as in "Q===", the '=' falls through to B64Value and fails.
            if (c == '=' && i + 4 == text.size() && k >= 2) {
                v[k] = 0;
                ++pad;
                continue;
            }
            if (pad > 0) return false;  // data after padding
            v[k] = B64Value(c);
            if (v[k] < 0) return false;
        }
        const uint32_t n = (static_cast<uint32_t>(v[0]) << 18) | (static_cast<uint32_t>(v[1]) << 12) |
                           (static_cast<uint32_t>(v[2]) << 6) | static_cast<uint32_t>(v[3]);
        // Each padding sign takes one byte off the group's three: "QQ==" gives 0x410000, of which
        // only 0x41 is kept.
        bytes += static_cast<char>((n >> 16) & 0xff);
        if (pad < 2) bytes += static_cast<char>((n >> 8) & 0xff);
        if (pad < 1) bytes += static_cast<char>(n & 0xff);
    }
    out = std::move(bytes);
    return true;
}

// A file that cannot be read is reported without a line number; faults in its content come from
// Parse with one.
std::optional<ReplayFile> ReplayFile::Load(const std::string& path, std::string& error) {
    std::string why;
    const std::optional<std::string> text = host::DataFolder::ReadFile(path, &why, nullptr, kMaxBytes);
    if (!text) {
        error = path + ": cannot read the replay (" + why + ")";
        return std::nullopt;
    }
    return Parse(*text, path, error);
}

std::optional<ReplayFile> ReplayFile::Parse(const std::string& text, const std::string& path, std::string& error) {
    ReplayFile r;
    size_t lineNo = 0;
    size_t at = 0;
    bool haveHeader = false;
    int64_t lastFrame = 0;
    std::map<std::string, int64_t> last;
    // The frames a file may name are bounded by what it holds: the recorder writes a state line
    // every kCheckEvery frames, so nothing lies further than that past the last one.
    int64_t lastState = 0;
    std::string what;
    // Returns nullopt so that a check can end the parse in one statement; the line number is the
    // one being read at that moment.
    const auto fail = [&](const std::string& message) {
        error = path + ":" + std::to_string(lineNo) + ": " + message;
        return std::nullopt;
    };
    while (at < text.size()) {
        ++lineNo;
        size_t nl = text.find('\n', at);
        // A last line without a newline is read like the others; `at` then lies past the end and
        // the loop stops.
        if (nl == std::string::npos) nl = text.size();
        const std::string_view raw(text.data() + at, nl - at);
        at = nl + 1;
        // Blank lines are skipped but still counted, so the line numbers in errors match the file.
        if (raw.find_first_not_of(" \t\r") == std::string_view::npos) continue;
        json line;
        try {
            line = json::parse(raw.begin(), raw.end());
        } catch (const json::exception&) {
            return fail("not a JSON line");
        }
        if (!line.is_object()) return fail("not a JSON object");
        if (!haveHeader) {
            // The version first: a file of another version is refused before anything else is read.
            if (!line.contains("starlane-replay")) return fail("not a starlane replay (no \"starlane-replay\" header)");
            int64_t version = 0;
            // Field words its faults to follow a subject, as in "the header has no ...", so each
            // caller puts its own in front.
            if (!Field(line, "starlane-replay", version, what)) return fail("the header " + what);
            if (version != kVersion) {
                // Why a recording of an older version would not play the same.
                const char* why = version == 1 ? " (recorded before contacts were delivered in their fixed order, so "
                                                 "the run would not play the same)"
                                               : "";
                return fail("replay format version " + std::to_string(version) + why + "; this game reads version " +
                            std::to_string(kVersion));
            }
            if (!Field(line, "seed", r.seed, what) || !Hash(line, "data", r.dataHash, what) ||
                !Field(line, "date", r.date, what) || !Field(line, "step", r.step, what))
                return fail("the header " + what);
            if (!(r.step > 0.0f && r.step <= 1.0f)) return fail("the header's \"step\" is not a frame time");
            if (const auto dev = line.find("developer"); dev != line.end()) {
                if (!dev->is_boolean()) return fail("the header's \"developer\" is not true or false");
                r.developer = dev->get<bool>();
            }
            const auto files = line.find("files");
            // The files are optional: without the key the map stays empty.
            if (files != line.end()) {
                if (!files->is_object()) return fail("the header's \"files\" is not an object");
                for (const auto& [name, value] : files->items()) {
                    // Only plain names: a replay never writes outside its own scratch folder.
                    if (name.empty() || name.find('/') != std::string::npos || name == "." || name == "..")
                        return fail("the header names a file \"" + name + "\" that is not a plain file name");
                    std::string bytes;
                    // The type is tested first because get<std::string>() throws on any other
                    // value, and nothing here would catch it.
                    if (!value.is_string() || !Base64Decode(value.get<std::string>(), bytes))
                        return fail("the header's file \"" + name + "\" is not base64 text");
                    r.files[name] = std::move(bytes);
                }
            }
            std::string why;
            // Only the validity of the date matters here; the parsed result is dropped and the
            // replay keeps the text.
            if (!host::Calendar::Parse(r.date, &why)) return fail("the header: " + why);
            haveHeader = true;
            continue;
        }
        if (r.endFrame) return fail("a line after the end line");
        // The kind of a line follows from its keys, tried in this order: "run", "end", and
        // otherwise a frame line, which must have "frame".
        if (line.contains("run")) {
            const json& v = line["run"];
            if (!v.is_object() || r.run) return fail("the run line is not one object");
            ReplayFile::Run run;
            // The chain stops at the first field that fails, so `what` describes that one.
            if (!Field(v, "start", run.start, what) || !Field(v, "ship", run.ship, what) ||
                !Field(v, "when", run.when, what) || !Field(v, "distance", run.distance, what) ||
                !Field(v, "score", run.score, what) || !Field(v, "kills", run.kills, what) ||
                !Field(v, "reward", run.reward, what))
                return fail("the run line " + what);
            // A start may lie up to one interval past the last state line seen so far. If the
            // interval were 60 and that line for frame 600, starts from 1 to 660 would pass.
            if (run.start < 1 || run.start > lastState + kCheckEvery) return fail("the run line's start lies outside the recording");
            r.run = std::move(run);
            continue;
        }
        if (line.contains("end")) {
            int64_t end = 0;
            if (!Field(line, "end", end, what) || !Hash(line, "state", r.endState, what)) return fail("the end line " + what);
            if (end < lastState) return fail("the end comes before frame " + std::to_string(lastState));
            // The upper bound is exclusive, since a recording that reached the next multiple would
            // hold its state line. If the interval were 60 and the last state at 600, the end
            // could be 600 to 659.
            if (end >= lastState + kCheckEvery)
                return fail("the end at frame " + std::to_string(end) + " lies beyond the recording (its last state line " +
                            "is for frame " + std::to_string(lastState) + ", and one comes every " +
                            std::to_string(kCheckEvery) + " frames)");
            r.endFrame = end;
            continue;
        }
        int64_t frame = 0;
        if (!Field(line, "frame", frame, what)) return fail("the line " + what);
        if (frame < 1) return fail("frame numbers start at 1");
        // Events fed during a frame count for the next one, so they may come before the state
        // line of the frame they were fed in: each kind of line keeps its own order.
        const char* kind = line.contains("input") ? "input" : "state";
        // The first line of a kind finds 0 here, so its frame only has to be 1 or more. Equal
        // frames pass, which allows several inputs in one frame.
        int64_t& previous = last[kind];
        if (frame < previous)
            return fail("frame " + std::to_string(frame) + " comes before frame " + std::to_string(previous) +
                        " of an earlier \"" + kind + "\" line");
        previous = frame;
        lastFrame = std::max(lastFrame, frame);
        if (line.contains("input")) {
            std::string form;
            if (!Field(line, "input", form, what)) return fail("the line " + what);
            host::InputEvent e;
            if (!host::ParseInputEvent(form, e, what)) return fail(what);
            // Fed during a frame, an event counts for the next: at most one past the state line due.
            if (frame > lastState + kCheckEvery + 1)
                return fail("an input for frame " + std::to_string(frame) + " lies beyond the recording (the last " +
                            "state line before it is for frame " + std::to_string(lastState) +
                            ", and one comes every " + std::to_string(kCheckEvery) + " frames)");
            // Events stay in file order, which the check above has made frame order too.
            r.events.push_back({frame, e});
        } else if (line.contains("state")) {
            uint64_t h = 0;
            if (!Hash(line, "state", h, what)) return fail("the line " + what);
            // State lines must follow each other without a gap or a repeat. The limits on inputs,
            // the run's start and the end rest on this: a higher frame can be named only after the
            // state lines leading up to it.
            if (frame != lastState + kCheckEvery)
                return fail("a state line for frame " + std::to_string(frame) + " where frame " +
                            std::to_string(lastState + kCheckEvery) + " is due (one comes every " +
                            std::to_string(kCheckEvery) + " frames)");
            lastState = frame;
            r.checks[frame] = h;
        } else {
            return fail("a frame line without \"input\" or \"state\"");
        }
    }
    // Reached for empty text and for text of blank lines only; any other first line is either
    // taken as the header or refused.
    if (!haveHeader) {
        error = path + ": empty, not a starlane replay";
        return std::nullopt;
    }
    return r;
}

// The keys must match those Parse reads from the run object. Their order is free, as Parse looks
// them up by name. The line has to stand before the end line, because Parse refuses whatever
// follows that.
std::string ReplayFile::RunLine(const Run& run) {
    json v;
    v["start"] = run.start;
    v["ship"] = run.ship;
    v["when"] = run.when;
    v["distance"] = run.distance;
    v["score"] = run.score;
    v["kills"] = run.kills;
    v["reward"] = run.reward;
    json line;
    line["run"] = std::move(v);
    return line.dump() + "\n";
}

// Builds the same line that Writer::End writes, but returns it and leaves any stream alone. The
// longest possible text is 56 characters, so the buffer cannot cut it short.
std::string ReplayFile::EndLine(int64_t frames, uint64_t hash) {
    char text[80];
    std::snprintf(text, sizeof text, "{\"end\":%lld,\"state\":\"%016llx\"}\n", static_cast<long long>(frames),
                  static_cast<unsigned long long>(hash));
    return text;
}

// The stream is closed before the buffer is freed, because closing a memory stream still flushes
// into that buffer and may move it. After End the stream is null and is not closed again.
ReplayFile::Writer::~Writer() {
    if (file_) std::fclose(file_);
    std::free(memory_);
}

bool ReplayFile::Writer::OpenMemory() {
    // The stream keeps the addresses of these two members and updates them at each flush and at
    // the close, so the Writer must stay where it is in memory while the stream is open.
    file_ = open_memstream(&memory_, &memorySize_);
    path_ = "the recording in memory";
    return file_ != nullptr;
}

// Copies what has been recorded so far and leaves the stream open for more. The flush comes first
// because the buffer's address and size are current only after it. The result is empty if no
// stream is open, the flush fails or there is no buffer.
std::string ReplayFile::Writer::Snapshot() {
    if (!file_ || std::fflush(file_) != 0 || !memory_) return {};
    return std::string(memory_, memorySize_);
}

bool ReplayFile::Writer::Open(const std::string& path, std::string& error) {
    // Mode "w" empties a file that already exists. On failure the stream is null, which makes
    // Header, Input and State do nothing and End report success.
    file_ = std::fopen(path.c_str(), "w");
    if (!file_) {
        error = path + ": cannot write the recording";
        return false;
    }
    path_ = path;
    return true;
}

// Has to be the first line written, since Parse takes the first line that is not blank as the
// header.
void ReplayFile::Writer::Header(const ReplayFile& header) {
    if (file_) std::fprintf(file_, "%s\n", HeaderLine(header).c_str());
}

void ReplayFile::Writer::Input(int64_t frame, const host::InputEvent& e) {
    if (!file_) return;
    char form[96];
    const size_t n = host::FormatInputEvent(e, form, sizeof form);
    // The event's text goes between the quotes without JSON escaping, so it must hold no quote or
    // backslash. Its length comes from `n`, not from a terminating null.
    std::fprintf(file_, "{\"frame\":%lld,\"input\":\"%.*s\"}\n", static_cast<long long>(frame), static_cast<int>(n),
                 form);
}

// Parse expects these for every multiple of kCheckEvery in turn, starting with the first; a call
// left out or made for another frame yields a recording it refuses.
void ReplayFile::Writer::State(int64_t frame, uint64_t hash) {
    if (file_)
        std::fprintf(file_, "{\"frame\":%lld,\"state\":\"%016llx\"}\n", static_cast<long long>(frame),
                     static_cast<unsigned long long>(hash));
}

bool ReplayFile::Writer::End(int64_t frames, uint64_t hash, std::string& error) {
    if (!file_) return true;
    std::fprintf(file_, "{\"end\":%lld,\"state\":\"%016llx\"}\n", static_cast<long long>(frames),
                 static_cast<unsigned long long>(hash));
    // The error flag of a stream stays set, so this one test covers the earlier writes too, whose
    // results are not looked at.
    const bool ok = std::ferror(file_) == 0;
    // Cleared so that a value found after the close comes from the close. If only an earlier write
    // failed, the message may carry no reason.
    errno = 0;
    // Closing writes out what is still buffered, so a full disk may show up only here.
    const bool closed = std::fclose(file_) == 0;
    const int why = errno;
    // The stream is gone after fclose even when it fails, and the destructor must not close it a
    // second time.
    file_ = nullptr;
    if (!ok || !closed) {
        error = path_ + ": the recording could not be written whole" +
                (why != 0 ? std::string(" (") + std::strerror(why) + ")" : std::string());
        return false;
    }
    return true;
}
