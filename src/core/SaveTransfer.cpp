#include "core/SaveTransfer.h"

#include <chrono>
#include <ctime>
#include <system_error>

#include "core/FileDataHandler.h"
#include "core/JsonLimits.h"
#include "platform/AtomicFile.h"
#include "platform/Log.h"
#include "platform/Preferences.h"
#include "platform/WindowPlace.h"

namespace fs = std::filesystem;

namespace SaveTransfer {

namespace {
// The depth of an export's own JSON: the save and the settings inside it are flat.
constexpr int EXPORT_DEPTH = 8;

const nlohmann::json* Member(const nlohmann::json& document, const char* key) {
    const auto it = document.find(key);
    return it == document.end() ? nullptr : &*it;
}

nlohmann::json WithoutDeviceSettings(const nlohmann::json& preferences) {
    nlohmann::json kept = nlohmann::json::object();
    for (const auto& [key, value] : preferences.items()) {
        if (!IsDeviceSetting(key)) kept[key] = value;
    }
    return kept;
}

// The settings file now in the folder, as the game would read it; empty when there is none
// or it cannot be read (the import then brings the only settings).
nlohmann::json CurrentSettings(const fs::path& file) {
    try {
        std::error_code ignored;
        if (!fs::exists(fs::symlink_status(file, ignored))) return nlohmann::json::object();
        return Preferences::CheckedDocument(
            nlohmann::json::parse(ReadRegularFile(FollowLinksInFolder(file), Preferences::MAX_FILE_BYTES)));
    } catch (const std::exception&) {
        return nlohmann::json::object();
    }
}

// Keeps the file beside itself before it is replaced: a copy, so that the file stays whole at
// its place until the new one is written over it; where it cannot be copied (a link out of the
// folder, a pipe), the thing itself is moved aside. None when nothing stands there.
std::optional<fs::path> KeepReplaced(const fs::path& file) {
    std::error_code ignored;
    if (!fs::exists(fs::symlink_status(file, ignored))) return std::nullopt;
    if (auto kept = FileDataHandler::KeepFileAside(file, "replaced", true)) return kept;
    if (auto kept = FileDataHandler::KeepFileAside(file, "replaced", false)) return kept;
    throw std::runtime_error(file.string() + " could not be kept aside, so it was not replaced");
}
} // namespace

bool IsDeviceSetting(const std::string& key) {
    return key == WindowPlacePrefs::X || key == WindowPlacePrefs::Y || key == WindowPlacePrefs::Width ||
           key == WindowPlacePrefs::Height;
}

std::string MakeExport(const GameData& state, const nlohmann::json& preferences, std::string_view version) {
    nlohmann::ordered_json document;
    document["format"] = FORMAT;
    document["formatVersion"] = FORMAT_VERSION;
    document["version"] = std::string(version);
    document["save"] = GameDataToJson(state);
    document["preferences"] = WithoutDeviceSettings(preferences);
    return document.dump(2) + "\n";
}

ImportedSave ReadExport(std::string_view bytes) {
    if (bytes.size() > MAX_EXPORT_FILE_BYTES) {
        throw ImportRefused(UNREADABLE, "larger than " + std::to_string(MAX_EXPORT_FILE_BYTES) + " bytes");
    }
    nlohmann::json document;
    try {
        CheckJsonDepth(bytes, EXPORT_DEPTH);
        document = nlohmann::json::parse(bytes);
    } catch (const std::exception& failure) {
        // A file cut short ends inside the JSON: only a whole file parses.
        throw ImportRefused(NOT_WHOLE, Log::Excerpt(failure.what(), 200));
    }
    const auto* format = document.is_object() ? Member(document, "format") : nullptr;
    if (format == nullptr || !format->is_string() || format->get<std::string>() != FORMAT) {
        throw ImportRefused(NOT_A_SAVE, "no \"format\": \"" + std::string(FORMAT) + "\"");
    }
    const auto* formatVersion = Member(document, "formatVersion");
    if (formatVersion == nullptr || !formatVersion->is_number_integer()) {
        throw ImportRefused(NOT_WHOLE, "no whole-number \"formatVersion\"");
    }
    const auto* version = Member(document, "version");
    if (formatVersion->get<long long>() > FORMAT_VERSION) {
        throw ImportRefused(TOO_NEW, "format " + formatVersion->dump() +
                                         (version != nullptr ? ", made by version " + version->dump() : std::string()));
    }
    const auto* save = Member(document, "save");
    const auto* preferences = Member(document, "preferences");
    if (version == nullptr || !version->is_string() || save == nullptr || !save->is_string() || preferences == nullptr ||
        !preferences->is_object()) {
        throw ImportRefused(NOT_WHOLE, "\"version\", \"save\" or \"preferences\" is missing or of the wrong kind");
    }
    ImportedSave imported;
    imported.version = version->get<std::string>();
    try {
        // Exactly as the save file is read at start-up, repairs and all.
        imported.state = FileDataHandler::ReadSaveText(save->get_ref<const std::string&>(), false, &imported.repairs);
    } catch (const std::exception& failure) {
        throw ImportRefused(SAVE_DAMAGED, Log::Excerpt(failure.what(), 400));
    }
    imported.preferences = WithoutDeviceSettings(Preferences::CheckedDocument(*preferences));
    return imported;
}

ImportedSave ReadExportFile(const fs::path& file) {
    std::string bytes;
    try {
        bytes = ReadRegularFile(file, MAX_EXPORT_FILE_BYTES);
    } catch (const std::exception& failure) {
        throw ImportRefused(UNREADABLE, failure.what());
    }
    return ReadExport(bytes);
}

std::string ExportFileName() {
    // The system clock only names the file; the game's own time is never read from it.
    const std::time_t now = std::chrono::system_clock::to_time_t(std::chrono::system_clock::now());
    std::tm parts{};
    gmtime_r(&now, &parts);
    char text[32];
    std::strftime(text, sizeof text, "%Y%m%d-%H%M%S", &parts);
    return std::string("guildhall-save-") + text + ".json";
}

fs::path WriteExport(const fs::path& dataDir, std::string_view text) {
    const fs::path folder = dataDir / EXPORTS_FOLDER;
    std::error_code error;
    const auto status = fs::symlink_status(folder, error);
    if (status.type() == fs::file_type::not_found) {
        if (!fs::create_directory(folder, error) && error) {
            throw std::runtime_error("The folder " + folder.string() + " cannot be made: " + error.message());
        }
    } else if (status.type() != fs::file_type::directory) {
        // A link would lead the export out of the data folder; anything else is no folder.
        throw std::runtime_error(folder.string() + " is not a folder of the data folder");
    }
    std::string name = ExportFileName();
    fs::path file = folder / name;
    for (int n = 2; fs::exists(fs::symlink_status(file, error)); ++n) {
        if (n > 1000) throw std::runtime_error("no free name in " + folder.string());
        file = folder / (name.substr(0, name.size() - 5) + "-" + std::to_string(n) + ".json");
    }
    WriteFileAtomically(file, text);
    std::error_code unknown;
    const fs::path whole = fs::absolute(file, unknown);
    return unknown ? file : whole;
}

Replaced ReplaceRun(const fs::path& dataDir, const ImportedSave& imported, bool scramble) {
    const fs::path saveFile = dataDir / "data.game";
    const fs::path settingsFile = dataDir / Preferences::FILE_NAME;
    Replaced replaced;
    replaced.save = KeepReplaced(saveFile);
    // The settings: each one the export holds is the imported player's; this computer's window
    // place, and a setting the export does not know, stay as they are.
    nlohmann::json settings = CurrentSettings(settingsFile);
    for (const auto& [key, value] : imported.preferences.items()) {
        if (!IsDeviceSetting(key)) settings[key] = value;
    }
    try {
        replaced.preferences = KeepReplaced(settingsFile);
    } catch (const std::exception& failure) {
        // The settings are worth less than the run: they are left as they are.
        Log::Warning(std::string("The settings were not replaced: ") + failure.what());
    }
    FileDataHandler handler(dataDir, "data.game", scramble);
    if (!handler.Save(imported.state)) throw std::runtime_error("The imported save could not be written into " + dataDir.string());
    if (replaced.preferences || !fs::exists(fs::symlink_status(settingsFile))) {
        try {
            WriteFileAtomically(settingsFile, settings.dump(2) + "\n");
        } catch (const std::exception& failure) {
            Log::Warning(std::string("The imported settings could not be written: ") + failure.what());
        }
    }
    Log::Info("Imported a save made by Guildhall " + imported.version + " into " + saveFile.string() +
              (replaced.save ? "; the replaced save was kept as " + replaced.save->string() : std::string()));
    return replaced;
}

std::string Describe(const GameData& state) {
    const auto adventurers = state.units.size();
    return "Day " + std::to_string(state.day) + ", " + std::to_string(state.gold) + " gold, " +
           std::to_string(adventurers) + (adventurers == 1 ? " adventurer" : " adventurers");
}

} // namespace SaveTransfer
