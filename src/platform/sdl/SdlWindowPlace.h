#pragma once
#include <SDL.h>

#include "platform/WindowPlace.h"

// The desktop window's place and size kept between launches, and its full screen following the
// setting (F11, the settings). The window is made hidden; the first Follow, once the preferences
// are open, puts it where it stood last time (where some display still shows that place;
// otherwise it stays at its default size, centred), then shows it.
class SdlWindowPlace {
public:
    // `remember`: false when the size was asked for on the command line (it is then neither
    // restored nor kept).
    SdlWindowPlace(SDL_Window* window, bool remember) : window_(window), remember_(remember) {}

    // Every frame, after the events: the first time restores and shows the window; then the
    // window fills the screen or not as the setting says.
    void Follow();
    // A window event: a move or a resize of the window (not full screen) is noted.
    void Handle(const SDL_Event& event);
    // Writes the noted place to the preferences (the window closes, or loses the focus).
    void Keep();

private:
    void Note();

    SDL_Window* window_;
    bool remember_;
    bool shown_ = false;
    bool fullScreen_ = false;
    bool noted_ = false;
    WindowPlace place_;
};
