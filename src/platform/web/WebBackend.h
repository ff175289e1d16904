#pragma once
#include <memory>

#include "platform/Backend.h"

// The game in a browser page: draws on the page's canvas (CanvasRenderer), plays through Web
// Audio (WebAudio), takes pointer and touch events as the one finger, the browser's back
// navigation and Escape as the back key, and the page being hidden as going to the background.
// The page calls into it between frames; the events wait in Input until the next frame.
std::unique_ptr<Backend> CreateWebBackend();
