#include "platform/sdl/SdlWindowPlace.h"

#include <vector>

#include "platform/Log.h"
#include "platform/Preferences.h"

namespace {
std::vector<DisplayArea> Displays() {
    std::vector<DisplayArea> displays;
    const int count = SDL_GetNumVideoDisplays();
    for (int i = 0; i < count; ++i) {
        SDL_Rect area{};
        if (SDL_GetDisplayUsableBounds(i, &area) != 0 && SDL_GetDisplayBounds(i, &area) != 0) continue;
        displays.push_back({area.x, area.y, area.w, area.h});
    }
    return displays;
}
} // namespace

void SdlWindowPlace::Follow() {
    Preferences* prefs = Preferences::current;
    if (!shown_) {
        shown_ = true;
        if (prefs && remember_) {
            if (const auto place = RememberedWindowPlace(*prefs, Displays())) {
                SDL_SetWindowSize(window_, place->width, place->height);
                SDL_SetWindowPosition(window_, place->x, place->y);
            } else if (prefs->HasKey(WindowPlacePrefs::Width)) {
                Log::Info("The window's last place is on no display now; it opens at its default size");
            }
        }
        SDL_ShowWindow(window_);
        Note();
    }
    const bool wanted = prefs != nullptr && FullScreenSetting(*prefs);
    if (wanted != fullScreen_) {
        // Asked once: a desktop that refuses is not asked again every frame.
        fullScreen_ = wanted;
        if (SDL_SetWindowFullscreen(window_, wanted ? SDL_WINDOW_FULLSCREEN_DESKTOP : 0) != 0) {
            Log::Warning(std::string("The window cannot switch full screen: ") + SDL_GetError());
        } else if (!wanted && noted_) {
            // Back where it stood before: the desktop may report the screen's size on the way.
            SDL_SetWindowSize(window_, place_.width, place_.height);
            SDL_SetWindowPosition(window_, place_.x, place_.y);
        }
    }
}

void SdlWindowPlace::Handle(const SDL_Event& e) {
    if (e.type != SDL_WINDOWEVENT) return;
    if (e.window.event == SDL_WINDOWEVENT_MOVED || e.window.event == SDL_WINDOWEVENT_SIZE_CHANGED) Note();
}

void SdlWindowPlace::Note() {
    // Full screen, maximised or minimised is no place of the window's own.
    if (fullScreen_) return;
    const Uint32 flags = SDL_GetWindowFlags(window_);
    if ((flags & (SDL_WINDOW_FULLSCREEN | SDL_WINDOW_FULLSCREEN_DESKTOP | SDL_WINDOW_MAXIMIZED | SDL_WINDOW_MINIMIZED |
                  SDL_WINDOW_HIDDEN)) != 0) {
        return;
    }
    WindowPlace place;
    SDL_GetWindowPosition(window_, &place.x, &place.y);
    SDL_GetWindowSize(window_, &place.width, &place.height);
    place_ = place;
    noted_ = true;
}

void SdlWindowPlace::Keep() {
    if (!remember_ || !noted_ || Preferences::current == nullptr) return;
    // A place no display shows (the window dragged away) is not kept over the last good one.
    if (!DisplaysShow(place_, Displays())) return;
    RememberWindowPlace(*Preferences::current, place_);
}
