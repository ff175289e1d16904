/*
 * Joins the page and the game in both directions. The game asks the back end for frame times, the
 * canvas size, drawing and audio, while the page calls the extern "C" functions. Pointer, back and
 * key events go to Input and are dropped while Input::current is null; hiding and loss of focus go
 * through live to the back end's callbacks.
 */
#include "platform/web/WebBackend.h"

#include <algorithm>
#include <iterator>
#include <stdexcept>

#include "platform/Input.h"
#include "platform/Scene.h"
#include "platform/SceneRenderer.h"
#include "platform/web/CanvasRenderer.h"
#include "platform/web/WebAudio.h"
#include "platform/web/WebImports.h"

namespace {
constexpr double LongestFrame = 0.1;

class WebBackend;
WebBackend* live = nullptr; // the page's events go to the one back end alive

class WebBackend : public Backend {
public:
    WebBackend() {
        web_canvas_init();
        lastFrame_ = web_now();
        live = this;
    }
    ~WebBackend() override {
        // A back end constructed later has already taken over live, and destroying the older one
        // must not disconnect it.
        if (live == this) live = nullptr;
    }

    void PollEvents(Scene& scene) override { scene.SetScreenSize(ScreenWidth(), ScreenHeight()); }

    float NextFrameDelta() override {
        const double now = web_now();
        const double elapsed = (now - lastFrame_) / 1000.0;
        lastFrame_ = now;
        // A gap of 2500 ms gives 2.5 and is returned as 0.1; a clock that stepped back gives 0.
        // Since lastFrame_ has already moved to now, the excess time is dropped and not spread
        // over later frames.
        return static_cast<float>(std::clamp(elapsed, 0.0, LongestFrame));
    }

    // A canvas of no size is reported as 1 pixel, so callers can divide by it.
    int ScreenWidth() const override { return std::max(1, web_canvas_width()); }
    int ScreenHeight() const override { return std::max(1, web_canvas_height()); }

    void RenderFrame(const Scene& scene) override { sceneRenderer_.Draw(scene, renderer_); }

    void SaveScreenshot(const Scene&, const std::filesystem::path&) override {
        throw std::runtime_error("The browser build takes no screenshots (the page's own tools do)");
    }

    bool QuitRequested() const override { return false; }
    Audio& GetAudio() override { return audio_; }

    void Background() {
        if (onWillEnterBackground) onWillEnterBackground();
    }
    void FocusLost() {
        if (onFocusLost) onFocusLost();
    }

private:
    CanvasRenderer renderer_;
    SceneRenderer sceneRenderer_;
    WebAudio audio_;
    double lastFrame_ = 0.0;
};
} // namespace

std::unique_ptr<Backend> CreateWebBackend() { return std::make_unique<WebBackend>(); }

// Called by the page (guildhall_web.js).
extern "C" {
__attribute__((used)) void web_pointer(int kind, float x, float y) {
    if (!Input::current) return;
    if (kind == 0) Input::PointerDown(x, y);
    if (kind == 1) Input::PointerMove(x, y);
    if (kind == 2) Input::PointerUp(x, y);
}
__attribute__((used)) void web_back() {
    if (Input::current) Input::Back();
}
// A game key from the page's keyboard, as the window's: 0 left, 1 right, 2 Enter or Space,
// 3 Tab, 4 Shift+Tab.
__attribute__((used)) void web_key(int key) {
    static constexpr Input::Key keys[] = {Input::Key::Left, Input::Key::Right, Input::Key::Confirm, Input::Key::NextFocus,
                                          Input::Key::PreviousFocus};
    // The page's number is the index into keys, so their order must stay as it is; -1 or 5 is
    // ignored.
    if (!Input::current || key < 0 || key >= static_cast<int>(std::size(keys))) return;
    Input::Press(keys[key]);
}
__attribute__((used)) void web_background() {
    // The callback runs before the flush, so whatever it writes to storage is included.
    if (live) live->Background();
    web_storage_flush();
}
__attribute__((used)) void web_focus_lost() {
    if (live) live->FocusLost();
    web_storage_flush();
}
}
