#pragma once
// Stored settings: floats by key, a missing key reading as 0. They live in one small JSON file,
// "settings.json" in the data folder, read when the world starts. A change is current in memory
// at once; the file is written atomically at the end of a frame that finds changes, at most once
// a second (so a value changed on every coin costs one write a second, not one a coin), and on
// quit.
//
// Bad input never loses data or crashes:
// - a file that is not a JSON object is set aside as "settings.json.damaged-N" (never replacing
//   an earlier one), reported, and the settings start empty;
// - a key whose value is not a finite number within the range of a float reads as missing, with
//   a warning, and the other keys stand;
// - a file that exists but cannot be read (no permission, an I/O error) is reported and left
//   as it is: this run neither moves it nor writes over it;
// - a non-finite value is never stored, so the file never holds one.

#include <map>
#include <string>
#include <string_view>

namespace host {

class DataFolder;
class Log;

class StoredSettings {
public:
    static constexpr std::string_view kFileName = "settings.json";
    static constexpr std::string_view kDamagedInfix = ".damaged-";
    /// The shortest time between two writes of the file, in unscaled seconds.
    static constexpr double kWriteInterval = 1.0;

    /// Both are borrowed and must outlive the settings. Reads the file (Load).
    StoredSettings(DataFolder& folder, Log& log);

    float GetFloat(std::string_view key, float fallback = 0.0f) const;
    /// Stores `value` under `key`; a NaN or infinite value is refused with a warning and the key
    /// keeps what it held.
    void SetFloat(std::string_view key, float value);
    bool HasKey(std::string_view key) const;
    void DeleteKey(std::string_view key);
    void DeleteAll();

    /// Reads the file again, dropping unsaved changes; removes temporary files a killed writer
    /// left behind.
    void Load();
    /// Writes the file now if anything changed since the last write (on quit).
    void Save();
    /// Writes the file if anything changed and the last write is at least kWriteInterval before
    /// `now` (unscaled seconds; the world calls this at the end of every frame).
    void SaveIfDue(double now);
    bool dirty() const { return dirty_; }

private:
    DataFolder& folder_;
    Log& log_;
    std::map<std::string, float, std::less<>> values_;
    bool dirty_ = false;
    bool everWritten_ = false;
    double lastWrite_ = 0.0;
};

}  // namespace host
