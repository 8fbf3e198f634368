#pragma once
// The per-user data folder where progress and settings live, and whole-file reads and writes in
// it. The folder is the one given to the world, else $STARLANE_DATA_DIR, else
// $XDG_DATA_HOME/starlane, else ~/.local/share/starlane; it is created on first write.
// Writes are atomic: a temporary file in the same folder ("NAME.tmp-XXXXXX") is written, flushed
// to disk and renamed over the target, so that at every instant the file is either the old whole
// one or the new one. A temporary file left by a killed writer is stale: the owner of NAME
// removes those when it starts (RemoveStaleTemporaries); one folder serves one running game.
// Reads take regular files only (a device, a pipe or a folder is refused without waiting on it)
// and at most a bounded size, so a file that never ends cannot exhaust the memory; writes never
// replace anything but a regular file.
// Nothing here throws: every failure is a false or empty result with a message that names the
// file or folder and the reason, and failed writes are counted for the run's summary.

#include <cstddef>
#include <optional>
#include <set>
#include <string>
#include <string_view>

namespace host {

class DataFolder {
public:
    /// The largest file a whole-file read takes unless its caller allows more: saves, settings
    /// and designer data are far smaller. A larger file is refused with EFBIG.
    static constexpr std::size_t kMaxReadBytes = 16u << 20;

    explicit DataFolder(std::string path = {});

    /// The folder's path, without a trailing separator.
    const std::string& path() const { return path_; }
    /// path() + "/" + name.
    std::string PathOf(std::string_view name) const;

    /// Whether `name` is a regular file (false also when the folder cannot be inspected).
    bool Exists(std::string_view name) const;
    /// The whole file, or nothing (with `error` set) when it cannot be read; `errorNumber` gets
    /// the system's reason (ENOENT for a missing file, EACCES, EIO, ...) or 0 on success.
    /// ENOTDIR (a file where the folder should be) is reported as ENOENT: there is no such file.
    /// A folder gives EISDIR, anything else that is not a regular file EINVAL, a file larger
    /// than kMaxReadBytes EFBIG (Reason() words them).
    std::optional<std::string> Read(std::string_view name, std::string* error = nullptr,
                                    int* errorNumber = nullptr) const;
    /// Read() into `bytes`, a buffer the caller keeps: a file no larger than its capacity is read
    /// without allocating. False (with `error` and `errorNumber` as Read gives them) on failure.
    bool ReadInto(std::string_view name, std::string& bytes, std::string* error = nullptr,
                  int* errorNumber = nullptr) const;
    /// Replaces the file with `bytes` atomically (see above). False with `error` on failure, in
    /// which case the old file is untouched. Its paths are built in buffers the folder keeps, so
    /// a write into a folder that exists allocates nothing.
    bool Write(std::string_view name, std::string_view bytes, std::string* error = nullptr) const;
    /// Renames a file within the folder (replacing the target). False with `error` on failure.
    bool Rename(std::string_view from, std::string_view to, std::string* error = nullptr) const;
    /// Copies a file within the folder atomically.
    bool Copy(std::string_view from, std::string_view to, std::string* error = nullptr) const;
    /// Removes a file; a missing file is not an error.
    bool Remove(std::string_view name, std::string* error = nullptr) const;
    /// Moves `name` to the first free "NAME<infix>N" (N from 1), never replacing a file. The new
    /// name, or nothing with `error` set.
    std::optional<std::string> SetAside(std::string_view name, std::string_view infix,
                                        std::string* error = nullptr) const;

    /// Removes the temporary files a killed writer of `name` left ("NAME.tmp-XXXXXX"); returns
    /// how many went. Other files are never touched.
    int RemoveStaleTemporaries(std::string_view name) const;
    /// From now on this run, writes, renames and removals of `name` fail with `reason`: for a
    /// file that exists but could not be read, which must not be replaced unseen.
    void KeepUntouched(std::string_view name, std::string reason) const;

    /// Failed writes so far (Write, and owners' saves that gave up: CountFailure).
    int failures() const { return failures_; }
    void CountFailure() const { ++failures_; }

    /// The default folder for this user (see above), ignoring any override given to the world.
    static std::string DefaultPath();
    /// Creates the folder and its parents. False with `error` on failure.
    bool EnsureExists(std::string* error = nullptr) const;
    /// Whether the folder can hold the game's files, without creating it: the folder, or the
    /// nearest parent that exists, is a folder this user may write into. False with `error`
    /// naming the folder and the reason.
    bool CheckUsable(std::string* error = nullptr) const;

    /// Atomic whole-file write to any path (used by the save tools too). A path that names
    /// something other than a regular file (a device, a folder) is refused, never replaced.
    static bool WriteFileAtomic(const std::string& path, std::string_view bytes, std::string* error);
    /// An output the player named (a screenshot, a table): a regular file, or a new one, is
    /// written atomically; anything else that takes writes (a pipe, a terminal, a device) gets
    /// the bytes straight. Every write and the close are checked: false with `error` saying why
    /// (a full disk too), in which case no cut file is left in the target's place.
    static bool WriteOutputFile(const std::string& path, std::string_view bytes, std::string* error);
    /// The whole regular file at `path`, at most `maxBytes` long (see Read).
    static std::optional<std::string> ReadFile(const std::string& path, std::string* error,
                                               int* errorNumber = nullptr, std::size_t maxBytes = kMaxReadBytes);
    /// The words for a read's `errorNumber`: the system's, and for EINVAL and EFBIG the ones that
    /// say why a read refused the file.
    static std::string Reason(int errorNumber);

private:
    bool Untouchable(std::string_view name, std::string* error) const;
    static bool ReadFileInto(const std::string& path, std::string& bytes, std::string* error, int* errorNumber,
                             std::size_t maxBytes);
    /// WriteFileAtomic with the temporary file's name built in `tmp`; `folder` holds `path`.
    static bool WriteAtomic(const std::string& path, std::string_view bytes, std::string* error, std::string& tmp,
                            const std::string& folder);

    std::string path_;
    mutable std::set<std::string, std::less<>> untouched_;
    mutable std::string untouchedReason_;
    mutable int failures_ = 0;
    mutable std::string pathBuffer_;  // a file's path, for reads and writes
    mutable std::string tmpBuffer_;   // the temporary file of a write
};

}  // namespace host
