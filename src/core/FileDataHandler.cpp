#include "core/FileDataHandler.h"

#include <algorithm>
#include <chrono>
#include <condition_variable>
#include <ctime>
#include <deque>
#include <mutex>
#include <stdexcept>
#include <system_error>
#include <utility>

#include "core/GameDataRepair.h"
#include "core/GameDataText.h"
#include "core/GameDataValidation.h"
#include "core/GuildRepair.h"
#include "core/JsonLimits.h"
#include "core/SaveFileText.h"
#include "platform/AtomicFile.h"
#include "platform/Log.h"
#include "records/Utf16Text.h"

namespace fs = std::filesystem;

namespace {
constexpr std::string_view BYTE_ORDER_MARK = "\xEF\xBB\xBF";
const std::string LOAD_FAILURE = "Error occured when trying to load data from file: ";
// A kept file's name must fit the folder's limit of 255 bytes, with room for a counter.
constexpr std::size_t MOST_KEPT_NAME_BYTES = 255 - 8;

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
    // A link is followed only as far as it stays in the data folder; a pipe or a device in
    // place of the save would block the read or never end.
    return ReadRegularFile(FollowLinksInFolder(fullPath), MAX_SAVE_FILE_BYTES);
}

GameData FileDataHandler::ReadSaveText(std::string_view text, bool useEncryption, std::vector<std::string>* repairs) {
    if (text.size() > MAX_SAVE_FILE_BYTES) {
        throw std::runtime_error("The file is larger than " + std::to_string(MAX_SAVE_FILE_BYTES) + " bytes");
    }
    if (text.substr(0, BYTE_ORDER_MARK.size()) == BYTE_ORDER_MARK) text.remove_prefix(BYTE_ORDER_MARK.size());
    GameDataText data = useEncryption ? GameDataTextFromJson(EncryptDecrypt(text)) : GameDataTextFromJson(text);
    if (repairs != nullptr) {
        // The guild first: an objective it cannot play is dropped before its record is read.
        auto guild = GuildRepair::RepairStoredGuild(data);
        repairs->insert(repairs->end(), guild.begin(), guild.end());
        auto made = RepairGameData(data);
        repairs->insert(repairs->end(), made.begin(), made.end());
        made = RepairRunRecords(data);
        repairs->insert(repairs->end(), made.begin(), made.end());
    }
    return ValidGameData(data);
}

std::optional<GameData> FileDataHandler::Load() {
    // Nothing on the way from the folder to the state may throw past this function: a damaged
    // or unreachable save must never stop the game from starting.
    // A write still on its way would make the file older than the state handed over.
    if (writer) WaitForWrites();
    try {
        const fs::path fullPath = FullPath();
        std::error_code existsError;
        // Whatever stands at the save's place counts, a link to nowhere too: it is read only if
        // it leads to a regular file in the data folder, and set aside otherwise.
        const auto status = fs::symlink_status(fullPath, existsError);
        const bool there = fs::exists(status);
        if (existsError && status.type() != fs::file_type::not_found) {
            Log::Info(LOAD_FAILURE + fullPath.string() + "\n" + existsError.message());
            // Whatever is there cannot be told apart from nothing: it is not written over.
            unreadableInPlace = true;
            return std::nullopt;
        }
        if (!there) return std::nullopt;
        std::vector<std::string> repairs;
        std::optional<GameData> data;
        try {
            data = ReadSaveText(ReadTextWithinLimit(fullPath), useEncryption, &repairs);
        } catch (const std::exception& failure) {
            Log::Info(LOAD_FAILURE + fullPath.string() + "\n" + Log::Excerpt(failure.what(), 400));
        }
        if (!data) {
            // A copy of this very file was kept already (it could not be moved): once is enough.
            if (damagedCopyKept) return std::nullopt;
            if (auto kept = KeepFileAside(fullPath, "unreadable")) {
                unreadableKeptAs.push_back(*kept);
                std::error_code ignored;
                damagedCopyKept = fs::exists(fs::symlink_status(fullPath, ignored));
            } else {
                unreadableInPlace = true;
            }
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
    } catch (const std::exception& failure) {
        Log::Error(std::string("The save file could not be loaded: ") + failure.what());
        unreadableInPlace = true;
    }
    return std::nullopt;
}

std::optional<fs::path> FileDataHandler::KeepFileAside(const fs::path& file, const std::string& label,
                                                       bool keepOriginal) {
    try {
        // What stands at the save's place is what is kept, beside it in the data folder: a link
        // is moved as a link, never followed to move or copy what it points to.
        const fs::path folder = file.parent_path();
        const std::string suffix = "." + label + "-" + TimestampForFileName();
        std::string base = file.filename().string();
        if (base.size() + suffix.size() > MOST_KEPT_NAME_BYTES) {
            base.resize(MOST_KEPT_NAME_BYTES - std::min(suffix.size(), MOST_KEPT_NAME_BYTES));
        }
        // Never overwrite an earlier kept file: add a counter when the name is taken.
        fs::path target = folder / (base + suffix);
        for (int n = 1;; ++n) {
            std::error_code statusError;
            const auto status = fs::symlink_status(target, statusError);
            if (statusError && status.type() != fs::file_type::not_found) {
                throw std::runtime_error(target.string() + ": " + statusError.message());
            }
            if (status.type() == fs::file_type::not_found) break;
            if (n > 1000) throw std::runtime_error("no free name beside " + file.string());
            target = folder / (base + suffix + "-" + std::to_string(n));
        }
        std::error_code moveError;
        if (!keepOriginal) fs::rename(file, target, moveError);
        if (keepOriginal || moveError) {
            // A copy is made only of a regular file, read where it lies in the data folder.
            const fs::path source = FollowLinksInFolder(file);
            std::error_code typeError;
            if (!fs::is_regular_file(fs::symlink_status(source, typeError))) {
                throw std::runtime_error(moveError ? moveError.message() : file.string() + " is not a regular file");
            }
            std::error_code copyError;
            fs::copy_file(source, target, fs::copy_options::none, copyError);
            if (copyError) throw std::runtime_error(copyError.message());
        }
        Log::Warning((keepOriginal ? "The save file " + file.string() + " as it was before it was " + label
                                   : "The " + label + " save file " + file.string()) +
                     " was kept as " + target.string());
        return target;
    } catch (const std::exception& failure) {
        Log::Error("The " + label + " save file " + file.string() + " could not be kept aside: " + failure.what());
    }
    return std::nullopt;
}

void FileDataHandler::RemoveStaleTemporaryFiles() const {
    for (const auto& removed : ::RemoveStaleTemporaryFiles(FullPath())) {
        Log::Info("Removed " + removed.string() + ", left by a save that was cut short");
    }
}

FileWriter& FileDataHandler::Writer() {
    if (!writer) writer = MakeFileWriter();
    return *writer;
}

void FileDataHandler::UseWriter(std::unique_ptr<FileWriter> replacement) {
    WaitForWrites();
    writer = std::move(replacement);
}

FileDataHandler::~FileDataHandler() {
    if (writer) WaitForWrites();
}

// The bytes of every state handed over are made, in order, on the writer thread: a write the
// writer drops for a newer one leaves its state to the next write's making, which makes it
// first (unwritten). The game sees the bytes of the newest and the sizes of the latest.
struct FileDataHandler::Making {
    // The writer thread's alone: the texts of the last save made, from which the next one
    // writes only what changed.
    SaveFileText texts;

    struct Waiting {
        std::uint64_t handOver = 0;
        GameData state;
        bool scramble = false;
    };
    std::mutex mutex;
    std::condition_variable made;
    std::deque<Waiting> waiting;  // handed over, not made yet
    std::uint64_t settled = 0;  // the newest hand-over whose bytes were made (or failed)
    FileWriter::Bytes last;     // its bytes; none when they could not be made
    static constexpr std::size_t SIZES_KEPT = 256;
    std::deque<std::pair<std::uint64_t, std::size_t>> sizes;  // of the latest hand-overs made

    // The bytes of hand-over `upTo`, after those of the waiting states before it.
    FileWriter::Bytes MakeUpTo(std::uint64_t upTo) {
        for (;;) {
            // The game waits for this lock in its frame: nothing is made or let go under it.
            std::optional<Waiting> taken;
            {
                std::lock_guard lock(mutex);
                if (waiting.empty() || waiting.front().handOver > upTo) {
                    if (!last) throw std::runtime_error("the state's bytes were not made");
                    return last;
                }
                taken.emplace(std::move(waiting.front()));
                waiting.pop_front();
            }
            const Waiting& next = *taken;
            FileWriter::Bytes bytes;
            try {
                std::string text = texts.Make(next.state);
                if (next.scramble) text = EncryptDecrypt(text);
                bytes = std::make_shared<const std::string>(std::move(text));
            } catch (...) {
                Keep(next.handOver, nullptr);
                if (next.handOver == upTo) throw;  // the write fails; a state not written anyway is let go
                continue;
            }
            Keep(next.handOver, bytes);
            if (next.handOver == upTo) return bytes;
        }
    }

    void Keep(std::uint64_t handOver, FileWriter::Bytes bytes) {
        FileWriter::Bytes older;  // let go once the lock is
        {
            std::lock_guard lock(mutex);
            settled = handOver;
            if (bytes) sizes.emplace_back(handOver, bytes->size());
            if (sizes.size() > SIZES_KEPT) sizes.pop_front();
            // Kept: a session's recording knows each save by its bytes, before the disk has them.
            older = std::exchange(last, std::move(bytes));
        }
        made.notify_all();
    }
};

FileWriter::Bytes FileDataHandler::LastSave() const {
    if (!making || handedOver == 0) return nullptr;
    std::unique_lock lock(making->mutex);
    making->made.wait(lock, [&] { return making->settled >= handedOver; });
    return making->last;
}

FileDataHandler::SizeTeller FileDataHandler::LastSaveSize() const {
    if (!making || handedOver == 0) return [](bool) { return std::optional<std::size_t>(0); };
    return [making = making, handOver = handedOver](bool wait) -> std::optional<std::size_t> {
        std::unique_lock lock(making->mutex);
        if (making->settled < handOver) {
            if (!wait) return std::nullopt;
            making->made.wait(lock, [&] { return making->settled >= handOver; });
        }
        for (const auto& [made, size] : making->sizes) {
            if (made == handOver) return size;
        }
        return 0;
    };
}

std::string FileDataHandler::LastSaveText() const {
    const auto bytes = LastSave();
    return bytes ? *bytes : std::string();
}

bool FileDataHandler::SaveInBackground(const GameData& data) {
    const fs::path fullPath = FullPath();
    try {
        if (unreadableInPlace) {
            throw std::runtime_error("the unreadable save file there could not be kept aside, so it is not written over");
        }
        if (!making) making = std::make_shared<Making>();
        const std::uint64_t handOver = handedOver + 1;
        Making::Waiting state{handOver, data, useEncryption};  // copied before the lock is taken
        {
            std::lock_guard lock(making->mutex);
            making->waiting.push_back(std::move(state));
        }
        try {
            newestTicket = Writer().Write(fullPath, [making = making, handOver] { return making->MakeUpTo(handOver); });
        } catch (...) {
            std::lock_guard lock(making->mutex);
            making->waiting.pop_back();
            throw;
        }
        handedOver = handOver;
        newestFailed = false;
        return true;
    } catch (const std::exception& failure) {
        // One line per episode: a disk that stays full would otherwise fill the log.
        if (!saveFailing) {
            Log::Error("Error occured when trying to save data to file: " + fullPath.string() + "\n" + failure.what());
        }
        saveFailing = true;
    }
    return false;
}

bool FileDataHandler::CollectWrites() {
    if (!writer) return false;
    for (const FileWriter::Result& done : writer->TakeResults()) {
        if (done.written) {
            ++writeCount;
            damagedCopyKept = false;
            if (saveFailing) Log::Info("The save file " + FullPath().string() + " is written again");
            saveFailing = false;
        } else {
            ++failedWrites;
            // One line per episode: a disk that stays full would otherwise fill the log.
            if (!saveFailing) {
                Log::Error("Error occured when trying to save data to file: " + FullPath().string() + "\n" + done.error);
            }
            saveFailing = true;
        }
        if (done.ticket == newestTicket) newestFailed = !done.written;
    }
    return newestFailed;
}

bool FileDataHandler::WaitForWrites() {
    if (!writer) return false;
    writer->Wait();
    return CollectWrites();
}

bool FileDataHandler::Save(const GameData& data) {
    if (!SaveInBackground(data)) return false;
    return !WaitForWrites();
}
