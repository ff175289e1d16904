/*
 * Puts a decorator around the real window: calls pass through to it unchanged, except that the
 * time handed to the game is a constant. CreateWatchedWindow builds the inner window first and
 * gives its ownership to the wrapper.
 */
#include "app/WatchedWindow.h"

#include <utility>

#include "platform/sdl/SdlWindowBackend.h"

namespace {
class WatchedWindow : public Backend {
public:
    WatchedWindow(std::unique_ptr<Backend> window, float frameStep) : window_(std::move(window)), frameStep_(frameStep) {}

    void PollEvents(Scene& scene) override { window_->PollEvents(scene); }
    // The inner call must stay although its result is dropped: it does the waiting. With a
    // frameStep of 1/60, a frame that took 40 ms still moves the game by 1/60 s.
    float NextFrameDelta() override {
        window_->NextFrameDelta(); // the pacing
        return frameStep_;
    }
    int ScreenWidth() const override { return window_->ScreenWidth(); }
    int ScreenHeight() const override { return window_->ScreenHeight(); }
    void RenderFrame(const Scene& scene) override { window_->RenderFrame(scene); }
    bool LastFrameShown() const override { return window_->LastFrameShown(); }
    void SaveScreenshot(const Scene& scene, const std::filesystem::path& file) override {
        window_->SaveScreenshot(scene, file);
    }
    bool QuitRequested() const override { return window_->QuitRequested(); }
    Audio& GetAudio() override { return window_->GetAudio(); }

private:
    std::unique_ptr<Backend> window_;
    float frameStep_;
};
} // namespace

std::unique_ptr<Backend> CreateWatchedWindow(int width, int height, float frameStep, RendererPreference renderer) {
    WindowOptions options;
    options.width = width;
    options.height = height;
    options.renderer = renderer;
    options.watchOnly = true;
    return std::make_unique<WatchedWindow>(CreateWindowBackend(options), frameStep);
}
