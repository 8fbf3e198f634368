#pragma once
// The game's log: plain, warning and error lines. Lines keep their exact text, mark-up included;
// a sink (the app's stderr writer) decides how to show them, and tests may capture them.

#include <cstddef>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

namespace host {

enum class LogLevel { Info, Warning, Error };

struct LogLine {
    LogLevel level;
    std::string text;
};

class Log {
public:
    using Sink = std::function<void(LogLevel, std::string_view)>;

    void Info(std::string_view text) { Write(LogLevel::Info, text); }
    void Warning(std::string_view text) { Write(LogLevel::Warning, text); }
    void Error(std::string_view text) { Write(LogLevel::Error, text); }
    void Write(LogLevel level, std::string_view text);

    /// The sink is called for every line, after capture. Replaces any earlier sink. Lines written
    /// before the first sink (the settings and data-folder checks while the world is made) are
    /// kept, the first kEarlyLines of them, and handed to the first sink when it is set.
    void SetSink(Sink sink);
    static constexpr std::size_t kEarlyLines = 64;
    /// While capturing, every line is also kept in Lines() (tests turn this on).
    void SetCapture(bool on) { capture_ = on; }
    const std::vector<LogLine>& Lines() const { return lines_; }
    void ClearCaptured() { lines_.clear(); }
    /// Whether a captured line equals `text` exactly, at any level.
    bool Contains(std::string_view text) const;
    /// Captured lines at one level, in order.
    std::vector<std::string> LinesAt(LogLevel level) const;

    /// Turns "<color=…>…</color>" mark-up into ANSI colours (ansi true) or strips it.
    static std::string RenderMarkup(std::string_view text, bool ansi);
    /// RenderMarkup into `out` in place of what it held (a kept buffer allocates nothing once
    /// grown).
    static void RenderMarkupInto(std::string& out, std::string_view text, bool ansi);

private:
    Sink sink_;
    bool hadSink_ = false;
    std::vector<LogLine> early_;
    bool capture_ = false;
    std::vector<LogLine> lines_;
};

}  // namespace host
