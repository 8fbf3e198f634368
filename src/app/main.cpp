// starlane: the game in a window, the same frame loop headless, and the command-line tools.
#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

#include "app/cli/CommandLine.h"
#include "app/run/GameRunner.h"
#include "app/tools/Tools.h"

namespace {

int Run(int argc, char** argv) {
    std::string error;
    const auto cl = CommandLine::Parse(argc, argv, error);
    if (!cl) {
        std::fprintf(stderr, "starlane: %s\nTry 'starlane --help'.\n", error.c_str());
        return 2;
    }
    if (cl->help) {
        std::fputs(CommandLine::Usage(), stdout);
        return 0;
    }
    if (cl->version) {
        std::fputs(CommandLine::Version(), stdout);
        return 0;
    }
    if (!cl->tool.empty()) return RunTool(*cl);
    return cl->headless ? GameRunner::RunHeadless(*cl) : GameRunner::RunWindow(*cl);
}

}  // namespace

int main(int argc, char** argv) {
    int code = Run(argc, argv);
    // What was printed (summaries, JSON lines, reports) must have reached its reader: a full disk
    // under a redirection is a failure, not a silent loss.
    errno = 0;
    const bool flushed = std::fflush(stdout) == 0;
    if (!flushed || std::ferror(stdout)) {
        std::fprintf(stderr, "starlane: cannot write the output: %s\n",
                     !flushed && errno != 0 ? std::strerror(errno) : "a write to it failed");
        if (code == 0) code = 1;
    }
    return code;
}
