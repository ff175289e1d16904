#pragma once
#include <memory>

#include "platform/Backend.h"
#include "platform/sdl/RenderChoice.h"

// The simulated player's game shown in a real window (`--autoplay DAYS --window`): the window
// draws every frame, paced to its display, and hands nobody its clicks or keys; the game's time
// still goes in steps of `frameStep`, so the play is the very play the headless autoplay makes,
// and its frame log (`--frame-log`) times the path a player's window takes.
// Throws BackendUnavailable where no window can be opened.
std::unique_ptr<Backend> CreateWatchedWindow(int width, int height, float frameStep, RendererPreference renderer);
