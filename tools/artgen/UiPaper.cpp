// Paper pieces: the swipe card, popup panel, day-end bill, toast strip and the PAID stamp.
#include <cmath>

#include "UiParts.h"

namespace artgen::ui {
namespace {

const Colour kInkBrown = Colour::Hex(0x9C7444);

// Stacks three translucent layers, largest first, so the shadow is densest where they overlap and
// fades at the rim. It falls twice as far down as sideways. An alpha of 0.5 gives each layer about
// 0.167 and the overlap about 0.42, because translucent layers do not simply add up.
void DropShadow(cairo_t* cr, double x, double y, double w, double h, double radius, double offset, double alpha) {
    for (int i = 3; i >= 1; --i) {
        RoundedRect(cr, x + offset * 0.5 - i, y + offset - i * 0.5, w + 2.0 * i, h + 2.0 * i, radius + i);
        SetColour(cr, Colour::Hex(0x2A1608), alpha / 3.0);
        cairo_fill(cr);
    }
}

}  // namespace

// Darkens the paper towards its border with strokes centred on the outline. The clip removes their
// outer halves, so the widest, 120, reaches 60 units inwards and the narrowest only 3. All six
// overlap at the very edge, where a strength of 1.5 builds up to about 0.52 opacity.
void EdgeBurn(cairo_t* cr, double x, double y, double w, double h, double radius, const Colour& burn,
              double strength) {
    SavedState saved(cr);
    RoundedRect(cr, x, y, w, h, radius);
    cairo_clip(cr);
    const double widths[] = {120.0, 80.0, 50.0, 28.0, 14.0, 6.0};
    const double alphas[] = {0.03, 0.04, 0.05, 0.07, 0.1, 0.16};
    for (int i = 0; i < 6; ++i) {
        // The path is rebuilt on each pass because cairo_stroke consumes it.
        RoundedRect(cr, x, y, w, h, radius);
        SetColour(cr, burn, alphas[i] * strength);
        cairo_set_line_width(cr, widths[i]);
        cairo_stroke(cr);
    }
}

// Layers a radial base, stains, fibres, burnt edges and an outline. The random draws come from the
// caller's generator, so adding, removing or reordering one changes the marks that follow, and any
// draws the caller made earlier matter too.
void Parchment(cairo_t* cr, double x, double y, double w, double h, double radius, ArtRandom& rng) {
    cairo_pattern_t* fill =
        cairo_pattern_create_radial(x + w * 0.45, y + h * 0.4, 20.0, x + w * 0.5, y + h * 0.5, std::fmax(w, h) * 0.7);
    cairo_pattern_add_color_stop_rgb(fill, 0.0, 0.97, 0.93, 0.83);
    cairo_pattern_add_color_stop_rgb(fill, 1.0, 0.91, 0.82, 0.63);
    RoundedRect(cr, x, y, w, h, radius);
    cairo_set_source(cr, fill);
    cairo_fill(cr);
    cairo_pattern_destroy(fill);
    {
        // Stain centres lie inside the sheet but their radii can cross its edge, so the clip keeps
        // them on the paper.
        SavedState saved(cr);
        RoundedRect(cr, x, y, w, h, radius);
        cairo_clip(cr);
        // Stains and fibres scale with area to keep a similar density at each size. The card's 892
        // by 1292 sheet gets 4 + 9 = 13 stains and 460 fibres.
        const int stains = 4 + static_cast<int>(w * h / 120000.0);
        for (int i = 0; i < stains; ++i) {
            // Each draw has its own statement because C++ leaves the evaluation order of function
            // arguments unspecified, and swapped draws would alter the picture.
            const double r = rng.Between(0.06, 0.22) * std::fmin(w, h);
            const double sx = x + rng.Between(0.0, w);
            const double sy = y + rng.Between(0.0, h);
            const double alpha = rng.Between(0.05, 0.12);
            cairo_pattern_t* stain = cairo_pattern_create_radial(sx, sy, 0.0, sx, sy, r);
            cairo_pattern_add_color_stop_rgba(stain, 0.0, 0.78, 0.64, 0.42, alpha);
            // Opacity still holds 60% at four fifths of the radius, then drops to zero, which
            // gives the blot a visible but soft rim.
            cairo_pattern_add_color_stop_rgba(stain, 0.8, 0.78, 0.64, 0.42, alpha * 0.6);
            cairo_pattern_add_color_stop_rgba(stain, 1.0, 0.78, 0.64, 0.42, 0.0);
            cairo_set_source(cr, stain);
            cairo_arc(cr, sx, sy, r, 0.0, 2.0 * M_PI);
            cairo_fill(cr);
            cairo_pattern_destroy(stain);
        }
        const int fibres = static_cast<int>(w * h / 2500.0);
        for (int i = 0; i < fibres; ++i) {
            const double fx = x + rng.Between(0.0, w);
            const double fy = y + rng.Between(0.0, h);
            const double a = rng.Between(0.0, M_PI);
            const double len = rng.Between(6.0, 22.0);
            cairo_move_to(cr, fx, fy);
            // The two control points are pushed 2 units in opposite vertical directions, bending
            // the fibre into a slight S.
            cairo_rel_curve_to(cr, len * 0.3 * std::cos(a), len * 0.3 * std::sin(a) + 2.0, len * 0.7 * std::cos(a),
                               len * 0.7 * std::sin(a) - 2.0, len * std::cos(a), len * std::sin(a));
            SetColour(cr, Colour::Hex(0x8A6A3A), rng.Between(0.05, 0.12));
            cairo_set_line_width(cr, 1.0);
            cairo_stroke(cr);
        }
    }
    EdgeBurn(cr, x, y, w, h, radius, Colour::Hex(0x8A5A2A), 1.5);
    // Drawn after the clips are gone, so the full 3-unit line shows, half of it outside the sheet.
    // Callers must leave at least 1.5 units of room around it; PaintCard leaves 4.
    RoundedRect(cr, x, y, w, h, radius);
    SetColour(cr, kInkBrown);
    cairo_set_line_width(cr, 3.0);
    cairo_stroke(cr);
}

void PaintCard(const Canvas& canvas) {
    cairo_t* cr = canvas.Cr();
    const double w = canvas.Width();
    const double h = canvas.Height();
    ArtRandom rng = ArtRandom::For("card", 0);
    Parchment(cr, 4.0, 4.0, w - 8.0, h - 8.0, 44.0, rng);
    // A fine double border with little diamonds at the corners.
    RoundedRect(cr, 34.0, 34.0, w - 68.0, h - 68.0, 24.0);
    SetColour(cr, Colour::Hex(0xB8915A), 0.6);
    cairo_set_line_width(cr, 3.0);
    cairo_stroke(cr);
    RoundedRect(cr, 46.0, 46.0, w - 92.0, h - 92.0, 16.0);
    SetColour(cr, Colour::Hex(0xB8915A), 0.4);
    cairo_set_line_width(cr, 1.5);
    cairo_stroke(cr);
    // Diamonds sit on the square corners of the inner border, hiding the middle of each rounded
    // bend: the bend passes about 6.6 units from the corner, while a diamond reaches about 7.8
    // along the diagonal.
    for (double cx : {46.0, w - 46.0}) {
        for (double cy : {46.0, h - 46.0}) {
            cairo_move_to(cr, cx, cy - 11.0);
            cairo_line_to(cr, cx + 11.0, cy);
            cairo_line_to(cr, cx, cy + 11.0);
            cairo_line_to(cr, cx - 11.0, cy);
            cairo_close_path(cr);
            FillAndOutline(cr, Colour::Hex(0xE9D3A5), Colour::Hex(0xB8915A), 2.0);
        }
    }
    // Grain works on the whole surface, so it comes last to cover the borders and diamonds as well
    // as the paper.
    AddGrain(canvas.Surface(), 0.045, 6.0, 21);
    AddGrain(canvas.Surface(), 0.03, 1.4, 22);
}

// Builds a wooden frame with a parchment sheet set into it. Boards and sheet share one generator,
// so changing the boards' random widths also changes the stains on the paper.
void PaintPanel(const Canvas& canvas) {
    cairo_t* cr = canvas.Cr();
    const double w = canvas.Width();
    const double h = canvas.Height();
    ArtRandom rng = ArtRandom::For("panel", 0);
    DropShadow(cr, 6.0, 6.0, w - 14.0, h - 14.0, 48.0, 8.0, 0.5);
    {
        SavedState saved(cr);
        RoundedRect(cr, 4.0, 4.0, w - 14.0, h - 14.0, 48.0);
        cairo_clip(cr);
        // Boards are laid until they pass the right side, and the clip trims the last one. At
        // width 900 that takes five to seven boards.
        for (double x = 0.0; x < w;) {
            const double pw = rng.Between(130.0, 190.0);
            WoodBoard(cr, x, 0.0, pw, h, Colour::Hex(0x7A4A2A), rng, true);
            x += pw;
        }
    }
    RoundedRect(cr, 4.0, 4.0, w - 14.0, h - 14.0, 48.0);
    SetColour(cr, Colour::Hex(0x2E1A0C));
    cairo_set_line_width(cr, 5.0);
    cairo_stroke(cr);
    RoundedRect(cr, 12.0, 12.0, w - 30.0, h - 30.0, 40.0);
    SetColour(cr, Colour::Hex(0xE8B872), 0.35);
    cairo_set_line_width(cr, 2.0);
    cairo_stroke(cr);
    const double inset = 46.0;
    // This dark rectangle shows around the parchment as a 4-unit line at the sides, 2 above and 6
    // below, suggesting light from above.
    RoundedRect(cr, inset - 4.0, inset - 2.0, w - 2.0 * inset - 2.0, h - 2.0 * inset - 2.0, 26.0);
    SetColour(cr, Colour::Hex(0x2E1A0C), 0.6);
    cairo_fill(cr);
    Parchment(cr, inset, inset, w - 2.0 * inset - 10.0, h - 2.0 * inset - 10.0, 24.0, rng);
    // The right and bottom nails use 36 because the frame ends 10 units short of the canvas there,
    // leaving room for the shadow.
    for (double x : {26.0, w - 36.0}) {
        for (double y : {26.0, h - 36.0}) Nail(cr, x, y, 11.0);
    }
    AddGrain(canvas.Surface(), 0.04, 4.0, 31);
}

void PaintBill(const Canvas& canvas) {
    cairo_t* cr = canvas.Cr();
    const double w = canvas.Width();
    const double h = canvas.Height();
    ArtRandom rng = ArtRandom::For("bill", 0);
    const double left = 16.0;
    const double right = w - 24.0;
    const double top = 12.0;
    const double teeth = 20.0;
    const double bottom = h - 40.0;
    // Traces the receipt clockwise from the upper left, then cuts the teeth from right to left.
    // The offsets let shadow and paper share exactly one shape.
    auto outline = [&](double dx, double dy) {
        cairo_new_sub_path(cr);
        cairo_move_to(cr, left + dx, top + 18.0 + dy);
        cairo_arc(cr, left + 18.0 + dx, top + 18.0 + dy, 18.0, M_PI, 1.5 * M_PI);
        cairo_arc(cr, right - 18.0 + dx, top + 18.0 + dy, 18.0, 1.5 * M_PI, 2.0 * M_PI);
        cairo_line_to(cr, right + dx, bottom + dy);
        // A whole number of teeth is fitted by adjusting the step, so the last one ends exactly at
        // the left side. Width 800 gives 760 / 20 = 38 teeth of 20 units; width 810 gives 38 of
        // about 20.3.
        const int n = static_cast<int>((right - left) / teeth);
        const double step = (right - left) / n;
        for (int i = 0; i < n; ++i) {
            const double x = right - i * step;
            cairo_line_to(cr, x - step / 2.0 + dx, bottom + 18.0 + dy);
            cairo_line_to(cr, x - step + dx, bottom + dy);
        }
        cairo_close_path(cr);
    };
    outline(7.0, 9.0);
    SetColour(cr, Colour::Hex(0x2A1608), 0.3);
    cairo_fill(cr);
    cairo_pattern_t* paper = cairo_pattern_create_linear(0.0, top, 0.0, bottom);
    cairo_pattern_add_color_stop_rgb(paper, 0.0, 0.99, 0.97, 0.91);
    cairo_pattern_add_color_stop_rgb(paper, 1.0, 0.95, 0.91, 0.82);
    outline(0.0, 0.0);
    cairo_set_source(cr, paper);
    // Keeps the path so the outline below can stroke it. The pattern can be released next because
    // the context holds its own reference.
    cairo_fill_preserve(cr);
    cairo_pattern_destroy(paper);
    SetColour(cr, Colour::Hex(0xB89A70));
    cairo_set_line_width(cr, 2.5);
    cairo_stroke(cr);
    // Ledger ruling: a double rule under the heading, fine lines, a heavy rule above the total.
    for (double y : {136.0, 144.0}) {
        cairo_move_to(cr, left + 40.0, y);
        cairo_line_to(cr, right - 40.0, y);
    }
    SetColour(cr, Colour::Hex(0x8A6A48), 0.5);
    cairo_set_line_width(cr, 2.5);
    cairo_stroke(cr);
    // All lines join one path and are stroked together below. At height 1000 there are ten, from y
    // 210 to 768, clear of the heavy rule at 850.
    for (double y = 210.0; y < bottom - 160.0; y += 62.0) {
        cairo_move_to(cr, left + 40.0, y);
        cairo_line_to(cr, right - 40.0, y);
    }
    const double dots[] = {2.0, 6.0};
    cairo_set_dash(cr, dots, 2, 0.0);
    SetColour(cr, Colour::Hex(0x8A6A48), 0.35);
    cairo_set_line_width(cr, 2.0);
    cairo_stroke(cr);
    // Without this reset the heavy rule and the watermark ring would be dotted too.
    cairo_set_dash(cr, nullptr, 0, 0.0);
    cairo_move_to(cr, left + 40.0, bottom - 110.0);
    cairo_line_to(cr, right - 40.0, bottom - 110.0);
    SetColour(cr, Colour::Hex(0x8A6A48), 0.6);
    cairo_set_line_width(cr, 4.0);
    cairo_stroke(cr);
    // A faint coin watermark.
    cairo_arc(cr, w / 2.0, h * 0.5, 150.0, 0.0, 2.0 * M_PI);
    SetColour(cr, Colour::Hex(0xC8A46A), 0.08);
    cairo_set_line_width(cr, 16.0);
    cairo_stroke(cr);
    StarPath(cr, w / 2.0, h * 0.5, 90.0, 38.0);
    SetColour(cr, Colour::Hex(0xC8A46A), 0.07);
    cairo_fill(cr);
    (void)rng;
    AddGrain(canvas.Surface(), 0.03, 3.0, 41);
}

void PaintToast(const Canvas& canvas) {
    cairo_t* cr = canvas.Cr();
    const double w = canvas.Width();
    const double h = canvas.Height();
    // A radius of half the height turns the strip into a pill.
    DropShadow(cr, 8.0, 8.0, w - 20.0, h - 22.0, (h - 22.0) / 2.0, 6.0, 0.45);
    RoundedRect(cr, 8.0, 8.0, w - 20.0, h - 22.0, (h - 22.0) / 2.0);
    cairo_pattern_t* fill = cairo_pattern_create_linear(0.0, 8.0, 0.0, h - 14.0);
    cairo_pattern_add_color_stop_rgba(fill, 0.0, 0.30, 0.20, 0.12, 0.94);
    cairo_pattern_add_color_stop_rgba(fill, 1.0, 0.20, 0.12, 0.07, 0.94);
    cairo_set_source(cr, fill);
    cairo_fill_preserve(cr);
    cairo_pattern_destroy(fill);
    SetColour(cr, Colour::Hex(0xD9AE4A));
    cairo_set_line_width(cr, 4.0);
    cairo_stroke(cr);
    // Inset by 10 with a radius 10 smaller, so both outlines share the same end centres; at height
    // 160 the radii are 69 and 59, both centred at x 77 on the left.
    RoundedRect(cr, 18.0, 18.0, w - 40.0, h - 42.0, (h - 42.0) / 2.0);
    SetColour(cr, Colour::Hex(0xD9AE4A), 0.35);
    cairo_set_line_width(cr, 2.0);
    cairo_stroke(cr);
}

void PaintStampPaid(const Canvas& canvas) {
    cairo_t* cr = canvas.Cr();
    const double w = canvas.Width();
    const double h = canvas.Height();
    const Colour ink = Colour::Hex(0xC0392B);
    {
        SavedState saved(cr);
        cairo_translate(cr, w / 2.0, h / 2.0);
        // Tilts the stamp about 9 degrees, right end up. With its thick border it then spans
        // roughly 476 by 253 units, which fits the 560 by 300 canvas.
        cairo_rotate(cr, -0.16);
        const double bw = 440.0;
        const double bh = 170.0;
        RoundedRect(cr, -bw / 2.0, -bh / 2.0, bw, bh, 26.0);
        SetColour(cr, ink);
        cairo_set_line_width(cr, 13.0);
        cairo_stroke(cr);
        RoundedRect(cr, -bw / 2.0 + 18.0, -bh / 2.0 + 18.0, bw - 36.0, bh - 36.0, 14.0);
        cairo_set_line_width(cr, 4.0);
        cairo_stroke(cr);
        cairo_select_font_face(cr, "DejaVu Serif", CAIRO_FONT_SLANT_NORMAL, CAIRO_FONT_WEIGHT_BOLD);
        cairo_set_font_size(cr, 112.0);
        cairo_text_extents_t extents;
        cairo_text_extents(cr, "PAID", &extents);
        // Centres the inked shape, not the text origin, by subtracting the bearings. A width of
        // 300 with a bearing of 4 starts at -154, so the ink runs from -150 to 150. Font and size
        // must be set before measuring.
        cairo_move_to(cr, -extents.width / 2.0 - extents.x_bearing, -extents.height / 2.0 - extents.y_bearing);
        cairo_text_path(cr, "PAID");
        SetColour(cr, ink);
        cairo_fill(cr);
        for (double side : {-1.0, 1.0}) {
            // Placed from the measured width, so the stars keep 20 units between their tips'
            // radius and the word whichever font is found.
            StarPath(cr, side * (extents.width / 2.0 + 34.0), 0.0, 14.0, 6.0);
            cairo_fill(cr);
        }
    }
    // Wear runs after the tilt is undone and all ink is down, so the borders, word and stars are
    // worn together as one print.
    Wear(canvas.Surface(), 0.42, 5.0, 51);
    Wear(canvas.Surface(), 0.62, 1.6, 52);
}

}  // namespace artgen::ui
