#include "app/StderrLogSink.h"

#include <unistd.h>

#include <cstdio>
#include <string>

void StderrLogSink::Install(host::Log& log, Counts* counts) {
    const bool tty = ::isatty(STDERR_FILENO) == 1;
    log.SetSink([tty, counts](host::LogLevel level, std::string_view text) {
        if (counts && level == host::LogLevel::Warning) ++counts->warnings;
        if (counts && level == host::LogLevel::Error) ++counts->errors;
        const char* prefix = "";
        if (level == host::LogLevel::Warning) prefix = tty ? "\x1b[33mwarning:\x1b[0m " : "warning: ";
        if (level == host::LogLevel::Error) prefix = tty ? "\x1b[31merror:\x1b[0m " : "error: ";
        // A line without mark-up goes out as it stands, without building a string: some lines
        // come every few frames (an asteroid logs each laser hit).
        if (text.find('<') == std::string_view::npos) {
            std::fprintf(stderr, "%s%.*s\n", prefix, static_cast<int>(text.size()), text.data());
            return;
        }
        const std::string line = host::Log::RenderMarkup(text, tty);
        std::fprintf(stderr, "%s%s\n", prefix, line.c_str());
    });
}
