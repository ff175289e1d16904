#pragma once
#include <cstdint>
#include <filesystem>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "platform/Backend.h"
#include "platform/FolderLock.h"
#include "platform/Routine.h"

class Scene;
class Input;
class Game;
struct ImportedSave;

// Watches the frames of a game (a session recording): told once the frame's events and clock
// are in and before anything handles them, once the frame has ended and its save is written,
// and after the application-quit save.
class FrameObserver {
public:
    virtual ~FrameObserver() = default;
    virtual void FrameBegun(const Game& game) = 0;
    virtual void FrameEnded(const Game& game) = 0;
    virtual void Quitted(const Game& game) = 0;
};

// Told of the steps of every frame, to time them (the frame log).
class FrameTimer {
public:
    virtual ~FrameTimer() = default;
    // After the frame pacing: the frame's work begins.
    virtual void FrameStarts() = 0;
    virtual void DrawingStarts() = 0;
    virtual void DrawingEnds() = 0;
    // `written` tells the save handed to the writer in the frame, or "-": none while the writer
    // thread has not made the save's bytes yet, unless told to wait for them.
    using Written = std::function<std::optional<std::string>(bool wait)>;
    virtual void FrameEnds(Written written) = 0;
    // The frame that just ended is the first the window showed (the ones before it were held
    // back while the first screen was made); told once.
    virtual void FirstFrameShown() {}
};

// What a game needs to start: where the player's saves and settings live, where the packed
// content lies, the seed of the random source, and where it runs (a window or headless).
struct GameOptions {
    std::filesystem::path dataDir;
    std::filesystem::path contentDir;
    std::uint64_t seed = 0;
    std::unique_ptr<Backend> backend;
    // A brand-new guild starts past the tutorial, on a regular first day (checks and scripts
    // of the regular day; a player always meets the tutorial).
    bool skipTutorial = false;
};

// The running game: the one scene with every manager, made once in a fixed order and
// registered as its class's `current`, started with GameStartManager::Start, and torn down in
// the reverse order. A game owns its routine scheduler and resets the clock, so a test can make
// a fresh Game on a temporary folder and throw it away with nothing left behind: afterwards
// every manager's `current` is null, no routine or tween runs and the clock is at 0.
// Only one Game lives at a time (the persistent managers refuse a second one).
class Game {
public:
    // Builds the scene and runs the start-up sequence. Throws GameError when another game is
    // still alive, FolderInUse when another process plays on the same data folder, and
    // BackendUnavailable without a back end.
    explicit Game(GameOptions options);
    ~Game();
    Game(const Game&) = delete;
    Game& operator=(const Game&) = delete;

    // One frame: the platform's events, the clock, the finger, the routines, the tweens, the
    // scene, the drawing. Every change of the state within the frame reaches the save file
    // together, in at most one write when the frame ends. A game error raised on the way is
    // logged and the frame goes on.
    void Frame();
    // The application-quit save: the state is saved once more and written at once.
    void Quit();
    // The window was closed, or the platform asked the app to quit.
    bool QuitRequested() const;
    // Every frame from now on is told to the observer (none: nobody), which must outlive its
    // use here.
    void SetFrameLog(FrameTimer* log) { frameTimer_ = log; }

    Scene& GetScene() const { return *scene_; }
    Input& GetInput() const { return *input_; }
    Backend& GetBackend() const { return *backend_; }
    const std::filesystem::path& DataDir() const { return dataDir_; }
    // Null for none. The observer must outlive the game or be taken off first.
    void Observe(FrameObserver* observer) { observer_ = observer; }

private:
    // Owns the managers in the order they were made and destroys them in the reverse order.
    class Managers {
    public:
        Managers() = default;
        ~Managers() { Clear(); }
        Managers(const Managers&) = delete;
        Managers& operator=(const Managers&) = delete;

        template <class T, class... Args>
        T& Make(Args&&... args) {
            auto owned = std::make_unique<Holder<T>>(std::forward<Args>(args)...);
            T& made = owned->value;
            list_.push_back(std::move(owned));
            return made;
        }
        void Clear() {
            while (!list_.empty()) list_.pop_back();
        }

    private:
        struct Base {
            virtual ~Base() = default;
        };
        template <class T>
        struct Holder : Base {
            template <class... Args>
            explicit Holder(Args&&... args) : value(std::forward<Args>(args)...) {}
            T value;
        };
        std::vector<std::unique_ptr<Base>> list_;
    };

    // Puts the engine's shared services in a fresh state for this game and back at the end:
    // the clock, the random source, the content folder and the routine scheduler.
    class EngineSession {
    public:
        EngineSession(const GameOptions& options, RoutineScheduler& scheduler);
        ~EngineSession();
        EngineSession(const EngineSession&) = delete;
        EngineSession& operator=(const EngineSession&) = delete;
    };

    // The managers made, the screens built and wired, and the guild's start-up played.
    void OpenGuild();
    void MakeManagers();
    void BuildScreens();
    void StopEverything();
    void RunFrame();
    // Connects the back end and the screens to this game's managers.
    void ConnectManagers();
    // Replaces the run by the import the player confirmed and opens it as a launch would: the
    // state is written, every manager goes, the files are replaced (the old ones kept beside
    // them), and the managers are made and started again on the same folder and back end.
    void OpenImportedRun();

    std::filesystem::path dataDir_;
    RoutineScheduler scheduler_;
    EngineSession session_;
    // Held from before the save is first read until after it is last written.
    FolderLock lock_;
    std::unique_ptr<Backend> backend_;
    Managers managers_;
    Input* input_ = nullptr;
    Scene* scene_ = nullptr;
    FrameTimer* frameTimer_ = nullptr;
    bool firstShown_ = false;  // told the frame timer of the first frame shown
    FrameObserver* observer_ = nullptr;
    bool skipTutorial_ = false;
    // An import the player confirmed in this frame, opened when the frame has ended.
    std::unique_ptr<ImportedSave> confirmedImport_;
};
