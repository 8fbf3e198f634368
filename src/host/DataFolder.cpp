#include "host/DataFolder.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <sstream>

namespace host {

namespace fs = std::filesystem;

namespace {

std::string Errno(const char* what, const std::string& path) {
    return std::string(what) + " " + path + ": " + std::strerror(errno);
}

bool WriteAll(int fd, std::string_view bytes) {
    const char* p = bytes.data();
    size_t left = bytes.size();
    while (left > 0) {
        const ssize_t n = ::write(fd, p, left);
        if (n < 0) {
            if (errno == EINTR) continue;
            return false;
        }
        p += n;
        left -= static_cast<size_t>(n);
    }
    return true;
}

void SyncFolder(const std::string& folder) {
    const int dfd = ::open(folder.empty() ? "." : folder.c_str(), O_RDONLY | O_DIRECTORY);
    if (dfd >= 0) {
        ::fsync(dfd);
        ::close(dfd);
    }
}

}  // namespace

DataFolder::DataFolder(std::string path) : path_(path.empty() ? DefaultPath() : std::move(path)) {
    while (path_.size() > 1 && path_.back() == '/') path_.pop_back();
}

std::string DataFolder::DefaultPath() {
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
    std::error_code ec;
    fs::create_directories(path_, ec);
    if (ec && !fs::is_directory(path_)) {
        if (error) *error = "cannot create data folder " + path_ + ": " + ec.message();
        return false;
    }
    return true;
}

bool DataFolder::Exists(std::string_view name) const {
    std::error_code ec;
    return fs::is_regular_file(PathOf(name), ec);
}

std::optional<std::string> DataFolder::ReadFile(const std::string& path, std::string* error) {
    std::ifstream in(path, std::ios::binary);
    if (!in) {
        if (error) *error = Errno("cannot open", path);
        return std::nullopt;
    }
    std::ostringstream ss;
    ss << in.rdbuf();
    if (in.bad()) {
        if (error) *error = "cannot read " + path;
        return std::nullopt;
    }
    return std::move(ss).str();
}

std::optional<std::string> DataFolder::Read(std::string_view name, std::string* error) const {
    return ReadFile(PathOf(name), error);
}

bool DataFolder::WriteFileAtomic(const std::string& path, std::string_view bytes, std::string* error) {
    const fs::path target(path);
    const std::string folder = target.parent_path().string();
    std::string tmp = path + ".tmp-XXXXXX";
    const int fd = ::mkstemp(tmp.data());
    if (fd < 0) {
        if (error) *error = Errno("cannot create a temporary file for", path);
        return false;
    }
    const bool wrote = WriteAll(fd, bytes) && ::fsync(fd) == 0;
    const int savedErrno = errno;
    ::close(fd);
    if (!wrote) {
        errno = savedErrno;
        if (error) *error = Errno("cannot write", tmp);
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

bool DataFolder::Write(std::string_view name, std::string_view bytes, std::string* error) const {
    if (!EnsureExists(error)) return false;
    return WriteFileAtomic(PathOf(name), bytes, error);
}

bool DataFolder::Rename(std::string_view from, std::string_view to, std::string* error) const {
    const std::string a = PathOf(from);
    const std::string b = PathOf(to);
    if (::rename(a.c_str(), b.c_str()) != 0) {
        if (error) *error = Errno("cannot rename", a);
        return false;
    }
    SyncFolder(path_);
    return true;
}

bool DataFolder::Copy(std::string_view from, std::string_view to, std::string* error) const {
    auto bytes = Read(from, error);
    if (!bytes) return false;
    return Write(to, *bytes, error);
}

bool DataFolder::Remove(std::string_view name, std::string* error) const {
    const std::string p = PathOf(name);
    if (::unlink(p.c_str()) != 0 && errno != ENOENT) {
        if (error) *error = Errno("cannot remove", p);
        return false;
    }
    return true;
}

}  // namespace host
