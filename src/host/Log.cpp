/*
 * Records log lines, passes them to an optional sink, and turns colour mark-up into terminal codes
 * or drops it. Write feeds the capture list that Contains and LinesAt search, and either the
 * current sink or the early-line buffer that SetSink replays. Rendering is separate and keeps no
 * state: lines are stored and delivered with their mark-up, and a caller renders what it shows.
 */
#include "host/Log.h"

#include <cctype>

namespace host {

void Log::Write(LogLevel level, std::string_view text) {
    if (capture_) lines_.push_back({level, std::string(text)});
    // Once a first sink has been set, nothing is buffered again: a line written while the sink is
    // empty reaches the capture list at most.
    if (sink_) sink_(level, text);
    else if (!hadSink_ && early_.size() < kEarlyLines) early_.push_back({level, std::string(text)});
}

void Log::SetSink(Sink sink) {
    sink_ = std::move(sink);
    // An empty sink does not use up the early lines; they wait for the first real one.
    if (!sink_ || hadSink_) return;
    hadSink_ = true;
    for (const LogLine& line : early_) sink_(line.level, line.text);
    early_.clear();
    early_.shrink_to_fit();
}

bool Log::Contains(std::string_view text) const {
    for (const auto& l : lines_)
        if (l.text == text) return true;
    return false;
}

std::vector<std::string> Log::LinesAt(LogLevel level) const {
    std::vector<std::string> out;
    for (const auto& l : lines_)
        if (l.level == level) out.push_back(l.text);
    return out;
}

namespace {
const char* AnsiFor(std::string_view name) {
    struct Entry { std::string_view name; const char* code; };
    static constexpr Entry kColours[] = {
        {"red", "\x1b[31m"},    {"green", "\x1b[32m"}, {"yellow", "\x1b[33m"},
        {"blue", "\x1b[34m"},   {"magenta", "\x1b[35m"}, {"cyan", "\x1b[36m"},
        {"white", "\x1b[37m"},  {"black", "\x1b[30m"}, {"orange", "\x1b[38;5;208m"},
        {"grey", "\x1b[90m"},   {"gray", "\x1b[90m"},
    };
    for (const auto& e : kColours)
        if (e.name == name) return e.code;
    return "\x1b[1m";  // unknown or #rrggbb colours: bold
}
}  // namespace

std::string Log::RenderMarkup(std::string_view text, bool ansi) {
    std::string out;
    RenderMarkupInto(out, text, ansi);
    return out;
}

void Log::RenderMarkupInto(std::string& out, std::string_view text, bool ansi) {
    out.clear();
    out.reserve(text.size() + 8);
    size_t i = 0;
    while (i < text.size()) {
        if (text.compare(i, 7, "<color=") == 0) {
            const size_t close = text.find('>', i + 7);
            // Without a closing '>' this is no tag: the '<' is copied as plain text and the scan
            // goes on.
            if (close != std::string_view::npos) {
                std::string_view name = text.substr(i + 7, close - (i + 7));
                if (!name.empty() && (name.front() == '"' || name.front() == '\'')) name.remove_prefix(1);
                // Tested for empty again, since a name that was a single quote mark has nothing
                // left by now.
                if (!name.empty() && (name.back() == '"' || name.back() == '\'')) name.remove_suffix(1);
                if (ansi) out += AnsiFor(name);
                i = close + 1;
                continue;
            }
        }
        if (text.compare(i, 8, "</color>") == 0) {
            if (ansi) out += "\x1b[0m";
            i += 8;
            continue;
        }
        out += text[i];
        ++i;
    }
}

}  // namespace host
