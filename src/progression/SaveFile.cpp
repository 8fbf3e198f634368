/*
 * Keeps one player record on disk with a backup beside it, and decides from a file's state whether
 * it may be replaced. Load and Save both read files through ReadRecord, which parses the bytes,
 * moves a damaged file aside by way of SetAside and returns a state the callers switch on. A good
 * Load and a successful Save leave the save's bytes in the shared buffers, so the next Save can
 * compare instead of parse. Save writes the backup before the new record, so the two steps must
 * stay in that order.
 */
#include "progression/SaveFile.h"

#include <cerrno>

#include "host/DataFolder.h"
#include "host/Log.h"
#include "progression/PlayerDataStream.h"

namespace {
// Room for a save record (about 600 bytes) with long daily tags.
constexpr size_t kRecordRoom = 4096;
}  // namespace

SaveBuffers::SaveBuffers() : backupName(SaveFile::BackupName()) {
    read.reserve(kRecordRoom);
    written.reserve(kRecordRoom);
    known.reserve(kRecordRoom);
}

SaveFile::SaveFile(const host::DataFolder& folder, host::Log& log, SaveBuffers* kept)
    : folder_(folder), log_(log), kept_(kept) {}

std::string SaveFile::BackupName() { return std::string(kFileName) + std::string(kBackupSuffix); }

SaveFile::FileState SaveFile::ReadRecord(const std::string& name, std::string& bytes, PlayerData& data) {
    std::string reason;
    int number = 0;
    std::optional<std::string> read = folder_.Read(name, &reason, &number);
    // Only ENOENT means there is no file; another error number means something is there that must
    // not be replaced, so the two cases part here.
    if (!read && number == ENOENT) return FileState::Missing;
    if (!read) {
        // The bytes may be whole; only the system would not give them. Never replace them unseen.
        folder_.KeepUntouched(name, "it could not be read (" + reason + ")");
        log_.Error("The save file " + name + " could not be read (" + reason +
                   "). It is left where it is and this run will not save over it.");
        return FileState::Unreadable;
    }
    {
        std::optional<PlayerData> record = PlayerDataStream::Read(*read, &reason);
        if (record) {
            // The outputs are filled only on success, so Load can pass the same two variables
            // again for the backup.
            bytes = std::move(*read);
            data = std::move(*record);
            return FileState::Good;
        }
    }
    // The move decides the state: once the bytes are out of the way the name is free to write,
    // otherwise Save has to refuse.
    return SetAside(name, reason) ? FileState::Damaged : FileState::Stuck;
}

bool SaveFile::SetAside(const std::string& name, const std::string& reason) {
    const std::string what = "The save file " + name + " does not read as a whole record: " + reason + ".";
    std::string error;
    if (const std::optional<std::string> target = folder_.SetAside(name, kDamagedSuffix, &error)) {
        log_.Error(what + " It is kept as " + *target + ".");
        return true;
    }
    log_.Error(what + " It could not be moved aside (" + error + ") and stays in place.");
    return false;
}

bool SaveFile::Save(const PlayerData& data) {
    std::optional<SaveBuffers> own;
    // The local buffers are declared outside the expression so that this reference stays valid for
    // the whole call.
    SaveBuffers& k = kept_ ? *kept_ : own.emplace();
    const std::string name(kFileName);
    std::string bytes;
    PlayerData previous;
    // The file as this game left it is a whole record: no need to read it as one.
    const bool asLeft = !k.known.empty() && folder_.ReadInto(kFileName, k.read) && k.read == k.known;
    // When the bytes match, ReadRecord is not called and the local bytes stay empty, which is why
    // the backup below is taken from the read buffer then.
    switch (asLeft ? FileState::Good : ReadRecord(name, bytes, previous)) {
        case FileState::Good: {
            std::string error;
            // A failed backup is only a warning: the new record is still written.
            if (!folder_.Write(k.backupName, asLeft ? std::string_view(k.read) : std::string_view(bytes), &error))
                log_.Warning("Could not keep the previous save as " + k.backupName + ": " + error);
            break;
        }
        case FileState::Stuck:
            log_.Error("Could not save the game: " + name + " is damaged and writing over it would lose it.");
            // No write is attempted on this path, so the failure has to be counted by hand.
            folder_.CountFailure();
            return false;
        case FileState::Unreadable:
            log_.Error("Could not save the game: " + name + " could not be read, and writing over it might lose it.");
            folder_.CountFailure();
            return false;
        // Nothing lies under the save's name in either state, so an existing backup is kept as it
        // is.
        case FileState::Missing:
        case FileState::Damaged:
            break;
    }
    PlayerDataStream::WriteInto(data, k.written);
    std::string error;
    if (!folder_.Write(name, k.written, &error)) {
        log_.Error("Could not save the game: " + error);
        // Forgetting the bytes makes the next Save read the file as a record instead of trusting
        // the comparison.
        k.known.clear();
        return false;
    }
    k.known.assign(k.written);
    return true;
}

std::optional<PlayerData> SaveFile::Load() {
    // Temporary files of saves that were killed half-way hold nothing the save or backup lacks.
    folder_.RemoveStaleTemporaries(kFileName);
    folder_.RemoveStaleTemporaries(BackupName());
    std::string bytes;
    PlayerData data;
    const FileState save = ReadRecord(std::string(kFileName), bytes, data);
    if (save == FileState::Good) {
        // Only the main save's bytes are remembered; after a load from the backup the next Save
        // goes through ReadRecord.
        if (kept_) kept_->known.assign(bytes);
        return data;
    }
    // Returns before the backup is tried, unlike a damaged or stuck save, which falls through to
    // it.
    if (save == FileState::Unreadable) {
        log_.Warning("Starting without the saved progress; nothing is saved this run.");
        return std::nullopt;
    }
    const FileState backup = ReadRecord(BackupName(), bytes, data);
    if (backup == FileState::Good) {
        log_.Warning(save == FileState::Missing
                         ? std::string(kFileName) + " is missing; loaded its backup " + BackupName() + "."
                         : "Loaded the backup " + BackupName() + " in its place.");
        return data;
    }
    if (save != FileState::Missing || backup != FileState::Missing)
        log_.Warning("No save could be read; starting as a first game.");
    return std::nullopt;
}
