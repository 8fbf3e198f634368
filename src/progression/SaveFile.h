#pragma once
// The save file in the data folder ("configData.dat"), written so that a crash or power loss
// never costs the player's progress:
// - a save writes the new stream to a temporary file in the same folder, flushes it to disk and
//   renames it over the save (then flushes the folder), so the save is at every instant either
//   the old whole record or the new one;
// - before that, the previous save, if it reads as a whole record, is kept beside it as
//   "configData.dat.bak";
// - a file that does not read as a whole record is never overwritten or deleted: it is moved
//   aside to "configData.dat.damaged-N" and the backup is loaded instead;
// - a file that exists but cannot be read (no permission, an I/O error) is not damaged: it is
//   reported and left where it is, and no save of this run writes over it;
// - temporary files that killed saves left behind are removed when the save is loaded.
// Failures are error lines in the log, and count as failed writes of the folder; nothing throws.

#include <optional>
#include <string>
#include <string_view>

#include "progression/PlayerData.h"

namespace host {
class DataFolder;
class Log;
}  // namespace host

/// What a game's saves keep from one to the next, so that a save that finds the file as the
/// last one left it checks, keeps and replaces it without allocating: the file is known to be a
/// whole record when its bytes are those this game last wrote (or loaded), and only a file that
/// differs is read as a record again. Owned by whoever saves (the game manager).
struct SaveBuffers {
    SaveBuffers();
    std::string read;     ///< the save as found before it is replaced
    std::string written;  ///< the new stream
    std::string known;    ///< the save as this game last wrote or loaded it; empty: not known
    std::string backupName;
};

class SaveFile {
public:
    static constexpr std::string_view kFileName = "configData.dat";
    static constexpr std::string_view kBackupSuffix = ".bak";
    static constexpr std::string_view kDamagedSuffix = ".damaged-";

    /// All three are borrowed and must outlive this object; without `kept` every save reads the
    /// old file as a record and allocates its buffers anew.
    SaveFile(const host::DataFolder& folder, host::Log& log, SaveBuffers* kept = nullptr);

    /// Replaces the save with `data` (keeping the previous good save as the backup). False, with
    /// an error line, when the new record could not be written; the old save then still stands.
    bool Save(const PlayerData& data);

    /// The saved record: the save if it reads, else the backup if that reads, else nothing (a
    /// first start). Files that do not read are logged and moved aside; a missing save with no
    /// backup logs nothing.
    std::optional<PlayerData> Load();

    /// "configData.dat.bak".
    static std::string BackupName();

private:
    enum class FileState {
        Missing,  ///< no such file
        Good,     ///< reads as a whole record
        Damaged,  ///< did not read; moved aside
        Stuck,    ///< did not read and could not be moved aside
        Unreadable,  ///< exists but the system would not give its bytes (EACCES, EIO, ...)
    };

    /// Reads one file of the folder as a record (its bytes and values). A file that exists but
    /// does not read is logged and moved aside.
    FileState ReadRecord(const std::string& name, std::string& bytes, PlayerData& data);
    /// Moves a damaged file to the first free "NAME.damaged-N" and logs why. False when it
    /// could not be moved.
    bool SetAside(const std::string& name, const std::string& reason);

    const host::DataFolder& folder_;
    host::Log& log_;
    SaveBuffers* kept_;
};
