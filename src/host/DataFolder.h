#pragma once
// The per-user data folder where progress and settings live, and whole-file reads and writes in
// it. The folder is the one given to the world, else $STARLANE_DATA_DIR, else
// $XDG_DATA_HOME/starlane, else ~/.local/share/starlane; it is created on first write.
// Writes are atomic: a temporary file in the same folder is written, flushed to disk and renamed
// over the target, so that at every instant the file is either the old whole one or the new one.

#include <optional>
#include <string>
#include <string_view>

namespace host {

class DataFolder {
public:
    explicit DataFolder(std::string path = {});

    /// The folder's path, without a trailing separator.
    const std::string& path() const { return path_; }
    /// path() + "/" + name.
    std::string PathOf(std::string_view name) const;

    bool Exists(std::string_view name) const;
    /// The whole file, or nothing (with `error` set) when it cannot be read.
    std::optional<std::string> Read(std::string_view name, std::string* error = nullptr) const;
    /// Replaces the file with `bytes` atomically (see above). False with `error` on failure, in
    /// which case the old file is untouched.
    bool Write(std::string_view name, std::string_view bytes, std::string* error = nullptr) const;
    /// Renames a file within the folder (replacing the target). False with `error` on failure.
    bool Rename(std::string_view from, std::string_view to, std::string* error = nullptr) const;
    /// Copies a file within the folder atomically.
    bool Copy(std::string_view from, std::string_view to, std::string* error = nullptr) const;
    /// Removes a file; a missing file is not an error.
    bool Remove(std::string_view name, std::string* error = nullptr) const;

    /// The default folder for this user (see above), ignoring any override given to the world.
    static std::string DefaultPath();
    /// Creates the folder and its parents. False with `error` on failure.
    bool EnsureExists(std::string* error = nullptr) const;

    /// Atomic whole-file write to any path (used by the save tools too).
    static bool WriteFileAtomic(const std::string& path, std::string_view bytes, std::string* error);
    static std::optional<std::string> ReadFile(const std::string& path, std::string* error);

private:
    std::string path_;
};

}  // namespace host
