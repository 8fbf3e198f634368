/*
 * Makes a uniquely named folder, holds a lock on it for the life of the object, and deletes it at
 * the end. The lock is what links the two halves: the system drops it when a process dies, so
 * RemoveStale can tell an abandoned folder from one in use by trying to take it.
 */
#include "app/run/ScratchFolder.h"

#include <dirent.h>
#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cctype>
#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <filesystem>
#include <system_error>

namespace fs = std::filesystem;

namespace {

/// mkdtemp's six characters.
constexpr std::size_t kTail = 6;

/// Whether `name` is "starlane-KIND-XXXXXX" for one of the kinds.
bool IsScratchName(std::string_view name) {
    constexpr std::string_view kPrefix = "starlane-";
    if (name.substr(0, kPrefix.size()) != kPrefix) return false;
    name.remove_prefix(kPrefix.size());
    for (const std::string_view kind : ScratchFolder::kKinds) {
        // The exact length is checked first, which keeps the index of the dash in range:
        // "run-ab12CD" has 10 characters, 3 + 1 + 6.
        if (name.size() != kind.size() + 1 + kTail || name.substr(0, kind.size()) != kind || name[kind.size()] != '-')
            continue;
        bool tail = true;
        for (const char c : name.substr(kind.size() + 1)) tail = tail && std::isalnum(static_cast<unsigned char>(c));
        if (tail) return true;
    }
    return false;
}

}  // namespace

std::string ScratchFolder::Base() {
    std::error_code ec;
    const fs::path base = fs::temp_directory_path(ec);
    // Used when the lookup fails, for example because $TMPDIR names something that is not a
    // folder.
    return ec ? std::string("/tmp") : base.string();
}

ScratchFolder::~ScratchFolder() {
    if (path_.empty()) return;
    std::error_code ec;
    // Removed while the lock is still held, so another run's RemoveStale does not start on the
    // same folder.
    fs::remove_all(path_, ec);
    if (lock_ >= 0) ::close(lock_);  // the lock goes with the descriptor
}

bool ScratchFolder::Make(std::string_view kind, std::string& error) {
    // mkdtemp writes the unique characters over the X's in place, so the pattern must be a
    // writable string.
    std::string pattern = (fs::path(Base()) / ("starlane-" + std::string(kind) + "-XXXXXX")).string();
    if (!::mkdtemp(pattern.data())) {
        error = "cannot make a scratch folder " + pattern + ": " + std::strerror(errno);
        return false;
    }
    // Set before locking, so the destructor removes the folder even if the lock fails.
    path_ = pattern;
    lock_ = ::open(path_.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (lock_ < 0 || ::flock(lock_, LOCK_EX) != 0) {
        error = "cannot lock the scratch folder " + path_ + ": " + std::strerror(errno);
        return false;
    }
    return true;
}

int ScratchFolder::RemoveStale(const std::string& given) {
    const std::string base = given.empty() ? Base() : given;
    DIR* dir = ::opendir(base.c_str());
    if (!dir) return 0;
    int removed = 0;
    const time_t now = std::time(nullptr);
    while (const dirent* e = ::readdir(dir)) {
        if (!IsScratchName(e->d_name)) continue;
        const std::string path = base + "/" + e->d_name;
        struct stat st {};
        // Folders only (never a link to one), of this user, left alone for a while.
        if (::lstat(path.c_str(), &st) != 0 || !S_ISDIR(st.st_mode) || st.st_uid != ::geteuid()) continue;
        // A folder changed 59 seconds ago is passed over; at 60 it qualifies.
        if (now - st.st_mtime < kStaleSeconds) continue;
        const int fd = ::open(path.c_str(), O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC);
        if (fd < 0) continue;
        // Held by a run that is still going: not stale.
        if (::flock(fd, LOCK_EX | LOCK_NB) == 0) {
            std::error_code ec;
            // Counted only if the whole tree went without an error; the lock taken above is held
            // until then.
            if (fs::remove_all(path, ec) > 0 && !ec) ++removed;
        }
        ::close(fd);
    }
    ::closedir(dir);
    return removed;
}
