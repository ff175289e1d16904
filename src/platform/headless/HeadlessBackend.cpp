/*
 * Runs a Scene with no window: time moves by a fixed step and the screen size never changes, so a
 * run does not depend on the machine's clock or display. PollEvents hands that size to the scene,
 * and RenderFrame draws nothing. SaveScreenshot builds the drawing chain on first use, draws the
 * scene into memory and writes the renderer's pixels as a PNG.
 */
#include "platform/headless/HeadlessBackend.h"

#include <SDL.h>

#include <algorithm>
#include <memory>
#include <string>

#include "platform/ClockAudio.h"
#include "platform/Scene.h"
#include "platform/SceneRenderer.h"
#include "platform/sdl/SdlLibraries.h"
#include "platform/cpu/CpuRenderer.h"
#include "platform/sdl/SdlScreenshot.h"

namespace {
class HeadlessBackend : public Backend {
public:
    // Sizes under 1 become 1, and a step that is zero, negative or not a number becomes 1/60 s, so
    // game time moves forward on every frame.
    explicit HeadlessBackend(const HeadlessOptions& options)
        : width_(std::max(1, options.width)), height_(std::max(1, options.height)),
          step_(options.frameStep > 0.0f ? options.frameStep : 1.0f / 60.0f) {}

    ~HeadlessBackend() override {
        // The drawer goes first because it was built on the renderer, then the renderer, then the
        // surface it draws into. The libraries are released after this body, when the members are
        // destroyed.
        drawer_.reset();
        if (renderer_) SDL_DestroyRenderer(renderer_);
        if (surface_) SDL_FreeSurface(surface_);
    }

    void PollEvents(Scene& scene) override { scene.SetScreenSize(width_, height_); }
    float NextFrameDelta() override { return step_; }
    int ScreenWidth() const override { return width_; }
    int ScreenHeight() const override { return height_; }
    void RenderFrame(const Scene&) override {} // nobody is looking
    bool QuitRequested() const override { return false; }
    Audio& GetAudio() override { return audio_; }

    void SaveScreenshot(const Scene& scene, const std::filesystem::path& file) override {
        EnsureRenderer();
        sceneRenderer_.Draw(scene, *drawer_);
        SaveRendererPng(renderer_, file);
    }

private:
    // The software renderer and its fonts are made on the first screenshot only: a run that
    // takes none never touches them.
    void EnsureRenderer() {
        // The drawer is made last, so its presence means the whole chain stands.
        if (drawer_) return;
        libraries_ = std::make_unique<SdlLibraries>();
        surface_ = SDL_CreateRGBSurfaceWithFormat(0, width_, height_, 32, SDL_PIXELFORMAT_ARGB8888);
        if (!surface_) throw BackendUnavailable(std::string("No offscreen surface: ") + SDL_GetError());
        renderer_ = SDL_CreateSoftwareRenderer(surface_);
        if (!renderer_) throw BackendUnavailable(std::string("No offscreen renderer: ") + SDL_GetError());
        drawer_ = std::make_unique<CpuRenderer>(renderer_);
    }

    int width_;
    int height_;
    float step_;
    ClockAudio audio_;
    std::unique_ptr<SdlLibraries> libraries_;
    SDL_Surface* surface_ = nullptr;
    SDL_Renderer* renderer_ = nullptr;
    std::unique_ptr<CpuRenderer> drawer_;
    SceneRenderer sceneRenderer_;
};
} // namespace

std::unique_ptr<Backend> CreateHeadlessBackend(const HeadlessOptions& options) {
    return std::make_unique<HeadlessBackend>(options);
}
