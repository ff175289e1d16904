#pragma once
// Paints a portrait look: a bust on a round, parchment-framed medallion with a transparent
// outside, drawn in a 256-unit design space and scaled to the canvas.
#include "Canvas.h"
#include "PortraitLook.h"

namespace artgen {

void PaintPortrait(const Canvas& canvas, const PortraitLook& look);

}  // namespace artgen
