#pragma once
#include <cstddef>
#include <filesystem>
#include <optional>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

#include <nlohmann/json.hpp>

#include "core/GameData.h"

// A run carried from one copy of the game to another: from the browser to the desktop, from
// one browser to another, and back. An export is one JSON file:
//   {"format": "guildhall-save-export", "formatVersion": 1, "version": "<the game's version>",
//    "save": "<the save file's text, as the game writes it unscrambled>",
//    "preferences": {<the settings, as preferences.json holds them>}}
// The save holds the achievements (its achievementData) with the rest of the state. The
// window's place on this computer's screens is not carried: it means nothing elsewhere.
//
// An imported file is read as the save file is read at start-up (FileDataHandler::ReadSaveText,
// with its repairs), so a file the game would not load is never imported.

// The largest export file read: a save of the largest size, escaped into a string, and room.
inline constexpr std::size_t MAX_EXPORT_FILE_BYTES = 64u * 1024u * 1024u;

// A file the game will not import. Its message is meant for the player; `detail` is for the
// log.
class ImportRefused : public std::runtime_error {
public:
    ImportRefused(const std::string& message, std::string detail = {})
        : std::runtime_error(message), detail(std::move(detail)) {}
    std::string detail;
};

// An export file checked and ready to replace the run.
struct ImportedSave {
    GameData state;
    nlohmann::json preferences = nlohmann::json::object();
    std::string version;                 // of the game that made it
    std::vector<std::string> repairs;    // what was repaired in its save, one line each
};

namespace SaveTransfer {
inline constexpr const char* FORMAT = "guildhall-save-export";
inline constexpr int FORMAT_VERSION = 1;
// The folder of the data folder that desktop exports are written into.
inline constexpr const char* EXPORTS_FOLDER = "exports";

// What the player is told about a file that is refused.
inline constexpr const char* NOT_A_SAVE = "This file is not a Guildhall save.";
inline constexpr const char* NOT_WHOLE = "This file is not a whole Guildhall save: it is cut short or damaged.";
inline constexpr const char* SAVE_DAMAGED = "The guild in this file is damaged, so it cannot be imported.";
inline constexpr const char* TOO_NEW = "This save was made by a newer Guildhall. Update the game to import it.";
inline constexpr const char* UNREADABLE = "This file cannot be read as a save.";

// The settings keys that belong to one computer and are neither exported nor replaced.
bool IsDeviceSetting(const std::string& key);

// The export file's text for the state and the settings.
std::string MakeExport(const GameData& state, const nlohmann::json& preferences, std::string_view version);

// The run an export file's bytes hold, checked as a loaded save is. Throws ImportRefused.
ImportedSave ReadExport(std::string_view bytes);
// The same for a file on disk: only a regular file (through links) of at most
// MAX_EXPORT_FILE_BYTES is read; a pipe, a device or a folder is never opened.
ImportedSave ReadExportFile(const std::filesystem::path& file);

// A name for a new export file, from the system clock ("guildhall-save-20270104-115500.json").
std::string ExportFileName();
// Writes the export into the data folder's exports folder (made if missing, and only a real
// folder of the data folder: a link in its place is refused), atomically, under a name not
// taken yet. Gives the file written; throws std::runtime_error, having written nothing.
std::filesystem::path WriteExport(const std::filesystem::path& dataDir, std::string_view text);

// Where the files of the run an import replaced were kept, beside the new ones.
struct Replaced {
    std::optional<std::filesystem::path> save;
    std::optional<std::filesystem::path> preferences;
};
// Replaces the data folder's save and settings by the imported ones, while no game runs on
// the folder: the files there now are first copied beside them as "data.game.replaced-<time>"
// and "preferences.json.replaced-<time>", then the new ones written atomically (the save
// scrambled when `scramble`). Each setting the export holds replaces this folder's; this
// computer's window place, and settings the export does not hold, stay. Throws std::runtime_error
// when the old save cannot be kept aside (then nothing is replaced) or a new file cannot be
// written.
Replaced ReplaceRun(const std::filesystem::path& dataDir, const ImportedSave& imported, bool scramble);

// A line about the run for the player: "Day 12, 3450 gold, 5 adventurers".
std::string Describe(const GameData& state);
} // namespace SaveTransfer
