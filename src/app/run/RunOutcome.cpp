/*
 * Derives a run's summary words, exit code and stderr report from two facts: the data folder's
 * count of failed writes and whether a quit signal came. Nothing is stored here, so each call
 * reflects the state at that moment.
 */
#include "app/run/RunOutcome.h"

#include <cstdio>

#include "app/run/QuitSignal.h"
#include "host/World.h"

std::string RunOutcome::SummaryWords(const host::World& world) {
    std::string words;
    const int failures = world.files().failures();
    if (failures > 0) words += ", " + std::to_string(failures) + (failures == 1 ? " failed save" : " failed saves");
    if (QuitSignal::Requested()) words += std::string(", stopped by ") + QuitSignal::Name();
    return words;
}

int RunOutcome::ExitCode(const host::World& world) {
    // Failed saves outrank the signal: one failure plus SIGTERM gives 1, while SIGTERM (15) alone
    // gives 143.
    if (world.files().failures() > 0) return 1;
    if (QuitSignal::Requested()) return 128 + QuitSignal::Number();
    return 0;
}

int RunOutcome::Shortfall() { return QuitSignal::Requested() ? 0 : 1; }

int RunOutcome::Report(const host::World& world) {
    const int failures = world.files().failures();
    if (failures > 0)
        std::fprintf(stderr, "starlane: %d %s of progress or settings failed (see the errors above); progress may be lost\n",
                     failures, failures == 1 ? "save" : "saves");
    // The claim that progress was saved is added only when no write failed.
    if (QuitSignal::Requested())
        std::fprintf(stderr, "starlane: stopped by %s%s\n", QuitSignal::Name(), failures > 0 ? "" : "; progress saved");
    return ExitCode(world);
}
