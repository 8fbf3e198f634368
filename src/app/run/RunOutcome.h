#pragma once
// How a game run ended, for its summary and its exit code: failed writes of the data folder (a
// save or the settings) and a quit signal. A run whose saves failed must not look like a success.

#include <string>

namespace host {
class World;
}

struct RunOutcome {
    /// Words for the end of the summary line: ", 2 failed saves", ", stopped by SIGTERM", or "".
    static std::string SummaryWords(const host::World& world);
    /// 1 when a save or settings write failed; else 128 + N when signal N stopped the run (its
    /// quit save went through); else 0.
    static int ExitCode(const host::World& world);
    /// The exit code of a run that did not deliver an output it was asked for (a screenshot, run
    /// lines, a verified replay), once it has said what is missing and why: 1, or 0 when a quit
    /// signal ended the run early, whose own code (128 + N) ExitCode then gives.
    static int Shortfall();
    /// For runs without a summary line (window runs): says on stderr what went wrong, if anything,
    /// and gives ExitCode.
    static int Report(const host::World& world);
};
