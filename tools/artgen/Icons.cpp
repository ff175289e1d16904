/*
 * Draws the small class, affinity, difficulty, motivation and currency icons as vector shapes.
 * Each public Paint function saves the context, scales a frame of 128 by 128 units to the canvas
 * and then draws in those units, so the pictures do not depend on the pixel size. Inside,
 * WithShadow collects a whole picture and lays one shadow under it, while Shaded fills and
 * outlines single shapes. Later shapes cover earlier ones, so the order of the calls decides what
 * lies in front. Names and levels that have no picture raise std::invalid_argument.
 */
#include "Icons.h"

#include "IconShapes.h"

#include <cmath>
#include <stdexcept>
#include <string>

namespace artgen {
namespace {

// A sword pointing up in its own frame, centred on the origin, about 112 units long.
void Sword(cairo_t* cr, const Colour& blade, const Colour& guard, double length) {
    // At length 112 the coordinates are used as written, with the tip at -56 and the pommel ending
    // at 60. Shaded's outline does not take k, so it stays 3.2 units wide at any length.
    const double k = length / 112.0;
    // Shaded runs the path function three times, for the dark fill, the shifted light fill and the
    // outline, so it must build the whole shape on each run and change nothing else. Shifting the
    // light fill left by 3 leaves a dark strip along the right edge.
    Shaded(cr, blade, [&] {
        cairo_move_to(cr, 0.0, -56.0 * k);
        cairo_line_to(cr, 7.5 * k, -44.0 * k);
        cairo_line_to(cr, 7.5 * k, 20.0 * k);
        cairo_line_to(cr, -7.5 * k, 20.0 * k);
        cairo_line_to(cr, -7.5 * k, -44.0 * k);
        cairo_close_path(cr);
    }, -3.0 * k, 0.0);
    cairo_move_to(cr, 0.0, -42.0 * k);
    cairo_line_to(cr, 0.0, 14.0 * k);
    StrokeRound(cr, blade.Lighter(0.6), 2.0 * k);
    Shaded(cr, Colour::Hex(0x7A4A2A), [&] { RoundedRect(cr, -5.0 * k, 26.0 * k, 10.0 * k, 22.0 * k, 3.0 * k); });
    // The three strokes across the grip gather in one path and are drawn together after the loop;
    // each climbs 3 units to the right.
    for (double y : {32.0, 38.0, 44.0}) {
        cairo_move_to(cr, -4.0 * k, y * k);
        cairo_line_to(cr, 4.0 * k, (y - 3.0) * k);
    }
    StrokeRound(cr, Colour::Hex(0x4A2A18), 1.6 * k);
    // Comes after blade and grip because it hides the gap between them: the blade stops at 20, the
    // grip starts at 26, and the guard covers 18 to 27.
    Shaded(cr, guard, [&] { RoundedRect(cr, -24.0 * k, 18.0 * k, 48.0 * k, 9.0 * k, 4.5 * k); });
    Shaded(cr, guard, [&] { cairo_arc(cr, 0.0, 53.0 * k, 7.0 * k, 0.0, 2.0 * M_PI); });
}

void Dagger(cairo_t* cr) {
    const Colour blade = Colour::Hex(0xC8D2DC);
    // The two edges use different curves, the right one bulging further, which gives the blade a
    // slight bend. Unlike Sword there is no size parameter; the caller scales the context instead.
    Shaded(cr, blade, [&] {
        cairo_move_to(cr, 0.0, -40.0);
        cairo_curve_to(cr, 14.0, -24.0, 15.0, -4.0, 11.0, 10.0);
        cairo_line_to(cr, -11.0, 10.0);
        cairo_curve_to(cr, -9.0, -8.0, -8.0, -22.0, 0.0, -40.0);
        cairo_close_path(cr);
    }, -3.0, 0.0);
    cairo_move_to(cr, 1.0, -30.0);
    cairo_curve_to(cr, 5.0, -18.0, 5.0, -6.0, 3.0, 5.0);
    StrokeRound(cr, blade.Lighter(0.6), 2.0);
    Shaded(cr, Colour::Hex(0x4A3550), [&] { RoundedRect(cr, -6.0, 16.0, 12.0, 24.0, 4.0); });
    for (double y : {22.0, 28.0, 34.0}) {
        cairo_move_to(cr, -5.0, y);
        cairo_line_to(cr, 5.0, y - 3.0);
    }
    StrokeRound(cr, Colour::Hex(0x2A1A30), 1.6);
    Shaded(cr, Colour::Hex(0x8C8C96), [&] {
        cairo_move_to(cr, -22.0, 4.0);
        cairo_curve_to(cr, -12.0, 14.0, 12.0, 14.0, 22.0, 4.0);
        cairo_curve_to(cr, 18.0, 14.0, 10.0, 19.0, 0.0, 19.0);
        cairo_curve_to(cr, -10.0, 19.0, -18.0, 14.0, -22.0, 4.0);
        cairo_close_path(cr);
    });
    Shaded(cr, Colour::Hex(0x9B4FC0), [&] {
        cairo_move_to(cr, 0.0, 40.0);
        cairo_line_to(cr, 7.0, 47.0);
        cairo_line_to(cr, 0.0, 55.0);
        cairo_line_to(cr, -7.0, 47.0);
        cairo_close_path(cr);
    });
}

void PaintWarrior(cairo_t* cr) {
    WithShadow(cr, [&] {
        SavedState saved(cr);
        // The move must come before the turn, so that the sword turns about its own origin and
        // that lands on the centre of the frame. A positive angle turns clockwise because y grows
        // downwards, so the tip ends up at the upper right.
        cairo_translate(cr, 64.0, 64.0);
        cairo_rotate(cr, M_PI / 4.0);
        Sword(cr, Colour::Hex(0xD2DAE2), Colour::Hex(0xE3B94C), 116.0);
    });
}

void PaintArcher(cairo_t* cr) {
    WithShadow(cr, [&] {
        SavedState saved(cr);
        cairo_translate(cr, 64.0, 64.0);
        cairo_rotate(cr, M_PI / 4.0);
        const Colour wood = Colour::Hex(0xA8683A);
        // Stroking clears the path, so the curve is kept as a function and rebuilt for each pass.
        // The 12 wide dark stroke under the 6.5 wide wood leaves a rim of 2.75 on either side.
        auto limb = [&] {
            cairo_move_to(cr, -8.0, -52.0);
            cairo_curve_to(cr, 4.0, -52.0, 30.0, -36.0, 30.0, 0.0);
            cairo_curve_to(cr, 30.0, 36.0, 4.0, 52.0, -8.0, 52.0);
        };
        // String first, so the bow lies over its ends.
        cairo_move_to(cr, -6.0, -50.0);
        cairo_line_to(cr, -6.0, 50.0);
        StrokeRound(cr, Colour::Hex(0xF4EEDC), 2.2);
        limb();
        StrokeRound(cr, wood.Darker(0.6), 12.0);
        limb();
        StrokeRound(cr, wood, 6.5);
        cairo_move_to(cr, 1.0, -47.0);
        cairo_curve_to(cr, 12.0, -44.0, 26.0, -30.0, 27.0, -10.0);
        StrokeRound(cr, wood.Lighter(0.45), 2.0);
        Shaded(cr, Colour::Hex(0x5A3A6A), [&] { RoundedRect(cr, 24.0, -9.0, 12.0, 18.0, 3.0); });
        // The arrow, nocked and pointing past the grip.
        cairo_move_to(cr, -18.0, 0.0);
        // Layered like the bow: 6 under 3 leaves a rim of 1.5. The arrow runs along the x axis, so
        // after the turn it points to the lower right.
        cairo_line_to(cr, 46.0, 0.0);
        StrokeRound(cr, Colour::Hex(0x4A2A18), 6.0);
        cairo_move_to(cr, -18.0, 0.0);
        cairo_line_to(cr, 46.0, 0.0);
        StrokeRound(cr, Colour::Hex(0xC89A64), 3.0);
        Shaded(cr, Colour::Hex(0xC8D2DC), [&] {
            cairo_move_to(cr, 58.0, 0.0);
            cairo_line_to(cr, 44.0, -7.0);
            cairo_line_to(cr, 47.0, 0.0);
            cairo_line_to(cr, 44.0, 7.0);
            cairo_close_path(cr);
        });
        for (double side : {-1.0, 1.0}) {
            Shaded(cr, Colour::Hex(0xD9534F), [&] {
                cairo_move_to(cr, -22.0, 0.0);
                cairo_line_to(cr, -30.0, side * 9.0);
                cairo_line_to(cr, -16.0, side * 9.0);
                cairo_line_to(cr, -8.0, 0.0);
                cairo_close_path(cr);
            });
        }
    });
}

void PaintMage(cairo_t* cr) {
    WithShadow(cr, [&] {
        const Colour hat = Colour::Hex(0x6E4A9E);
        // Brim first, then the cone over its middle, then the band across the cone's foot, and the
        // stars on top.
        Shaded(cr, hat, [&] { Ellipse(cr, 64.0, 98.0, 54.0, 14.0); });
        Shaded(cr, hat, [&] {
            cairo_move_to(cr, 30.0, 96.0);
            cairo_curve_to(cr, 42.0, 70.0, 48.0, 40.0, 62.0, 22.0);
            cairo_curve_to(cr, 70.0, 12.0, 84.0, 8.0, 100.0, 14.0);
            cairo_curve_to(cr, 86.0, 16.0, 78.0, 28.0, 80.0, 44.0);
            cairo_curve_to(cr, 82.0, 62.0, 92.0, 82.0, 98.0, 96.0);
            cairo_curve_to(cr, 80.0, 102.0, 48.0, 102.0, 30.0, 96.0);
            cairo_close_path(cr);
        });
        Shaded(cr, Colour::Hex(0xE3B94C), [&] {
            cairo_move_to(cr, 34.0, 86.0);
            cairo_curve_to(cr, 52.0, 92.0, 76.0, 92.0, 94.0, 86.0);
            cairo_line_to(cr, 97.0, 95.0);
            cairo_curve_to(cr, 78.0, 101.0, 50.0, 101.0, 31.0, 95.0);
            cairo_close_path(cr);
        });
        StarPath(cr, 62.0, 62.0, 9.0, 4.0);
        SetColour(cr, Colour::Hex(0xFFE89A));
        cairo_fill(cr);
        StarPath(cr, 74.0, 40.0, 5.0, 2.2, 0.3);
        SetColour(cr, Colour::Hex(0xFFE89A));
        cairo_fill(cr);
        cairo_arc(cr, 100.0, 14.0, 5.0, 0.0, 2.0 * M_PI);
        FillAndOutline(cr, Colour::Hex(0xFFE89A), Colour::Hex(0x8A6420), 2.0);
    });
}

void PaintRogue(cairo_t* cr) {
    WithShadow(cr, [&] {
        SavedState saved(cr);
        cairo_translate(cr, 66.0, 60.0);
        // A turn to the left, so the tip points to the upper left: it starts at (0, -40), grows to
        // (0, -52) and lands near (29, 23). The scale also thickens the outlines, from 3.2 to
        // about 4.2 units.
        cairo_rotate(cr, -M_PI / 4.0);
        cairo_scale(cr, 1.3, 1.3);
        Dagger(cr);
    });
}

void PaintWater(cairo_t* cr) {
    WithShadow(cr, [&] {
        const Colour water = Colour::Hex(0x4A9BE0);
        Shaded(cr, water, [&] {
            cairo_move_to(cr, 64.0, 10.0);
            cairo_curve_to(cr, 80.0, 36.0, 102.0, 56.0, 102.0, 78.0);
            cairo_curve_to(cr, 102.0, 100.0, 85.0, 116.0, 64.0, 116.0);
            cairo_curve_to(cr, 43.0, 116.0, 26.0, 100.0, 26.0, 78.0);
            cairo_curve_to(cr, 26.0, 56.0, 48.0, 36.0, 64.0, 10.0);
            cairo_close_path(cr);
        }, -5.0, -3.0);
        // Angles run clockwise from the right, so 0.65 to 1.05 of pi traces the lower left side of
        // the circle and stays inside the drop.
        cairo_arc(cr, 60.0, 80.0, 24.0, 0.65 * M_PI, 1.05 * M_PI);
        StrokeRound(cr, Colour::Hex(0xFFFFFF), 5.0, 0.8);
        cairo_arc(cr, 44.0, 62.0, 3.2, 0.0, 2.0 * M_PI);
        SetColour(cr, Colour::Hex(0xFFFFFF), 0.8);
        cairo_fill(cr);
    });
}

void PaintEarth(cairo_t* cr) {
    WithShadow(cr, [&] {
        const Colour leaf = Colour::Hex(0x5DAA4A);
        // Both leaves come from one set of numbers: side times an offset from x 64 puts the tips
        // at 24 and 104. They are drawn before the rock so that it covers their shared foot at
        // (64, 58).
        for (double side : {-1.0, 1.0}) {
            Shaded(cr, leaf, [&] {
                cairo_move_to(cr, 64.0, 58.0);
                cairo_curve_to(cr, 64.0 + side * 6.0, 34.0, 64.0 + side * 24.0, 18.0, 64.0 + side * 40.0, 16.0);
                cairo_curve_to(cr, 64.0 + side * 40.0, 36.0, 64.0 + side * 26.0, 56.0, 64.0, 58.0);
                cairo_close_path(cr);
            });
            cairo_move_to(cr, 64.0, 56.0);
            cairo_curve_to(cr, 64.0 + side * 10.0, 42.0, 64.0 + side * 22.0, 30.0, 64.0 + side * 32.0, 24.0);
            StrokeRound(cr, leaf.Darker(0.4), 1.8);
        }
        const Colour rock = Colour::Hex(0xA0805A);
        Shaded(cr, rock, [&] {
            cairo_move_to(cr, 16.0, 104.0);
            cairo_curve_to(cr, 14.0, 80.0, 30.0, 60.0, 52.0, 56.0);
            cairo_curve_to(cr, 66.0, 52.0, 82.0, 54.0, 94.0, 60.0);
            cairo_curve_to(cr, 110.0, 68.0, 116.0, 86.0, 112.0, 104.0);
            cairo_curve_to(cr, 90.0, 112.0, 40.0, 112.0, 16.0, 104.0);
            cairo_close_path(cr);
        }, -6.0, -5.0);
        cairo_move_to(cr, 50.0, 74.0);
        cairo_line_to(cr, 60.0, 86.0);
        cairo_line_to(cr, 56.0, 98.0);
        cairo_move_to(cr, 84.0, 70.0);
        cairo_line_to(cr, 92.0, 84.0);
        StrokeRound(cr, rock.Darker(0.45), 2.4);
        cairo_arc(cr, 42.0, 72.0, 10.0, 1.1 * M_PI, 1.5 * M_PI);
        StrokeRound(cr, rock.Lighter(0.5), 3.0, 0.8);
    });
}

void PaintFire(cairo_t* cr) {
    WithShadow(cr, [&] {
        // scale pulls the sides in while the base at 118 and the notch on the left stay put; top
        // sets the height of the tip. At scale 1 the side points lie at x 100 and 28, at 0.6 they
        // lie at 85.6 and 42.4. Both flames thus stand on the same ground line.
        auto flame = [&](double scale, double top) {
            cairo_move_to(cr, 64.0, top);
            cairo_curve_to(cr, 70.0 + 14.0 * scale, top + 26.0 * scale, 104.0 - 40.0 * (1.0 - scale),
                           58.0 + 14.0 * (1.0 - scale), 100.0 - 36.0 * (1.0 - scale), 84.0);
            cairo_curve_to(cr, 100.0 - 36.0 * (1.0 - scale), 106.0, 84.0, 118.0, 64.0, 118.0);
            cairo_curve_to(cr, 44.0, 118.0, 28.0 + 36.0 * (1.0 - scale), 106.0, 28.0 + 36.0 * (1.0 - scale), 86.0);
            cairo_curve_to(cr, 28.0 + 36.0 * (1.0 - scale), 70.0, 40.0, 62.0, 44.0, 48.0);
            cairo_curve_to(cr, 50.0, 58.0, 52.0, 62.0, 56.0, 64.0);
            cairo_curve_to(cr, 54.0, 44.0, 58.0, top + 18.0 * scale, 64.0, top);
            cairo_close_path(cr);
        };
        Shaded(cr, Colour::Hex(0xE8552E), [&] { flame(1.0, 8.0); });
        Shaded(cr, Colour::Hex(0xF9A33A), [&] { flame(0.6, 46.0); }, -3.0, -3.0);
        Ellipse(cr, 64.0, 102.0, 11.0, 12.0);
        SetColour(cr, Colour::Hex(0xFFE27A));
        cairo_fill(cr);
    });
}

// Positions are offsets from (cx, cy) times k, so one drawing serves several sizes. With k at 1
// the dome has radius 30 and the jaw ends about 30 below the centre.
void Skull(cairo_t* cr, double cx, double cy, double k, bool glowing) {
    const Colour bone = Colour::Hex(0xF2EAD8);
    Shaded(cr, bone, [&] {
        cairo_new_sub_path(cr);
        // The arc goes over the top from 0.82 to 2.18 of pi and leaves an opening at the bottom.
        // The lines to the jaw close it, so dome and jaw form a single outline.
        cairo_arc(cr, cx, cy - 6.0 * k, 30.0 * k, 0.82 * M_PI, 2.18 * M_PI);
        cairo_line_to(cr, cx + 18.0 * k, cy + 26.0 * k);
        cairo_curve_to(cr, cx + 10.0 * k, cy + 32.0 * k, cx - 10.0 * k, cy + 32.0 * k, cx - 18.0 * k, cy + 26.0 * k);
        cairo_close_path(cr);
    }, -4.0 * k, -3.0 * k);
    const Colour socket = glowing ? Colour::Hex(0xD8343A) : Colour::Hex(0x3A2A22);
    for (double side : {-1.0, 1.0}) {
        Ellipse(cr, cx + side * 11.0 * k, cy + 2.0 * k, 8.0 * k, 9.0 * k);
        SetColour(cr, socket);
        cairo_fill(cr);
    }
    if (glowing) {
        for (double side : {-1.0, 1.0}) {
            cairo_arc(cr, cx + side * 11.0 * k, cy + 2.0 * k, 3.0 * k, 0.0, 2.0 * M_PI);
            SetColour(cr, Colour::Hex(0xFFD36A));
            cairo_fill(cr);
        }
    }
    cairo_move_to(cr, cx, cy + 10.0 * k);
    cairo_line_to(cr, cx + 4.0 * k, cy + 17.0 * k);
    cairo_line_to(cr, cx - 4.0 * k, cy + 17.0 * k);
    cairo_close_path(cr);
    SetColour(cr, Colour::Hex(0x3A2A22));
    cairo_fill(cr);
    for (double x : {-8.0, 0.0, 8.0}) {
        cairo_move_to(cr, cx + x * k, cy + 22.0 * k);
        cairo_line_to(cr, cx + x * k, cy + 29.0 * k);
    }
    StrokeRound(cr, bone.Darker(0.6), 2.2 * k);
}

// Picks the parts of one face by name. MotivationFace matches the names, and a last else catches
// what is left: eyes other than "x" and "happy" become dots, with brows added for "sad", and a
// mouth outside the first four becomes the grin.
struct Face {
    Colour Skin;
    const char* Eyes;   // "x", "sad", "dot", "happy"
    const char* Mouth;  // "wavy", "frown", "flat", "smile", "grin"
};

void MotivationFace(cairo_t* cr, const Face& face) {
    WithShadow(cr, [&] {
        Shaded(cr, face.Skin, [&] { cairo_arc(cr, 64.0, 64.0, 52.0, 0.0, 2.0 * M_PI); }, -6.0, -6.0);
        cairo_arc(cr, 64.0, 64.0, 40.0, 1.1 * M_PI, 1.45 * M_PI);
        StrokeRound(cr, Colour::Hex(0xFFFFFF), 5.0, 0.55);
        const Colour ink = face.Skin.Darker(0.75);
        // As a std::string the comparisons below look at the text; comparing the raw pointers
        // would compare addresses.
        const std::string eyes = face.Eyes;
        for (double side : {-1.0, 1.0}) {
            const double x = 64.0 + side * 18.0;
            const double y = 54.0;
            if (eyes == "x") {
                cairo_move_to(cr, x - 7.0, y - 7.0);
                cairo_line_to(cr, x + 7.0, y + 7.0);
                cairo_move_to(cr, x + 7.0, y - 7.0);
                cairo_line_to(cr, x - 7.0, y + 7.0);
                StrokeRound(cr, ink, 5.0);
            } else if (eyes == "happy") {
                cairo_move_to(cr, x - 8.0, y + 3.0);
                cairo_curve_to(cr, x - 4.0, y - 7.0, x + 4.0, y - 7.0, x + 8.0, y + 3.0);
                StrokeRound(cr, ink, 5.0);
            } else {
                Ellipse(cr, x, y, 5.5, 7.0);
                SetColour(cr, ink);
                cairo_fill(cr);
                cairo_arc(cr, x - 1.8, y - 2.5, 1.8, 0.0, 2.0 * M_PI);
                SetColour(cr, Colour::Hex(0xFFFFFF));
                cairo_fill(cr);
                if (eyes == "sad") {
                    // side flips the slope so that the inner ends of both brows are higher: the
                    // right one falls from (73, 38) to (89, 43).
                    cairo_move_to(cr, x - side * 9.0, y - 16.0);
                    cairo_line_to(cr, x + side * 7.0, y - 11.0);
                    StrokeRound(cr, ink, 4.0);
                }
            }
        }
        const std::string mouth = face.Mouth;
        if (mouth == "wavy") {
            cairo_move_to(cr, 44.0, 86.0);
            cairo_curve_to(cr, 50.0, 78.0, 54.0, 78.0, 58.0, 86.0);
            cairo_curve_to(cr, 62.0, 94.0, 66.0, 94.0, 70.0, 86.0);
            cairo_curve_to(cr, 74.0, 78.0, 78.0, 78.0, 84.0, 86.0);
            StrokeRound(cr, ink, 4.5);
        } else if (mouth == "frown") {
            cairo_move_to(cr, 46.0, 92.0);
            cairo_curve_to(cr, 54.0, 80.0, 74.0, 80.0, 82.0, 92.0);
            StrokeRound(cr, ink, 5.0);
        } else if (mouth == "flat") {
            cairo_move_to(cr, 46.0, 86.0);
            cairo_line_to(cr, 82.0, 86.0);
            StrokeRound(cr, ink, 5.0);
        } else if (mouth == "smile") {
            cairo_move_to(cr, 42.0, 80.0);
            cairo_curve_to(cr, 52.0, 96.0, 76.0, 96.0, 86.0, 80.0);
            StrokeRound(cr, ink, 5.0);
        } else {
            cairo_new_path(cr);
            cairo_move_to(cr, 38.0, 76.0);
            cairo_curve_to(cr, 52.0, 80.0, 76.0, 80.0, 90.0, 76.0);
            cairo_curve_to(cr, 88.0, 98.0, 76.0, 108.0, 64.0, 108.0);
            cairo_curve_to(cr, 52.0, 108.0, 40.0, 98.0, 38.0, 76.0);
            cairo_close_path(cr);
            // The open mouth is built from back to front: the dark inside with its outline, the
            // tongue, and last a white line for the teeth just under the upper lip.
            FillAndOutline(cr, Colour::Hex(0x7A2E33), ink, 4.0);
            Ellipse(cr, 64.0, 100.0, 12.0, 6.0);
            SetColour(cr, Colour::Hex(0xE0707A));
            cairo_fill(cr);
            cairo_move_to(cr, 42.0, 79.0);
            cairo_curve_to(cr, 54.0, 84.0, 74.0, 84.0, 86.0, 79.0);
            StrokeRound(cr, Colour::Hex(0xFFFFFF), 4.0);
        }
        // Blush goes on the neutral, smile and grin faces; the first test leaves out "ko", the
        // second leaves out "frown".
        if (eyes != "x" && mouth != "frown") {
            for (double side : {-1.0, 1.0}) {
                Ellipse(cr, 64.0 + side * 32.0, 74.0, 8.0, 5.0);
                SetColour(cr, Colour::Hex(0xF07070), 0.35);
                cairo_fill(cr);
            }
        }
    });
}

}  // namespace

void PaintClassIcon(const Canvas& canvas, std::string_view name) {
    cairo_t* cr = canvas.Cr();
    SavedState saved(cr);
    // From here on one unit is 1/128 of the canvas, so a 256 pixel canvas doubles each coordinate
    // and line width. Width and height scale apart, which keeps circles round only on a square
    // canvas.
    cairo_scale(cr, canvas.Width() / 128.0, canvas.Height() / 128.0);
    if (name == "warrior") {
        PaintWarrior(cr);
    } else if (name == "archer") {
        PaintArcher(cr);
    } else if (name == "mage") {
        PaintMage(cr);
    } else if (name == "rogue") {
        PaintRogue(cr);
    } else {
        throw std::invalid_argument("no class icon named " + std::string(name));
    }
}

void PaintAffinityIcon(const Canvas& canvas, std::string_view name) {
    cairo_t* cr = canvas.Cr();
    SavedState saved(cr);
    cairo_scale(cr, canvas.Width() / 128.0, canvas.Height() / 128.0);
    if (name == "water") {
        PaintWater(cr);
    } else if (name == "earth") {
        PaintEarth(cr);
    } else if (name == "fire") {
        PaintFire(cr);
    } else {
        throw std::invalid_argument("no affinity icon named " + std::string(name));
    }
}

void PaintDifficultyIcon(const Canvas& canvas, int level) {
    cairo_t* cr = canvas.Cr();
    SavedState saved(cr);
    cairo_scale(cr, canvas.Width() / 128.0, canvas.Height() / 128.0);
    // The skulls of a level share one group and so cast one shadow together, not onto each other.
    WithShadow(cr, [&] {
        switch (level) {
            case 1:
                Skull(cr, 64.0, 60.0, 1.45, false);
                break;
            case 2:
                // Each dome is 57 units wide (2 * 30 * 0.95) and the centres are 52 apart, so the
                // right one overlaps the left by 5.
                Skull(cr, 38.0, 64.0, 0.95, false);
                Skull(cr, 90.0, 64.0, 0.95, false);
                break;
            case 3:
                // The two at the sides come first so that the larger one, raised and with glowing
                // eyes, stands in front.
                Skull(cr, 30.0, 76.0, 0.8, false);
                Skull(cr, 98.0, 76.0, 0.8, false);
                Skull(cr, 64.0, 52.0, 1.0, true);
                break;
            default:
                throw std::invalid_argument("no difficulty icon for level " + std::to_string(level));
        }
    });
}

void PaintMotivationIcon(const Canvas& canvas, std::string_view name) {
    cairo_t* cr = canvas.Cr();
    SavedState saved(cr);
    cairo_scale(cr, canvas.Width() / 128.0, canvas.Height() / 128.0);
    if (name == "ko") {
        MotivationFace(cr, {Colour::Hex(0xA9B4C2), "x", "wavy"});
    } else if (name == "frown") {
        MotivationFace(cr, {Colour::Hex(0xF08A5D), "sad", "frown"});
    } else if (name == "neutral") {
        MotivationFace(cr, {Colour::Hex(0xF2C94C), "dot", "flat"});
    } else if (name == "smile") {
        MotivationFace(cr, {Colour::Hex(0xB5D96A), "dot", "smile"});
    } else if (name == "grin") {
        MotivationFace(cr, {Colour::Hex(0x6CC070), "happy", "grin"});
    } else {
        throw std::invalid_argument("no motivation icon named " + std::string(name));
    }
}

void PaintGoldIcon(const Canvas& canvas) {
    cairo_t* cr = canvas.Cr();
    SavedState saved(cr);
    cairo_scale(cr, canvas.Width() / 128.0, canvas.Height() / 128.0);
    WithShadow(cr, [&] {
        const Colour gold = Colour::Hex(0xF2C14E);
        Shaded(cr, gold, [&] { cairo_arc(cr, 64.0, 64.0, 52.0, 0.0, 2.0 * M_PI); }, -5.0, -5.0);
        cairo_arc(cr, 64.0, 64.0, 40.0, 0.0, 2.0 * M_PI);
        StrokeRound(cr, gold.Darker(0.35), 3.0);
        // An embossed crown.
        Shaded(cr, gold.Lighter(0.2), [&] {
            // The light fill is shifted down and right by 2 here, the opposite of the coin, so the
            // dark strip falls on the upper left edges.
            cairo_move_to(cr, 42.0, 78.0);
            cairo_line_to(cr, 38.0, 50.0);
            cairo_line_to(cr, 52.0, 62.0);
            cairo_line_to(cr, 64.0, 42.0);
            cairo_line_to(cr, 76.0, 62.0);
            cairo_line_to(cr, 90.0, 50.0);
            cairo_line_to(cr, 86.0, 78.0);
            cairo_close_path(cr);
        }, 2.0, 2.0);
        cairo_arc(cr, 64.0, 64.0, 46.0, 1.1 * M_PI, 1.4 * M_PI);
        StrokeRound(cr, Colour::Hex(0xFFFFFF), 4.0, 0.7);
        StarPath(cr, 96.0, 30.0, 9.0, 2.5);
        SetColour(cr, Colour::Hex(0xFFFBEA));
        cairo_fill(cr);
    });
}

void PaintCombatIcon(const Canvas& canvas) {
    cairo_t* cr = canvas.Cr();
    SavedState saved(cr);
    cairo_scale(cr, canvas.Width() / 128.0, canvas.Height() / 128.0);
    WithShadow(cr, [&] {
        for (double angle : {M_PI / 4.0, -M_PI / 4.0}) {
            // Undoes the move and turn after each sword; without it the second would be placed
            // within the first one's turned frame. The first points to the upper right and the
            // second, drawn over it, to the upper left.
            SavedState turn(cr);
            cairo_translate(cr, 64.0, 62.0);
            cairo_rotate(cr, angle);
            Sword(cr, Colour::Hex(0xD2DAE2), Colour::Hex(0xB86A3A), 104.0);
        }
    });
}

}  // namespace artgen
