#pragma once
#include <filesystem>
#include <functional>
#include <stdexcept>
#include <string>

class Scene;
class Audio;

// Raised when a back end cannot start (no display, no renderer). Its message is one line
// meant for the player.
class BackendUnavailable : public std::runtime_error {
public:
    explicit BackendUnavailable(const std::string& message) : std::runtime_error(message) {}
};

// Where the game runs: a window (sdl/SdlWindowBackend.h) or nowhere (headless/HeadlessBackend.h).
// A frame of the app:
//   backend.PollEvents();               // feeds Input, may raise the callbacks below
//   Time::Advance(backend.NextFrameDelta());
//   input.Dispatch(scene); routines; tweens; scene.Update(dt);
//   backend.RenderFrame(scene);         // the window draws and presents; headless does nothing
class Backend {
public:
    virtual ~Backend() = default;

    // Reads the platform's events into Input (pointer and back key) and keeps the scene's
    // screen size in step with the window.
    virtual void PollEvents(Scene& scene) = 0;
    // Seconds of game time for the next frame: the window measures real frame time (clamped
    // to at most 0.1 s, so a stall does not leap ahead); headless returns its fixed step.
    virtual float NextFrameDelta() = 0;
    virtual int ScreenWidth() const = 0;
    virtual int ScreenHeight() const = 0;
    virtual void RenderFrame(const Scene& scene) = 0;
    // Whether the last RenderFrame put a new picture on the screen: a window holds a frame back
    // while the pictures and texts it shows are still being made, and shows nothing new for a
    // frame that shows what the last one did.
    virtual bool LastFrameShown() const { return true; }
    // Draws the scene as the window shows it and writes it as a PNG file.
    // Throws std::runtime_error when the file cannot be written.
    virtual void SaveScreenshot(const Scene& scene, const std::filesystem::path& file) = 0;
    // The window was closed (or the platform asked the app to quit).
    virtual bool QuitRequested() const = 0;
    // Whether the game may end itself (a desktop window may; a browser page and the headless
    // game may not), and the game's own request to, as if the window were closed.
    virtual bool CanQuit() const { return false; }
    virtual void RequestQuit() {}
    virtual Audio& GetAudio() = 0;

    // Raised from PollEvents when the window loses focus, and when a phone is about to send the
    // app to the background: the game saves then.
    std::function<void()> onFocusLost;
    std::function<void()> onWillEnterBackground;
};
