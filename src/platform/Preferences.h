#pragma once
#include <cstddef>
#include <filesystem>
#include <map>
#include <string>
#include <variant>

#include "platform/Manager.h"

// The player's settings: a key-value store of ints and floats, kept apart from the save file
// in "preferences.json" in the data folder. Every change is written at once (atomically, so a
// crash leaves the old or the new file, never a broken one); setting a key to the value it
// already holds writes nothing. A key read as the other kind than it was stored gives the
// default. A damaged file (not JSON, not a regular file, larger than MAX_FILE_BYTES) is written
// to the log, kept aside as "preferences.json.damaged" (or "...damaged-2" and so on, beside
// those kept before) and the store starts empty. A failed write is logged (once, until a write
// succeeds again); the values stay in memory and the next change or Save tries again.
class Preferences : public Manager<Preferences> {
public:
    static constexpr const char* FILE_NAME = "preferences.json";
    // Six small numbers take a few hundred bytes; a larger file is treated as damaged.
    static constexpr std::size_t MAX_FILE_BYTES = 64 * 1024;

    explicit Preferences(std::filesystem::path dataFolder);

    int GetInt(const std::string& key, int defaultValue = 0) const;
    float GetFloat(const std::string& key, float defaultValue = 0.0f) const;
    void SetInt(const std::string& key, int value);
    // A value that is not a finite number is refused with a GameError.
    void SetFloat(const std::string& key, float value);
    bool HasKey(const std::string& key) const;
    void DeleteKey(const std::string& key);
    void DeleteAll();
    // Writes the file if a change has not reached it yet (after a failed write).
    void Save();

    const std::filesystem::path& FilePath() const { return path_; }

private:
    using Entry = std::variant<int, float>;
    void Load();
    void Write();

    std::filesystem::path path_;
    std::map<std::string, Entry> values_;
    bool dirty_ = false;
    bool writeFailing_ = false;
};
