#pragma once
// Painters of the screen pieces, shared between their source files.
#include <cairo.h>

#include "ArtRandom.h"
#include "Canvas.h"
#include "Colour.h"

namespace artgen::ui {

// A wooden board with grain lines and the odd knot; `vertical` runs the grain up and down.
void WoodBoard(cairo_t* cr, double x, double y, double w, double h, const Colour& base, ArtRandom& rng,
               bool vertical, bool knots = true);
// Darkens the inside of the current clip towards the edge of the rounded rectangle.
void EdgeBurn(cairo_t* cr, double x, double y, double w, double h, double radius, const Colour& burn,
              double strength);
// A parchment sheet in a rounded rectangle: warm fill, soft stains and a burnt edge.
void Parchment(cairo_t* cr, double x, double y, double w, double h, double radius, ArtRandom& rng);
// A brass nail head.
void Nail(cairo_t* cr, double x, double y, double r);

void PaintBackground(const Canvas& canvas);
void PaintHeader(const Canvas& canvas);
void PaintCard(const Canvas& canvas);
void PaintPanel(const Canvas& canvas);
void PaintBill(const Canvas& canvas);
void PaintToast(const Canvas& canvas);
void PaintStampPaid(const Canvas& canvas);
void PaintButton(const Canvas& canvas, bool pressed);
void PaintRarityStar(const Canvas& canvas);
void PaintConfetti(const Canvas& canvas);
void PaintTreasureChest(const Canvas& canvas);
void PaintQuestSeal(const Canvas& canvas);
// A pointing hand over a tap target: resting above it, or pressing down with a ring.
void PaintHand(const Canvas& canvas, bool pressing);
// The tutorial's pointing hand: the index finger up, its tip at (92, 18) of 256 x 320, out of
// a wax-red sleeve at the foot.
void PaintPointingHand(const Canvas& canvas);

}  // namespace artgen::ui
