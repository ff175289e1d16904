// Wooden pieces: the guild hall's wall behind everything and the strip along the top.
#include <cmath>

#include "UiParts.h"

namespace artgen::ui {
namespace {

// Paints a board with its corner at the origin and its grain along y; callers move and turn the
// context first. The number of random draws depends on the width and on `withKnots`, so changing
// one board alters the look of those drawn later from the same generator.
void VerticalBoard(cairo_t* cr, double w, double h, const Colour& base, ArtRandom& rng, bool withKnots = true) {
    SavedState saved(cr);
    // Grain lines run past the ends and knots can reach over the sides; this clip cuts them off at
    // the board's edge.
    cairo_rectangle(cr, 0.0, 0.0, w, h);
    cairo_clip(cr);
    SetColour(cr, base);
    cairo_paint(cr);
    // Rounded across its width: darker towards both edges.
    cairo_pattern_t* across = cairo_pattern_create_linear(0.0, 0.0, w, 0.0);
    cairo_pattern_add_color_stop_rgba(across, 0.0, 0.1, 0.05, 0.02, 0.25);
    cairo_pattern_add_color_stop_rgba(across, 0.25, 1.0, 0.9, 0.7, 0.06);
    cairo_pattern_add_color_stop_rgba(across, 0.8, 0.1, 0.05, 0.02, 0.0);
    cairo_pattern_add_color_stop_rgba(across, 1.0, 0.1, 0.05, 0.02, 0.3);
    cairo_set_source(cr, across);
    cairo_paint(cr);
    cairo_pattern_destroy(across);

    // Wider boards get more lines: a width of 180 gives 20 + 3 = 23, and 48 gives 5 + 3 = 8.
    const int lines = static_cast<int>(w / 9.0) + 3;
    for (int i = 0; i < lines; ++i) {
        const double x0 = rng.Between(0.0, w);
        const double amplitude = rng.Between(1.5, 7.0);
        const double wave = rng.Between(120.0, 420.0);
        const double phase = rng.Between(0.0, 6.28);
        const double drift = rng.Between(-0.02, 0.02);
        cairo_move_to(cr, x0, -10.0);
        // Starts above the board and runs on until y is more than 4 units past the foot, so no
        // line end shows inside the clip.
        for (double y = 0.0; y <= h + 20.0; y += 16.0) {
            // A slow lean plus a sine. At the largest drift of 0.02 a line moves about 27 units
            // sideways over a board 1340 long, and it sways by up to 7 around that.
            cairo_line_to(cr, x0 + drift * y + amplitude * std::sin(y / wave * 6.28 + phase), y);
        }
        const bool dark = rng.Chance(0.75);
        SetColour(cr, dark ? base.Darker(0.45) : base.Lighter(0.25), rng.Between(0.12, 0.3));
        cairo_set_line_width(cr, rng.Between(0.8, 2.6));
        cairo_stroke(cr);
    }
    // Without knots the generator isn't asked at all, so the flag also changes what the next board
    // gets.
    const int knots = withKnots ? rng.Range(0, 2) : 0;
    for (int k = 0; k < knots; ++k) {
        const double kx = rng.Between(w * 0.25, w * 0.75);
        // Keeps the upper bound above the lower one on short boards. At h = 60 the range is 40 to
        // 41, where h - 40 alone would give 20.
        const double ky = rng.Between(40.0, std::fmax(41.0, h - 40.0));
        // The cap keeps knots in proportion on narrow boards. At a width of 48 it is about 6.9,
        // below the smallest draw of 7, so it decides the size there; at 180 it is about 25.7 and
        // has no effect.
        const double r = std::fmin(rng.Between(7.0, 14.0), w / 7.0);
        // From the outermost ring inwards, so the filled core comes last. The rings grow faster
        // along the grain than across it: the core is r by 1.6 r and the outer ring 2.8 r by 4.9
        // r.
        for (int ring = 3; ring >= 0; --ring) {
            Ellipse(cr, kx, ky, r * (1.0 + ring * 0.6), r * (1.6 + ring * 1.1));
            SetColour(cr, base.Darker(0.5), ring == 0 ? 0.5 : 0.15);
            if (ring == 0) {
                cairo_fill(cr);
            } else {
                cairo_set_line_width(cr, 1.6);
                cairo_stroke(cr);
            }
        }
    }
    // A light line on the left edge and a dark one on the right separate neighbouring boards. On a
    // board laid flat by WoodBoard, the light one ends up at the bottom and the dark one at the
    // top.
    cairo_move_to(cr, 1.5, 0.0);
    cairo_line_to(cr, 1.5, h);
    SetColour(cr, base.Lighter(0.4), 0.35);
    cairo_set_line_width(cr, 3.0);
    cairo_stroke(cr);
    cairo_move_to(cr, w - 2.0, 0.0);
    cairo_line_to(cr, w - 2.0, h);
    SetColour(cr, Colour::Hex(0x1E0F08), 0.8);
    cairo_set_line_width(cr, 4.0);
    cairo_stroke(cr);
}

// `x` is the candle's middle and `base` the lowest point of its dish; the heights are measured
// upwards from there.
void Candle(cairo_t* cr, double x, double base) {
    // Warm glow first, then the candle on its brass dish.
    const double flameY = base - 118.0;
    cairo_pattern_t* glow = cairo_pattern_create_radial(x, flameY, 6.0, x, flameY, 460.0);
    cairo_pattern_add_color_stop_rgba(glow, 0.0, 1.0, 0.88, 0.55, 0.6);
    cairo_pattern_add_color_stop_rgba(glow, 0.25, 1.0, 0.72, 0.36, 0.2);
    cairo_pattern_add_color_stop_rgba(glow, 1.0, 1.0, 0.6, 0.3, 0.0);
    cairo_set_source(cr, glow);
    // Paints without a clip of its own, so the glow falls on whatever is already there; the
    // candles must therefore come after the wall and board. It has faded to nothing at 460 units
    // and leaves the rest unchanged.
    cairo_paint(cr);
    cairo_pattern_destroy(glow);
    const Colour wax = Colour::Hex(0xF4E6C8);
    cairo_new_path(cr);
    cairo_move_to(cr, x - 20.0, base - 14.0);
    cairo_line_to(cr, x - 20.0, base - 92.0);
    cairo_curve_to(cr, x - 10.0, base - 98.0, x + 10.0, base - 98.0, x + 20.0, base - 92.0);
    cairo_line_to(cr, x + 20.0, base - 14.0);
    cairo_close_path(cr);
    FillAndOutline(cr, wax, Colour::Hex(0x6A4A2A), 3.0);
    // A run of wax down the right side, followed by a highlight on the left and then the wick.
    cairo_move_to(cr, x + 8.0, base - 94.0);
    cairo_curve_to(cr, x + 10.0, base - 80.0, x + 14.0, base - 76.0, x + 12.0, base - 66.0);
    StrokeRound(cr, wax.Darker(0.12), 5.0);
    cairo_move_to(cr, x - 10.0, base - 88.0);
    cairo_line_to(cr, x - 10.0, base - 30.0);
    StrokeRound(cr, Colour::Hex(0xFFFFFF), 4.0, 0.5);
    cairo_move_to(cr, x, base - 96.0);
    cairo_line_to(cr, x, base - 104.0);
    StrokeRound(cr, Colour::Hex(0x2A1A10), 2.5);
    cairo_new_path(cr);
    // Two mirrored curves meet in a point at the top. The flame reaches down to base - 100 and so
    // covers the tip of the wick, which ends at base - 104.
    cairo_move_to(cr, x, base - 138.0);
    cairo_curve_to(cr, x + 14.0, base - 118.0, x + 12.0, base - 102.0, x, base - 100.0);
    cairo_curve_to(cr, x - 12.0, base - 102.0, x - 14.0, base - 118.0, x, base - 138.0);
    cairo_close_path(cr);
    SetColour(cr, Colour::Hex(0xF9A33A));
    cairo_fill(cr);
    Ellipse(cr, x, base - 110.0, 5.0, 8.0);
    SetColour(cr, Colour::Hex(0xFFF2B0));
    cairo_fill(cr);
    // Comes last so the dish hides the candle's flat foot at base - 14.
    Ellipse(cr, x, base - 10.0, 40.0, 10.0);
    FillAndOutline(cr, Colour::Hex(0xC9962E), Colour::Hex(0x4A2E10), 3.0);
}

// `x` and `y` give the top left corner before turning, and `angle` is in radians, positive
// clockwise: -0.08 tips the note about 4.6 degrees to the left.
void PinnedNote(cairo_t* cr, double x, double y, double w, double h, double angle, const Colour& pin) {
    SavedState saved(cr);
    // The origin moves to the note's middle, so it turns in place; the coordinates below count
    // from there.
    cairo_translate(cr, x + w / 2.0, y + h / 2.0);
    cairo_rotate(cr, angle);
    RoundedRect(cr, -w / 2.0 + 5.0, -h / 2.0 + 7.0, w, h, 4.0);
    SetColour(cr, Colour::Hex(0x2A1608), 0.35);
    cairo_fill(cr);
    RoundedRect(cr, -w / 2.0, -h / 2.0, w, h, 4.0);
    FillAndOutline(cr, Colour::Hex(0xF1E2C2), Colour::Hex(0xA88A60), 2.0);
    for (double ly = -h / 2.0 + 34.0; ly < h / 2.0 - 14.0; ly += 20.0) {
        cairo_move_to(cr, -w / 2.0 + 16.0, ly);
        // The uneven line ends come from the line's own height and not from a generator, so adding
        // a note doesn't disturb the wood painted later.
        cairo_line_to(cr, w / 2.0 - 16.0 - std::fmod(ly * 7.0, 30.0), ly);
    }
    // The lines are gathered in one path and stroked once.
    StrokeRound(cr, Colour::Hex(0x8A6A48), 3.0, 0.45);
    cairo_arc(cr, 0.0, -h / 2.0 + 14.0, 8.0, 0.0, 2.0 * M_PI);
    FillAndOutline(cr, pin, pin.Darker(0.6), 2.0);
    cairo_arc(cr, -2.5, -h / 2.0 + 11.5, 2.5, 0.0, 2.0 * M_PI);
    SetColour(cr, Colour::Hex(0xFFFFFF), 0.8);
    cairo_fill(cr);
}

// Place and size are fixed numbers and don't follow the canvas. The board spans y from 340 to
// 1680, between the two beams that PaintBackground puts at 220 and 1780.
void NoticeBoard(cairo_t* cr, ArtRandom& rng) {
    const double x = 60.0;
    const double y = 340.0;
    const double w = 960.0;
    const double h = 1340.0;
    RoundedRect(cr, x + 8.0, y + 14.0, w, h, 14.0);
    SetColour(cr, Colour::Hex(0x1A0D06), 0.45);
    cairo_fill(cr);
    {
        SavedState saved(cr);
        cairo_translate(cr, x, y);
        VerticalBoard(cr, 48.0, h, Colour::Hex(0x6A4026), rng);
        // Adds to the first move, so the second post starts at x + w - 48.
        cairo_translate(cr, w - 48.0, 0.0);
        VerticalBoard(cr, 48.0, h, Colour::Hex(0x6A4026), rng);
    }
    // The rails follow the posts and cover their ends at the corners. After the quarter turn, the
    // board's 48 units of width reach upwards, which is why the origin goes to the rail's lower
    // edge.
    for (double by : {y, y + h - 48.0}) {
        SavedState saved(cr);
        cairo_translate(cr, x, by + 48.0);
        cairo_rotate(cr, -M_PI / 2.0);
        VerticalBoard(cr, 48.0, w, Colour::Hex(0x6E4428), rng);
    }
    // Cork.
    const double cx = x + 48.0;
    const double cy = y + 48.0;
    const double cw = w - 96.0;
    const double ch = h - 96.0;
    cairo_rectangle(cr, cx, cy, cw, ch);
    SetColour(cr, Colour::Hex(0xB9875A));
    cairo_fill(cr);
    for (int i = 0; i < 5000; ++i) {
        // Only the centres are kept within the cork, so a fleck can stick out by up to 3.2 units.
        // The edge line stroked afterwards reaches 4 units to either side and passes over those.
        cairo_arc(cr, cx + rng.Between(0.0, cw), cy + rng.Between(0.0, ch), rng.Between(1.0, 3.2), 0.0, 2.0 * M_PI);
        SetColour(cr, rng.Chance(0.5) ? Colour::Hex(0x8F6340) : Colour::Hex(0xD3A678), rng.Between(0.25, 0.6));
        cairo_fill(cr);
    }
    cairo_rectangle(cr, cx, cy, cw, ch);
    SetColour(cr, Colour::Hex(0x2A1608), 0.5);
    cairo_set_line_width(cr, 8.0);
    cairo_stroke(cr);
    // The four notes keep to the corners and leave a gap of about 400 units in the middle.
    PinnedNote(cr, cx + 24.0, cy + 30.0, 200.0, 150.0, -0.08, Colour::Hex(0xC0392B));
    PinnedNote(cr, cx + cw - 230.0, cy + 40.0, 190.0, 170.0, 0.06, Colour::Hex(0x2E6DB4));
    PinnedNote(cr, cx + 30.0, cy + ch - 190.0, 180.0, 150.0, 0.05, Colour::Hex(0x3A8A4A));
    PinnedNote(cr, cx + cw - 220.0, cy + ch - 200.0, 200.0, 160.0, -0.05, Colour::Hex(0xD9A534));
    // 24 is half the frame's width, which centres the nails where post and rail cross.
    for (double nx : {x + 24.0, x + w - 24.0}) {
        for (double ny : {y + 24.0, y + h - 24.0}) Nail(cr, nx, ny, 9.0);
    }
}

}  // namespace

// Callers give the rectangle as seen on the picture. For a flat board the origin goes to the lower
// left corner and a quarter turn makes the grain run to the right, so width and height swap: the
// beam of w by 80 is painted as a board 80 wide and w long.
void WoodBoard(cairo_t* cr, double x, double y, double w, double h, const Colour& base, ArtRandom& rng,
               bool vertical, bool knots) {
    SavedState saved(cr);
    if (vertical) {
        cairo_translate(cr, x, y);
        VerticalBoard(cr, w, h, base, rng, knots);
    } else {
        cairo_translate(cr, x, y + h);
        cairo_rotate(cr, -M_PI / 2.0);
        VerticalBoard(cr, h, w, base, rng, knots);
    }
}

// Outline and glint scale with `r`. The glint sits up and to the left, matching the light on the
// other pieces.
void Nail(cairo_t* cr, double x, double y, double r) {
    cairo_arc(cr, x, y, r, 0.0, 2.0 * M_PI);
    FillAndOutline(cr, Colour::Hex(0xB8893A), Colour::Hex(0x3A2410), r * 0.3);
    cairo_arc(cr, x - r * 0.3, y - r * 0.3, r * 0.35, 0.0, 2.0 * M_PI);
    SetColour(cr, Colour::Hex(0xFFF0C0), 0.8);
    cairo_fill(cr);
}

// Works from the wall forwards: planks, beams, notice board and candles, then light, darkened
// edges and grain over the whole. A single generator feeds the wood and cork in this order, so a
// change to an early step alters the pattern of the later ones.
void PaintBackground(const Canvas& canvas) {
    cairo_t* cr = canvas.Cr();
    const double w = canvas.Width();
    const double h = canvas.Height();
    ArtRandom rng = ArtRandom::For("background", 0);
    const Colour planks[] = {Colour::Hex(0x8B5A34), Colour::Hex(0x7E5030), Colour::Hex(0x93613A),
                             Colour::Hex(0x855632)};
    // Adds planks until the right edge is passed, and the last one may hang over it. A width of
    // 1080 takes 6 to 8 planks.
    for (double x = 0.0; x < w;) {
        const double pw = rng.Between(150.0, 210.0);
        WoodBoard(cr, x, 0.0, pw, h, rng.Pick(planks), rng, true);
        x += pw;
    }
    for (double by : {220.0, 1780.0}) {
        // The shadow reaches to by + 94 and the beam only to by + 80, so 14 units show below it.
        cairo_rectangle(cr, 0.0, by + 8.0, w, 86.0);
        SetColour(cr, Colour::Hex(0x1A0D06), 0.5);
        cairo_fill(cr);
        WoodBoard(cr, 0.0, by, w, 80.0, Colour::Hex(0x6A4026), rng, false);
        for (double nx = 60.0; nx < w; nx += 240.0) Nail(cr, nx, by + 40.0, 8.0);
    }
    NoticeBoard(cr, rng);
    // Two candles on the low beam, either side of the board.
    Candle(cr, 150.0, 1800.0);
    // Mirrors the left candle. The base at 1800 stands within the beam, which runs from 1780 to
    // 1860.
    Candle(cr, w - 150.0, 1800.0);

    cairo_pattern_t* warm = cairo_pattern_create_radial(w / 2.0, 300.0, 50.0, w / 2.0, 300.0, 1500.0);
    cairo_pattern_add_color_stop_rgba(warm, 0.0, 1.0, 0.8, 0.45, 0.3);
    cairo_pattern_add_color_stop_rgba(warm, 1.0, 1.0, 0.7, 0.4, 0.0);
    cairo_set_source(cr, warm);
    cairo_paint(cr);
    cairo_pattern_destroy(warm);
    // Clear up to 600 units from a point a little above the middle, then darker out to 1250;
    // beyond that the last colour carries on. It follows the glows, so it dims their outer parts
    // as well.
    cairo_pattern_t* vignette = cairo_pattern_create_radial(w / 2.0, h * 0.45, 600.0, w / 2.0, h * 0.45, 1250.0);
    cairo_pattern_add_color_stop_rgba(vignette, 0.0, 0.1, 0.05, 0.02, 0.0);
    cairo_pattern_add_color_stop_rgba(vignette, 1.0, 0.1, 0.05, 0.02, 0.6);
    cairo_set_source(cr, vignette);
    cairo_paint(cr);
    cairo_pattern_destroy(vignette);
    AddGrain(canvas.Surface(), 0.05, 2.5, 11);
}

// The heights are fixed: boards to 178, the brass strip from 176 to 188 and its shadow to 200. The
// canvas height isn't consulted, so a shorter picture would lose the lower parts.
void PaintHeader(const Canvas& canvas) {
    cairo_t* cr = canvas.Cr();
    const double w = canvas.Width();
    ArtRandom rng = ArtRandom::For("header", 0);
    WoodBoard(cr, 0.0, 0.0, w, 92.0, Colour::Hex(0x5E3A22), rng, false);
    WoodBoard(cr, 0.0, 92.0, w, 86.0, Colour::Hex(0x583620), rng, false);
    // One gradient over both boards, so they read as a single surface.
    cairo_pattern_t* shade = cairo_pattern_create_linear(0.0, 0.0, 0.0, 178.0);
    cairo_pattern_add_color_stop_rgba(shade, 0.0, 1.0, 0.85, 0.6, 0.12);
    cairo_pattern_add_color_stop_rgba(shade, 1.0, 0.1, 0.05, 0.02, 0.25);
    cairo_rectangle(cr, 0.0, 0.0, w, 178.0);
    cairo_set_source(cr, shade);
    cairo_fill(cr);
    cairo_pattern_destroy(shade);
    // Starts 2 units above the boards' lower edge, which leaves no gap between wood and brass.
    cairo_rectangle(cr, 0.0, 176.0, w, 12.0);
    cairo_pattern_t* brass = cairo_pattern_create_linear(0.0, 176.0, 0.0, 188.0);
    cairo_pattern_add_color_stop_rgb(brass, 0.0, 0.95, 0.78, 0.4);
    cairo_pattern_add_color_stop_rgb(brass, 1.0, 0.62, 0.44, 0.16);
    cairo_set_source(cr, brass);
    cairo_fill(cr);
    cairo_pattern_destroy(brass);
    // Nails sit on the strip's middle line. Starting at half the spacing keeps them even at both
    // ends when the width is a multiple of 90: 1080 gives 12, from 45 to 1035.
    for (double x = 45.0; x < w; x += 90.0) Nail(cr, x, 182.0, 4.5);
    // Fades to nothing over 12 units, so the strip seems to cast a shadow on what lies below it.
    cairo_pattern_t* drop = cairo_pattern_create_linear(0.0, 188.0, 0.0, 200.0);
    cairo_pattern_add_color_stop_rgba(drop, 0.0, 0.1, 0.05, 0.02, 0.5);
    cairo_pattern_add_color_stop_rgba(drop, 1.0, 0.1, 0.05, 0.02, 0.0);
    cairo_rectangle(cr, 0.0, 188.0, w, 12.0);
    cairo_set_source(cr, drop);
    cairo_fill(cr);
    cairo_pattern_destroy(drop);
    AddGrain(canvas.Surface(), 0.04, 2.0, 12);
}

}  // namespace artgen::ui
