#include "progression/SaveFile.h"

#include "host/DataFolder.h"
#include "host/Log.h"
#include "progression/PlayerDataStream.h"

namespace {
/// Enough numbered places for damaged files that none is ever overwritten.
constexpr int kMaxDamagedFiles = 1000;
}  // namespace

SaveFile::SaveFile(const host::DataFolder& folder, host::Log& log) : folder_(folder), log_(log) {}

std::string SaveFile::BackupName() { return std::string(kFileName) + std::string(kBackupSuffix); }

SaveFile::FileState SaveFile::ReadRecord(const std::string& name, std::string& bytes, PlayerData& data) {
    if (!folder_.Exists(name)) return FileState::Missing;
    std::string reason;
    std::optional<std::string> read = folder_.Read(name, &reason);
    if (read) {
        std::optional<PlayerData> record = PlayerDataStream::Read(*read, &reason);
        if (record) {
            bytes = std::move(*read);
            data = std::move(*record);
            return FileState::Good;
        }
    }
    return SetAside(name, reason) ? FileState::Damaged : FileState::Stuck;
}

bool SaveFile::SetAside(const std::string& name, const std::string& reason) {
    const std::string what = "The save file " + name + " does not read as a whole record: " + reason + ".";
    std::string error = "no free name for it";
    for (int n = 1; n <= kMaxDamagedFiles; ++n) {
        const std::string target = name + std::string(kDamagedSuffix) + std::to_string(n);
        if (folder_.Exists(target)) continue;
        if (folder_.Rename(name, target, &error)) {
            log_.Error(what + " It is kept as " + target + ".");
            return true;
        }
        break;
    }
    log_.Error(what + " It could not be moved aside (" + error + ") and stays in place.");
    return false;
}

bool SaveFile::Save(const PlayerData& data) {
    const std::string name(kFileName);
    std::string bytes;
    PlayerData previous;
    switch (ReadRecord(name, bytes, previous)) {
        case FileState::Good: {
            std::string error;
            if (!folder_.Write(BackupName(), bytes, &error))
                log_.Warning("Could not keep the previous save as " + BackupName() + ": " + error);
            break;
        }
        case FileState::Stuck:
            log_.Error("Could not save the game: " + name + " is damaged and writing over it would lose it.");
            return false;
        case FileState::Missing:
        case FileState::Damaged:
            break;
    }
    std::string error;
    if (!folder_.Write(name, PlayerDataStream::Write(data), &error)) {
        log_.Error("Could not save the game: " + error);
        return false;
    }
    return true;
}

std::optional<PlayerData> SaveFile::Load() {
    std::string bytes;
    PlayerData data;
    const FileState save = ReadRecord(std::string(kFileName), bytes, data);
    if (save == FileState::Good) return data;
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
