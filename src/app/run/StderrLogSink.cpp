/*
 * Turns each log line into up to two writes: plain text to an optional file, and a line on stderr
 * that may be coloured. A caller that wants a file opens it with OpenLogFile first and passes the
 * handle in Options; Install copies that into the sink, which then runs for each logged line. Both
 * forms of Install print through Write, which renders mark-up in a buffer kept per thread.
 */
#include "app/run/StderrLogSink.h"

#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <filesystem>
#include <string>

namespace {

/// A marked-up line is rendered into this kept buffer (made when a sink is installed), so it
/// allocates nothing once the buffer has grown.
std::string& MarkupLine() {
    thread_local std::string line = [] {
        std::string s;
        s.reserve(512);
        return s;
    }();
    return line;
}

void Write(std::FILE* to, const char* prefix, std::string_view text, bool ansi) {
    // A line without mark-up goes out as it stands, without building a string: some lines
    // come every few frames (an asteroid logs each laser hit).
    if (text.find('<') == std::string_view::npos) {
        // The precision bounds the read, since a string_view need not end in a null.
        std::fprintf(to, "%s%.*s\n", prefix, static_cast<int>(text.size()), text.data());
        return;
    }
    std::string& line = MarkupLine();
    host::Log::RenderMarkupInto(line, text, ansi);
    std::fprintf(to, "%s%s\n", prefix, line.c_str());
}

}  // namespace

void StderrLogSink::Install(host::Log& log, Options o) {
    // Called only to make this thread's buffer now; another thread makes its own at its first
    // marked-up line.
    MarkupLine();
    const bool tty = ::isatty(STDERR_FILENO) == 1;
    log.SetSink([tty, o](host::LogLevel level, std::string_view text) {
        if (o.counts && level == host::LogLevel::Warning) ++o.counts->warnings;
        if (o.counts && level == host::LogLevel::Error) ++o.counts->errors;
        const char* plain = level == host::LogLevel::Warning ? "warning: "
                            : level == host::LogLevel::Error ? "error: "
                                                             : "";
        // The file comes before the display test below, so it also gets the info lines and the
        // warnings the terminal hides.
        if (o.file) {
            Write(o.file, plain, text, false);
            if (level != host::LogLevel::Info) std::fflush(o.file);
        }
        const bool show = level == host::LogLevel::Error || (o.verbose && level == host::LogLevel::Warning);
        if (!show) return;
        const char* prefix = plain;
        if (tty && level == host::LogLevel::Warning) prefix = "\x1b[33mwarning:\x1b[0m ";
        if (tty && level == host::LogLevel::Error) prefix = "\x1b[31merror:\x1b[0m ";
        Write(stderr, prefix, text, tty);
    });
}

void StderrLogSink::Install(host::Log& log, Counts* counts) {
    MarkupLine();
    const bool tty = ::isatty(STDERR_FILENO) == 1;
    log.SetSink([tty, counts](host::LogLevel level, std::string_view text) {
        if (counts && level == host::LogLevel::Warning) ++counts->warnings;
        if (counts && level == host::LogLevel::Error) ++counts->errors;
        const char* prefix = "";
        if (level == host::LogLevel::Warning) prefix = tty ? "\x1b[33mwarning:\x1b[0m " : "warning: ";
        if (level == host::LogLevel::Error) prefix = tty ? "\x1b[31merror:\x1b[0m " : "error: ";
        Write(stderr, prefix, text, tty);
    });
}

std::FILE* StderrLogSink::OpenLogFile(const std::string& folder, std::string& error) {
    namespace fs = std::filesystem;
    std::error_code ec;
    fs::create_directories(folder, ec);
    const fs::path log = fs::path(folder) / "starlane.log";
    const fs::path previous = fs::path(folder) / "starlane.log.1";
    // Must come before the fopen, whose "w" empties an existing log. On a third run, the second
    // run's log replaces the first's as "starlane.log.1". With `ec` a failed rename does not
    // throw, and the run still tries to open its log.
    if (fs::exists(log, ec)) fs::rename(log, previous, ec);
    std::FILE* f = std::fopen(log.c_str(), "w");
    if (!f) error = log.string() + ": " + std::strerror(errno);
    return f;
}
