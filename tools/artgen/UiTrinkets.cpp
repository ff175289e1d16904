// Small pieces: buttons, the rarity star, confetti, the treasure chest and the quest seal.
#include <array>
#include <cmath>

#include "UiParts.h"

namespace artgen::ui {

// Works in the canvas's own units, without the scaling the star, chest and hands use, so the
// margins and line widths here stay the same at any size. The shadow stays put while the face
// moves over it: raised, the face ends 10 units above the shadow's foot, and pressed only 2, since
// `lift` takes 8 of them.
void PaintButton(const Canvas& canvas, bool pressed) {
    cairo_t* cr = canvas.Cr();
    const double w = canvas.Width();
    const double h = canvas.Height();
    const double lift = pressed ? 8.0 : 0.0;  // a pressed button sits lower, on its shadow
    const double bx = 6.0;
    const double by = 4.0 + lift;
    const double bw = w - 12.0;
    const double bh = h - 20.0;
    // Just under half the height, so the ends come out nearly round. A height of 120 gives bh 100
    // and r about 41.7.
    const double r = bh / 2.4;
    // The top is fixed at 14 and does not use `by`; adding `lift` here would make the shadow move
    // with the face and lose the pressed look.
    RoundedRect(cr, bx, 4.0 + 10.0, bw, bh, r);
    SetColour(cr, Colour::Hex(0x3A2010), pressed ? 0.35 : 0.55);
    cairo_fill(cr);
    // Both states ask for the same generator, so at equal sizes the grain matches and doesn't jump
    // when the button is pressed.
    ArtRandom rng = ArtRandom::For("button", 0);
    {
        // The clip has to end with this block, because the outline further down straddles the edge
        // and would lose its outer half.
        SavedState saved(cr);
        RoundedRect(cr, bx, by, bw, bh, r);
        cairo_clip(cr);
        WoodBoard(cr, bx, by, bw, bh, pressed ? Colour::Hex(0x94572E) : Colour::Hex(0xB06A38), rng, false,
                  false);
        // The gradient is tied to `by`, so the light moves down together with the face.
        cairo_pattern_t* light = cairo_pattern_create_linear(0.0, by, 0.0, by + bh);
        // Pressed, the dark lies along the top and the light at the foot, which reads as sunken;
        // raised, it is the other way round.
        if (pressed) {
            cairo_pattern_add_color_stop_rgba(light, 0.0, 0.1, 0.05, 0.02, 0.35);
            cairo_pattern_add_color_stop_rgba(light, 0.35, 0.1, 0.05, 0.02, 0.0);
            cairo_pattern_add_color_stop_rgba(light, 1.0, 1.0, 0.85, 0.6, 0.08);
        } else {
            cairo_pattern_add_color_stop_rgba(light, 0.0, 1.0, 0.9, 0.65, 0.35);
            cairo_pattern_add_color_stop_rgba(light, 0.5, 1.0, 0.9, 0.65, 0.0);
            cairo_pattern_add_color_stop_rgba(light, 1.0, 0.1, 0.05, 0.02, 0.3);
        }
        cairo_set_source(cr, light);
        cairo_paint(cr);
        // Cairo's source holds its own reference to the pattern, so this only gives up ours;
        // without it the pattern would leak.
        cairo_pattern_destroy(light);
    }
    if (!pressed) {
        // A thin inner highlight, only on the raised face. It sits 10 units in from the sides, 7
        // from the top and 13 from the foot, and its radius shrinks by 8 to follow the outer
        // curve.
        RoundedRect(cr, bx + 10.0, by + 7.0, bw - 20.0, bh - 20.0, r - 8.0);
        SetColour(cr, Colour::Hex(0xFFE2B0), 0.35);
        cairo_set_line_width(cr, 3.0);
        cairo_stroke(cr);
    }
    RoundedRect(cr, bx, by, bw, bh, r);
    SetColour(cr, Colour::Hex(0x3A2010));
    cairo_set_line_width(cr, 5.0);
    cairo_stroke(cr);
    // The grain goes onto the surface after the last stroke, so it also covers the outline and
    // shadow. It is given the surface and not `cr`, so no clip of `cr` applies to it.
    AddGrain(canvas.Surface(), 0.04, 2.0, pressed ? 62 : 61);
}

// Builds the star from stacked copies of one shape on a 128 x 128 grid: shadow, dark gold, bright
// gold, outline, pale core and glint. The order matters, as later layers cover parts of earlier
// ones.
void PaintRarityStar(const Canvas& canvas) {
    cairo_t* cr = canvas.Cr();
    SavedState saved(cr);
    // Width and height scale separately, so a canvas that isn't square stretches the star. Line
    // widths set after this are in grid units too.
    cairo_scale(cr, canvas.Width() / 128.0, canvas.Height() / 128.0);
    StarPath(cr, 66.0, 70.0, 56.0, 24.0);
    SetColour(cr, Colour::Hex(0x2A1608), 0.28);
    cairo_fill(cr);
    const Colour gold = Colour::Hex(0xF7C948);
    StarPath(cr, 64.0, 66.0, 56.0, 24.0);
    SetColour(cr, gold.Darker(0.2));
    // Keeps the path for the clip below. Cairo doesn't count the path as saved state, so it
    // survives the save, and cairo_clip then uses it up.
    cairo_fill_preserve(cr);
    {
        SavedState clip(cr);
        cairo_clip(cr);
        // Shifted 4 up and 4 left inside the clip, this leaves a rim of the darker gold along the
        // lower right.
        StarPath(cr, 60.0, 62.0, 54.0, 23.0);
        SetColour(cr, gold);
        cairo_fill(cr);
    }
    // The clip used up the first path, so the outline needs a new one. It is stroked outside the
    // clip to keep its full width.
    StarPath(cr, 64.0, 66.0, 56.0, 24.0);
    SetColour(cr, gold.Darker(0.6));
    cairo_set_line_width(cr, 4.0);
    // Mitred joins would stretch the sharp points into spikes.
    cairo_set_line_join(cr, CAIRO_LINE_JOIN_ROUND);
    cairo_stroke(cr);
    StarPath(cr, 64.0, 66.0, 30.0, 13.0);
    SetColour(cr, gold.Lighter(0.45), 0.7);
    cairo_fill(cr);
    Ellipse(cr, 48.0, 50.0, 7.0, 4.0);
    SetColour(cr, Colour::Hex(0xFFFFFF), 0.8);
    cairo_fill(cr);
}

void PaintConfetti(const Canvas& canvas) {
    // White so the game can tint each piece; a soft fold line gives it some life.
    cairo_t* cr = canvas.Cr();
    const double w = canvas.Width();
    const double h = canvas.Height();
    RoundedRect(cr, 1.0, 1.0, w - 2.0, h - 2.0, 3.0);
    SetColour(cr, Colour::Hex(0xFFFFFF));
    cairo_fill(cr);
    // The darker part starts at 55% of the width and ends one unit short of the right edge, level
    // with the white: at w = 20 it runs from 11 to 19.
    cairo_rectangle(cr, w * 0.55, 1.0, w * 0.45 - 1.0, h - 2.0);
    SetColour(cr, Colour::Hex(0xD8D8D8));
    cairo_fill(cr);
}

// Paints from back to front on a 512 x 512 grid: ground shadow, box, lid, gold bands, the strip
// over the seam, the lock and the sparkles. The boards of box and lid draw from one generator in
// turn, so adding or reordering boards changes the grain of those that follow.
void PaintTreasureChest(const Canvas& canvas) {
    cairo_t* cr = canvas.Cr();
    SavedState saved(cr);
    cairo_scale(cr, canvas.Width() / 512.0, canvas.Height() / 512.0);
    ArtRandom rng = ArtRandom::For("chest", 0);
    const Colour wood = Colour::Hex(0x9A5A2E);
    const Colour gold = Colour::Hex(0xE3B94C);
    const Colour ink = Colour::Hex(0x3A2010);
    Ellipse(cr, 256.0, 446.0, 210.0, 30.0);
    SetColour(cr, Colour::Hex(0x2A1608), 0.3);
    cairo_fill(cr);
    // The box.
    auto box = [&] { RoundedRect(cr, 66.0, 230.0, 380.0, 210.0, 18.0); };
    {
        SavedState clip(cr);
        // The outline is built once for the clip and again for the stroke, because cairo_clip
        // clears the path. The lid below does the same.
        box();
        cairo_clip(cr);
        // Three boards, at 230, 300 and 370, fill the box's height of 210 exactly.
        for (double y = 230.0; y < 440.0; y += 70.0) WoodBoard(cr, 66.0, y, 380.0, 70.0, wood, rng, false);
    }
    box();
    SetColour(cr, ink);
    cairo_set_line_width(cr, 6.0);
    cairo_stroke(cr);
    // The lid: a rounded top.
    auto lid = [&] {
        cairo_new_sub_path(cr);
        cairo_move_to(cr, 56.0, 236.0);
        cairo_line_to(cr, 56.0, 170.0);
        // With both control points at y = 80 and the ends at 170, the curve peaks at 0.25 * 170 +
        // 0.75 * 80 = 102.5, not at 80.
        cairo_curve_to(cr, 56.0, 80.0, 456.0, 80.0, 456.0, 170.0);
        cairo_line_to(cr, 456.0, 236.0);
        cairo_close_path(cr);
    };
    {
        SavedState clip(cr);
        lid();
        cairo_clip(cr);
        // Boards at 90, 140 and 190 reach from above the lid's peak down to 240, past its lower
        // edge at 236; the clip trims both ends.
        for (double y = 90.0; y < 240.0; y += 50.0) WoodBoard(cr, 56.0, y, 400.0, 50.0, wood.Lighter(0.06), rng, false);
        cairo_pattern_t* shade = cairo_pattern_create_linear(0.0, 100.0, 0.0, 236.0);
        cairo_pattern_add_color_stop_rgba(shade, 0.0, 1.0, 0.9, 0.7, 0.25);
        cairo_pattern_add_color_stop_rgba(shade, 1.0, 0.1, 0.05, 0.02, 0.25);
        cairo_set_source(cr, shade);
        cairo_paint(cr);
        cairo_pattern_destroy(shade);
    }
    lid();
    SetColour(cr, ink);
    cairo_set_line_width(cr, 6.0);
    cairo_stroke(cr);
    // Gold bands and corners.
    for (double x : {120.0, 360.0}) {
        // The bands sit 54 units in from either side of the box. Their top at 120 lies just under
        // the lid's curve, which is at about y = 119 where the left band begins.
        RoundedRect(cr, x, 120.0, 32.0, 318.0, 6.0);
        FillAndOutline(cr, gold, ink, 5.0);
        // The heights leave the strip between 226 and 248 free, so it covers no nail.
        for (double y : {150.0, 210.0, 270.0, 330.0, 390.0}) Nail(cr, x + 16.0, y, 6.0);
    }
    cairo_move_to(cr, 56.0, 236.0);
    cairo_line_to(cr, 456.0, 236.0);
    SetColour(cr, ink);
    cairo_set_line_width(cr, 8.0);
    cairo_stroke(cr);
    // Covers the seam at 236 and sticks out 6 units beyond the lid on both sides. It has to follow
    // the bands and precede the lock, which lies over it.
    RoundedRect(cr, 50.0, 226.0, 412.0, 22.0, 8.0);
    FillAndOutline(cr, gold, ink, 5.0);
    // The lock.
    RoundedRect(cr, 216.0, 208.0, 80.0, 92.0, 14.0);
    FillAndOutline(cr, gold.Lighter(0.1), ink, 5.0);
    // A circle with a widening slot below makes the keyhole. The slot starts at 248, inside the
    // circle, so no gap shows between them, and it is filled with the ink still set as source.
    cairo_arc(cr, 256.0, 244.0, 11.0, 0.0, 2.0 * M_PI);
    SetColour(cr, ink);
    cairo_fill(cr);
    cairo_move_to(cr, 250.0, 248.0);
    cairo_line_to(cr, 262.0, 248.0);
    cairo_line_to(cr, 266.0, 278.0);
    cairo_line_to(cr, 246.0, 278.0);
    cairo_close_path(cr);
    cairo_fill(cr);
    cairo_arc(cr, 234.0, 222.0, 6.0, 0.0, 2.0 * M_PI);
    SetColour(cr, Colour::Hex(0xFFFFFF), 0.7);
    cairo_fill(cr);
    // Sparkles.
    for (const auto& s : {std::array<double, 3>{430.0, 90.0, 22.0}, std::array<double, 3>{90.0, 120.0, 14.0},
                          std::array<double, 3>{470.0, 200.0, 10.0}}) {
        // Each entry holds the centre x, the centre y and the reach. Both control points of the
        // four curves lie on the centre, which pulls the sides inward into a four-pointed star.
        // The first has its tips at (430, 68), (452, 90), (430, 112) and (408, 90).
        cairo_move_to(cr, s[0], s[1] - s[2]);
        cairo_curve_to(cr, s[0], s[1], s[0], s[1], s[0] + s[2], s[1]);
        cairo_curve_to(cr, s[0], s[1], s[0], s[1], s[0], s[1] + s[2]);
        cairo_curve_to(cr, s[0], s[1], s[0], s[1], s[0] - s[2], s[1]);
        cairo_curve_to(cr, s[0], s[1], s[0], s[1], s[0], s[1] - s[2]);
        cairo_close_path(cr);
        SetColour(cr, Colour::Hex(0xFFF6C8));
        cairo_fill(cr);
    }
}

// The uneven wax outline is laid down four times on a 256 x 256 grid, as shadow, dark body,
// lighter face and outline; the ring and the two crossed blades go on top.
void PaintQuestSeal(const Canvas& canvas) {
    cairo_t* cr = canvas.Cr();
    SavedState saved(cr);
    cairo_scale(cr, canvas.Width() / 256.0, canvas.Height() / 256.0);
    const Colour wax = Colour::Hex(0xB3262E);
    auto blob = [&](double grow) {
        cairo_new_sub_path(cr);
        const int steps = 72;
        // Runs to 72 inclusive, so the last point falls on the first again; the steps between are
        // 5 degrees.
        for (int i = 0; i <= steps; ++i) {
            const double a = 2.0 * M_PI * i / steps;
            // The waves turn a whole number of times per round (7, 11 and 5), so the end meets the
            // start without a jump. Together they add at most 13, which keeps the radius between
            // 91 and 117 and the blob on the grid.
            const double r = 104.0 + grow + 6.0 * std::sin(a * 7.0) + 4.0 * std::sin(a * 11.0 + 1.3) +
                             3.0 * std::cos(a * 5.0 + 0.4);
            const double x = 128.0 + r * std::cos(a);
            const double y = 128.0 + r * std::sin(a);
            if (i == 0) {
                cairo_move_to(cr, x, y);
            } else {
                cairo_line_to(cr, x, y);
            }
        }
        cairo_close_path(cr);
    };
    {
        SavedState shadow(cr);
        cairo_translate(cr, 4.0, 6.0);
        blob(0.0);
        SetColour(cr, Colour::Hex(0x2A1608), 0.3);
        cairo_fill(cr);
    }
    blob(0.0);
    SetColour(cr, wax.Darker(0.2));
    cairo_fill_preserve(cr);
    {
        SavedState clip(cr);
        cairo_clip(cr);
        // The clip was set before this move and stays where it was, so only the lighter blob
        // shifts and a dark crescent remains at the lower right.
        cairo_translate(cr, -6.0, -6.0);
        blob(0.0);
        SetColour(cr, wax);
        cairo_fill(cr);
    }
    blob(0.0);
    SetColour(cr, wax.Darker(0.6));
    cairo_set_line_width(cr, 4.0);
    cairo_stroke(cr);
    // The pressed ring and the guild's emblem.
    cairo_arc(cr, 128.0, 128.0, 76.0, 0.0, 2.0 * M_PI);
    SetColour(cr, wax.Darker(0.35));
    cairo_set_line_width(cr, 8.0);
    cairo_stroke(cr);
    // With y pointing down, angles grow clockwise, so pi to 1.5 pi is the upper left quarter. The
    // offset of 2 puts the light on the groove's edge.
    cairo_arc(cr, 126.0, 126.0, 76.0, 1.0 * M_PI, 1.5 * M_PI);
    SetColour(cr, wax.Lighter(0.35), 0.7);
    cairo_set_line_width(cr, 3.0);
    cairo_stroke(cr);
    // One upright blade is drawn around the origin and turned 45 degrees to either side.
    // SavedState undoes the move and turn after each pass; otherwise the second would start from
    // the first's position.
    for (double angle : {M_PI / 4.0, -M_PI / 4.0}) {
        SavedState turn(cr);
        cairo_translate(cr, 128.0, 128.0);
        cairo_rotate(cr, angle);
        cairo_move_to(cr, 0.0, -52.0);
        cairo_line_to(cr, 6.0, -42.0);
        cairo_line_to(cr, 6.0, 22.0);
        cairo_line_to(cr, -6.0, 22.0);
        cairo_line_to(cr, -6.0, -42.0);
        // Blade, guard and grip gather in one path and are filled together.
        cairo_close_path(cr);
        cairo_rectangle(cr, -18.0, 22.0, 36.0, 7.0);
        cairo_rectangle(cr, -4.0, 29.0, 8.0, 18.0);
        SetColour(cr, wax.Darker(0.35));
        cairo_fill(cr);
        cairo_move_to(cr, -4.0, -40.0);
        cairo_line_to(cr, -4.0, 20.0);
        SetColour(cr, wax.Lighter(0.35), 0.6);
        cairo_set_line_width(cr, 2.0);
        cairo_stroke(cr);
    }
    Ellipse(cr, 84.0, 70.0, 18.0, 9.0);
    SetColour(cr, Colour::Hex(0xFFFFFF), 0.35);
    cairo_fill(cr);
}

void PaintHand(const Canvas& canvas, bool pressing) {
    cairo_t* cr = canvas.Cr();
    SavedState saved(cr);
    cairo_scale(cr, canvas.Width() / 256.0, canvas.Height() / 256.0);
    const Colour skin = Colour::Hex(0xF2C9A0);
    const Colour outline = Colour::Hex(0x5A3520);
    if (pressing) {
        // The ring where the finger touches.
        Ellipse(cr, 70.0, 62.0, 46.0, 46.0);
        // Drawn before the hand is moved, so the ring stays on the target at (70, 62) and the hand
        // covers part of it.
        StrokeRound(cr, Colour::Hex(0xFFFFFF), 8.0, 0.8);
    }
    // Pressing, the hand sits lower and a little smaller, as if pushed into the glass.
    const double shift = pressing ? 14.0 : 0.0;
    cairo_translate(cr, shift, shift);
    if (pressing) {
        // Shrinks the hand around (70, 62) and not the grid's corner. Calls nearest the drawing
        // act first: that point goes to the origin, is scaled, goes back, and is then shifted by
        // 14 to (84, 76).
        cairo_translate(cr, 70.0, 62.0);
        cairo_scale(cr, 0.92, 0.92);
        cairo_translate(cr, -70.0, -62.0);
    }
    // The pointing finger, up and to the left.
    RoundedRect(cr, 52.0, 40.0, 40.0, 110.0, 20.0);
    // The finger comes before the fist, which hides its lower end from y = 110 on.
    FillAndOutline(cr, skin, outline, 6.0);
    // The fist with its folded fingers.
    RoundedRect(cr, 60.0, 110.0, 130.0, 110.0, 34.0);
    FillAndOutline(cr, skin, outline, 6.0);
    for (int i = 0; i < 3; ++i) {
        const double x = 100.0 + 30.0 * i;
        cairo_move_to(cr, x, 122.0);
        cairo_line_to(cr, x, 150.0);
        StrokeRound(cr, outline, 5.0, 0.8);
    }
    // The thumb over the fist.
    RoundedRect(cr, 40.0, 140.0, 70.0, 36.0, 18.0);
    FillAndOutline(cr, skin, outline, 6.0);
}

// Layers the shadow, sleeve, fist, finger and thumb, each covering the join of the one before.
// Unlike in PaintHand, the finger lies over the fist, so its rounded lower end stays visible.
void PaintPointingHand(const Canvas& canvas) {
    cairo_t* cr = canvas.Cr();
    SavedState saved(cr);
    cairo_scale(cr, canvas.Width() / 256.0, canvas.Height() / 320.0);
    const Colour skin = Colour::Hex(0xF2C9A0);
    const Colour shade = Colour::Hex(0xD9A77C);
    const Colour outline = Colour::Hex(0x5A3520);
    const Colour sleeve = Colour::Hex(0x96281F);
    const Colour brass = Colour::Hex(0xD4A53A);

    // A soft shadow under the whole hand, so it stands off the card it points at.
    {
        SavedState shadow(cr);
        cairo_translate(cr, 8.0, 10.0);
        // The three shapes form one path with one fill, so the shadow isn't darker where they
        // overlap. This relies on RoundedRect adding to the path and not clearing it.
        RoundedRect(cr, 70.0, 18.0, 44.0, 150.0, 22.0);
        RoundedRect(cr, 78.0, 128.0, 136.0, 122.0, 36.0);
        RoundedRect(cr, 92.0, 238.0, 116.0, 64.0, 12.0);
        SetColour(cr, Colour::Hex(0x000000), 0.22);
        cairo_fill(cr);
    }
    // The sleeve, with a brass band at its cuff.
    RoundedRect(cr, 92.0, 238.0, 116.0, 64.0, 12.0);
    FillAndOutline(cr, sleeve, outline, 6.0);
    // The fist reaches down to 246 and is drawn later, so only the lower half of this band, which
    // runs from 238 to 254, stays in view.
    RoundedRect(cr, 92.0, 238.0, 116.0, 16.0, 6.0);
    FillAndOutline(cr, brass, outline, 4.0);
    // The fist with its three folded fingers.
    RoundedRect(cr, 78.0, 128.0, 136.0, 118.0, 36.0);
    FillAndOutline(cr, skin, outline, 6.0);
    for (int i = 0; i < 3; ++i) {
        const double x = 124.0 + 30.0 * i;
        cairo_move_to(cr, x, 138.0);
        // Bows each crease about 3 units to the left, three quarters of the control points' offset
        // of 4.
        cairo_curve_to(cr, x - 4.0, 150.0, x - 4.0, 164.0, x, 176.0);
        StrokeRound(cr, outline, 5.0, 0.75);
    }
    // The pointing finger, with its nail and two knuckle creases.
    RoundedRect(cr, 70.0, 18.0, 44.0, 150.0, 22.0);
    FillAndOutline(cr, skin, outline, 6.0);
    RoundedRect(cr, 80.0, 26.0, 24.0, 30.0, 11.0);
    FillAndOutline(cr, Colour::Hex(0xFBE3CC), shade, 3.0);
    // The creases run from 80 to 100 and so stop short of the finger's sides at 70 and 114.
    for (const double y : {86.0, 118.0}) {
        cairo_move_to(cr, 80.0, y);
        cairo_line_to(cr, 100.0, y);
        StrokeRound(cr, shade, 4.0, 0.9);
    }
    // The thumb folded over the fist.
    RoundedRect(cr, 48.0, 172.0, 96.0, 40.0, 20.0);
    FillAndOutline(cr, skin, outline, 6.0);
    cairo_move_to(cr, 60.0, 182.0);
    cairo_line_to(cr, 92.0, 182.0);
    StrokeRound(cr, Colour::Hex(0xFFFFFF), 4.0, 0.45);
}

}  // namespace artgen::ui
