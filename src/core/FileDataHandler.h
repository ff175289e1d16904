#pragma once
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "core/GameData.h"

// Turns the game state into the save file and back, optionally passing the text through a
// small scrambler so that the file is not plain to read.
class FileDataHandler {
public:
    // The scrambler's code word, built into the program.
    static constexpr std::u16string_view encryptionCodeWord = u"Griffon";

    FileDataHandler(std::filesystem::path dataDirPath, std::string dataFileName, bool useEncryption);

    // The stored state, or none when there is no file. A file that cannot be read, decoded or
    // trusted is logged, kept beside the save under a new name so that it can be recovered by
    // hand, and also gives none: the game then starts afresh instead of crashing, and its next
    // save cannot destroy the damaged file. A whole file with values out of range is repaired
    // instead (see RepairGameData): each repair is logged, the original is kept beside the save
    // as "data.game.repaired-<timestamp>" and the repaired state is written and given.
    std::optional<GameData> Load();

    // Writes the whole state, replacing the file atomically. A failure is logged, never
    // thrown; the state in memory stays as it was. Returns whether the file was written.
    bool Save(const GameData& data);

    // The scrambler: each 16-bit text unit is XORed with the code word, repeating. The same
    // operation scrambles and unscrambles, and the result has as many text units as the input.
    // Throws std::runtime_error for text that is not valid UTF-8.
    static std::string EncryptDecrypt(std::string_view text);

    // The state held in a save file's text (a byte-order mark is accepted), unscrambled first
    // when useEncryption is set, and checked as a whole before it is trusted. Throws with a
    // description of the first fault.
    // With repairs given, values out of range are repaired first and each repair is described
    // in one line appended to it; without, such values are refused.
    static GameData ReadSaveText(std::string_view text, bool useEncryption, std::vector<std::string>* repairs = nullptr);

    std::filesystem::path FullPath() const { return dataDirPath / dataFileName; }
    // How many times the file has been written by this handler.
    long long WriteCount() const { return writeCount; }

    std::filesystem::path dataDirPath;
    std::string dataFileName;
    bool useEncryption;

private:
    std::string ReadTextWithinLimit(const std::filesystem::path& fullPath) const;
    // Keeps the file beside the save as "<file name>.<label>-<timestamp>", never over an earlier
    // kept file: moved there, or copied when keepOriginal is set.
    void KeepFileAside(const std::filesystem::path& fullPath, const std::string& label, bool keepOriginal) const;

    long long writeCount = 0;
};
