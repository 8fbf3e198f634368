#pragma once
// Where the game's log goes: the whole log of a run to "starlane.log" in the data folder (the
// previous run's log kept as "starlane.log.1"), and to the terminal the errors, and the warnings
// with --verbose. Warnings and errors are marked; "<color=…>" mark-up becomes terminal colours
// when stderr is a terminal and is stripped otherwise (and always in the file).

#include <cstdio>
#include <string>

#include "host/Log.h"

struct StderrLogSink {
    struct Counts {
        int warnings = 0;
        int errors = 0;
    };
    struct Options {
        bool verbose = false;
        /// Counts lines into this if given (it must outlive the log's use).
        Counts* counts = nullptr;
        /// Open log file to write every line to (not owned; flushed after each warning or error).
        std::FILE* file = nullptr;
    };
    /// Installs the sink on `log`, replacing any other.
    static void Install(host::Log& log, Options options);
    /// The old form: the terminal shows every line (tests, tools).
    static void Install(host::Log& log, Counts* counts = nullptr);

    /// Keeps the previous "starlane.log" of `folder` as "starlane.log.1" and opens a fresh one;
    /// null (with `error`) when the folder cannot be written, and the game goes on without a file.
    static std::FILE* OpenLogFile(const std::string& folder, std::string& error);
};
