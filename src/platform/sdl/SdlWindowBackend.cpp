#include "platform/sdl/SdlWindowBackend.h"

#include <SDL.h>

#include <algorithm>
#include <string>

#include "platform/ClockAudio.h"
#include "platform/Input.h"
#include "platform/Log.h"
#include "platform/Scene.h"
#include "platform/SceneRenderer.h"
#include "platform/sdl/SdlAudio.h"
#include "platform/sdl/SdlControls.h"
#include "platform/sdl/SdlLibraries.h"
#include "platform/sdl/SdlRenderer.h"
#include "platform/sdl/SdlScreenshot.h"
#include "platform/sdl/SdlWindowPlace.h"

namespace {
constexpr float TargetFrame = 1.0f / 60.0f;
constexpr float LongestFrame = 0.1f;

// Video stays open while the window lives.
struct VideoSubsystem {
    VideoSubsystem() {
        // Touch comes in as fingers and the mouse as the mouse: neither is synthesised from the other.
        SDL_SetHint(SDL_HINT_TOUCH_MOUSE_EVENTS, "0");
        SDL_SetHint(SDL_HINT_MOUSE_TOUCH_EVENTS, "0");
        SDL_SetHint(SDL_HINT_ANDROID_TRAP_BACK_BUTTON, "1");
        SDL_SetHint(SDL_HINT_RENDER_SCALE_QUALITY, "1");
        if (SDL_InitSubSystem(SDL_INIT_VIDEO | SDL_INIT_EVENTS) != 0) {
            throw BackendUnavailable(std::string("No display is available (") + SDL_GetError() + ")");
        }
        // Without a display SDL quietly settles for a driver that shows nothing; a window
        // nobody can see is no window. Asked for by name (benchmarks, tests) it is fine.
        const std::string driver = SDL_GetCurrentVideoDriver() ? SDL_GetCurrentVideoDriver() : "";
        const char* requested = SDL_getenv("SDL_VIDEODRIVER");
        if ((driver == "offscreen" || driver == "dummy") && !(requested && driver == requested)) {
            SDL_QuitSubSystem(SDL_INIT_VIDEO | SDL_INIT_EVENTS);
            throw BackendUnavailable("No display is available");
        }
        // Behind the offscreen driver there is no graphics card, only Mesa's software GL: a
        // frame drawn by SDL's software renderer is kept in memory as it is, instead of being
        // handed through that GL as a texture every frame (a third of the frame's drawing).
        if (driver == "offscreen") SDL_SetHintWithPriority(SDL_HINT_FRAMEBUFFER_ACCELERATION, "0", SDL_HINT_DEFAULT);
    }
    ~VideoSubsystem() { SDL_QuitSubSystem(SDL_INIT_VIDEO | SDL_INIT_EVENTS); }
    VideoSubsystem(const VideoSubsystem&) = delete;
    VideoSubsystem& operator=(const VideoSubsystem&) = delete;
};

class SdlWindowBackend : public Backend {
public:
    explicit SdlWindowBackend(const WindowOptions& options) : vsync_(options.vsync) {
        window_ = SDL_CreateWindow(options.title.c_str(), SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, options.width,
                                   options.height, SDL_WINDOW_RESIZABLE | SDL_WINDOW_ALLOW_HIGHDPI | SDL_WINDOW_HIDDEN);
        if (!window_) throw BackendUnavailable(std::string("No window could be opened (") + SDL_GetError() + ")");
        // Shown by the first PollEvents, where it stood last time.
        place_ = std::make_unique<SdlWindowPlace>(window_, options.rememberPlace);
        SDL_SetWindowMinimumSize(window_, 270, 480);
        const Uint32 flags = SDL_RENDERER_ACCELERATED | (vsync_ ? Uint32{SDL_RENDERER_PRESENTVSYNC} : Uint32{0});
        renderer_ = SDL_CreateRenderer(window_, -1, flags);
        if (!renderer_) renderer_ = SDL_CreateRenderer(window_, -1, SDL_RENDERER_SOFTWARE);
        if (!renderer_) {
            const std::string error = SDL_GetError();
            SDL_DestroyWindow(window_);
            throw BackendUnavailable("No renderer for the window (" + error + ")");
        }
        SDL_RendererInfo info{};
        if (SDL_GetRendererInfo(renderer_, &info) == 0) vsync_ = (info.flags & SDL_RENDERER_PRESENTVSYNC) != 0;
        drawer_ = std::make_unique<SdlRenderer>(renderer_);
        // The software renderer draws into the window's own surface, which keeps its pixels:
        // a frame that shows what the last one showed is not drawn again.
        if ((info.flags & SDL_RENDERER_SOFTWARE) != 0) {
            drawer_->SkipUnchangedFrames(true);
            drawer_->DrawInto([this] { return SDL_GetWindowSurface(window_); });
        }
        if (auto sound = SdlAudio::Open()) {
            audio_ = std::move(sound);
        } else {
            audio_ = std::make_unique<ClockAudio>();
        }
        lastFrame_ = SDL_GetPerformanceCounter();
        UpdateSize();
    }

    ~SdlWindowBackend() override {
        audio_.reset();
        drawer_.reset();
        SDL_DestroyRenderer(renderer_);
        SDL_DestroyWindow(window_);
    }

    void PollEvents(Scene& scene) override {
        SDL_Event e;
        while (SDL_PollEvent(&e)) Handle(e);
        place_->Follow();
        UpdateSize();
        scene.SetScreenSize(width_, height_);
    }

    float NextFrameDelta() override {
        const Uint64 frequency = SDL_GetPerformanceFrequency();
        Uint64 now = SDL_GetPerformanceCounter();
        float elapsed = static_cast<float>(now - lastFrame_) / static_cast<float>(frequency);
        if ((!vsync_ || !drawer_->LastFrameDrawn()) && elapsed < TargetFrame) {
            // Without vsync (or a frame not presented, which vsync does not hold up) the
            // frames are paced to 60 a second.
            SDL_Delay(static_cast<Uint32>((TargetFrame - elapsed) * 1000.0f));
            now = SDL_GetPerformanceCounter();
            elapsed = static_cast<float>(now - lastFrame_) / static_cast<float>(frequency);
        }
        lastFrame_ = now;
        return std::clamp(elapsed, 0.0f, LongestFrame);
    }

    int ScreenWidth() const override { return width_; }
    int ScreenHeight() const override { return height_; }

    void RenderFrame(const Scene& scene) override {
        sceneRenderer_.Draw(scene, *drawer_);
        if (drawer_->LastFrameDrawn()) SDL_RenderPresent(renderer_);
    }

    void SaveScreenshot(const Scene& scene, const std::filesystem::path& file) override {
        sceneRenderer_.Draw(scene, *drawer_);
        SaveRendererPng(renderer_, file);
    }

    bool QuitRequested() const override { return quit_; }
    Audio& GetAudio() override { return *audio_; }

private:
    void UpdateSize() {
        int w = 0, h = 0;
        if (SDL_GetRendererOutputSize(renderer_, &w, &h) == 0 && w > 0 && h > 0) {
            width_ = w;
            height_ = h;
        }
        int ww = 0, wh = 0;
        SDL_GetWindowSize(window_, &ww, &wh);
        pointScale_ = ww > 0 ? static_cast<float>(width_) / ww : 1.0f;
    }

    void Pointer(void (*feed)(float, float), float x, float y) {
        if (Input::current) feed(x, y);
    }

    void Handle(const SDL_Event& e) {
        switch (e.type) {
        case SDL_QUIT:
            quit_ = true;
            place_->Keep();
            break;
        case SDL_APP_WILLENTERBACKGROUND:
            if (onWillEnterBackground) onWillEnterBackground();
            break;
        case SDL_RENDER_TARGETS_RESET:
        case SDL_RENDER_DEVICE_RESET: drawer_->Invalidate(); break;
        case SDL_WINDOWEVENT:
            place_->Handle(e);
            if (e.window.event == SDL_WINDOWEVENT_FOCUS_LOST) place_->Keep();
            if (e.window.event == SDL_WINDOWEVENT_FOCUS_LOST && onFocusLost) onFocusLost();
            if (e.window.event == SDL_WINDOWEVENT_SIZE_CHANGED) UpdateSize();
            // Shown again, uncovered, resized: the window's pixels are drawn afresh.
            drawer_->Invalidate();
            break;
        case SDL_MOUSEBUTTONDOWN:
            if (e.button.which != SDL_TOUCH_MOUSEID && e.button.button == SDL_BUTTON_LEFT && finger_ < 0) {
                mouseDown_ = true;
                Pointer(&Input::PointerDown, e.button.x * pointScale_, e.button.y * pointScale_);
            }
            break;
        case SDL_MOUSEMOTION:
            if (e.motion.which != SDL_TOUCH_MOUSEID && mouseDown_) {
                Pointer(&Input::PointerMove, e.motion.x * pointScale_, e.motion.y * pointScale_);
            }
            break;
        case SDL_MOUSEBUTTONUP:
            if (e.button.which != SDL_TOUCH_MOUSEID && e.button.button == SDL_BUTTON_LEFT && mouseDown_) {
                mouseDown_ = false;
                Pointer(&Input::PointerUp, e.button.x * pointScale_, e.button.y * pointScale_);
            }
            break;
        case SDL_FINGERDOWN:
            if (finger_ < 0 && !mouseDown_) {
                finger_ = e.tfinger.fingerId;
                Pointer(&Input::PointerDown, e.tfinger.x * width_, e.tfinger.y * height_);
            }
            break;
        case SDL_FINGERMOTION:
            if (e.tfinger.fingerId == finger_) Pointer(&Input::PointerMove, e.tfinger.x * width_, e.tfinger.y * height_);
            break;
        case SDL_FINGERUP:
            if (e.tfinger.fingerId == finger_) {
                finger_ = -1;
                Pointer(&Input::PointerUp, e.tfinger.x * width_, e.tfinger.y * height_);
            }
            break;
        case SDL_KEYDOWN:
        case SDL_CONTROLLERDEVICEADDED:
        case SDL_CONTROLLERDEVICEREMOVED:
        case SDL_CONTROLLERBUTTONDOWN:
        case SDL_CONTROLLERAXISMOTION: controls_.Handle(e); break;
        case SDL_KEYUP:
            // Escape on a computer, the back button on a phone.
            if ((e.key.keysym.sym == SDLK_ESCAPE || e.key.keysym.sym == SDLK_AC_BACK) && Input::current) Input::Back();
            break;
        default: break;
        }
    }

    VideoSubsystem video_;
    SdlLibraries libraries_;
    SdlControls controls_;
    std::unique_ptr<SdlWindowPlace> place_;
    SDL_Window* window_ = nullptr;
    SDL_Renderer* renderer_ = nullptr;
    std::unique_ptr<SdlRenderer> drawer_;
    SceneRenderer sceneRenderer_;
    std::unique_ptr<Audio> audio_;
    bool vsync_;
    bool quit_ = false;
    bool mouseDown_ = false;
    SDL_FingerID finger_ = -1;
    int width_ = 540;
    int height_ = 960;
    float pointScale_ = 1.0f;
    Uint64 lastFrame_ = 0;
};
} // namespace

std::unique_ptr<Backend> CreateWindowBackend(const WindowOptions& options) {
    return std::make_unique<SdlWindowBackend>(options);
}
