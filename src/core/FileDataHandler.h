#pragma once
#include <cstdint>
#include <filesystem>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "core/GameData.h"
#include "platform/FileWriter.h"

// Turns the game state into the save file and back, optionally passing the text through a
// small scrambler so that the file is not plain to read.
class FileDataHandler {
public:
    // The scrambler's code word, built into the program.
    static constexpr std::u16string_view encryptionCodeWord = u"Griffon";

    FileDataHandler(std::filesystem::path dataDirPath, std::string dataFileName, bool useEncryption);
    // Every write handed over is finished first.
    ~FileDataHandler();
    FileDataHandler(const FileDataHandler&) = delete;
    FileDataHandler& operator=(const FileDataHandler&) = delete;

    // The stored state, or none when there is no file. A file that cannot be read, decoded or
    // trusted is logged, kept beside the save under a new name so that it can be recovered by
    // hand (UnreadableKeptAs), and also gives none. A symbolic link is read only when it leads
    // to a regular file in the data folder; any other link (out of the folder, to nowhere, to
    // a device or a pipe) is such an unreadable save: the link itself is kept aside, and what
    // it points to is never opened, moved or written. the game then starts afresh instead of
    // crashing, and its next save cannot destroy the damaged file. Where the damaged file
    // cannot be kept aside, every later Save refuses rather than write over it. A whole file
    // with values out of range is repaired instead (see RepairGameData): each repair is
    // logged, the original is kept beside the save as "data.game.repaired-<timestamp>" and the
    // repaired state is written and given. Never throws.
    std::optional<GameData> Load();

    // Writes the whole state, replacing the file atomically (through a symbolic link to the
    // file in the data folder it points to; a link out of the folder is refused, see
    // WriteFileAtomically), and waits until it is on disk. A failure is logged, never thrown; the
    // state in memory stays as it was. Returns whether the file was written. Failures in a row
    // are one episode: only the first is logged as an error, and the first success after them
    // says so in the log.
    bool Save(const GameData& data);
    // The same without waiting: a copy of the state is handed to the writer thread (see
    // FileWriter), which makes its bytes and replaces the file while the game goes on. Returns
    // false (logged) only when no save may be written here. How the write went (bytes that
    // cannot be made fail it) is told by CollectWrites, or WaitForWrites.
    bool SaveInBackground(const GameData& data);
    // Takes note of the writes finished since the last call (a failure is logged) and tells
    // whether the newest state handed over failed to reach the disk, so that it must be
    // saved again. A failure of an older state that a newer one replaces does not count.
    bool CollectWrites();
    // Returns once every write handed over is finished; CollectWrites then.
    bool WaitForWrites();
    // A write handed over is not finished yet.
    bool WritesInFlight() const { return writer && writer->Busy(); }
    // The bytes of the last state handed over (what the file holds once it is written), once
    // the writer thread has made them: waits for that, never for the disk. Empty when none was
    // handed over or its bytes could not be made.
    std::string LastSaveText() const;
    // What tells the size of the last state's bytes, also once this handler is gone: none while
    // the writer thread has not made them yet (with `wait`, it waits for that); 0 when they
    // could not be made or nothing was handed over. Every state's bytes are made, in order,
    // even those of a state whose write a newer one replaced.
    using SizeTeller = std::function<std::optional<std::size_t>(bool wait)>;
    SizeTeller LastSaveSize() const;
    // Writes with this writer from now on (a test's slow or failing disk).
    void UseWriter(std::unique_ptr<FileWriter> replacement);
    // The last write failed (no write has succeeded since).
    bool SaveFailing() const { return saveFailing; }

    // Removes what a write cut short by a kill left in the folder. Only while no other game
    // writes there (the caller holds the folder's lock). Each removal is logged.
    void RemoveStaleTemporaryFiles() const;

    // Keeps `file` aside under a new name beside it, "<name>.<label>-<time>" (with "-1",
    // "-2"... when that is taken, and the name shortened when it would be too long for the
    // folder), so that a file the game cannot use is never lost: moved there, or copied when
    // keepOriginal is set or the move fails. Gives the new name, or none (logged) when the
    // file could be neither moved nor copied. Never throws. A symbolic link is moved as it is,
    // beside where it lies; only a copy reads what it points to, and only a regular file in
    // the data folder.
    static std::optional<std::filesystem::path> KeepFileAside(const std::filesystem::path& file,
                                                              const std::string& label, bool keepOriginal = false);

    // Where the unreadable saves found by this handler were kept, oldest first.
    const std::vector<std::filesystem::path>& UnreadableKeptAs() const { return unreadableKeptAs; }
    // An unreadable save could not be kept aside and lies where it was: no save replaces it.
    bool UnreadableLeftInPlace() const { return unreadableInPlace; }

    // The scrambler: each 16-bit text unit is XORed with the code word, repeating. The same
    // operation scrambles and unscrambles, and the result has as many text units as the input.
    // Throws std::runtime_error for text that is not valid UTF-8.
    static std::string EncryptDecrypt(std::string_view text);

    // The state held in a save file's text (a byte-order mark is accepted), unscrambled first
    // when useEncryption is set, and checked as a whole before it is trusted. Throws with a
    // description of the first fault.
    // With repairs given, values out of range are repaired first and each repair is described
    // in one line appended to it; a guild record with objectives it cannot play is mended too.
    // Without, such values are refused.
    static GameData ReadSaveText(std::string_view text, bool useEncryption, std::vector<std::string>* repairs = nullptr);

    std::filesystem::path FullPath() const { return dataDirPath / dataFileName; }
    // How many times the file has been written by this handler.
    long long WriteCount() const { return writeCount; }
    // How many writes handed over failed.
    long long FailedWriteCount() const { return failedWrites; }

    std::filesystem::path dataDirPath;
    std::string dataFileName;
    bool useEncryption;

private:
    std::string ReadTextWithinLimit(const std::filesystem::path& fullPath) const;

    FileWriter& Writer();
    FileWriter::Bytes LastSave() const;

    long long writeCount = 0;
    long long failedWrites = 0;
    std::unique_ptr<FileWriter> writer;  // made at the first save
    std::uint64_t newestTicket = 0;
    bool newestFailed = false;
    // What the writer thread keeps from one save to the next, and the bytes it made last.
    struct Making;
    std::shared_ptr<Making> making;
    std::uint64_t handedOver = 0;
    bool saveFailing = false;
    // An unreadable file that could not be kept aside lies at the save's place: no save may
    // replace it.
    bool unreadableInPlace = false;
    // The unreadable file at the save's place was copied aside, not moved.
    bool damagedCopyKept = false;
    std::vector<std::filesystem::path> unreadableKeptAs;
};
