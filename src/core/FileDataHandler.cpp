#include "core/FileDataHandler.h"

#include <chrono>
#include <ctime>
#include <stdexcept>
#include <system_error>
#include <utility>

#include "core/GameDataRepair.h"
#include "core/GameDataValidation.h"
#include "core/JsonLimits.h"
#include "core/Utf16Text.h"
#include "platform/AtomicFile.h"
#include "platform/Log.h"

namespace fs = std::filesystem;

namespace {
constexpr std::string_view BYTE_ORDER_MARK = "\xEF\xBB\xBF";

// A file name part from the system clock, such as "20240611-142503". Only used to name a
// kept-aside file, never for game time.
std::string TimestampForFileName() {
    const std::time_t now = std::chrono::system_clock::to_time_t(std::chrono::system_clock::now());
    std::tm parts{};
    gmtime_r(&now, &parts);
    char text[32];
    std::strftime(text, sizeof text, "%Y%m%d-%H%M%S", &parts);
    return text;
}
} // namespace

FileDataHandler::FileDataHandler(fs::path dataDirPath, std::string dataFileName, bool useEncryption)
    : dataDirPath(std::move(dataDirPath)), dataFileName(std::move(dataFileName)), useEncryption(useEncryption) {}

std::string FileDataHandler::EncryptDecrypt(std::string_view text) {
    std::u16string units = Utf8ToUtf16(text);
    const size_t wordLength = encryptionCodeWord.size();
    for (size_t i = 0; i < units.size(); ++i) {
        units[i] = static_cast<char16_t>(units[i] ^ encryptionCodeWord[i % wordLength]);
    }
    // The code word is plain letters, so a surrogate stays a surrogate of the same kind and the
    // scrambled text is always valid UTF-16 again.
    return Utf16ToUtf8(units);
}

std::string FileDataHandler::ReadTextWithinLimit(const fs::path& fullPath) const {
    // A pipe or a device in place of the save would block the read or never end.
    return ReadRegularFile(fullPath, MAX_SAVE_FILE_BYTES);
}

GameData FileDataHandler::ReadSaveText(std::string_view text, bool useEncryption, std::vector<std::string>* repairs) {
    if (text.size() > MAX_SAVE_FILE_BYTES) {
        throw std::runtime_error("The file is larger than " + std::to_string(MAX_SAVE_FILE_BYTES) + " bytes");
    }
    if (text.substr(0, BYTE_ORDER_MARK.size()) == BYTE_ORDER_MARK) text.remove_prefix(BYTE_ORDER_MARK.size());
    GameData data = useEncryption ? GameDataFromJson(EncryptDecrypt(text)) : GameDataFromJson(text);
    if (repairs != nullptr) {
        auto made = RepairGameData(data);
        repairs->insert(repairs->end(), made.begin(), made.end());
    }
    ValidateGameData(data);
    return data;
}

std::optional<GameData> FileDataHandler::Load() {
    const fs::path fullPath = FullPath();
    std::error_code existsError;
    if (!fs::exists(fullPath, existsError)) return std::nullopt;
    std::vector<std::string> repairs;
    std::optional<GameData> data;
    try {
        data = ReadSaveText(ReadTextWithinLimit(fullPath), useEncryption, &repairs);
    } catch (const std::exception& failure) {
        Log::Info("Error occured when trying to load data from file: " + fullPath.string() + "\n" + Log::Excerpt(failure.what(), 400));
        KeepFileAside(fullPath, "unreadable", false);
        return std::nullopt;
    }
    if (!repairs.empty()) {
        for (const auto& repair : repairs) Log::Warning("Repaired the save file " + fullPath.string() + ": " + repair);
        // The original stays where it is until the repaired state replaces it, so that a
        // failure on the way loses neither.
        KeepFileAside(fullPath, "repaired", true);
        Save(*data);
    }
    return data;
}

void FileDataHandler::KeepFileAside(const fs::path& fullPath, const std::string& label, bool keepOriginal) const {
    // Never overwrite an earlier kept file: add a counter when the name is taken.
    const std::string base = fullPath.filename().string() + "." + label + "-" + TimestampForFileName();
    fs::path target = fullPath.parent_path() / base;
    for (int n = 1; fs::exists(target) || fs::is_symlink(target); ++n) {
        target = fullPath.parent_path() / (base + "-" + std::to_string(n));
    }
    std::error_code error;
    if (!keepOriginal) fs::rename(fullPath, target, error);
    if (keepOriginal || error) {
        std::error_code copyError;
        fs::copy_file(fullPath, target, fs::copy_options::none, copyError);
        if (copyError) {
            Log::Error("The " + label + " save file " + fullPath.string() + " could not be kept aside: " +
                       copyError.message());
            return;
        }
    }
    Log::Warning((keepOriginal ? "The save file as it was before it was " + label + " was kept as "
                               : "The " + label + " save file was kept as ") +
                 target.string());
}

bool FileDataHandler::Save(const GameData& data) {
    const fs::path fullPath = FullPath();
    try {
        std::string text = GameDataToJson(data);
        if (useEncryption) text = EncryptDecrypt(text);
        WriteFileAtomically(fullPath, text);
        ++writeCount;
        return true;
    } catch (const std::exception& failure) {
        Log::Error("Error occured when trying to save data to file: " + fullPath.string() + "\n" + failure.what());
    }
    return false;
}
