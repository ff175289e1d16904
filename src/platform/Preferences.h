#pragma once
#include <cstddef>
#include <filesystem>
#include <map>
#include <string>
#include <variant>

#include <nlohmann/json.hpp>

#include "platform/Manager.h"

// The player's settings: a key-value store of ints and floats, kept apart from the save file
// in "preferences.json" in the data folder. Every change is written at once (atomically, so a
// crash leaves the old or the new file, never a broken one); setting a key to the value it
// already holds writes nothing. A key read as the other kind than it was stored gives the
// default. A damaged file (not JSON, not a regular file, larger than MAX_FILE_BYTES, a link that
// leads out of the data folder) is written to the log, kept aside as "preferences.json.damaged"
// (or "...damaged-2" and so on, beside those kept before; a link is kept as the link) and the
// store starts empty. A failed write is logged (once, until a write succeeds again); the values
// stay in memory and the next change or Save tries again. Changes made while a Batch is open are
// written together when it closes.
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

    // Holds back the writes of the changes made while it lives (on `prefs`, or on the open
    // store), and writes them in one go when it goes: several settings made at once cost one
    // write, and a folder that cannot be written says so once.
    class Batch {
    public:
        Batch();
        explicit Batch(Preferences& prefs);
        ~Batch();
        Batch(const Batch&) = delete;
        Batch& operator=(const Batch&) = delete;

    private:
        Preferences* prefs_;
    };

    // Removes what a write cut short by a kill left beside the file. Only while no other game
    // writes there (the caller holds the folder's lock). Each removal is logged.
    void RemoveStaleTemporaryFiles() const;

    // The settings as the file holds them: one JSON object of int and float entries.
    nlohmann::json Document() const;
    // What a file's JSON object holds as settings: its int and float entries, each other entry
    // logged and left out. Throws std::runtime_error when the document is not an object.
    static nlohmann::json CheckedDocument(const nlohmann::json& document);

    // How many times the file has been written, or tried to be.
    long long WriteCount() const { return writes_; }

    const std::filesystem::path& FilePath() const { return path_; }

private:
    using Entry = std::variant<int, float>;
    void Load();
    void Write();

    std::filesystem::path path_;
    // A change that has not reached the file: a write that failed, or one held back by a Batch.
    void Changed();

    std::map<std::string, Entry> values_;
    bool dirty_ = false;
    bool writeFailing_ = false;
    int batches_ = 0;
    long long writes_ = 0;
};
