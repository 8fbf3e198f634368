/*
 * Picks a command-line tool by the first word, passes it the remaining words and the standard
 * streams, and returns its exit code.
 */
#include "app/tools/Tools.h"

#include <cstdio>
#include <iostream>

#include "app/cli/CommandLine.h"
#include "app/scene/Boot.h"
#include "app/tools/AutoPlayerBalance.h"
#include "app/tools/DevTool.h"
#include "app/tools/SaveTool.h"

int RunTool(const CommandLine& cl) {
    // front() requires at least one word in cl.tool, so callers must not come here without one.
    if (cl.tool.front() == "save")
        return RunSaveTool({cl.tool.begin() + 1, cl.tool.end()}, std::cout, std::cerr, cl.dataDir);
    if (cl.tool.front() == "balance")
        return RunBalanceTool({cl.tool.begin() + 1, cl.tool.end()}, std::cout, std::cerr, cl);
    if (cl.tool.front() == "dev")
        return RunDevTool({cl.tool.begin() + 1, cl.tool.end()}, std::cout, std::cerr, cl, Boot::DefaultDataFolder());
    std::fprintf(stderr, "starlane: unknown tool \"%s\"\nTry 'starlane --help'.\n", cl.tool.front().c_str());
    return 2;
}
