#pragma once
#include <SDL.h>

#include <vector>

// The window's keyboard and gamepads, turned into the game's keys (Input::Press): ← → and A / D
// decide the front card, Enter and Space press the focused button or a dialogue's Continue, Tab
// (Shift+Tab back) moves the focus between buttons; a gamepad's stick or pad left and right
// decide the card, up and down move the focus, A is Enter and B the back key. Escape is the back
// key where the window reads it. F11 switches the full-screen setting, which the window follows.
class SdlControls {
public:
    SdlControls();
    ~SdlControls();
    SdlControls(const SdlControls&) = delete;
    SdlControls& operator=(const SdlControls&) = delete;

    // Feeds Input with the game's key of this event, if it is one. True when the event was a
    // key or a gamepad's.
    bool Handle(const SDL_Event& event);

private:
    void Open(int deviceIndex);
    void Close(SDL_JoystickID id);

    bool started_ = false;
    std::vector<SDL_GameController*> pads_;
    // Where each pad's stick last pointed: -1 left, 0 middle, +1 right (a push decides once,
    // until the stick comes back to the middle).
    std::vector<int> stickSide_;
};
