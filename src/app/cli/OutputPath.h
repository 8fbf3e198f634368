#pragma once
// Checks of a file the game is asked to write (the --screenshot image), made when the command
// line is read so that a bad path is a clear usage error before the run, not a silent miss after.

#include <string>

/// Whether `path` names a file that can be written: not empty, not a folder, in a folder that
/// exists and this user may write into. False with `error` saying what is wrong.
bool CheckOutputPath(const std::string& path, std::string& error);
/// Whether two paths name the same file: the same file when both exist (hard links and symbolic
/// links included), else the same place once made absolute and resolved.
bool SameFile(const std::string& a, const std::string& b);
