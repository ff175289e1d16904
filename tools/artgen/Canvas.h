#pragma once
// A drawing surface with its Cairo context, plus the small shape helpers every picture uses.
#include <cairo.h>

#include <cstdint>
#include <filesystem>

#include "Colour.h"

namespace artgen {

class Canvas {
public:
    Canvas(int width, int height);
    ~Canvas();
    Canvas(const Canvas&) = delete;
    Canvas& operator=(const Canvas&) = delete;

    cairo_t* Cr() const { return cr_; }
    cairo_surface_t* Surface() const { return surface_; }
    int Width() const { return width_; }
    int Height() const { return height_; }

    // Writes the picture as a PNG with alpha; throws std::runtime_error on failure.
    void WritePng(const std::filesystem::path& file) const;

private:
    int width_;
    int height_;
    cairo_surface_t* surface_;
    cairo_t* cr_;
};

// Saves and restores the context state around a block.
class SavedState {
public:
    explicit SavedState(cairo_t* cr) : cr_(cr) { cairo_save(cr_); }
    ~SavedState() { cairo_restore(cr_); }
    SavedState(const SavedState&) = delete;
    SavedState& operator=(const SavedState&) = delete;

private:
    cairo_t* cr_;
};

void SetColour(cairo_t* cr, const Colour& c, double alpha = 1.0);
void RoundedRect(cairo_t* cr, double x, double y, double w, double h, double radius);
void Ellipse(cairo_t* cr, double cx, double cy, double rx, double ry);
// Fills the current path and strokes it with a soft outline (round joins); clears the path.
void FillAndOutline(cairo_t* cr, const Colour& fill, const Colour& outline, double width);
// Strokes a line with round caps; clears the path.
void StrokeRound(cairo_t* cr, const Colour& c, double width, double alpha = 1.0);
// Five-pointed star path centred at (cx, cy).
void StarPath(cairo_t* cr, double cx, double cy, double outer, double inner, double rotation = 0.0);

// Shades the visible pixels of the surface with smooth value noise: each pixel's colour is
// scaled by 1 + strength * noise, noise in [-1, 1], at feature size `scale` pixels.
void AddGrain(cairo_surface_t* surface, double strength, double scale, std::uint64_t seed);

// Wears ink away like a rubber stamp: pixels where the noise rises above `threshold`
// (in [-1, 1]) fade out, at feature size `scale` pixels.
void Wear(cairo_surface_t* surface, double threshold, double scale, std::uint64_t seed);

}  // namespace artgen
