#pragma once

#include "platform/Label.h"
#include "platform/sdl/FontLibrary.h"

struct SDL_Surface;

// The largest side of a text surface when the renderer names no limit of its own.
inline constexpr int MAX_TEXT_SURFACE_SIDE = 8192;

// Lays out a label's runs with the shared label layout (platform/LabelLayout.h: word wrapping at
// spaces within `boxWidth` when the label wraps, shrinking towards its minFontSize when the text
// would not fit `boxHeight`), measured by these fonts, and renders them, each in its own colour
// and weight, onto one transparent surface exactly as large as the text. Neither side of the
// surface exceeds maxSide: a line running past it (a label that does not wrap) is cut there, and
// lines below it are left out; so are the lines below the box of a wrapping label that has shrunk
// to its minFontSize and still does not fit. Returns nullptr for empty text or when no font
// exists; the caller frees the surface.
SDL_Surface* RenderLabelText(FontLibrary& fonts, const Label& label, float pixelSize, float boxWidth, float boxHeight,
                             int maxSide = MAX_TEXT_SURFACE_SIDE);
