#pragma once
#include <memory>

#include "platform/Backend.h"

struct HeadlessOptions {
    int width = 1080;  // the simulated screen, pixels
    int height = 1920;
    float frameStep = 1.0f / 60.0f; // seconds of game time per frame
};

// No window and no sound device. The screen is a fixed size; nothing is drawn until a
// screenshot is asked for, and then the very renderer the window uses draws into an
// offscreen surface. Audio plays nothing but keeps each clip's real length, measured on the
// game clock, so waits last as long as in the window. PollEvents reads nothing: the driver
// feeds Input itself.
std::unique_ptr<Backend> CreateHeadlessBackend(const HeadlessOptions& options = {});
