#pragma once
// Stored settings: floats by key, a missing key reading as 0. They live in one small JSON file,
// "settings.json" in the data folder, read when the world starts and written atomically at the end
// of any frame that changed them and when the application quits. A damaged file is reported in the
// log and read as empty (it is kept aside as "settings.json.damaged"), never a crash.

#include <map>
#include <string>
#include <string_view>

namespace host {

class DataFolder;
class Log;

class StoredSettings {
public:
    static constexpr std::string_view kFileName = "settings.json";

    StoredSettings(DataFolder& folder, Log& log);

    float GetFloat(std::string_view key, float fallback = 0.0f) const;
    void SetFloat(std::string_view key, float value);
    bool HasKey(std::string_view key) const;
    void DeleteKey(std::string_view key);
    void DeleteAll();

    /// Reads the file again, dropping unsaved changes.
    void Load();
    /// Writes the file now if anything changed since the last write.
    void Save();
    bool dirty() const { return dirty_; }

private:
    DataFolder& folder_;
    Log& log_;
    std::map<std::string, float, std::less<>> values_;
    bool dirty_ = false;
};

}  // namespace host
