#pragma once

#include "platform/Label.h"
#include "platform/sdl/FontLibrary.h"

struct SDL_Surface;

// Lays out a label's runs (word wrapping at spaces within `boxWidth` when the label wraps,
// shrinking towards its minFontSize when the text would not fit `boxHeight`) and renders them,
// each in its own colour and weight, onto one transparent surface exactly as large as the text.
// Lines are aligned by the label's horizontal alignment. Returns nullptr for empty text or
// when no font exists; the caller frees the surface.
SDL_Surface* RenderLabelText(FontLibrary& fonts, const Label& label, float pixelSize, float boxWidth, float boxHeight);
