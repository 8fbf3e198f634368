/*
 * Judges the path of an output file against the file system without creating or opening anything.
 * CheckOutputPath goes from the path itself to its parent folder and stops at the first thing
 * wrong; SameFile tells whether two spellings lead to one file, even before either exists.
 */
#include "app/cli/OutputPath.h"

#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <filesystem>
#include <system_error>

bool SameFile(const std::string& a, const std::string& b) {
    namespace fs = std::filesystem;
    std::error_code ec;
    if (fs::exists(a, ec) && fs::exists(b, ec)) return fs::equivalent(a, b, ec);
    const fs::path pa = fs::weakly_canonical(fs::absolute(a, ec), ec);
    const fs::path pb = fs::weakly_canonical(fs::absolute(b, ec), ec);
    // A failed weakly_canonical gives an empty path, so without the first test two failures would
    // compare equal.
    return !pa.empty() && pa == pb;
}

bool CheckOutputPath(const std::string& path, std::string& error) {
    if (path.empty()) {
        error = "needs a file name";
        return false;
    }
    struct stat st {};
    if (::stat(path.c_str(), &st) == 0 && S_ISDIR(st.st_mode)) {
        error = "\"" + path + "\" is a folder, not a file";
        return false;
    }
    if (path.back() == '/') {
        error = "\"" + path + "\" names a folder, not a file";
        return false;
    }
    const std::size_t slash = path.find_last_of('/');
    // "a.png" gives ".", "/a.png" gives "/" (cutting at 0 would leave nothing) and "out/a.png"
    // gives "out".
    const std::string folder = slash == std::string::npos ? "." : slash == 0 ? "/" : path.substr(0, slash);
    if (::stat(folder.c_str(), &st) != 0) {
        error = "the folder \"" + folder + "\" of \"" + path + "\" cannot be used (" + std::strerror(errno) + ")";
        return false;
    }
    if (!S_ISDIR(st.st_mode)) {
        error = "\"" + folder + "\" in \"" + path + "\" is not a folder";
        return false;
    }
    // Adding a file to a folder takes search permission as well as write permission.
    if (::access(folder.c_str(), W_OK | X_OK) != 0) {
        error = "cannot write into the folder \"" + folder + "\" (" + std::strerror(errno) + ")";
        return false;
    }
    return true;
}
