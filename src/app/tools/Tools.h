#pragma once
// The command-line tools: `starlane save ...`, `starlane balance ...`, `starlane dev ...`.

struct CommandLine;

/// Runs the tool the command line names (its first word); an unknown one is bad usage (exit 2).
int RunTool(const CommandLine& cl);
