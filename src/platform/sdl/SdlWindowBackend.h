#pragma once
#include <memory>
#include <string>

#include "platform/Backend.h"
#include "platform/sdl/RenderChoice.h"

struct WindowOptions {
    std::string title = "Guildhall";
    int width = 540;   // window size in screen points (portrait)
    int height = 960;
    bool vsync = true; // asked of the renderer; frames are paced to the display's interval either way
    // Which renderer draws (see ChooseRenderPath); the choice and its reason are logged.
    RendererPreference renderer = RendererPreference::Auto;
    // A window only watched (a replay, the game playing itself): its clicks, keys and touches
    // reach nobody; closing it still asks to quit.
    bool watchOnly = false;
    // The window opens where it stood last time, at its size then (kept in the preferences), and
    // keeps where it stands now for the next launch. Off when the size was asked for.
    bool rememberPlace = true;
};

// A resizable, high-DPI aware window drawn with SDL_Renderer, SDL2_ttf text and SDL2_mixer
// sound (or silent, clock-timed audio when the machine has no sound device). Mouse and touch
// both act as the one finger; Escape and the phone's back button are the back key.
// Throws BackendUnavailable with a one-line message when no display can be opened (SDL's
// invisible "offscreen" and "dummy" drivers count as a display only when SDL_VIDEODRIVER
// names them, as benchmarks do).
std::unique_ptr<Backend> CreateWindowBackend(const WindowOptions& options = {});
