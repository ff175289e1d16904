// The face itself: skin, ears, eyes, brows, nose, mouth, beards and what is worn on the face.
#include <cmath>

#include "Canvas.h"
#include "PortraitParts.h"

namespace artgen::portrait {
namespace {

// Both constants are built once and read by the helpers below, so a change here moves the whole
// set: the ink colour is mixed into the lashes, the lid lines and the brows alike.
const Colour kEyeWhite = Colour::Hex(0xFBF8F2);
const Colour kInk = Colour::Hex(0x2A1C17);

// Lashes and lid lines start from the hair colour and are mixed with ink, so a change of hair
// carries over to them.
Colour LashColour(const PortraitLook& look) { return look.Hair.Mix(kInk, 0.75); }

// Lipstick replaces the natural tone outright; without it the colour is mixed from the skin, so
// bare lips follow the complexion. PaintMouth darkens the result once more for its lines.
Colour MouthColour(const PortraitLook& look) {
    return look.Lipstick ? look.Lips : look.Skin.Mix(Colour::Hex(0x8A3A3A), 0.55);
}

// The eye's outline: `upperOnly` draws just the lid curve (for the lid line).
void EyePath(cairo_t* cr, const PortraitLook& look, double ex, double ey, double side, bool upperOnly) {
    // `side` is -1 for the eye at the left of the picture and 1 for the right one, which makes
    // "outer" mean away from the nose on both. With s = 10 and ex = 100 the right eye runs from 89
    // to 112 and the left one from 111 to 88.
    const double s = look.EyeSize;
    const double outerX = ex + side * s * 1.2;
    const double innerX = ex - side * s * 1.1;
    // y grows downward, so a positive tilt lifts the outer corner. The inner corner stays where it
    // is.
    const double outerY = ey - look.EyeTilt;
    const double innerY = ey + 0.5;
    // These are distances to the curve's control points, not lid heights. A curve with both
    // control points at one level gets about three quarters of the way there: for a round eye with
    // s = 10, up is 13 and the lid peaks near 9.75 above the centre.
    double up = s * 1.15;
    double down = s * 0.8;
    switch (look.Eyes) {
        case EyeShape::Round:
            up = s * 1.3;
            down = s * 1.05;
            break;
        case EyeShape::Almond:
            break;
        case EyeShape::Narrow:
            up = s * 0.8;
            down = s * 0.5;
            break;
        // Sleepy eyes get an even opening here; their drooping look comes from the lid that
        // PaintOpenEye paints over the eyeball.
        case EyeShape::Sleepy:
            up = s * 0.95;
            down = s * 0.95;
            break;
    }
    // This appends to the current path without clearing it, so whatever a caller has left there
    // would be filled or stroked along with the eye.
    cairo_new_sub_path(cr);
    cairo_move_to(cr, innerX, innerY);
    cairo_curve_to(cr, innerX + side * s * 0.35, ey - up, outerX - side * s * 0.55, outerY - up, outerX, outerY);
    // The early return leaves an open curve from the inner to the outer corner, fit for stroking.
    // The full outline goes back along the lower lid and closes.
    if (upperOnly) return;
    cairo_curve_to(cr, outerX - side * s * 0.5, outerY + down, innerX + side * s * 0.5, innerY + down, innerX, innerY);
    cairo_close_path(cr);
}

// A closed eye is one arch with its ends 1.5 below the eye line. With s = 10 the control points
// sit 8.5 above it and the arch peaks about 6 above. It is symmetric, so it needs no `side`, and
// it takes no notice of tilt, eye shape or lashes.
void PaintClosedEye(cairo_t* cr, const PortraitLook& look, double ex, double ey) {
    const double s = look.EyeSize;
    cairo_move_to(cr, ex - s, ey + 1.5);
    cairo_curve_to(cr, ex - s * 0.5, ey - s * 0.85, ex + s * 0.5, ey - s * 0.85, ex + s, ey + 1.5);
    StrokeRound(cr, LashColour(look), 2.8);
}

// Paints from the back forward: eye white, iris and pupil, highlights, lid shadow, then the rim,
// lid line and lashes. Each layer covers part of the one before, so the order matters. The path
// has to be empty on entry, because the first EyePath adds to it.
void PaintOpenEye(cairo_t* cr, const PortraitLook& look, double ex, double ey, double side) {
    const double s = look.EyeSize;
    const bool downcast = look.EyesMood == EyeMood::Downcast;
    EyePath(cr, look, ex, ey, side, false);
    SetColour(cr, kEyeWhite);
    // Preserving the path lets the same outline serve as the clip just below.
    cairo_fill_preserve(cr);
    {
        // The clip is confined to this block. The iris is a full circle taller than a narrow
        // opening, so it has to be cut by the lids, while the rim and lashes drawn afterwards must
        // be free to cross the outline.
        SavedState saved(cr);
        cairo_clip(cr);
        // A slight shift towards the nose, 5% of the eye size, on both sides.
        const double ix = ex - side * s * 0.05;
        // A downcast look lowers the iris by a further 0.3 of the eye size: with s = 10 it sits
        // 3.8 below the eye line instead of 0.8. Pupil and highlights are placed from the same
        // point and move with it.
        const double iy = ey + 0.8 + (downcast ? s * 0.3 : 0.0);
        const double ir = s * 0.74;
        cairo_arc(cr, ix, iy, ir, 0.0, 2.0 * M_PI);
        FillAndOutline(cr, look.Iris, look.Iris.Darker(0.5), 1.3);
        // The lighter pool sits low in the iris. Its lower edge reaches 0.35 + 0.6 = 0.95 of the
        // iris radius, so it stays within the iris and leaves the dark rim showing.
        cairo_arc(cr, ix, iy + ir * 0.35, ir * 0.6, 0.0, 2.0 * M_PI);
        SetColour(cr, look.Iris.Lighter(0.25), 0.5);
        cairo_fill(cr);
        cairo_arc(cr, ix, iy, s * 0.34, 0.0, 2.0 * M_PI);
        SetColour(cr, Colour::Hex(0x1D1412));
        cairo_fill(cr);
        // The highlights do not use `side`: both eyes have the large one at upper left and the
        // small one at lower right, as if lit from the same place. Mirroring them would make the
        // gaze look crossed.
        cairo_arc(cr, ix - s * 0.28, iy - s * 0.3, s * 0.22, 0.0, 2.0 * M_PI);
        SetColour(cr, Colour::Hex(0xFFFFFF));
        cairo_fill(cr);
        cairo_arc(cr, ix + s * 0.26, iy + s * 0.25, s * 0.1, 0.0, 2.0 * M_PI);
        SetColour(cr, Colour::Hex(0xFFFFFF), 0.8);
        cairo_fill(cr);
        // The lid's shadow on the eyeball, heavier for sleepy or downcast eyes.
        const double lid = (look.Eyes == EyeShape::Sleepy || downcast) ? s * 0.75 : s * 0.25;
        // The height works out as s + lid, so the lower edge lies at ey - s + lid. With s = 10
        // that is 7.5 above the eye line for an alert eye and 2.5 above it for a sleepy or
        // downcast one. The rectangle is wider than the eye and relies on the clip for its shape.
        cairo_rectangle(cr, ex - s * 2.0, ey - s * 2.0, s * 4.0, s * 2.0 - s + lid);
        // At full opacity this is an actual eyelid hiding the top of the iris; at 0.35 it is just
        // a shadow on the white.
        SetColour(cr, look.Skin.Darker(0.12), (look.Eyes == EyeShape::Sleepy || downcast) ? 1.0 : 0.35);
        cairo_fill(cr);
    }
    // Clipping used up the outline, and restoring the drawing state does not bring a path back, so
    // the rim is built afresh from an empty path.
    cairo_new_path(cr);
    EyePath(cr, look, ex, ey, side, false);
    SetColour(cr, look.Skin.Darker(0.45), 0.6);
    cairo_set_line_width(cr, 1.1);
    cairo_stroke(cr);
    if (look.Eyes == EyeShape::Sleepy || downcast) {
        // Equals the lower edge of the opaque lid painted above (lid = 0.75 s), so the lash line
        // lies on that edge. Change the two together, or a strip of skin or eye shows between
        // them.
        const double lidY = ey - s + s * 0.75;
        cairo_move_to(cr, ex - s * 1.1, lidY + (side < 0 ? -0.5 : 0.5) * look.EyeTilt * 0);
        cairo_curve_to(cr, ex - s * 0.4, lidY - 1.5, ex + s * 0.4, lidY - 1.5, ex + s * 1.1, lidY);
        StrokeRound(cr, LashColour(look), 2.4);
    } else {
        // An alert eye is lined along the upper lid of its own outline, so this line follows eye
        // shape and tilt.
        EyePath(cr, look, ex, ey, side, true);
        StrokeRound(cr, LashColour(look), 2.8);
    }
    if (look.Lashes) {
        // The same outer corner as in EyePath, 1.2 eye sizes out and raised by the tilt. If the
        // corner moves there, it has to move here too, or the lashes come loose from the lid.
        const double ox = ex + side * s * 1.2;
        const double oy = ey - look.EyeTilt - (look.Eyes == EyeShape::Sleepy || downcast ? s * 0.1 : 0.0);
        cairo_move_to(cr, ox - side * 0.5, oy);
        cairo_line_to(cr, ox + side * 3.5, oy - 3.0);
        // The second lash starts further in and 0.55 of the eye size higher, roughly where the lid
        // curves back. Both lashes are separate pieces of one path and share a single stroke.
        cairo_move_to(cr, ox - side * 2.5, oy - s * 0.55);
        cairo_line_to(cr, ox + side * 1.2, oy - s * 0.55 - 3.2);
        StrokeRound(cr, LashColour(look), 1.8);
    }
}

void PaintEar(cairo_t* cr, const PortraitLook& look, const Head& h, double side) {
    // Ear offsets are multiplied by `side`, so one set of numbers serves both ears. The round ear
    // reaches from 7 inside HalfWidth to 8 outside it; a face painted after the ears covers the
    // inner part and leaves no seam.
    const double x = h.Cx + side * (h.HalfWidth - 1.5);
    const double y = h.EyeY + 6.0;
    cairo_new_path(cr);
    if (look.PointedEars) {
        // The tip ends 18 out from the anchor and 28 above it, which puts it 22 above the eye
        // line, and the back edge then runs down to the lobe.
        cairo_move_to(cr, x - side * 3.0, y - 10.0);
        cairo_curve_to(cr, x + side * 6.0, y - 14.0, x + side * 14.0, y - 24.0, x + side * 18.0, y - 28.0);
        cairo_curve_to(cr, x + side * 15.0, y - 12.0, x + side * 12.0, y + 8.0, x + side * 2.0, y + 13.0);
        cairo_close_path(cr);
    } else {
        Ellipse(cr, x + side * 2.0, y, 7.5, 11.0);
    }
    FillAndOutline(cr, look.Skin, OutlineOf(look.Skin), kLine);
    // The fold inside the ear is drawn for the same shape as the outline; a round fold would run
    // across the narrow pointed ear.
    if (look.PointedEars) {
        cairo_move_to(cr, x + side * 1.0, y - 6.0);
        cairo_curve_to(cr, x + side * 7.0, y - 10.0, x + side * 11.0, y - 16.0, x + side * 12.0, y - 18.0);
    } else {
        cairo_move_to(cr, x + side * 1.0, y - 5.0);
        cairo_curve_to(cr, x + side * 5.0, y - 7.0, x + side * 6.0, y + 1.0, x + side * 2.5, y + 4.0);
    }
    StrokeRound(cr, look.Skin.Darker(0.3), 1.8);
}

}  // namespace

void PaintEars(cairo_t* cr, const PortraitLook& look, const Head& head) {
    PaintEar(cr, look, head, -1.0);
    PaintEar(cr, look, head, 1.0);
}

// The face is filled with the shade colour first, then with skin through a copy moved 5 left and 4
// up. What the copy leaves uncovered is a crescent of shade along the right and lower edges.
void PaintFace(cairo_t* cr, const PortraitLook& look, const Head& head) {
    cairo_new_path(cr);
    FacePath(cr, head);
    SetColour(cr, ShadeOf(look.Skin));
    cairo_fill_preserve(cr);
    {
        SavedState saved(cr);
        cairo_clip(cr);
        // The clip was set before this move and stays in place, so the shifted copy cannot spill
        // over the upper left edge.
        cairo_translate(cr, -5.0, -4.0);
        FacePath(cr, head);
        SetColour(cr, look.Skin);
        cairo_fill(cr);
    }
    // The path was used up by the fills, and the outline belongs to the unshifted shape, so it is
    // built again once the saved state is back.
    FacePath(cr, head);
    StrokeRound(cr, OutlineOf(look.Skin), kLine);
}

// The marks are independent and may be combined. They are laid down in the order blush, freckles,
// paint, scar, so the scar crosses whatever the others have left.
void PaintSkinMarks(cairo_t* cr, const PortraitLook& look, const Head& h) {
    if (look.Blush) {
        for (double side : {-1.0, 1.0}) {
            // EyeSpacing is measured from the middle of the face to one eye, not from eye to eye.
            // The blush sits 4 further out than the eye and 15 below it.
            Ellipse(cr, h.Cx + side * (look.EyeSpacing + 4.0), h.EyeY + 15.0, 8.5, 4.8);
            SetColour(cr, Colour::Hex(0xF07878), 0.3);
            cairo_fill(cr);
        }
    }
    if (look.Freckles) {
        // Offsets from the middle of the face and the eye line, used once for each side: {9, 12}
        // gives spots 9 to the left and 9 to the right, 12 below the eyes. Six entries make twelve
        // freckles.
        const double spots[][2] = {{9, 12}, {14, 10}, {12, 16}, {18, 14}, {21, 10}, {7, 17}};
        for (double side : {-1.0, 1.0}) {
            for (const auto& p : spots) {
                cairo_arc(cr, h.Cx + side * p[0], h.EyeY + p[1], 1.15, 0.0, 2.0 * M_PI);
                SetColour(cr, look.Skin.Darker(0.35), 0.8);
                cairo_fill(cr);
            }
        }
    }
    if (look.WarPaint) {
        for (double side : {-1.0, 1.0}) {
            const double ex = h.Cx + side * look.EyeSpacing;
            // Two stripes 5.5 apart below each eye, each leaning 1.5 towards the nose on its way
            // down.
            for (double k : {0.0, 5.5}) {
                cairo_move_to(cr, ex + side * (k - 2.0), h.EyeY + 11.0);
                cairo_line_to(cr, ex + side * (k - 3.5), h.EyeY + 21.0);
            }
            StrokeRound(cr, look.Paint, 2.8, 0.85);
        }
    }
    if (look.Scar) {
        // The scar is on the same side as the earring and opposite the eyepatch in
        // PaintAccessories, so a look with both keeps its scarred eye uncovered.
        const double side = look.HairFlipped ? 1.0 : -1.0;
        const double ex = h.Cx + side * look.EyeSpacing;
        const double x0 = ex + side * 4.0;
        const double y0 = h.EyeY - 19.0;
        const double x1 = ex - side * 7.0;
        const double y1 = h.EyeY + 17.0;
        const Colour scar = look.Skin.Mix(Colour::Hex(0xA04848), 0.5);
        cairo_move_to(cr, x0, y0);
        cairo_line_to(cr, x1, y1);
        StrokeRound(cr, scar, 2.4);
        // The cross marks sit at 20, 50 and 80% of the scar's length; the middle one is 1 above
        // the eye line. Their slope of 2 in 7 is close to a right angle to the scar's 11 by 36,
        // and `side` turns it along with the scar.
        for (double t : {0.2, 0.5, 0.8}) {
            const double x = x0 + (x1 - x0) * t;
            const double y = y0 + (y1 - y0) * t;
            cairo_move_to(cr, x - 3.5, y - side * 1.0);
            cairo_line_to(cr, x + 3.5, y + side * 1.0);
        }
        StrokeRound(cr, scar, 1.4);
    }
}

void PaintEyes(cairo_t* cr, const PortraitLook& look, const Head& h) {
    for (double side : {-1.0, 1.0}) {
        const double ex = h.Cx + side * look.EyeSpacing;
        // The closed mood is tested before anything else about the eye, so iris, shape, tilt and
        // lashes have no effect on it.
        if (look.EyesMood == EyeMood::Closed) {
            PaintClosedEye(cr, look, ex, h.EyeY);
        } else {
            PaintOpenEye(cr, look, ex, h.EyeY, side);
        }
    }
}

// The shape sets three heights and the mood then shifts them, so moods and shapes combine freely.
// A stern brow that is worried has its inner end at 3.5 - 4.5 = 1 above the base line and its
// outer end at 2.25 - 1.5 = 0.75 below it.
void PaintBrows(cairo_t* cr, const PortraitLook& look, const Head& h) {
    const Colour colour = look.Hair.Mix(kInk, 0.45);
    double lift = 0.0;
    double worry = 0.0;
    if (look.BrowsMood == BrowMood::Raised) lift = -3.0;
    if (look.BrowsMood == BrowMood::Worried) worry = 4.5;
    for (double side : {-1.0, 1.0}) {
        const double ex = h.Cx + side * look.EyeSpacing;
        const double y = h.BrowY + lift;
        double innerY = y;
        // midY is the height of both control points, so the brow does not quite reach it: an
        // arched brow with midY 5 above the base passes about 3.6 above it in the middle.
        double midY = y - 1.5;
        double outerY = y + 0.5;
        switch (look.Brows) {
            case BrowShape::Straight:
                break;
            case BrowShape::Arched:
                midY = y - 5.0;
                outerY = y + 1.5;
                break;
            case BrowShape::Stern:
                innerY = y + 3.5;
                midY = y - 0.5;
                outerY = y - 1.5;
                break;
            case BrowShape::Soft:
                midY = y - 3.0;
                outerY = y + 1.0;
                break;
        }
        // Worry lifts the inner ends and lowers the outer ones by half as much. It is zero for
        // other moods.
        innerY -= worry;
        outerY += worry * 0.5;
        cairo_move_to(cr, ex - side * 8.5, innerY);
        cairo_curve_to(cr, ex - side * 2.0, midY, ex + side * 4.0, midY, ex + side * 10.0, outerY);
        StrokeRound(cr, colour, look.BrowThickness);
    }
}

// Shapes are placed from the nose line, apart from the bridge of the Line shape, which starts just
// below the eyes.
void PaintNose(cairo_t* cr, const PortraitLook& look, const Head& h) {
    const Colour colour = look.Skin.Darker(0.42);
    const double cx = h.Cx;
    const double y = h.NoseY;
    switch (look.Nose) {
        case NoseShape::Button:
            cairo_move_to(cr, cx - 4.5, y - 1.0);
            cairo_curve_to(cr, cx - 2.5, y + 2.5, cx + 2.5, y + 2.5, cx + 4.5, y - 1.0);
            StrokeRound(cr, colour, 2.0);
            break;
        case NoseShape::Line: {
            // The bridge is drawn on one side of the middle and the foot hooks 3 to the other. The
            // side follows HairFlipped, as the smirk does, so a flipped look turns its uneven
            // features together.
            const double side = look.HairFlipped ? -1.0 : 1.0;
            cairo_move_to(cr, cx + side * 1.5, h.EyeY + 5.0);
            cairo_curve_to(cr, cx + side * 3.0, y - 6.0, cx + side * 4.0, y - 2.0, cx + side * 1.0, y + 1.5);
            cairo_line_to(cr, cx - side * 3.0, y + 1.5);
            StrokeRound(cr, colour, 2.0);
            break;
        }
        case NoseShape::Broad:
            cairo_move_to(cr, cx - 7.0, y - 2.0);
            cairo_curve_to(cr, cx - 6.0, y + 3.0, cx + 6.0, y + 3.0, cx + 7.0, y - 2.0);
            StrokeRound(cr, colour, 2.0);
            for (double side : {-1.0, 1.0}) {
                cairo_arc(cr, cx + side * 3.0, y - 0.2, 1.4, 0.0, 2.0 * M_PI);
                SetColour(cr, colour);
                cairo_fill(cr);
            }
            break;
    }
}

namespace {

// One closed outline that both stubble and the full beard use. It goes from the right temple down
// outside the jaw, round the chin, up to the left temple and back along the cheeks and above the
// mouth. It reaches 1.5 past HalfWidth at the temples and 15 below the chin.
void FullBeardPath(cairo_t* cr, const PortraitLook& look, const Head& h) {
    const double cx = h.Cx;
    const double my = h.MouthY;
    const double hw = h.HalfWidth;
    const double jw = h.JawHalfWidth;
    cairo_new_sub_path(cr);
    cairo_move_to(cr, cx + hw - 3.0, h.TempleY + 2.0);
    cairo_line_to(cr, cx + hw + 1.5, h.TempleY + 2.0);
    cairo_curve_to(cr, cx + hw + 2.0, h.JawY - 6.0, cx + jw + 8.0, h.JawY + 4.0, cx + jw + 3.0, h.ChinY - 2.0);
    cairo_curve_to(cr, cx + jw * 0.6, h.ChinY + 12.0, cx + 8.0, h.ChinY + 15.0, cx, h.ChinY + 15.0);
    cairo_curve_to(cr, cx - 8.0, h.ChinY + 15.0, cx - jw * 0.6, h.ChinY + 12.0, cx - jw - 3.0, h.ChinY - 2.0);
    cairo_curve_to(cr, cx - jw - 8.0, h.JawY + 4.0, cx - hw - 2.0, h.JawY - 6.0, cx - hw - 1.5, h.TempleY + 2.0);
    cairo_line_to(cr, cx - hw + 3.0, h.TempleY + 2.0);
    // The inner edge starts 3 inside HalfWidth, leaving a sideburn 4.5 wide, and bends under the
    // cheek so that the skin below the eyes stays bare.
    cairo_curve_to(cr, cx - hw + 4.0, h.EyeY + 14.0, cx - look.EyeSpacing, h.NoseY + 2.0, cx - 14.0, my - 5.0);
    cairo_curve_to(cr, cx - 9.0, my - 9.0, cx - 4.0, my - 8.0, cx, my - 7.0);
    cairo_curve_to(cr, cx + 4.0, my - 8.0, cx + 9.0, my - 9.0, cx + 14.0, my - 5.0);
    cairo_curve_to(cr, cx + look.EyeSpacing, h.NoseY + 2.0, cx + hw - 4.0, h.EyeY + 14.0, cx + hw - 3.0,
                   h.TempleY + 2.0);
    cairo_close_path(cr);
}

void MoustachePath(cairo_t* cr, const Head& h) {
    const double cx = h.Cx;
    const double my = h.MouthY;
    // The halves are closed pieces that share the line from 6 to 2.5 above the mouth at the
    // middle. They are added to the current path, which lets the goatee be painted together with
    // them.
    for (double side : {-1.0, 1.0}) {
        cairo_new_sub_path(cr);
        cairo_move_to(cr, cx, my - 6.0);
        cairo_curve_to(cr, cx + side * 6.0, my - 9.0, cx + side * 13.0, my - 6.0, cx + side * 16.0, my + 1.5);
        cairo_curve_to(cr, cx + side * 11.0, my - 1.5, cx + side * 5.0, my - 2.0, cx, my - 2.5);
        cairo_close_path(cr);
    }
}

void GoateePath(cairo_t* cr, const Head& h) {
    const double cx = h.Cx;
    const double my = h.MouthY;
    cairo_new_sub_path(cr);
    // The upper edge stays about 3.9 below the mouth line at the middle. With the moustache ending
    // 2.5 above it, a gap remains for the mouth.
    cairo_move_to(cr, cx - 8.0, my + 5.0);
    cairo_curve_to(cr, cx - 9.0, h.ChinY - 3.0, cx - 5.0, h.ChinY + 9.0, cx, h.ChinY + 10.0);
    cairo_curve_to(cr, cx + 5.0, h.ChinY + 9.0, cx + 9.0, h.ChinY - 3.0, cx + 8.0, my + 5.0);
    cairo_curve_to(cr, cx + 4.0, my + 3.5, cx - 4.0, my + 3.5, cx - 8.0, my + 5.0);
    cairo_close_path(cr);
}

}  // namespace

void PaintFacialHair(cairo_t* cr, const PortraitLook& look, const Head& h) {
    const Colour hair = look.Hair;
    switch (look.FacialHair) {
        case Beard::None:
            return;
        case Beard::Stubble: {
            // The beard shape reaches past the jaw, so stubble is clipped to the face and lies on
            // skin alone. Returning from the case lifts the clip.
            SavedState saved(cr);
            FacePath(cr, h);
            cairo_clip(cr);
            FullBeardPath(cr, look, h);
            SetColour(cr, hair.Darker(0.2), 0.28);
            cairo_fill(cr);
            return;
        }
        case Beard::Moustache:
            MoustachePath(cr, h);
            FillAndOutline(cr, hair, OutlineOf(hair), 2.0);
            return;
        case Beard::Goatee:
            // Both shapes go into one path and get the same fill and outline in a single step.
            GoateePath(cr, h);
            MoustachePath(cr, h);
            FillAndOutline(cr, hair, OutlineOf(hair), 2.0);
            return;
        case Beard::Full:
            FullBeardPath(cr, look, h);
            FillAndOutline(cr, hair, OutlineOf(hair), kLine);
            // A few strands for texture, and a lighter tuft where the light falls.
            for (double side : {-1.0, 1.0}) {
                cairo_move_to(cr, h.Cx + side * 10.0, h.MouthY + 8.0);
                cairo_curve_to(cr, h.Cx + side * 12.0, h.ChinY, h.Cx + side * 9.0, h.ChinY + 6.0,
                               h.Cx + side * 6.0, h.ChinY + 9.0);
                cairo_move_to(cr, h.Cx + side * (h.JawHalfWidth - 2.0), h.JawY - 4.0);
                cairo_curve_to(cr, h.Cx + side * (h.JawHalfWidth - 1.0), h.JawY + 6.0,
                               h.Cx + side * (h.JawHalfWidth - 6.0), h.ChinY - 2.0,
                               h.Cx + side * (h.JawHalfWidth - 10.0), h.ChinY + 3.0);
            }
            StrokeRound(cr, hair.Darker(0.3), 1.5, 0.7);
            // The moustache comes after beard and strands, so that its lighter tone and own
            // outline stand out from the mass below.
            MoustachePath(cr, h);
            FillAndOutline(cr, hair.Lighter(0.12), OutlineOf(hair), 2.0);
            // The lips show through the beard.
            Ellipse(cr, h.Cx, h.MouthY + 1.5, 8.5, 3.8);
            // These lips are mixed from the skin and take no account of lipstick.
            SetColour(cr, look.Skin.Mix(Colour::Hex(0xA04848), 0.35));
            cairo_fill(cr);
            return;
    }
}

void PaintMouth(cairo_t* cr, const PortraitLook& look, const Head& h) {
    const double cx = h.Cx;
    const double my = h.MouthY;
    // Half the mouth's width: a man's smile is 21 across and others are 18. The other shapes scale
    // from the same value.
    const double w = look.Sex == Gender::Male ? 10.5 : 9.0;
    const Colour colour = MouthColour(look);
    const Colour line = colour.Darker(0.35);
    switch (look.Mouth) {
        case MouthShape::Smile:
            cairo_move_to(cr, cx - w, my - 1.5);
            // The corners are 1.5 above the mouth line and the middle sinks to 3 below it. The
            // frown turns this round, with low corners and a middle just above the line.
            cairo_curve_to(cr, cx - w * 0.4, my + 4.5, cx + w * 0.4, my + 4.5, cx + w, my - 1.5);
            StrokeRound(cr, line, 2.4);
            break;
        case MouthShape::Small:
            cairo_move_to(cr, cx - w * 0.55, my);
            cairo_curve_to(cr, cx - w * 0.2, my + 2.8, cx + w * 0.2, my + 2.8, cx + w * 0.55, my);
            StrokeRound(cr, line, 2.4);
            break;
        case MouthShape::Neutral:
            cairo_move_to(cr, cx - w * 0.8, my + 1.0);
            cairo_curve_to(cr, cx - w * 0.3, my + 2.0, cx + w * 0.3, my + 2.0, cx + w * 0.8, my + 1.0);
            StrokeRound(cr, line, 2.4);
            break;
        case MouthShape::Smirk: {
            // The raised corner lies on `side` and reaches the full width, while the other stops
            // at 0.8 of it.
            const double side = look.HairFlipped ? -1.0 : 1.0;
            cairo_move_to(cr, cx - side * w * 0.8, my + 1.5);
            cairo_curve_to(cr, cx - side * w * 0.2, my + 3.0, cx + side * w * 0.5, my + 2.5, cx + side * w, my - 2.5);
            StrokeRound(cr, line, 2.4);
            break;
        }
        case MouthShape::Frown:
            cairo_move_to(cr, cx - w * 0.8, my + 3.5);
            cairo_curve_to(cr, cx - w * 0.3, my - 1.5, cx + w * 0.3, my - 1.5, cx + w * 0.8, my + 3.5);
            StrokeRound(cr, line, 2.4);
            break;
        case MouthShape::Grin:
        case MouthShape::Talk: {
            const bool grin = look.Mouth == MouthShape::Grin;
            // Grin and talk share one open shape and differ in width, depth and teeth. `depth`
            // again belongs to control points: 11 opens a grin to about 7.9 below the mouth line,
            // and 8 opens a talking mouth to about 5.6.
            const double gw = grin ? w + 1.0 : w * 0.55;
            const double depth = grin ? 11.0 : 8.0;
            cairo_new_path(cr);
            cairo_move_to(cr, cx - gw, my - 1.5);
            cairo_curve_to(cr, cx - gw * 0.4, my + (grin ? 0.5 : -1.5), cx + gw * 0.4, my + (grin ? 0.5 : -1.5),
                           cx + gw, my - 1.5);
            cairo_curve_to(cr, cx + gw * 0.7, my + depth, cx - gw * 0.7, my + depth, cx - gw, my - 1.5);
            cairo_close_path(cr);
            SetColour(cr, Colour::Hex(0x7A2E33));
            cairo_fill_preserve(cr);
            {
                // Teeth and tongue are plain shapes larger than what should show, so the clip
                // trims them to the opening. It has to end before the outline, or half the line's
                // width would be cut away.
                SavedState saved(cr);
                cairo_clip_preserve(cr);
                cairo_new_path(cr);
                if (grin) {
                    cairo_rectangle(cr, cx - gw, my - 4.0, gw * 2.0, 6.0);
                    SetColour(cr, Colour::Hex(0xFFFDF8));
                    cairo_fill(cr);
                }
                // The tongue's centre is 2 above the control depth. In a grin its top is 5 below
                // the mouth line and the opening ends near 7.9, so just the upper part of the
                // ellipse is seen.
                Ellipse(cr, cx, my + depth - 2.0, gw * 0.6, 4.0);
                SetColour(cr, Colour::Hex(0xD9646E));
                cairo_fill(cr);
            }
            cairo_new_path(cr);
            // The same points as the filled shape above. The two must be edited together, or the
            // outline parts from the opening.
            cairo_move_to(cr, cx - gw, my - 1.5);
            cairo_curve_to(cr, cx - gw * 0.4, my + (grin ? 0.5 : -1.5), cx + gw * 0.4, my + (grin ? 0.5 : -1.5),
                           cx + gw, my - 1.5);
            cairo_curve_to(cr, cx + gw * 0.7, my + depth, cx - gw * 0.7, my + depth, cx - gw, my - 1.5);
            cairo_close_path(cr);
            StrokeRound(cr, line, 2.0);
            break;
        }
    }
    // On an open mouth this ellipse would land on the tongue, so there lipstick shows in the
    // outline colour alone.
    if (look.Lipstick && look.Mouth != MouthShape::Grin && look.Mouth != MouthShape::Talk) {
        // A soft lower lip under the line.
        Ellipse(cr, cx, my + 4.5, w * 0.45, 2.0);
        SetColour(cr, look.Lips, 0.55);
        cairo_fill(cr);
    }
    // Tusks come last so that they stand in front of the lips, and they keep their place whatever
    // the expression.
    if (look.Tusks) {
        for (double side : {-1.0, 1.0}) {
            cairo_move_to(cr, cx + side * 5.0, my + 2.0);
            cairo_line_to(cr, cx + side * 7.5, my - 6.0);
            cairo_line_to(cr, cx + side * 10.0, my + 1.5);
            cairo_close_path(cr);
            FillAndOutline(cr, Colour::Hex(0xF4EEDC), Colour::Hex(0x6A5A48), 1.4);
        }
    }
}

void PaintAccessories(cairo_t* cr, const PortraitLook& look, const Head& h) {
    if (look.Earring && EarsCovered(look)) {
        // Hidden under the hair.
    } else if (look.Earring && !look.PointedEars) {
        const double side = look.HairFlipped ? 1.0 : -1.0;
        const double x = h.Cx + side * (h.HalfWidth + 1.5);
        // The round ear ends 17 below the eye line and the ring's centre is at 21.5 with radius
        // 3.6, so the hoop starts just under the lobe. It is stroked and not filled, to stay open.
        const double y = h.EyeY + 18.5;
        cairo_new_path(cr);
        cairo_arc(cr, x, y + 3.0, 3.6, 0.0, 2.0 * M_PI);
        StrokeRound(cr, Colour::Hex(0xE3B94C), 2.2);
    } else if (look.Earring) {
        const double side = look.HairFlipped ? 1.0 : -1.0;
        // A pointed ear takes a filled stud resting on its lower end instead of a hanging hoop.
        cairo_arc(cr, h.Cx + side * (h.HalfWidth + 3.0), h.EyeY + 17.0, 2.6, 0.0, 2.0 * M_PI);
        FillAndOutline(cr, Colour::Hex(0x7FD0E0), Colour::Hex(0x35606A), 1.2);
    }
    if (look.Glasses) {
        // The rim clears the eye, whose outer corner is 1.2 eye sizes from the centre. At size 10
        // the radius is 14.5 against 12.
        const double r = look.EyeSize * 1.45;
        for (double side : {-1.0, 1.0}) {
            const double ex = h.Cx + side * look.EyeSpacing;
            cairo_new_path(cr);
            cairo_arc(cr, ex, h.EyeY, r, 0.0, 2.0 * M_PI);
            // A faint white leaves the eye visible behind the lens; the glint added below sits at
            // upper left on both lenses, like the highlights in the eyes.
            SetColour(cr, Colour::Hex(0xFFFFFF), 0.12);
            cairo_fill_preserve(cr);
            StrokeRound(cr, Colour::Hex(0x5A3A22), 2.2);
            cairo_arc(cr, ex - r * 0.35, h.EyeY - r * 0.4, r * 0.45, M_PI * 1.05, M_PI * 1.45);
            StrokeRound(cr, Colour::Hex(0xFFFFFF), 1.6, 0.8);
            cairo_move_to(cr, ex + side * r, h.EyeY - 2.0);
            cairo_line_to(cr, h.Cx + side * (h.HalfWidth + 1.0), h.EyeY - 4.0);
            StrokeRound(cr, Colour::Hex(0x5A3A22), 2.0);
        }
        // The bridge joins the inner edges of the rims. With spacing 20 and r = 14.5 it spans from
        // -5.5 to 5.5 about the middle; the lenses would overlap once r exceeds the spacing.
        cairo_move_to(cr, h.Cx - look.EyeSpacing + r, h.EyeY - 1.5);
        cairo_curve_to(cr, h.Cx - 3.0, h.EyeY - 5.0, h.Cx + 3.0, h.EyeY - 5.0, h.Cx + look.EyeSpacing - r,
                       h.EyeY - 1.5);
        StrokeRound(cr, Colour::Hex(0x5A3A22), 2.0);
    }
    if (look.Eyepatch) {
        const double side = look.HairFlipped ? -1.0 : 1.0;
        const double ex = h.Cx + side * look.EyeSpacing;
        // The strap runs from above the brow on the far side down past the covered eye, and is
        // drawn first so that the patch hides its crossing. The patch comes after the glasses and
        // lies over that lens.
        cairo_move_to(cr, h.Cx - side * (h.HalfWidth + 2.0), h.BrowY - 14.0);
        cairo_line_to(cr, h.Cx + side * (h.HalfWidth + 1.0), h.EyeY + 2.0);
        StrokeRound(cr, Colour::Hex(0x2A2320), 2.6);
        Ellipse(cr, ex, h.EyeY + 1.0, look.EyeSize * 1.6, look.EyeSize * 1.35);
        FillAndOutline(cr, Colour::Hex(0x2E2622), Colour::Hex(0x14100E), 1.6);
    }
}

}  // namespace artgen::portrait
