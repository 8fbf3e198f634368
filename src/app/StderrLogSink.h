#pragma once
// Writes the game's log to stderr: warnings and errors marked, "<color=…>" mark-up turned into
// terminal colours when stderr is a terminal and stripped otherwise.

#include "host/Log.h"

struct StderrLogSink {
    struct Counts {
        int warnings = 0;
        int errors = 0;
    };
    /// Installs the sink on `log`, replacing any other; counts lines into `counts` if given
    /// (which must outlive the log's use).
    static void Install(host::Log& log, Counts* counts = nullptr);
};
