// starlane: the game in a window, the same frame loop headless, and the command-line tools.
#include <cstdio>
#include <cstdlib>
#include <string>

#include "app/cli/CommandLine.h"
#include "app/run/GameRunner.h"
#include "app/tools/Tools.h"

int main(int argc, char** argv) {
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
