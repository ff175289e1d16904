#pragma once
// The look every small icon shares: a flat two-tone shade with a soft outline, over a drop
// shadow.
#include "Canvas.h"

namespace artgen {

inline constexpr double kOutline = 3.2;

// Paints `draw` into a group, lays a soft drop shadow under it, then the picture itself.
template <typename Draw>
void WithShadow(cairo_t* cr, Draw draw) {
    cairo_push_group(cr);
    draw();
    cairo_pattern_t* picture = cairo_pop_group(cr);
    {
        SavedState saved(cr);
        cairo_translate(cr, 2.5, 3.5);
        cairo_set_source_rgba(cr, 0.2, 0.1, 0.05, 0.28);
        cairo_mask(cr, picture);
    }
    cairo_set_source(cr, picture);
    cairo_paint(cr);
    cairo_pattern_destroy(picture);
}

// Fills the path returned by `path` with a two-tone flat shade and outlines it.
template <typename Path>
void Shaded(cairo_t* cr, const Colour& base, Path path, double dx = -4.0, double dy = -4.0) {
    cairo_new_path(cr);
    path();
    SetColour(cr, base.Darker(0.2));
    cairo_fill_preserve(cr);
    {
        SavedState saved(cr);
        cairo_clip(cr);
        cairo_translate(cr, dx, dy);
        path();
        SetColour(cr, base);
        cairo_fill(cr);
    }
    path();
    StrokeRound(cr, base.Darker(0.6), kOutline);
}

}  // namespace artgen
