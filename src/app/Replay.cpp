/*
 * Feeds a recorded session to a real Game and checks that the game saves the same bytes as it did
 * then. RunReplay first reads the recording and refuses bad options or an occupied data folder,
 * then places the starting files, opens the optional window and frame log, and starts the game.
 * Before each frame it hands the recorded frame to ReplayBackend, from which the game draws its
 * events, screen size and time step. After start-up, after each played frame and after the quit,
 * the fingerprint of a new save, or its absence, must equal the recorded one; the first mismatch
 * ends the replay.
 */
#include "app/Replay.h"

#include <cstdio>
#include <memory>
#include <ostream>
#include <string>
#include <tuple>
#include <vector>

#include "app/FrameLog.h"
#include "app/Game.h"
#include "app/LaunchSettings.h"
#include "app/Recorder.h"
#include "app/Recording.h"
#include "app/TemporaryFolder.h"
#include "core/DataPersistenceManager.h"
#include "platform/AtomicFile.h"
#include "platform/Input.h"
#include "platform/Preferences.h"
#include "platform/Scene.h"
#include "platform/headless/HeadlessBackend.h"
#include "platform/sdl/SdlWindowBackend.h"

namespace {
// Plays recorded frames in place of a window: each frame's screen size, touches and time step
// as the window gave them. Sound keeps time on the game clock, as in the window. Given a
// window, the frames are also drawn there, paced to its display; the recorded screen size and
// touches stay the ones that count.
class ReplayBackend : public Backend {
public:
    // The headless back end is made even beside a window: it takes the screenshots at the starting
    // size, and it gives the sound when there is no window.
    ReplayBackend(int width, int height, std::unique_ptr<Backend> window = nullptr)
        : width_(width), height_(height), inner_(CreateHeadlessBackend({width, height})), window_(std::move(window)) {}

    // Only the address is kept, so the frame must stay alive and in place until the game's frame
    // has run; RunReplay holds it in `playing` for that.
    void Play(const RecordedFrame& frame) { frame_ = &frame; }

    void PollEvents(Scene& scene) override {
        // The window is polled before the recorded size goes into the scene, so that the recorded
        // size has the last word.
        if (window_) window_->PollEvents(scene);
        // Until the first Play there is no frame, and neither a size nor an event is passed on.
        if (frame_ == nullptr) return;
        // A frame carries a size only when it changed; width_ and height_ keep it for the frames
        // after.
        if (frame_->screen) std::tie(width_, height_) = *frame_->screen;
        scene.SetScreenSize(width_, height_);
        for (const RecordedEvent& event : frame_->events) {
            switch (event.kind) {
            case RecordedEvent::Kind::Down: Input::PointerDown(event.x, event.y); break;
            case RecordedEvent::Kind::Move: Input::PointerMove(event.x, event.y); break;
            case RecordedEvent::Kind::Up: Input::PointerUp(event.x, event.y); break;
            case RecordedEvent::Kind::Back: Input::Back(); break;
            case RecordedEvent::Kind::Key: Input::Press(static_cast<Input::Key>(event.key)); break;
            }
        }
    }
    float NextFrameDelta() override {
        // The window's own time step is dropped: with any other step than the recorded one the
        // game would go another way.
        if (window_) window_->NextFrameDelta(); // the pacing
        return frame_ != nullptr ? frame_->dt : 0.0f;
    }
    int ScreenWidth() const override { return width_; }
    int ScreenHeight() const override { return height_; }
    void RenderFrame(const Scene& scene) override {
        if (window_) window_->RenderFrame(scene);
    }
    // Without a window this stays false, so a headless replay runs to its last frame.
    bool QuitRequested() const override { return window_ && window_->QuitRequested(); }
    Audio& GetAudio() override { return window_ ? window_->GetAudio() : inner_->GetAudio(); }

    // The shooter's size starts at 0 by 0, so the first call makes the choice and later calls only
    // repeat it when the size changed. A session that goes from 1080x1920 to 720x1280 gets an
    // extra back end for the small size; once it is back at 1080x1920 that one is dropped and
    // inner_ draws again.
    void SaveScreenshot(const Scene& scene, const std::filesystem::path& file) override {
        // A window resized during the session is drawn at the size it had then.
        if (shooterWidth_ != width_ || shooterHeight_ != height_) {
            shooter_ = width_ == inner_->ScreenWidth() && height_ == inner_->ScreenHeight()
                           ? nullptr
                           : CreateHeadlessBackend({width_, height_});
            shooterWidth_ = width_;
            shooterHeight_ = height_;
        }
        (shooter_ ? *shooter_ : *inner_).SaveScreenshot(scene, file);
    }

private:
    int width_;
    int height_;
    std::unique_ptr<Backend> inner_;
    std::unique_ptr<Backend> shooter_;
    std::unique_ptr<Backend> window_;
    int shooterWidth_ = 0;
    int shooterHeight_ = 0;
    // Not owned; null until the first Play.
    const RecordedFrame* frame_ = nullptr;
};

std::string Describe(std::optional<std::uint64_t> save) {
    return save ? "saved the state " + FingerprintText(*save) : std::string("saved nothing");
}

// Frame 42 becomes frame-000042.png, so that the names sort in playing order up to 999999. The
// buffer holds even the longest long long: 6 + 20 + 4 characters and the closing zero make 31.
std::string ShotName(long long frame) {
    char name[32];
    std::snprintf(name, sizeof name, "frame-%06lld.png", frame);
    return name;
}
} // namespace

int RunReplay(const ReplayOptions& options, std::ostream& out, std::ostream& err) {
    const std::string refused = "Guildhall cannot replay " + options.recording.string() + ": ";
    std::optional<RecordingReader> reader;
    try {
        // Only a regular file of a recording's size: a pipe or a device would wait or never
        // end, and a file larger than any recording would take the memory.
        reader.emplace(ReadRegularFile(options.recording, MAX_RECORDING_BYTES));
    } catch (const std::exception& error) {
        err << refused << error.what() << ". Nothing was changed.\n";
        return 2;
    }
    // The header lives inside `reader`, which stays to the end of the function, so the reference
    // holds throughout.
    const Recording& recording = reader->Header();
    if (options.shotsEvery < 0 || (options.untilFrame && *options.untilFrame < 0)) {
        err << "--shots-every and --until-frame take a number of frames of 0 or more\n";
        return 2;
    }
    if (!ContentFolderFound(options.contentDir, err)) return 1;

    // Declared ahead of the game, and therefore destroyed after it on every return, so that the
    // folder outlasts the game that uses it.
    std::optional<TemporaryFolder> temporary;
    std::filesystem::path dataDir = options.dataDir;
    std::vector<std::filesystem::path> placed; // the starting files this replay put there
    // A replay that cannot begin leaves the folder as it found it (another game may use it).
    const auto unplace = [&placed] {
        for (const auto& file : placed) {
            std::error_code ignored;
            std::filesystem::remove(file, ignored);
        }
    };
    try {
        // Both names are looked up before either file is written, so a refusal leaves the folder
        // untouched. With no folder given there is nothing to look up.
        for (const auto& name : {std::string("data.game"), std::string(Preferences::FILE_NAME)}) {
            std::error_code error;
            // Whatever stands there counts, a link to nowhere too: it is never followed.
            if (!dataDir.empty() && std::filesystem::exists(std::filesystem::symlink_status(dataDir / name, error))) {
                err << "The data folder " << dataDir.string() << " already holds " << name
                    << "; a replay goes into an empty or new folder, so that it never overwrites a player's game. "
                       "Nothing was changed.\n";
                return 2;
            }
        }
        dataDir = DataFolderOrTemporary(dataDir, temporary, "guildhall-replay-");
        // The pairs point at the recording's optional texts instead of copying them. An absent one
        // places no file, and the game then starts without it, as the recorded session did.
        for (const auto& [name, bytes] : {std::pair{std::string("data.game"), &recording.startSave},
                                          std::pair{std::string(Preferences::FILE_NAME), &recording.startPreferences}}) {
            if (!*bytes) continue;
            WriteFileAtomically(dataDir / name, **bytes);
            // Noted only once the write has succeeded, so that unplace removes nothing but files
            // this replay wrote.
            placed.push_back(dataDir / name);
        }
        if (options.shotsEvery > 0) std::filesystem::create_directories(options.shotsDir);
    } catch (const std::exception& error) {
        unplace();
        err << "The replay cannot set up its data folder " << dataDir.string() << ": " << error.what() << "\n";
        return 1;
    }

    // Another build is no reason to refuse: the replay runs until a save differs, and this flag
    // only chooses the words.
    const bool sameBuild = recording.game == GameVersion();
    if (!sameBuild) {
        err << "The recording was made with Guildhall " << recording.game << "; this is Guildhall " << GameVersion()
            << ". Replaying it, and stopping where the game goes another way.\n";
    }
    // The placed files are left where they are here, unlike in the failures before the start: the
    // state that differs is what one wants to look at.
    const auto diverged = [&](const std::string& where, std::optional<std::uint64_t> recorded,
                              std::optional<std::uint64_t> replayed) {
        err << "The replay differs from the recording at " << where << ": the recorded session " << Describe(recorded)
            << " there, this replay " << Describe(replayed) << "."
            << (sameBuild ? " The game's rules or content have changed since it was recorded."
                          : " It was recorded with Guildhall " + recording.game + ".")
            << " The replay stops here.\n";
        return REPLAY_DIVERGED;
    };

    std::unique_ptr<Backend> window;
    // Lives longer than the game, which is given a plain pointer to it.
    std::optional<FrameLog> frameLog;
    try {
        if (options.window) {
            WindowOptions shown;
            shown.width = recording.width;
            shown.height = recording.height;
            shown.renderer = options.renderer;
            shown.watchOnly = true;
            window = CreateWindowBackend(shown);
        }
        if (!options.frameLog.empty()) frameLog.emplace(options.frameLog);
    } catch (const BackendUnavailable& error) {
        unplace();
        err << "Guildhall could not open a window (" << error.what() << "). Without --window the replay runs headless\n";
        return 1;
    } catch (const std::exception& error) {
        unplace();
        err << error.what() << "\n";
        return 1;
    }
    // The game takes ownership, but the loop below still needs Play and SaveScreenshot, so a
    // reference is taken before the move.
    auto owned = std::make_unique<ReplayBackend>(recording.width, recording.height, std::move(window));
    ReplayBackend& backend = *owned;
    std::optional<Game> game;
    try {
        game.emplace(GameOptions{dataDir, options.contentDir, recording.seed, std::move(owned)});
    } catch (const std::exception& error) {
        unplace();
        err << "Guildhall could not start: " << error.what() << "\n";
        return 1;
    }
    if (frameLog) game->SetFrameLog(&*frameLog);
    // Starts at 0, so that a save handed over while the game was being made counts as the
    // start-up's.
    long long writesSeen = 0;
    // Each call uses up the news, so it is asked exactly once per checkpoint. If several saves
    // were handed over since the last call, only the last text is compared.
    const auto newSave = [&]() -> std::optional<std::uint64_t> {
        const long long writes = DataPersistenceManager::SavesHandedOver();
        if (writes == writesSeen) return std::nullopt;
        writesSeen = writes;
        // As the recording knew it: the bytes handed to the writer thread.
        return Fingerprint(DataPersistenceManager::LastSaveText());
    };
    // Has to be asked before the first frame, or the start-up's save would be taken for frame 1's.
    if (const auto started = newSave(); started != recording.started) {
        return diverged("start-up", recording.started, started);
    }

    const long long total = reader->FrameCount();
    // Asking for frame 500 of a recording of 300 plays 300.
    long long last = options.untilFrame ? std::min(*options.untilFrame, total) : total;
    if (recording.cut) err << "The recording was cut off in frame " << total + 1 << "; replaying its " << total << " whole frames.\n";
    try {
        // The frame being played: the back end plays it while the game's frame runs.
        std::optional<RecordedFrame> playing;
        for (long long number = 1; number <= last; ++number) {
            // A replay shown in a window ends where the window is closed.
            if (game->QuitRequested()) {
                // Closed before frame 10 was played, the replay counts 9 frames; the summary says
                // so and the quit is left out.
                last = number - 1;
                break;
            }
            playing = reader->NextFrame();
            if (!playing) break;
            const RecordedFrame& frame = *playing;
            backend.Play(frame);
            game->Frame();
            if (const auto saved = newSave(); saved != frame.saved) {
                return diverged("frame " + std::to_string(number), frame.saved, saved);
            }
            // With 10, the frames 10, 20, 30 and so on are drawn, each after its save has been
            // compared.
            if (options.shotsEvery > 0 && number % options.shotsEvery == 0) {
                backend.SaveScreenshot(game->GetScene(), options.shotsDir / ShotName(number));
            }
        }
        // The quit belongs after the very last frame; an --until-frame equal to the total still
        // reaches it.
        const bool toTheEnd = last == total;
        if (recording.quit && toTheEnd) {
            game->Quit();
            if (const auto saved = newSave(); saved != recording.quitSave) return diverged("the quit", recording.quitSave, saved);
        }
    } catch (const std::exception& error) {
        err << "The replay stopped: " << error.what() << "\n";
        return 1;
    }
    out << "replayed " << last << " of " << total << " frames" << (recording.quit && last == total ? " and the quit" : "")
        << "; the save matches the recording";
    // The saves were compared as handed to the writer thread; the file itself is read only when
    // that thread is done.
    DataPersistenceManager::WaitUntilWritten();
    if (const auto save = SaveFingerprint(dataDir)) out << " (" << FingerprintText(*save) << ")";
    out << "\n";
    return 0;
}
