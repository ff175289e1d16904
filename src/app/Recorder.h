#pragma once
#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <memory>
#include <optional>
#include <string>

#include "app/Game.h"
#include "app/Recording.h"

// The build's version, as recordings name it.
const char* GameVersion();

// The data folder's files as a session finds them, read before the game starts.
struct SessionStart {
    std::optional<std::string> save;
    std::optional<std::string> preferences;
};
// Throws std::runtime_error when a file is there but cannot be read.
SessionStart ReadSessionStart(const std::filesystem::path& dataDir);

// The fingerprint of the save file in the folder, if it can be read.
std::optional<std::uint64_t> SaveFingerprint(const std::filesystem::path& dataDir);

// Records a running game, frame by frame, as a Recording's text: made right after the game has
// started, it watches the game's frames (Game::Observe) until the quit. Each frame's line goes
// to the file as soon as the frame has ended, and is flushed, so a killed session leaves a
// recording of every whole frame.
//
// With `keepWhole`, the recorder also keeps the whole session in memory, so that a file started
// later (the player switches recording on in the settings) still holds the session from its
// start. A session too long to keep is let go (recording can then only start afresh).
class Recorder : public FrameObserver {
public:
    // The most a kept session may take in memory.
    static constexpr std::size_t MOST_KEPT_BYTES = 64u << 20;

    Recorder(Game& game, SessionStart start, std::uint64_t seed, bool keepWhole);
    // Closes the file and stops watching the game.
    ~Recorder() override;
    Recorder(const Recorder&) = delete;
    Recorder& operator=(const Recorder&) = delete;

    // Writes the session so far to the file (made or emptied; missing folders are made) and
    // every frame from now on, until the file would grow past MAX_RECORDING_BYTES (then it
    // is closed, with a word in the log: it replays up to there). Throws std::runtime_error when the file cannot be written, or
    // when the session so far is no longer kept.
    void WriteTo(const std::filesystem::path& file);
    // Closes the file; what it holds replays up to here.
    void StopWriting();
    // The file stops growing at `most` bytes from now on, in place of MAX_RECORDING_BYTES (a
    // test's small disk).
    void LimitFileBytes(std::size_t most) { mostFileBytes_ = most; }
    bool IsWriting() const { return file_ != nullptr; }
    const std::filesystem::path& File() const { return path_; }

    // From now on, after every frame, follows the player's "Record this session" setting:
    // switched on, the session is written from its start into a new file in `folder`;
    // switched off, the file is closed and replays up to there. Only the newest
    // KEPT_RECORDINGS recordings stay in the folder, so a setting left on does not fill the disk.
    // A `folder` that is a link is not used (the session is then not recorded, with a word in
    // the log): the data folder's recordings never go anywhere else.
    void FollowSetting(const std::filesystem::path& folder);
    static constexpr std::size_t KEPT_RECORDINGS = 20;

    void FrameBegun(const Game& game) override;
    void FrameEnded(const Game& game) override;
    void Quitted(const Game& game) override;

private:
    // WriteTo; with `fresh` the file must be a new one (made, never a link followed).
    void Open(const std::filesystem::path& file, bool fresh);
    std::optional<std::uint64_t> NewSave(const Game& game);
    void Emit(const std::string& text);
    void CheckSetting();

    std::string header_;
    std::string kept_; // the frame lines so far, while the session is kept whole
    bool keepWhole_;
    long long frames_ = 0;
    long long writesSeen_ = 0;
    int width_ = 0;
    int height_ = 0;
    RecordedFrame frame_;
    std::string line_;
    std::FILE* file_ = nullptr;
    std::size_t fileBytes_ = 0;  // written to file_ so far
    std::size_t mostFileBytes_ = MAX_RECORDING_BYTES;
    std::filesystem::path path_;
    Game& game_;
    std::optional<std::filesystem::path> settingFolder_;
    bool settingFailed_ = false;
};

// Records `game` from its first frame into `file` (the game must not have run a frame yet):
// the recorder watches the game until it is destroyed, which must come before the game's end.
// Throws std::runtime_error when the file cannot be written.
std::unique_ptr<Recorder> StartRecording(Game& game, SessionStart start, std::uint64_t seed,
                                         const std::filesystem::path& file, bool keepWhole = false);
