#include "app/Recorder.h"

#include "app/LaunchSettings.h"

#include <algorithm>
#include <cerrno>
#include <fcntl.h>
#include <unistd.h>
#include <cstring>
#include <stdexcept>
#include <system_error>
#include <vector>

#include "core/DataPersistenceManager.h"
#include "core/JsonLimits.h"
#include "platform/AtomicFile.h"
#include "platform/Input.h"
#include "platform/Log.h"
#include "platform/Preferences.h"
#include "platform/Scene.h"
#include "platform/Time.h"
#include "ui/SettingsPopup.h"

#ifndef GUILDHALL_VERSION
#define GUILDHALL_VERSION "unknown"
#endif

namespace {
// A file of the data folder as the game will find it: read as the game reads it (a link only
// as far as it stays in the folder, nothing but a regular file, and no more than a file of its
// kind may hold), so that a pipe or a device in its place cannot hold up the start.
std::optional<std::string> ReadIfThere(const std::filesystem::path& file, std::size_t maxBytes) {
    std::error_code error;
    if (!std::filesystem::exists(std::filesystem::symlink_status(file, error))) return std::nullopt;
    return ReadRegularFile(FollowLinksInFolder(file), maxBytes);
}

// Makes room for one more recording: the oldest of the session recordings go (their names
// begin with the moment they were made, so the order of the names is the order in time).
void ForgetOldRecordings(const std::filesystem::path& folder) {
    std::error_code error;
    std::vector<std::filesystem::path> sessions;
    // With the error code passed in, a folder that does not exist yet simply yields no entries.
    for (const auto& entry : std::filesystem::directory_iterator(folder, error)) {
        const std::string name = entry.path().filename().string();
        // Only names of this pattern are gathered, so other files in the folder are never removed.
        if (name.starts_with("session-") && name.ends_with(".rec")) sessions.push_back(entry.path());
    }
    if (sessions.size() < Recorder::KEPT_RECORDINGS) return;
    std::sort(sessions.begin(), sessions.end());
    // Leaves one fewer than the limit, for the recording about to be made. If the limit were 10
    // and 12 were found, i would run over 0, 1 and 2, and 9 would stay.
    for (std::size_t i = 0; i + Recorder::KEPT_RECORDINGS <= sessions.size(); ++i) {
        std::filesystem::remove(sessions[i], error);
    }
}

RecordedEvent FromRaw(const Input::RawEvent& raw) {
    using Kind = RecordedEvent::Kind;
    switch (raw.kind) {
    case Input::Raw::Down: return {Kind::Down, raw.position.x, raw.position.y};
    case Input::Raw::Move: return {Kind::Move, raw.position.x, raw.position.y};
    case Input::Raw::Up: return {Kind::Up, raw.position.x, raw.position.y};
    case Input::Raw::Back: break;
    case Input::Raw::Key: return {Kind::Key, 0.0f, 0.0f, static_cast<int>(raw.key)};
    }
    return {Kind::Back, 0.0f, 0.0f};
}
} // namespace

const char* GameVersion() { return GUILDHALL_VERSION; }

SessionStart ReadSessionStart(const std::filesystem::path& dataDir) {
    return {ReadIfThere(dataDir / "data.game", MAX_SAVE_FILE_BYTES),
            ReadIfThere(dataDir / Preferences::FILE_NAME, Preferences::MAX_FILE_BYTES)};
}

std::optional<std::uint64_t> SaveFingerprint(const std::filesystem::path& dataDir) {
    try {
        if (auto bytes = ReadIfThere(dataDir / "data.game", MAX_SAVE_FILE_BYTES)) return Fingerprint(*bytes);
    } catch (const std::exception&) {
    }
    return std::nullopt;
}

Recorder::Recorder(Game& game, SessionStart start, std::uint64_t seed, bool keepWhole)
    : keepWhole_(keepWhole), width_(game.GetScene().ScreenWidth()), height_(game.GetScene().ScreenHeight()),
      game_(game) {
    Recording recording;
    recording.game = GameVersion();
    recording.seed = seed;
    recording.width = width_;
    recording.height = height_;
    recording.startSave = std::move(start.save);
    recording.startPreferences = std::move(start.preferences);
    // Takes in a save written while the game was starting, so that the first frame does not report
    // it as its own.
    recording.started = NewSave(game);
    header_ = RecordingHeaderText(recording);
    line_.reserve(256);
    // Done last, so that the game calls only a finished recorder.
    game.Observe(this);
}

Recorder::~Recorder() {
    // The game must still exist here; it would otherwise keep a pointer to a destroyed observer.
    game_.Observe(nullptr);
    StopWriting();
}

void Recorder::WriteTo(const std::filesystem::path& file) { Open(file, false); }

void Recorder::Open(const std::filesystem::path& file, bool fresh) {
    if (frames_ > 0 && !keepWhole_) throw std::runtime_error("The session so far is no longer kept, so it cannot be recorded from its start");
    StopWriting();
    if (file.has_parent_path()) std::filesystem::create_directories(file.parent_path());
    // A fresh file is a new one in its place, never a link followed elsewhere.
    const int flags = O_WRONLY | O_CREAT | O_CLOEXEC | (fresh ? O_EXCL | O_NOFOLLOW : O_TRUNC);
    const int fd = ::open(file.c_str(), flags, 0666);
    std::FILE* opened = fd >= 0 ? ::fdopen(fd, "wb") : nullptr;
    if (opened == nullptr) {
        const std::string why = std::strerror(errno);
        if (fd >= 0) ::close(fd);
        throw std::runtime_error("The recording " + file.string() + " cannot be made: " + why);
    }
    const bool written = std::fwrite(header_.data(), 1, header_.size(), opened) == header_.size() &&
                         std::fwrite(kept_.data(), 1, kept_.size(), opened) == kept_.size() && std::fflush(opened) == 0;
    if (!written) {
        const std::string why = std::strerror(errno);
        std::fclose(opened);
        throw std::runtime_error("The recording " + file.string() + " cannot be written: " + why);
    }
    file_ = opened;
    fileBytes_ = header_.size() + kept_.size();
    path_ = file;
}

void Recorder::StopWriting() {
    if (file_ == nullptr) return;
    std::fclose(file_);
    file_ = nullptr;
}

std::optional<std::uint64_t> Recorder::NewSave(const Game&) {
    const long long writes = DataPersistenceManager::SavesHandedOver();
    if (writes == writesSeen_) return std::nullopt;
    writesSeen_ = writes;
    // The bytes the frame handed to the writer thread: the file may not hold them yet.
    return Fingerprint(DataPersistenceManager::LastSaveText());
}

void Recorder::FrameBegun(const Game& game) {
    frame_.dt = Time::Delta();
    frame_.screen.reset();
    frame_.events.clear();
    frame_.saved.reset();
    const Scene& scene = game.GetScene();
    if (scene.ScreenWidth() != width_ || scene.ScreenHeight() != height_) {
        width_ = scene.ScreenWidth();
        height_ = scene.ScreenHeight();
        frame_.screen = std::pair{width_, height_};
    }
    // The events are copied while they still wait in the queue, before the frame uses them.
    for (const Input::RawEvent& raw : game.GetInput().Queued()) frame_.events.push_back(FromRaw(raw));
}

void Recorder::FrameEnded(const Game& game) {
    frame_.saved = NewSave(game);
    line_.clear();
    AppendFrameLine(line_, frame_);
    ++frames_;
    Emit(line_);
    // Comes after Emit: a file opened here gets this frame's line from kept_, and the next line
    // from Emit.
    CheckSetting();
}

void Recorder::Quitted(const Game& game) { Emit(QuitLineText(NewSave(game))); }

void Recorder::Emit(const std::string& text) {
    if (keepWhole_) {
        if (kept_.size() + text.size() <= MOST_KEPT_BYTES) {
            kept_ += text;
        } else {
            keepWhole_ = false;
            std::string().swap(kept_);
            Log::Warning("This session has grown too long to keep in memory; a recording started from now on "
                         "cannot hold it from its start");
        }
    }
    if (file_ == nullptr) return;
    if (fileBytes_ + text.size() > mostFileBytes_) {
        Log::Warning("The recording " + path_.string() + " has grown as long as a replay can read; it is closed, and "
                     "replays up to here");
        StopWriting();
        settingFailed_ = true; // not a new file every frame: the setting must be switched again
        return;
    }
    fileBytes_ += text.size();
    if (std::fwrite(text.data(), 1, text.size(), file_) != text.size() || std::fflush(file_) != 0) {
        Log::Error("The recording " + path_.string() + " cannot be written any more (" + std::strerror(errno) +
                   "); it replays up to here");
        StopWriting();
        settingFailed_ = true; // not a new file every frame: the setting must be switched again
    }
}

std::unique_ptr<Recorder> StartRecording(Game& game, SessionStart start, std::uint64_t seed,
                                         const std::filesystem::path& file, bool keepWhole) {
    auto recorder = std::make_unique<Recorder>(game, std::move(start), seed, keepWhole);
    // If this throws, the recorder is destroyed on the way out and detaches itself from the game.
    recorder->WriteTo(file);
    return recorder;
}

void Recorder::FollowSetting(const std::filesystem::path& folder) {
    settingFolder_ = folder;
    CheckSetting();
}

void Recorder::CheckSetting() {
    if (!settingFolder_) return;
    const bool wanted =
        Preferences::current != nullptr && Preferences::current->GetInt(SettingsPopup::PREF_RecordSession) == 1;
    if (!wanted) {
        settingFailed_ = false;
        if (IsWriting()) {
            StopWriting();
            Log::Info("The session recording " + path_.string() + " is closed");
        }
        return;
    }
    if (IsWriting() || settingFailed_) return;
    try {
        // The recordings the setting makes stay in the data folder: never through a link.
        std::error_code error;
        if (std::filesystem::is_symlink(std::filesystem::symlink_status(*settingFolder_, error))) {
            throw std::runtime_error(settingFolder_->string() + " is a link, and recordings are kept only in the data folder");
        }
        ForgetOldRecordings(*settingFolder_);
        // A name never taken twice (a link to nowhere counts): an earlier recording is never
        // overwritten.
        const std::filesystem::path first = *settingFolder_ / RecordingFileName();
        std::filesystem::path file = first;
        for (int n = 2; std::filesystem::exists(std::filesystem::symlink_status(file, error)); ++n) {
            file = first.parent_path() / (first.stem().string() + "-" + std::to_string(n) + first.extension().string());
        }
        Open(file, true);
        Log::Info("Recording this session into " + path_.string());
    } catch (const std::exception& error) {
        settingFailed_ = true; // tried again once the setting is switched off and on
        Log::Error(std::string("This session cannot be recorded: ") + error.what());
    }
}
