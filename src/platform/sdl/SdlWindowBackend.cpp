#include "platform/sdl/SdlWindowBackend.h"

#include <SDL.h>

#include <algorithm>
#include <chrono>
#include <string>
#include <thread>

#include "platform/ClockAudio.h"
#include "platform/FramePacer.h"
#include "platform/FileTransfer.h"
#include "platform/Input.h"
#include "platform/Log.h"
#include "platform/Scene.h"
#include "platform/SceneRenderer.h"
#include "platform/sdl/RenderChoice.h"
#include "platform/sdl/SdlAudio.h"
#include "platform/sdl/SdlControls.h"
#include "platform/sdl/SdlLibraries.h"
#include "platform/cpu/CpuRenderer.h"
#include "platform/sdl/GpuRenderer.h"
#include "platform/sdl/SdlScreenshot.h"
#include "platform/sdl/SdlWindowPlace.h"

namespace {
constexpr float LongestFrame = 0.1f;

// The name of the GL renderer this machine would draw with, read on a hidden window's context
// made for the purpose; nothing when no GL context can be made.
std::optional<std::string> ProbeGlRenderer() {
    SDL_Window* probe = SDL_CreateWindow("", SDL_WINDOWPOS_UNDEFINED, SDL_WINDOWPOS_UNDEFINED, 1, 1,
                                         SDL_WINDOW_OPENGL | SDL_WINDOW_HIDDEN);
    if (probe == nullptr) return std::nullopt;
    std::optional<std::string> name;
    if (SDL_GLContext context = SDL_GL_CreateContext(probe)) {
        using GetString = const unsigned char* (*)(unsigned int);
        constexpr unsigned int GlRenderer = 0x1F01;
        if (auto get = reinterpret_cast<GetString>(SDL_GL_GetProcAddress("glGetString"))) {
            if (const unsigned char* text = get(GlRenderer)) name = reinterpret_cast<const char*>(text);
        }
        SDL_GL_DeleteContext(context);
    }
    SDL_DestroyWindow(probe);
    return name;
}

// Seconds on SDL's steady counter.
double Seconds() {
    return static_cast<double>(SDL_GetPerformanceCounter()) / static_cast<double>(SDL_GetPerformanceFrequency());
}

// Clicks, keys, touches, pads and gestures: what a watched window hands nobody.
bool IsInputEvent(Uint32 type) { return type >= SDL_KEYDOWN && type < SDL_CLIPBOARDUPDATE; }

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
    }
    ~VideoSubsystem() { SDL_QuitSubSystem(SDL_INIT_VIDEO | SDL_INIT_EVENTS); }
    VideoSubsystem(const VideoSubsystem&) = delete;
    VideoSubsystem& operator=(const VideoSubsystem&) = delete;
};

class SdlWindowBackend : public Backend {
public:
    explicit SdlWindowBackend(const WindowOptions& options) : vsync_(options.vsync), watchOnly_(options.watchOnly) {
        const char* driverNamed = SDL_getenv("SDL_RENDER_DRIVER");
        RenderChoice choice = ChooseRenderPath(options.renderer, driverNamed ? driverNamed : "", ProbeGlRenderer,
                                               GraphicsDeviceSeen());
        // On the processor a frame is kept in the window's memory as it is drawn, instead of
        // being handed through GL as a texture every frame (a third of the frame's drawing on a
        // software GL, and half the memory). Set before the window's pixels are first made.
        if (choice.path == RenderPath::Cpu) UseWindowPixelsAsTheyAre();
        // Never so small that the captions no longer read: the frame letterboxes instead.
        window_ = SDL_CreateWindow(options.title.c_str(), SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED,
                                   std::max(options.width, Scene::SmallestWindowWidth),
                                   std::max(options.height, Scene::SmallestWindowHeight),
                                   SDL_WINDOW_RESIZABLE | SDL_WINDOW_ALLOW_HIGHDPI | SDL_WINDOW_HIDDEN);
        if (!window_) throw BackendUnavailable(std::string("No window could be opened (") + SDL_GetError() + ")");
        // Shown by the first PollEvents, where it stood last time.
        place_ = std::make_unique<SdlWindowPlace>(window_, options.rememberPlace);
        SDL_SetWindowMinimumSize(window_, Scene::SmallestWindowWidth, Scene::SmallestWindowHeight);
        const Uint32 vsync = vsync_ ? Uint32{SDL_RENDERER_PRESENTVSYNC} : Uint32{0};
        if (choice.path == RenderPath::Gpu) {
            renderer_ = SDL_CreateRenderer(window_, -1, SDL_RENDERER_ACCELERATED | vsync);
            if (!renderer_) {
                choice = {RenderPath::Cpu, choice.reason + ", but SDL has no accelerated renderer here (" +
                                               std::string(SDL_GetError()) + ")"};
                UseWindowPixelsAsTheyAre();
            }
        }
        if (!renderer_) renderer_ = SDL_CreateRenderer(window_, -1, SDL_RENDERER_SOFTWARE | vsync);
        if (!renderer_) {
            const std::string error = SDL_GetError();
            SDL_DestroyWindow(window_);
            throw BackendUnavailable("No renderer for the window (" + error + ")");
        }
        SDL_RendererInfo info{};
        SDL_GetRendererInfo(renderer_, &info);
        SDL_DisplayMode mode{};
        const int display = SDL_GetWindowDisplayIndex(window_);
        if (display >= 0 && SDL_GetCurrentDisplayMode(display, &mode) == 0) pacer_.SetInterval(FramePacer::IntervalOf(mode.refresh_rate));
        // Told with the first frame shown: a game that cannot start has only its reason to say.
        rendererLine_ = std::string("Renderer: ") + RenderPathName(choice.path) + " path, SDL's " +
                        (info.name ? info.name : "unknown") + " renderer (" + choice.reason + "), frames paced to " +
                        std::to_string(static_cast<int>(1.0 / pacer_.Interval() + 0.5)) + " a second";
        if ((info.flags & SDL_RENDERER_SOFTWARE) != 0) {
            // The CPU path draws into the window's own surface, which keeps its pixels: a frame
            // that shows what the last one showed is not drawn again.
            auto cpu = std::make_unique<CpuRenderer>(renderer_);
            cpu->SkipUnchangedFrames(true);
            cpu->DrawInto([this] { return SDL_GetWindowSurface(window_); });
            drawer_ = std::move(cpu);
        } else {
            // The card keeps the last frame shown while a frame that would wait for its textures
            // is left unpresented.
            drawer_ = std::make_unique<GpuRenderer>(renderer_);
            drawer_->HoldFrames(true);
        }
        if (auto sound = SdlAudio::Open()) {
            audio_ = std::move(sound);
        } else {
            audio_ = std::make_unique<ClockAudio>();
        }
        lastFrame_ = Seconds();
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
        while (SDL_PollEvent(&e)) {
            if (!watchOnly_ || !IsInputEvent(e.type)) Handle(e);
        }
        place_->Follow();
        UpdateSize();
        scene.SetScreenSize(width_, height_);
    }

    float NextFrameDelta() override {
        // Vsync or not, presented or not: a present may return at once although vsync was
        // reported (SDL's software renderer does), and a frame left undrawn is not held up by
        // the display at all. A present that did wait leaves nothing to wait here. A frame held
        // back showed nothing: the next one finishes it at once (at launch, a dozen of them).
        const double now = pacer_.Pace(
            Seconds, [](double seconds) { std::this_thread::sleep_for(std::chrono::duration<double>(seconds)); },
            drawer_->LastFrameHeldBack());
        const auto elapsed = static_cast<float>(now - lastFrame_);
        lastFrame_ = now;
        return std::clamp(elapsed, 0.0f, LongestFrame);
    }

    int ScreenWidth() const override { return width_; }
    int ScreenHeight() const override { return height_; }

    void RenderFrame(const Scene& scene) override {
        sceneRenderer_.Draw(scene, *drawer_);
        shown_ = drawer_->LastFrameDrawn();
        if (shown_) SDL_RenderPresent(renderer_);
        if (!rendererLine_.empty()) {
            Log::Info(rendererLine_);
            rendererLine_.clear();
        }
    }

    void SaveScreenshot(const Scene& scene, const std::filesystem::path& file) override {
        // A screenshot shows the whole screen: its frame makes every texture it needs at once.
        drawer_->HoldFrames(false);
        sceneRenderer_.Draw(scene, *drawer_);
        drawer_->HoldFrames(true);
        SaveRendererPng(renderer_, file);
    }

    bool LastFrameShown() const override { return shown_; }
    bool QuitRequested() const override { return quit_; }
    bool CanQuit() const override { return true; }
    void RequestQuit() override { quit_ = true; }
    Audio& GetAudio() override { return *audio_; }

private:
    static void UseWindowPixelsAsTheyAre() {
        SDL_SetHintWithPriority(SDL_HINT_FRAMEBUFFER_ACCELERATION, "0", SDL_HINT_DEFAULT);
    }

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
        case SDL_RENDER_TARGETS_RESET: drawer_->Invalidate(); break;
        case SDL_RENDER_DEVICE_RESET: drawer_->TexturesLost(); break;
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
        case SDL_DROPFILE:
            // A file dropped on the window is offered to the game (an exported save); a
            // window that only shows a play takes none.
            if (e.drop.file != nullptr) {
                const std::string file = e.drop.file;
                SDL_free(e.drop.file);
                if (!watchOnly_) FileTransfer::Arrived(file);
            }
            break;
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
    std::unique_ptr<SdlTextures> drawer_;
    SceneRenderer sceneRenderer_;
    std::unique_ptr<Audio> audio_;
    bool vsync_;
    bool watchOnly_;
    std::string rendererLine_;
    FramePacer pacer_{FramePacer::IntervalOf(60)};
    bool quit_ = false;
    bool shown_ = false;
    bool mouseDown_ = false;
    SDL_FingerID finger_ = -1;
    int width_ = 540;
    int height_ = 960;
    float pointScale_ = 1.0f;
    double lastFrame_ = 0.0;
};
} // namespace

std::unique_ptr<Backend> CreateWindowBackend(const WindowOptions& options) {
    return std::make_unique<SdlWindowBackend>(options);
}
