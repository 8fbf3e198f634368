/*
 * Reads, replaces, renames and clears away whole files in one folder, reporting trouble through
 * return values and optional messages. Reads funnel into ReadFileInto, which opens, inspects and
 * then reads in blocks up to a limit; atomic writes funnel into WriteAtomic, which fills a
 * temporary file and renames it over the target. Write, Rename, SetAside and Remove first consult
 * the names blocked by KeepUntouched. The const methods share mutable state (path buffers, blocked
 * names, a failure count) without locking, so one DataFolder must not be used from several threads
 * at once.
 */
#include "host/DataFolder.h"

#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cctype>
#include <cerrno>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <filesystem>

namespace host {

namespace fs = std::filesystem;

namespace {

/// Enough numbered places for set-aside files that none is ever replaced.
constexpr int kMaxSetAside = 1000;
// WriteAtomic builds names with this and IsTemporaryOf recognises them by it, so both must keep
// using the same text and tail length.
constexpr std::string_view kTemporaryInfix = ".tmp-";
/// mkstemp's six characters.
constexpr std::size_t kTemporaryTail = 6;

// The default argument reads errno at the moment of the call. Pass a saved number when another
// system call has run since the failure.
std::string Errno(const char* what, const std::string& path, int number = errno) {
    return std::string(what) + " " + path + ": " + std::strerror(number);
}

// A write may take just part of the bytes, so the loop carries on from where the last one stopped.
// On false, errno still holds the reason for the caller.
bool WriteAll(int fd, std::string_view bytes) {
    const char* p = bytes.data();
    size_t left = bytes.size();
    while (left > 0) {
        const ssize_t n = ::write(fd, p, left);
        if (n < 0) {
            // A signal interrupted the call before anything was written: the same bytes are tried
            // again.
            if (errno == EINTR) continue;
            return false;
        }
        p += n;
        left -= static_cast<size_t>(n);
    }
    return true;
}

// Flushing a file does not flush its entry in the folder, so the folder is synced as well to make
// a rename last through a power loss. This is best effort: a failure is not reported, as the file
// is already in place. An empty `folder` means the working directory.
void SyncFolder(const std::string& folder) {
    const int dfd = ::open(folder.empty() ? "." : folder.c_str(), O_RDONLY | O_DIRECTORY);
    if (dfd >= 0) {
        ::fsync(dfd);
        ::close(dfd);
    }
}

std::string SizeText(std::size_t bytes) {
    // Whole mebibytes are shortened, other sizes stay exact: 16777216 gives "16 MiB", 1572864
    // gives "1572864 bytes".
    if (bytes >= (1u << 20) && bytes % (1u << 20) == 0) return std::to_string(bytes >> 20) + " MiB";
    return std::to_string(bytes) + " bytes";
}

// For the name "save", "save.tmp-a1B2c3" matches: 4 + 5 + 6 = 15 characters. Checking the length
// first keeps the substr positions below within range.
bool IsTemporaryOf(std::string_view file, std::string_view name) {
    if (file.size() != name.size() + kTemporaryInfix.size() + kTemporaryTail) return false;
    if (file.substr(0, name.size()) != name) return false;
    if (file.substr(name.size(), kTemporaryInfix.size()) != kTemporaryInfix) return false;
    for (const char c : file.substr(name.size() + kTemporaryInfix.size()))
        if (!std::isalnum(static_cast<unsigned char>(c))) return false;
    return true;
}

}  // namespace

// Trailing slashes are dropped so that PathOf can add its own: "/data//" becomes "/data". A lone
// "/" is kept, since an empty path would no longer mean the root.
DataFolder::DataFolder(std::string path) : path_(path.empty() ? DefaultPath() : std::move(path)) {
    while (path_.size() > 1 && path_.back() == '/') path_.pop_back();
}

std::string DataFolder::DefaultPath() {
    // A variable that is set but empty counts as unset, here and in the next two steps.
    if (const char* env = std::getenv("STARLANE_DATA_DIR"); env && *env) return env;
    if (const char* xdg = std::getenv("XDG_DATA_HOME"); xdg && *xdg) return std::string(xdg) + "/starlane";
    if (const char* home = std::getenv("HOME"); home && *home)
        return std::string(home) + "/.local/share/starlane";
    return "./starlane-data";
}

std::string DataFolder::PathOf(std::string_view name) const {
    std::string p = path_;
    p += '/';
    p.append(name);
    return p;
}

bool DataFolder::EnsureExists(std::string* error) const {
    struct stat st {};
    // The usual case ends here with one system call, before the costlier library route that
    // creates folders.
    if (::stat(path_.c_str(), &st) == 0 && S_ISDIR(st.st_mode)) return true;
    std::error_code ec;
    fs::create_directories(path_, ec);
    if (ec) {
        // An error from the creation matters only if there is still no folder, as another process
        // may have made it in the meantime.
        std::error_code again;
        if (!fs::is_directory(path_, again)) {
            if (error) *error = "cannot create data folder " + path_ + ": " + ec.message();
            return false;
        }
    }
    return true;
}

bool DataFolder::CheckUsable(std::string* error) const {
    // The folder itself, or else the nearest parent that exists: it must be a folder we may
    // write into (and pass through).
    std::string probe = path_;
    while (true) {
        struct stat st {};
        if (::stat(probe.c_str(), &st) == 0) {
            if (!S_ISDIR(st.st_mode)) {
                if (error)
                    *error = "data folder " + path_ + " cannot be used: " +
                             (probe == path_ ? "it is not a folder" : probe + " is not a folder");
                return false;
            }
            if (::access(probe.c_str(), W_OK | X_OK) != 0) {
                if (error)
                    *error = "data folder " + path_ + " cannot be used: " +
                             (probe == path_ ? std::string(std::strerror(errno))
                                             : "cannot create it in " + probe + ": " + std::strerror(errno));
                return false;
            }
            return true;
        }
        // ENOENT and ENOTDIR both mean going one level up. With ENOTDIR some parent is a file; the
        // climb reaches that file, and the folder check above then names it.
        if (errno != ENOENT && errno != ENOTDIR) {
            if (error) *error = "data folder " + path_ + " cannot be used: " + Errno("cannot inspect", probe);
            return false;
        }
        // "/a/b" is followed by "/a" and then "/"; a relative "a" is followed by ".", the folder
        // it would be created in.
        const std::size_t slash = probe.find_last_of('/');
        if (slash == std::string::npos) probe = ".";
        else if (slash == 0) probe = "/";
        else probe.resize(slash);
    }
}

bool DataFolder::Exists(std::string_view name) const {
    std::error_code ec;
    return fs::is_regular_file(PathOf(name), ec);
}

std::string DataFolder::Reason(int number) {
    switch (number) {
        case EINVAL: return "it is not a regular file";
        case EFBIG: return "it is larger than the game reads";
        default: return std::strerror(number);
    }
}

std::optional<std::string> DataFolder::ReadFile(const std::string& path, std::string* error, int* errorNumber,
                                                std::size_t maxBytes) {
    std::string bytes;
    if (!ReadFileInto(path, bytes, error, errorNumber, maxBytes)) return std::nullopt;
    return bytes;
}

// The common path of Read, ReadInto and ReadFile. `bytes` is emptied first and is empty again
// after a failure, so a caller does not see part of a file.
bool DataFolder::ReadFileInto(const std::string& path, std::string& bytes, std::string* error, int* errorNumber,
                              std::size_t maxBytes) {
    if (errorNumber) *errorNumber = 0;
    bytes.clear();
    auto fail = [&](const char* what, int number) {
        if (error) *error = std::string(what) + " " + path + ": " + Reason(number);
        if (errorNumber) *errorNumber = number;
        return false;
    };
    auto tooLarge = [&]() {
        if (error) *error = "cannot read " + path + ": it is larger than " + SizeText(maxBytes) + ", the most it may hold";
        if (errorNumber) *errorNumber = EFBIG;
        bytes.clear();
        return false;
    };
    // Non-blocking, so that opening a pipe with no writer does not wait for one.
    const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK | O_NOCTTY);
    if (fd < 0) return fail("cannot open", errno == ENOTDIR ? ENOENT : errno);
    struct stat st {};
    // The open descriptor is inspected, not the path, so the checks apply to the very file that is
    // read even if the path is replaced meanwhile.
    if (::fstat(fd, &st) != 0) {
        // Saved because close may change errno.
        const int number = errno;
        ::close(fd);
        return fail("cannot read", number);
    }
    if (!S_ISREG(st.st_mode)) {
        ::close(fd);
        return fail("cannot read", S_ISDIR(st.st_mode) ? EISDIR : EINVAL);
    }
    // Refuses by the reported size before memory is reserved for it.
    if (static_cast<std::uintmax_t>(st.st_size) > maxBytes) {
        ::close(fd);
        return tooLarge();
    }
    bytes.reserve(static_cast<size_t>(st.st_size));
    char buffer[16384];
    // Reads until the end of the file instead of relying on the reported size, which can change
    // during the read.
    while (true) {
        const ssize_t n = ::read(fd, buffer, sizeof buffer);
        if (n < 0) {
            if (errno == EINTR) continue;
            const int number = errno;
            ::close(fd);
            bytes.clear();
            return fail("cannot read", number);
        }
        if (n == 0) break;
        // A file that grows while it is read is held to the same bound.
        if (bytes.size() + static_cast<size_t>(n) > maxBytes) {
            ::close(fd);
            return tooLarge();
        }
        bytes.append(buffer, static_cast<size_t>(n));
    }
    ::close(fd);
    return true;
}

std::optional<std::string> DataFolder::Read(std::string_view name, std::string* error, int* errorNumber) const {
    return ReadFile(PathOf(name), error, errorNumber);
}

bool DataFolder::ReadInto(std::string_view name, std::string& bytes, std::string* error, int* errorNumber) const {
    pathBuffer_.assign(path_).append(1, '/').append(name);
    return ReadFileInto(pathBuffer_, bytes, error, errorNumber, kMaxReadBytes);
}

bool DataFolder::WriteFileAtomic(const std::string& path, std::string_view bytes, std::string* error) {
    std::string tmp;
    // A bare file name has an empty parent path, which SyncFolder takes as the working directory.
    return WriteAtomic(path, bytes, error, tmp, fs::path(path).parent_path().string());
}

bool DataFolder::WriteAtomic(const std::string& path, std::string_view bytes, std::string* error, std::string& tmp,
                             const std::string& folder) {
    // Only a regular file is ever replaced: a rename over a device, or over a link to one, would
    // put a file where the system keeps something else.
    struct stat existing {};
    if (::stat(path.c_str(), &existing) == 0 && !S_ISREG(existing.st_mode)) {
        if (error) *error = "cannot write " + path + ": " + Reason(S_ISDIR(existing.st_mode) ? EISDIR : EINVAL);
        return false;
    }
    // The temporary name extends the target's own path, which keeps both in one folder: rename
    // cannot move a file between file systems. mkstemp fills in the X's in place, so `tmp` then
    // holds the real name for the later steps.
    tmp.assign(path).append(kTemporaryInfix).append(kTemporaryTail, 'X');
    // mkstemp gives access to the owner alone, which is why the mode is widened before the rename.
    const int fd = ::mkstemp(tmp.data());
    if (fd < 0) {
        if (error) *error = Errno("cannot create a temporary file for", path);
        return false;
    }
    // The contents must reach the disk before the rename; otherwise a power loss could leave the
    // target's name on incomplete data.
    bool wrote = WriteAll(fd, bytes) && ::fsync(fd) == 0;
    int savedErrno = errno;
    // The close too: some file systems report a failed write only there.
    if (::close(fd) != 0 && wrote) {
        wrote = false;
        savedErrno = errno;
    }
    if (!wrote) {
        if (error) *error = Errno("cannot write", tmp, savedErrno);
        ::unlink(tmp.c_str());
        return false;
    }
    ::chmod(tmp.c_str(), 0644);
    if (::rename(tmp.c_str(), path.c_str()) != 0) {
        if (error) *error = Errno("cannot replace", path);
        ::unlink(tmp.c_str());
        return false;
    }
    SyncFolder(folder);
    return true;
}

bool DataFolder::WriteOutputFile(const std::string& path, std::string_view bytes, std::string* error) {
    struct stat st {};
    // A folder also takes the atomic route, where WriteAtomic refuses it with a message.
    if (::stat(path.c_str(), &st) != 0 || S_ISREG(st.st_mode) || S_ISDIR(st.st_mode))
        return WriteFileAtomic(path, bytes, error);
    const int fd = ::open(path.c_str(), O_WRONLY | O_CLOEXEC | O_NOCTTY);
    if (fd < 0) {
        if (error) *error = Errno("cannot open", path);
        return false;
    }
    const bool wrote = WriteAll(fd, bytes);
    const int savedErrno = errno;
    const bool closed = ::close(fd) == 0;
    if (!wrote || !closed) {
        // If the writing succeeded, it was the close that failed and errno is its own; otherwise
        // the reason saved before the close is used.
        if (error) *error = Errno("cannot write", path, wrote ? errno : savedErrno);
        return false;
    }
    return true;
}

bool DataFolder::Untouchable(std::string_view name, std::string* error) const {
    // The set's std::less<> lets it be searched by string_view without building a string, which
    // helps Write avoid allocating.
    if (untouched_.find(name) == untouched_.end()) return false;
    if (error) *error = PathOf(name) + " is left untouched this run: " + untouchedReason_;
    return true;
}

// Nothing takes a name out again, so the block lasts as long as this object. Reads do not consult
// it.
void DataFolder::KeepUntouched(std::string_view name, std::string reason) const {
    untouched_.emplace(name);
    untouchedReason_ = std::move(reason);
}

bool DataFolder::Write(std::string_view name, std::string_view bytes, std::string* error) const {
    bool ok = !Untouchable(name, error) && EnsureExists(error);
    if (ok) {
        pathBuffer_.assign(path_).append(1, '/').append(name);
        ok = WriteAtomic(pathBuffer_, bytes, error, tmpBuffer_, path_);
    }
    // Counts one failure per call, whether the name was blocked, the folder could not be made or
    // the write itself failed.
    if (!ok) CountFailure();
    return ok;
}

bool DataFolder::Rename(std::string_view from, std::string_view to, std::string* error) const {
    // Both names are checked, because a rename takes away one file and may replace the other.
    if (Untouchable(from, error) || Untouchable(to, error)) return false;
    const std::string a = PathOf(from);
    const std::string b = PathOf(to);
    if (::rename(a.c_str(), b.c_str()) != 0) {
        if (error) *error = Errno("cannot rename", a);
        return false;
    }
    SyncFolder(path_);
    return true;
}

std::optional<std::string> DataFolder::SetAside(std::string_view name, std::string_view infix,
                                                std::string* error) const {
    if (Untouchable(name, error)) return std::nullopt;
    const std::string from = PathOf(name);
    // With the name "a" and infix ".old" this tries "a.old1", then "a.old2" and so on. Linking
    // first and unlinking afterwards means the contents have a name throughout.
    for (int n = 1; n <= kMaxSetAside; ++n) {
        const std::string target = std::string(name) + std::string(infix) + std::to_string(n);
        const std::string to = PathOf(target);
        // A hard link never replaces an existing file; folders that cannot link (some network
        // and FAT folders) fall back to a checked rename.
        if (::link(from.c_str(), to.c_str()) == 0) {
            ::unlink(from.c_str());
            SyncFolder(path_);
            return target;
        }
        if (errno == EEXIST) continue;
        // These four errors say that a link cannot be made here, so the rename below is tried.
        // Others, such as ENOENT for a missing source, end the search.
        if (errno != EPERM && errno != ENOTSUP && errno != EXDEV && errno != EMLINK) {
            if (error) *error = Errno("cannot set aside", from);
            return std::nullopt;
        }
        struct stat st {};
        // lstat does not follow links, so a link that points nowhere still counts as a taken name.
        if (::lstat(to.c_str(), &st) == 0) continue;
        if (::rename(from.c_str(), to.c_str()) != 0) {
            if (error) *error = Errno("cannot set aside", from);
            return std::nullopt;
        }
        SyncFolder(path_);
        return target;
    }
    if (error) *error = "no free name to set " + from + " aside";
    return std::nullopt;
}

bool DataFolder::Copy(std::string_view from, std::string_view to, std::string* error) const {
    // The contents pass through memory, so the source is bound by kMaxReadBytes. A failed read is
    // not counted in failures(), whereas a failed Write is.
    auto bytes = Read(from, error);
    if (!bytes) return false;
    return Write(to, *bytes, error);
}

bool DataFolder::Remove(std::string_view name, std::string* error) const {
    if (Untouchable(name, error)) return false;
    const std::string p = PathOf(name);
    if (::unlink(p.c_str()) != 0 && errno != ENOENT) {
        if (error) *error = Errno("cannot remove", p);
        return false;
    }
    return true;
}

// Call this while no write of `name` is under way, since the temporary file in use would match
// too.
int DataFolder::RemoveStaleTemporaries(std::string_view name) const {
    DIR* dir = ::opendir(path_.c_str());
    // A folder that does not exist yet or cannot be opened simply yields 0.
    if (!dir) return 0;
    int removed = 0;
    while (const dirent* e = ::readdir(dir)) {
        if (!IsTemporaryOf(e->d_name, name)) continue;
        // With flags of 0 unlinkat does not remove folders, so a folder with a matching name stays
        // and is not counted.
        if (::unlinkat(::dirfd(dir), e->d_name, 0) == 0) ++removed;
    }
    ::closedir(dir);
    return removed;
}

}  // namespace host
