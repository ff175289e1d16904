// Hair in three layers (behind the head, locks before the shoulders, the front over the
// forehead), braids, and what is worn on the head.
#include <cmath>
#include <vector>

#include "Canvas.h"
#include "PortraitParts.h"

namespace artgen::portrait {
namespace {

// One curl, with centre and radius in the same coordinates as the head. PaintFrontHair collects
// them and PaintCircles draws them as one mass.
struct Circle {
    double X, Y, R;
};

// Tells whether loose hair hangs beside the face. Ponytail, bun and braids count as short here,
// since their hair is gathered elsewhere. The answer decides the length of side pieces, the side
// curls, the side locks and whether swept hair gets sideburns.
bool LongSides(const PortraitLook& look) {
    return look.Back == BackHair::Long || look.Back == BackHair::Shoulder;
}

// Mirrors the drawing around the face's middle when the look is flipped.
class Mirror {
public:
    // Turns x into 2 * Cx - x and leaves y alone: with Cx = 100, a point at 130 lands at 70. The
    // shapes below can thus be written for one side. The object must be a named local, since the
    // flip holds for as long as it lives. Light and shade drawn meanwhile are flipped as well.
    Mirror(cairo_t* cr, const Head& h, bool flipped) : saved_(cr) {
        if (flipped) {
            cairo_translate(cr, h.Cx, 0.0);
            cairo_scale(cr, -1.0, 1.0);
            cairo_translate(cr, -h.Cx, 0.0);
        }
    }

private:
    // Set up before the constructor body runs, so what it saves is the state without the flip, and
    // that is what returns when the Mirror goes out of scope.
    SavedState saved_;
};

// Fills a hair shape with its flat shadow and outline, then a streak of light.
template <typename PathFn>
void PaintHairShape(cairo_t* cr, const PortraitLook& look, PathFn path, double shiftX = -4.0,
                    double shiftY = -4.0) {
    // The path function is called three times, because the clip and the fills use the path up. It
    // should therefore just add the same shape on each call and paint nothing itself. Clearing
    // first keeps leftovers out of the shape.
    cairo_new_path(cr);
    path();
    SetColour(cr, ShadeOf(look.Hair));
    cairo_fill_preserve(cr);
    {
        SavedState saved(cr);
        cairo_clip(cr);
        // The lit copy is moved while the clip stays, so shade remains on the side away from the
        // shift. The default of -4, -4 leaves it at the right and below; a positive shiftX puts it
        // at the left.
        cairo_translate(cr, shiftX, shiftY);
        path();
        SetColour(cr, look.Hair);
        cairo_fill(cr);
    }
    // Back in the unshifted position, so the outline runs round the shade as well as the lit part.
    path();
    StrokeRound(cr, OutlineOf(look.Hair), kLine);
}

void Highlight(cairo_t* cr, const PortraitLook& look, const Head& h, double from, double to) {
    cairo_new_path(cr);
    cairo_save(cr);
    cairo_translate(cr, h.Cx, h.TempleY);
    // Both factors must differ from zero, so HairTop may not coincide with TempleY; cairo goes
    // into an error state on a scale of zero.
    cairo_scale(cr, h.HalfWidth * 0.78, (h.TempleY - h.HairTop) * 0.8);
    cairo_arc(cr, 0.0, 0.0, 1.0, from, to);
    // Restored before the stroke on purpose: the curved path keeps its shape, while the pen is no
    // longer stretched with the ellipse.
    cairo_restore(cr);
    StrokeRound(cr, look.Hair.Lighter(0.45), 4.0, 0.55);
}

// Works in three passes over the whole set. The outlines come first and the fills then cover their
// inner halves, along with the lines where curls overlap, so one contour is left around the mass.
// Outlining and filling curl by curl would show a full ring around each.
void PaintCircles(cairo_t* cr, const PortraitLook& look, const std::vector<Circle>& circles) {
    for (const Circle& c : circles) {
        // Without a new sub-path, cairo would draw a straight line from the end of one circle to
        // the start of the next.
        cairo_new_sub_path(cr);
        cairo_arc(cr, c.X, c.Y, c.R, 0.0, 2.0 * M_PI);
    }
    // Double width, because the fill hides the inner half and about one kLine remains visible
    // outside.
    StrokeRound(cr, OutlineOf(look.Hair), kLine * 2.0);
    for (const Circle& c : circles) {
        cairo_new_sub_path(cr);
        cairo_arc(cr, c.X, c.Y, c.R, 0.0, 2.0 * M_PI);
    }
    SetColour(cr, look.Hair);
    cairo_fill(cr);
    for (const Circle& c : circles) {
        // Marks for single curls: a shaded arc at the lower right and a light one at the upper
        // left. They go on after the fill, so they also show where curls overlap and give the flat
        // mass its texture.
        cairo_arc(cr, c.X + c.R * 0.15, c.Y + c.R * 0.1, c.R * 0.6, 0.1 * M_PI, 0.75 * M_PI);
        StrokeRound(cr, ShadeOf(look.Hair), 1.8);
        cairo_arc(cr, c.X - c.R * 0.2, c.Y - c.R * 0.25, c.R * 0.45, 1.15 * M_PI, 1.5 * M_PI);
        StrokeRound(cr, look.Hair.Lighter(0.4), 1.6, 0.7);
    }
}

// Long hair hangs to 30 below the eyes, short hair stops 6 below the temple line. Both side pieces
// use this, so they end level.
double SideBottom(const PortraitLook& look, const Head& h) {
    return LongSides(look) ? h.EyeY + 30.0 : h.TempleY + 6.0;
}

// A side piece running down in front of the ear and back up along the face, right side.
void RightSidePiece(cairo_t* cr, const PortraitLook& look, const Head& h, double topY) {
    const double bottom = SideBottom(look, h);
    const double cx = h.Cx;
    const double hw = h.HalfWidth;
    // Begins with a line, so it needs a path already in progress, here the end of the hair cap. It
    // goes down the outside, round the tip and up again, and leaves the pen at HalfWidth - 4 and
    // topY, from where the caller draws the fringe.
    cairo_line_to(cr, cx + hw + 7.0, bottom - 8.0);
    cairo_curve_to(cr, cx + hw + 6.0, bottom + 2.0, cx + hw - 2.0, bottom + 2.0, cx + hw - 4.0, bottom - 6.0);
    cairo_line_to(cr, cx + hw - 4.0, topY);
}

// The counterpart of RightSidePiece, walked the other way: down along the face first, then round
// the tip to the outside. It ends there, and closing the path leads back to the start of the cap.
void LeftSidePiece(cairo_t* cr, const PortraitLook& look, const Head& h, double topY) {
    const double bottom = SideBottom(look, h);
    const double cx = h.Cx;
    const double hw = h.HalfWidth;
    cairo_line_to(cr, cx - hw + 4.0, topY);
    cairo_line_to(cr, cx - hw + 4.0, bottom - 6.0);
    cairo_curve_to(cr, cx - hw + 2.0, bottom + 2.0, cx - hw - 6.0, bottom + 2.0, cx - hw - 7.0, bottom - 8.0);
}

void CropPath(cairo_t* cr, const Head& h) {
    const double cx = h.Cx;
    const double hw = h.HalfWidth;
    // The cap gives the upper contour from left to right, and the lines after it return along the
    // hairline from right to left. The other capped styles are built the same way, so a new edge
    // must also start at the right.
    HairCapArc(cr, h);
    cairo_line_to(cr, cx + hw + 3.0, h.TempleY + 4.0);
    cairo_curve_to(cr, cx + hw - 2.0, h.TempleY - 6.0, cx + hw - 4.0, h.HairlineY + 4.0, cx + hw * 0.55,
                   h.HairlineY - 1.0);
    // The two control points are 4 above and 4 below the hairline, which gives the cropped edge a
    // slight wave.
    cairo_curve_to(cr, cx + hw * 0.2, h.HairlineY - 4.0, cx - hw * 0.2, h.HairlineY + 4.0, cx - hw * 0.55,
                   h.HairlineY);
    cairo_curve_to(cr, cx - hw + 4.0, h.HairlineY + 4.0, cx - hw + 2.0, h.TempleY - 6.0, cx - hw - 3.0,
                   h.TempleY + 4.0);
    cairo_close_path(cr);
}

// Drawn with the parting at the right and the fringe falling to the left; PaintFrontHair mirrors
// it for flipped looks. With a half width of 40 the parting is 18 right of the middle and the
// lowest lock 31 left of it, just above the brow.
void SweptPath(cairo_t* cr, const PortraitLook& look, const Head& h) {
    const double cx = h.Cx;
    const double hw = h.HalfWidth;
    HairCapArc(cr, h);
    // Long hair goes on into a side piece, short hair ends at the temple. Either way the next
    // curve starts near the right temple.
    if (LongSides(look)) {
        RightSidePiece(cr, look, h, h.TempleY);
    } else {
        cairo_line_to(cr, cx + hw + 3.0, h.TempleY + 4.0);
    }
    cairo_curve_to(cr, cx + hw - 1.0, h.TempleY - 10.0, cx + hw * 0.7, h.HairlineY - 6.0, cx + hw * 0.45,
                   h.HairlineY - 8.0);
    cairo_curve_to(cr, cx + hw * 0.1, h.HairlineY + 8.0, cx - hw * 0.4, h.HairlineY + 18.0, cx - hw * 0.78,
                   h.BrowY - 1.0);
    cairo_curve_to(cr, cx - hw * 0.8, h.HairlineY + 12.0, cx - hw + 3.0, h.HairlineY + 10.0, cx - hw + 3.0,
                   h.TempleY - 4.0);
    if (LongSides(look)) {
        // TempleY - 4 is the height at which the curve before it ends, so the fringe runs into the
        // side piece without a step.
        LeftSidePiece(cr, look, h, h.TempleY - 4.0);
    } else {
        cairo_line_to(cr, cx - hw - 3.0, h.TempleY + 4.0);
    }
    cairo_close_path(cr);
}

// The style that builds its own crown instead of using the cap. The angle runs from the left
// temple over the top to the right one, with odd steps pushed out and even ones drawn in, which
// makes six spikes.
void SpikyPath(cairo_t* cr, const Head& h) {
    const double cx = h.Cx;
    const double hw = h.HalfWidth;
    const double rx = hw + 5.0;
    const double ry = h.TempleY - h.HairTop;
    const int steps = 13;
    cairo_move_to(cr, cx - rx, h.TempleY);
    for (int i = 1; i < steps; ++i) {
        const double a = M_PI + M_PI * i / steps;
        // Factors on the crown's ellipse, whose top is HairTop. If the temple line is 60 below
        // HairTop, the spike at step 7 rises about 73 above the temples, 13 higher than the plain
        // crown.
        const double r = (i % 2 == 1) ? 1.22 : 0.97;
        cairo_line_to(cr, cx + rx * r * std::cos(a), h.TempleY + ry * r * std::sin(a));
    }
    cairo_line_to(cr, cx + rx, h.TempleY);
    cairo_line_to(cr, cx + hw + 2.0, h.TempleY + 4.0);
    cairo_line_to(cr, cx + hw - 3.0, h.HairlineY + 2.0);
    // The loop includes both ends, so seven intervals give eight points from 0.8 of the half width
    // at the right to the same at the left. Even points hang 13 below the hairline and odd ones
    // return just above it: four locks over the forehead.
    const int teeth = 7;
    for (int i = 0; i <= teeth; ++i) {
        const double t = static_cast<double>(i) / teeth;
        const double x = cx + hw * 0.8 - t * hw * 1.6;
        const double y = (i % 2 == 0) ? h.HairlineY + 13.0 : h.HairlineY - 1.0;
        cairo_line_to(cr, x, y);
    }
    cairo_line_to(cr, cx - hw + 3.0, h.HairlineY + 2.0);
    cairo_line_to(cr, cx - hw - 2.0, h.TempleY + 4.0);
    cairo_close_path(cr);
}

void BangsPath(cairo_t* cr, const PortraitLook& look, const Head& h) {
    const double cx = h.Cx;
    const double hw = h.HalfWidth;
    // The fringe hangs 10 above the brows. Both side pieces get this height, so they meet the row
    // of locks at its ends.
    const double edge = h.BrowY - 10.0;
    HairCapArc(cr, h);
    RightSidePiece(cr, look, h, edge);
    const int teeth = 6;
    // x0 is where RightSidePiece leaves the pen and x1 is where LeftSidePiece picks it up. The two
    // have to keep to the 4 used in those functions.
    const double x0 = cx + hw - 4.0;
    const double x1 = cx - hw + 4.0;
    double x = x0;
    for (int i = 0; i < teeth; ++i) {
        // With a half width of 40 the row goes from 36 to -36 in six locks of 12: 36, 24, 12 and
        // so on. Each curve bulges below the edge and ends 1 above it, and those ends form the
        // notches between locks.
        const double next = x0 + (x1 - x0) * (i + 1) / teeth;
        const double mid = (x + next) / 2.0;
        cairo_curve_to(cr, mid + (x - next) * 0.15, edge + 5.0, mid - (x - next) * 0.15, edge + 5.0, next,
                       edge - 1.0);
        x = next;
    }
    LeftSidePiece(cr, look, h, edge);
    cairo_close_path(cr);
}

// The hair parts in the middle. Each half curves from its temple up to a gap 6 wide near the top
// of the head, leaving the forehead open. The side pieces start and end at the temple line, where
// the curves meet them.
void CurtainsPath(cairo_t* cr, const PortraitLook& look, const Head& h) {
    const double cx = h.Cx;
    const double hw = h.HalfWidth;
    HairCapArc(cr, h);
    RightSidePiece(cr, look, h, h.TempleY);
    cairo_curve_to(cr, cx + hw - 6.0, h.HairlineY + 6.0, cx + 14.0, h.HairlineY - 2.0, cx + 3.0, h.Top + 6.0);
    cairo_line_to(cr, cx - 3.0, h.Top + 6.0);
    cairo_curve_to(cr, cx - 14.0, h.HairlineY - 2.0, cx - hw + 6.0, h.HairlineY + 6.0, cx - hw + 4.0, h.TempleY);
    LeftSidePiece(cr, look, h, h.TempleY);
    cairo_close_path(cr);
}

// Hair combed back from the forehead, with a point in the middle: the tip is 1 above the hairline
// and the hair at 7 to either side is 6 higher.
void SlickPath(cairo_t* cr, const Head& h) {
    const double cx = h.Cx;
    const double hw = h.HalfWidth;
    HairCapArc(cr, h);
    cairo_line_to(cr, cx + hw + 3.0, h.TempleY + 2.0);
    cairo_curve_to(cr, cx + hw - 2.0, h.TempleY - 14.0, cx + hw * 0.6, h.HairlineY - 9.0, cx + 7.0,
                   h.HairlineY - 7.0);
    cairo_line_to(cr, cx, h.HairlineY - 1.0);
    cairo_line_to(cr, cx - 7.0, h.HairlineY - 7.0);
    cairo_curve_to(cr, cx - hw * 0.6, h.HairlineY - 9.0, cx - hw + 2.0, h.TempleY - 14.0, cx - hw - 3.0,
                   h.TempleY + 2.0);
    cairo_close_path(cr);
}

// A closed crest on the middle of the head, about as wide as its 20 at the hairline. Three tips
// rise above HairTop by 10, 18 and 9, with notches between them near the top of the skull; the
// uneven heights keep it from looking like a crown.
void MohawkPath(cairo_t* cr, const Head& h) {
    const double cx = h.Cx;
    cairo_move_to(cr, cx - 10.0, h.HairlineY + 2.0);
    cairo_line_to(cr, cx - 14.0, h.Top + 12.0);
    cairo_line_to(cr, cx - 9.0, h.HairTop - 10.0);
    cairo_line_to(cr, cx - 4.0, h.Top + 2.0);
    cairo_line_to(cr, cx + 2.0, h.HairTop - 18.0);
    cairo_line_to(cr, cx + 6.0, h.Top + 2.0);
    cairo_line_to(cr, cx + 13.0, h.HairTop - 9.0);
    cairo_line_to(cr, cx + 12.0, h.Top + 14.0);
    cairo_line_to(cr, cx + 10.0, h.HairlineY + 2.0);
    cairo_curve_to(cr, cx + 4.0, h.HairlineY + 5.0, cx - 4.0, h.HairlineY + 5.0, cx - 10.0, h.HairlineY + 2.0);
    cairo_close_path(cr);
}

// The area of cropped hair beside the mohawk. It reaches out as far as the cap, so PaintFrontHair
// clips it to the face before filling.
void ShavedCapPath(cairo_t* cr, const Head& h) {
    HairCapArc(cr, h);
    cairo_line_to(cr, h.Cx + h.HalfWidth, h.TempleY + 2.0);
    cairo_curve_to(cr, h.Cx + h.HalfWidth * 0.6, h.HairlineY - 4.0, h.Cx - h.HalfWidth * 0.6, h.HairlineY - 4.0,
                   h.Cx - h.HalfWidth, h.TempleY + 2.0);
    cairo_close_path(cr);
}

// Narrow wedges from just above the temple line to a point 9 below the eyes, 6.5 wide at the top.
// The hair styles paint them before the main shape, which then covers the blunt upper ends.
void Sideburns(cairo_t* cr, const PortraitLook& look, const Head& h) {
    for (double side : {-1.0, 1.0}) {
        cairo_new_path(cr);
        cairo_move_to(cr, h.Cx + side * (h.HalfWidth + 1.5), h.TempleY - 4.0);
        cairo_curve_to(cr, h.Cx + side * (h.HalfWidth + 1.0), h.EyeY, h.Cx + side * (h.HalfWidth - 0.5), h.EyeY + 6.0,
                       h.Cx + side * (h.HalfWidth - 1.5), h.EyeY + 9.0);
        cairo_curve_to(cr, h.Cx + side * (h.HalfWidth - 4.0), h.EyeY + 2.0, h.Cx + side * (h.HalfWidth - 5.0),
                       h.TempleY + 2.0, h.Cx + side * (h.HalfWidth - 5.0), h.TempleY - 4.0);
        cairo_close_path(cr);
        FillAndOutline(cr, look.Hair, OutlineOf(look.Hair), 1.6);
    }
}

void LongBackPath(cairo_t* cr, const PortraitLook& look, const Head& h) {
    const double cx = h.Cx;
    const double hw = h.HalfWidth;
    // Long hair ends at a fixed height on the canvas, while shoulder hair follows the chin. Moving
    // the head down would therefore shorten the long hair but not the other. The curve below sags
    // about 6 under this value at the middle.
    const double bottom = look.Back == BackHair::Long ? 222.0 : h.ChinY + 8.0;
    const double flare = look.Back == BackHair::Long ? 16.0 : 12.0;
    // A wider cap than the front styles ask for, so that the back hair shows as a rim around them.
    HairCapArc(cr, h, 6.0);
    cairo_curve_to(cr, cx + hw + 12.0, h.EyeY + 20.0, cx + hw + flare, bottom - 30.0, cx + hw + flare, bottom);
    cairo_curve_to(cr, cx + hw * 0.5, bottom + 8.0, cx - hw * 0.5, bottom + 8.0, cx - hw - flare, bottom);
    cairo_curve_to(cr, cx - hw - flare, bottom - 30.0, cx - hw - 12.0, h.EyeY + 20.0, cx - hw - 11.0, h.TempleY);
    cairo_close_path(cr);
}

// Written for the right side and flipped by the caller. It leaves near the crown, swings out past
// the head and comes back on the inner side. The lower end uses fixed canvas heights, so it does
// not move with the head.
void PonytailPath(cairo_t* cr, const Head& h) {
    const double cx = h.Cx;
    const double hw = h.HalfWidth;
    cairo_move_to(cr, cx + 10.0, h.HairTop + 4.0);
    cairo_curve_to(cr, cx + hw + 30.0, h.HairTop - 8.0, cx + hw + 36.0, h.EyeY, cx + hw + 28.0, 192.0);
    cairo_curve_to(cr, cx + hw + 24.0, 206.0, cx + hw + 12.0, 208.0, cx + hw + 8.0, 198.0);
    cairo_curve_to(cr, cx + hw + 16.0, h.EyeY + 14.0, cx + hw + 8.0, h.HairTop + 24.0, cx + 10.0, h.HairTop + 4.0);
    cairo_close_path(cr);
}

void SideLockPath(cairo_t* cr, const PortraitLook& look, const Head& h, double side) {
    const double cx = h.Cx;
    const double hw = h.HalfWidth;
    cairo_new_sub_path(cr);
    cairo_move_to(cr, cx + side * (hw - 2.0), h.TempleY - 8.0);
    if (look.Back == BackHair::Long) {
        // Another fixed canvas height. The lock splits at the bottom: one tip at 238, a notch at
        // 229 and a second tip at 237. Both branches finish at the inner edge level with the eyes,
        // where closing leads back to the temple.
        const double tip = 238.0;
        cairo_curve_to(cr, cx + side * (hw + 16.0), h.TempleY + 8.0, cx + side * (hw + 13.0), tip - 50.0,
                       cx + side * (hw + 21.0), tip);
        cairo_line_to(cr, cx + side * (hw + 14.0), tip - 9.0);
        cairo_line_to(cr, cx + side * (hw + 8.0), tip - 1.0);
        cairo_curve_to(cr, cx + side * (hw + 5.0), tip - 20.0, cx + side * (h.JawHalfWidth + 8.0), h.JawY + 8.0,
                       cx + side * (hw - 6.0), h.EyeY);
    } else {
        // A bob: full at the cheek, curling in under the jaw.
        cairo_curve_to(cr, cx + side * (hw + 17.0), h.TempleY + 6.0, cx + side * (hw + 17.0), h.ChinY - 16.0,
                       cx + side * (hw + 12.0), h.ChinY + 3.0);
        cairo_curve_to(cr, cx + side * (hw + 8.0), h.ChinY + 9.0, cx + side * (hw - 2.0), h.ChinY + 7.0,
                       cx + side * (hw - 6.0), h.ChinY - 1.0);
        cairo_curve_to(cr, cx + side * (hw - 2.0), h.JawY, cx + side * (hw - 4.0), h.EyeY + 6.0,
                       cx + side * (hw - 6.0), h.EyeY);
    }
    cairo_close_path(cr);
}

// Eight overlapping links go down from the temple to a fixed height, painted from the top so that
// each lies over the one before. They lean and shift alternately to either side, which gives the
// plait. The shift ignores `side`, so the two braids twist the same way.
void PaintBraid(cairo_t* cr, const PortraitLook& look, const Head& h, double side) {
    const double x0 = h.Cx + side * (h.HalfWidth + 3.0);
    const double y0 = h.TempleY + 10.0;
    const double x1 = h.Cx + side * (h.HalfWidth + 11.0);
    const double y1 = 224.0;
    const int links = 8;
    double lastX = x1;
    double lastY = y1;
    for (int i = 0; i < links; ++i) {
        // Goes from 0 at the first link to 1 at the last, so `links` has to be at least 2. Links
        // shrink with it, from 6.8 by 10 to about 5.4 by 8.
        const double t = static_cast<double>(i) / (links - 1);
        const double tilt = (i % 2 == 0 ? 1.0 : -1.0) * 0.5;
        const double x = x0 + (x1 - x0) * t + (i % 2 == 0 ? -2.0 : 2.0);
        const double y = y0 + (y1 - y0) * t;
        const double size = 1.0 - t * 0.2;
        cairo_new_path(cr);
        // The link is a unit circle turned and scaled into an ellipse. The transform is dropped
        // before the stroke, or the outline would be thick one way and thin the other.
        cairo_save(cr);
        cairo_translate(cr, x, y);
        cairo_rotate(cr, tilt);
        cairo_scale(cr, 6.8 * size, 10.0 * size);
        cairo_arc(cr, 0.0, 0.0, 1.0, 0.0, 2.0 * M_PI);
        cairo_restore(cr);
        SetColour(cr, look.Hair);
        cairo_fill_preserve(cr);
        StrokeRound(cr, OutlineOf(look.Hair), 2.0);
        // The same transform again, so the light arc follows the tilt and size of its link.
        cairo_save(cr);
        cairo_translate(cr, x, y);
        cairo_rotate(cr, tilt);
        cairo_scale(cr, 6.8 * size, 10.0 * size);
        cairo_arc(cr, -0.2, -0.25, 0.5, 1.1 * M_PI, 1.6 * M_PI);
        cairo_restore(cr);
        StrokeRound(cr, look.Hair.Lighter(0.4), 1.5, 0.7);
        // Keeps the last link's centre, including its sideways shift. Tie and tuft hang from this
        // point; the values set before the loop stand for a braid with no links.
        lastX = x;
        lastY = y;
    }
    // The tie and the loose tuft below it.
    cairo_new_path(cr);
    cairo_move_to(cr, lastX - 4.0, lastY + 8.0);
    cairo_curve_to(cr, lastX - 9.0, lastY + 18.0, lastX - 3.0, lastY + 22.0, lastX, lastY + 24.0);
    cairo_curve_to(cr, lastX + 3.0, lastY + 22.0, lastX + 9.0, lastY + 18.0, lastX + 4.0, lastY + 8.0);
    cairo_close_path(cr);
    FillAndOutline(cr, look.Hair, OutlineOf(look.Hair), kLine);
    // The tie comes after the tuft and covers the place where it leaves the braid.
    RoundedRect(cr, lastX - 6.0, lastY + 6.0, 12.0, 5.0, 2.0);
    FillAndOutline(cr, look.Trim, OutlineOf(look.Trim), 1.6);
}

// Worn at the left of the forehead, or at the right on a flipped look. The outlines of the petals
// are drawn before their fills, as in PaintCircles, so one contour surrounds the flower.
void PaintFlower(cairo_t* cr, const PortraitLook& look, const Head& h) {
    const double side = look.HairFlipped ? 1.0 : -1.0;
    const double x = h.Cx + side * (h.HalfWidth - 2.0);
    const double y = h.HairlineY - 6.0;
    const Colour petal = Colour::Hex(0xF6B3C8).Mix(look.Cloth.Lighter(0.5), 0.25);
    for (int i = 0; i < 5; ++i) {
        // Petals are 72 degrees apart. Taking off a quarter turn puts the first straight above the
        // centre, at y - 5.
        const double a = i * 2.0 * M_PI / 5.0 - M_PI / 2.0;
        cairo_new_sub_path(cr);
        cairo_arc(cr, x + 5.0 * std::cos(a), y + 5.0 * std::sin(a), 4.6, 0.0, 2.0 * M_PI);
    }
    // A width of 3.6 leaves 1.8 showing once the fills have covered the inner half.
    StrokeRound(cr, OutlineOf(petal), 3.6);
    for (int i = 0; i < 5; ++i) {
        const double a = i * 2.0 * M_PI / 5.0 - M_PI / 2.0;
        cairo_new_sub_path(cr);
        cairo_arc(cr, x + 5.0 * std::cos(a), y + 5.0 * std::sin(a), 4.6, 0.0, 2.0 * M_PI);
    }
    SetColour(cr, petal);
    cairo_fill(cr);
    cairo_arc(cr, x, y, 3.0, 0.0, 2.0 * M_PI);
    FillAndOutline(cr, Colour::Hex(0xF2C14E), Colour::Hex(0x8A6420), 1.2);
}

}  // namespace

// Hair behind the head, to be painted before it. Loose hair, ponytail and bun are left out under a
// hood. Braids are passed over here because PaintBraids draws them separately.
void PaintBackHair(cairo_t* cr, const PortraitLook& look, const Head& h) {
    const bool hooded = look.Head == Headwear::Hood;
    switch (look.Back) {
        case BackHair::None:
        case BackHair::Braids:
            return;
        case BackHair::Long:
        case BackHair::Shoulder:
            if (hooded) return;
            // The lit copy moves to the right here, so the shade falls along the left side of the
            // back hair, unlike the front shapes.
            PaintHairShape(cr, look, [&] { LongBackPath(cr, look, h); }, 5.0, -3.0);
            return;
        case BackHair::Ponytail: {
            if (hooded) return;
            // Stays in force until the return, so strand and tie are flipped together with the
            // tail.
            Mirror mirror(cr, h, look.HairFlipped);
            PaintHairShape(cr, look, [&] { PonytailPath(cr, h); }, -4.0, -3.0);
            cairo_move_to(cr, h.Cx + h.HalfWidth + 22.0, h.HairTop + 10.0);
            cairo_curve_to(cr, h.Cx + h.HalfWidth + 28.0, h.EyeY, h.Cx + h.HalfWidth + 24.0, 170.0,
                           h.Cx + h.HalfWidth + 18.0, 196.0);
            StrokeRound(cr, ShadeOf(look.Hair).Darker(0.1), 1.8);
            Ellipse(cr, h.Cx + h.HalfWidth + 6.0, h.HairTop + 10.0, 5.0, 7.0);
            FillAndOutline(cr, look.Trim, OutlineOf(look.Trim), 1.8);
            return;
        }
        case BackHair::Bun: {
            if (hooded) return;
            // Just the offset changes sign here, without a Mirror, so the bun's shade and
            // highlight stay on the same side when the look is flipped.
            const double x = h.Cx + (look.HairFlipped ? -6.0 : 6.0);
            const double y = h.HairTop - 6.0;
            // The centre is 6 above HairTop and the radius 17, so the lowest 11 of the bun reach
            // below the top of the hair and it does not float. The bare arc works as a path
            // because PaintHairShape starts each call with an empty one.
            PaintHairShape(cr, look, [&] { cairo_arc(cr, x, y, 17.0, 0.0, 2.0 * M_PI); });
            cairo_arc(cr, x, y, 10.0, 1.1 * M_PI, 1.9 * M_PI);
            StrokeRound(cr, ShadeOf(look.Hair).Darker(0.1), 1.8);
            cairo_arc(cr, x - 4.0, y - 5.0, 6.0, 1.1 * M_PI, 1.5 * M_PI);
            StrokeRound(cr, look.Hair.Lighter(0.45), 2.5, 0.6);
            RoundedRect(cr, x - 12.0, y + 10.0, 24.0, 6.0, 3.0);
            FillAndOutline(cr, look.Trim, OutlineOf(look.Trim), 1.6);
            return;
        }
    }
}

void PaintSideLocks(cairo_t* cr, const PortraitLook& look, const Head& h) {
    // Curly hair brings its own curls down the sides in PaintFrontHair, so smooth locks would
    // double them.
    if (!LongSides(look) || look.Front == FrontHair::Curly) return;
    for (double side : {-1.0, 1.0}) {
        PaintHairShape(cr, look, [&] { SideLockPath(cr, look, h, side); }, -3.0, -3.0);
        cairo_move_to(cr, h.Cx + side * (h.HalfWidth + 6.0), h.EyeY);
        cairo_curve_to(cr, h.Cx + side * (h.HalfWidth + 9.0), h.JawY, h.Cx + side * (h.HalfWidth + 10.0), h.ChinY,
                       h.Cx + side * (h.HalfWidth + 12.0), h.NeckBaseY + 4.0);
        // The longer lock gets a second strand line where the first fades out, near the base of
        // the neck. Both are stroked together below.
        if (look.Back == BackHair::Long) {
            cairo_move_to(cr, h.Cx + side * (h.HalfWidth + 11.0), h.NeckBaseY);
            cairo_curve_to(cr, h.Cx + side * (h.HalfWidth + 13.0), 210.0, h.Cx + side * (h.HalfWidth + 13.0), 220.0,
                           h.Cx + side * (h.HalfWidth + 15.0), 229.0);
        }
        StrokeRound(cr, ShadeOf(look.Hair).Darker(0.12), 1.7);
    }
}

// Each style paints its sideburns first, if it has them, then the shape, then strands and
// highlight on top. Sideburns are kept to men and to styles without side pieces at the face; the
// bald head has a rule of its own.
void PaintFrontHair(cairo_t* cr, const PortraitLook& look, const Head& h) {
    const bool male = look.Sex == Gender::Male;
    switch (look.Front) {
        case FrontHair::Bald: {
            cairo_arc(cr, h.Cx - 12.0, h.Top + 18.0, 14.0, 1.1 * M_PI, 1.55 * M_PI);
            StrokeRound(cr, Colour::Hex(0xFFFFFF), 3.5, 0.4);
            // A full beard starts at the temples, and with no hair above it these wedges give its
            // upper ends something to join.
            if (look.FacialHair == Beard::Full) Sideburns(cr, look, h);
            return;
        }
        case FrontHair::Crop:
            if (male) Sideburns(cr, look, h);
            PaintHairShape(cr, look, [&] { CropPath(cr, h); });
            Highlight(cr, look, h, 1.2 * M_PI, 1.45 * M_PI);
            return;
        case FrontHair::Swept: {
            // Long swept hair already runs down in front of the ears, so sideburns are drawn for
            // the short form alone. They are symmetric and can stay outside the Mirror.
            if (male && !LongSides(look)) Sideburns(cr, look, h);
            // Covers the shape, the strand and the highlight, so the light changes sides together
            // with the parting.
            Mirror mirror(cr, h, look.HairFlipped);
            PaintHairShape(cr, look, [&] { SweptPath(cr, look, h); });
            cairo_move_to(cr, h.Cx + h.HalfWidth * 0.35, h.HairlineY - 12.0);
            cairo_curve_to(cr, h.Cx, h.HairlineY, h.Cx - h.HalfWidth * 0.35, h.HairlineY + 10.0,
                           h.Cx - h.HalfWidth * 0.6, h.BrowY - 6.0);
            StrokeRound(cr, ShadeOf(look.Hair).Darker(0.1), 1.8);
            Highlight(cr, look, h, 1.25 * M_PI, 1.5 * M_PI);
            return;
        }
        case FrontHair::Spiky:
            if (male) Sideburns(cr, look, h);
            PaintHairShape(cr, look, [&] { SpikyPath(cr, h); });
            Highlight(cr, look, h, 1.2 * M_PI, 1.45 * M_PI);
            return;
        case FrontHair::Bangs:
            PaintHairShape(cr, look, [&] { BangsPath(cr, look, h); });
            for (int i = 1; i < 6; ++i) {
                // Repeats the division in BangsPath, x0 to x1 in six parts, so the five strand
                // lines rise from the notches between the locks. A change to `teeth` there must be
                // made here as well.
                const double x = h.Cx + h.HalfWidth - 4.0 - (h.HalfWidth * 2.0 - 8.0) * i / 6.0;
                cairo_move_to(cr, x, h.BrowY - 11.0);
                cairo_line_to(cr, x + 2.0, h.HairlineY - 2.0);
            }
            StrokeRound(cr, ShadeOf(look.Hair).Darker(0.1), 1.6);
            Highlight(cr, look, h, 1.2 * M_PI, 1.45 * M_PI);
            return;
        case FrontHair::Curtains:
            PaintHairShape(cr, look, [&] { CurtainsPath(cr, look, h); });
            Highlight(cr, look, h, 1.15 * M_PI, 1.4 * M_PI);
            return;
        case FrontHair::Slick:
            if (male) Sideburns(cr, look, h);
            PaintHairShape(cr, look, [&] { SlickPath(cr, h); });
            // Comb lines that draw together towards the crown. With a half width of 40 the outer
            // ones start 25 from the middle at the hairline and end 11 from it near the top.
            for (double k : {-0.45, 0.0, 0.45}) {
                cairo_move_to(cr, h.Cx + k * h.HalfWidth * 1.4, h.HairlineY - 6.0);
                cairo_curve_to(cr, h.Cx + k * h.HalfWidth * 1.2, h.Top, h.Cx + k * h.HalfWidth * 0.8, h.HairTop + 6.0,
                               h.Cx + k * h.HalfWidth * 0.6, h.HairTop + 2.0);
            }
            StrokeRound(cr, ShadeOf(look.Hair).Darker(0.1), 1.6);
            Highlight(cr, look, h, 1.2 * M_PI, 1.4 * M_PI);
            return;
        case FrontHair::Mohawk: {
            {
                // The clip holds for the shaved sides alone. The crest stands above the skull and
                // would be cut off if it were painted inside this block.
                SavedState saved(cr);
                FacePath(cr, h);
                cairo_clip(cr);
                ShavedCapPath(cr, h);
                // Thin colour lets the skin show through and reads as very short hair.
                SetColour(cr, look.Hair, 0.3);
                cairo_fill(cr);
            }
            PaintHairShape(cr, look, [&] { MohawkPath(cr, h); }, -2.0, -2.0);
            return;
        }
        case FrontHair::Curly: {
            std::vector<Circle> curls;
            const double rx = h.HalfWidth + 5.0;
            const double ry = h.TempleY - h.HairTop;
            // Eleven curls, 18 degrees apart, follow the crown from the left temple over the top
            // to the right one.
            for (int i = 0; i <= 10; ++i) {
                const double a = M_PI + M_PI * i / 10.0;
                curls.push_back({h.Cx + rx * std::cos(a), h.TempleY + 2.0 + ry * std::sin(a), 11.0});
            }
            for (int i = 0; i < 5; ++i) {
                // Five curls along the hairline. With a half width of 40 they stand at -28.8,
                // -14.4, 0, 14.4 and 28.8, and every second one is 2 lower to break up the row.
                const double x = h.Cx - h.HalfWidth * 0.72 + h.HalfWidth * 1.44 * i / 4.0;
                curls.push_back({x, h.HairlineY + 3.0 + (i % 2) * 2.0, 9.5});
            }
            // A row across the upper head that fills the space between crown and hairline, where
            // scalp would otherwise show.
            for (int i = 0; i < 6; ++i) {
                curls.push_back({h.Cx - h.HalfWidth * 0.6 + h.HalfWidth * 1.2 * i / 5.0, h.Top + 8.0, 12.0});
            }
            if (LongSides(look)) {
                for (double side : {-1.0, 1.0}) {
                    for (int i = 0; i < 5; ++i) {
                        // Five curls down each side, 15 apart. With a radius of 10.5 neighbours
                        // overlap, so the column has no gaps; the sideways step of 3 gives it an
                        // uneven edge.
                        curls.push_back({h.Cx + side * (h.HalfWidth + 8.0 + (i % 2) * 3.0),
                                         h.TempleY + 14.0 + i * 15.0, 10.5});
                    }
                }
            }
            PaintCircles(cr, look, curls);
            return;
        }
    }
}

void PaintHeadwear(cairo_t* cr, const PortraitLook& look, const Head& h) {
    const double cx = h.Cx;
    const double hw = h.HalfWidth;
    // Swept hair and bangs lie over the hairline, so the band sits 4 higher on them than on the
    // other styles.
    const double mid = (look.Front == FrontHair::Bangs || look.Front == FrontHair::Swept) ? h.HairlineY - 3.0
                                                                                           : h.HairlineY + 1.0;
    // Adds the band's curve to the path and paints nothing. It is called twice: a wide stroke in
    // the outline colour, then a narrower one on top. For the circlet, 6.0 under 3.2 leaves a rim
    // of 1.4 along both edges.
    auto band = [&] {
        cairo_move_to(cr, cx - hw - 4.0, h.TempleY - 14.0);
        cairo_curve_to(cr, cx - hw * 0.5, mid + 2.0, cx + hw * 0.5, mid + 2.0, cx + hw + 4.0, h.TempleY - 14.0);
    };
    // Comes before the switch, so the flower also appears with no headwear, and a circlet or
    // headband lies over it.
    if (look.HairFlower) PaintFlower(cr, look, h);
    switch (look.Head) {
        case Headwear::None:
        case Headwear::Hood:
            return;
        case Headwear::Circlet: {
            band();
            StrokeRound(cr, OutlineOf(look.Trim), 6.0);
            band();
            StrokeRound(cr, look.Trim, 3.2);
            // The diamond is centred close to the band's lowest part, 11 wide and 14 high, and is
            // painted last to sit on top of the metal.
            const double gy = mid - 1.0;
            cairo_move_to(cr, cx, gy - 7.0);
            cairo_line_to(cr, cx + 5.5, gy);
            cairo_line_to(cr, cx, gy + 7.0);
            cairo_line_to(cr, cx - 5.5, gy);
            cairo_close_path(cr);
            const Colour gem = look.Iris.Mix(Colour::Hex(0xC03A4A), 0.4).Lighter(0.1);
            FillAndOutline(cr, gem, OutlineOf(look.Trim), 1.8);
            cairo_arc(cr, cx - 1.5, gy - 2.0, 1.4, 0.0, 2.0 * M_PI);
            SetColour(cr, Colour::Hex(0xFFFFFF), 0.9);
            cairo_fill(cr);
            return;
        }
        case Headwear::Headband: {
            // A bright trim, strong in both red and green, gives way to a lighter shade of the
            // clothes. A trim with R 0.9 and G 0.7 is replaced, while one with R 0.9 and G 0.5 is
            // used as it is.
            const Colour cloth = look.Trim.R > 0.8 && look.Trim.G > 0.6 ? look.Cloth.Lighter(0.1) : look.Trim;
            band();
            StrokeRound(cr, OutlineOf(cloth), 10.0);
            band();
            StrokeRound(cr, cloth, 6.5);
            // Knot and tails are written for the right side but mirrored when the look is not
            // flipped, the reverse of the ponytail. The two therefore hang on opposite sides of
            // the head.
            Mirror mirror(cr, h, !look.HairFlipped);
            // Two tails from the same root, the second ending 12 lower. The knot is painted after
            // them and hides where they begin.
            for (double drop : {0.0, 12.0}) {
                cairo_new_path(cr);
                cairo_move_to(cr, cx + hw + 2.0, h.TempleY - 16.0);
                cairo_curve_to(cr, cx + hw + 12.0, h.TempleY - 14.0 + drop, cx + hw + 18.0, h.TempleY - 6.0 + drop,
                               cx + hw + 22.0, h.TempleY + 4.0 + drop);
                cairo_line_to(cr, cx + hw + 14.0, h.TempleY + 2.0 + drop);
                cairo_curve_to(cr, cx + hw + 10.0, h.TempleY - 6.0 + drop, cx + hw + 6.0, h.TempleY - 10.0,
                               cx + hw + 1.0, h.TempleY - 10.0);
                cairo_close_path(cr);
                FillAndOutline(cr, cloth, OutlineOf(cloth), 1.8);
            }
            cairo_arc(cr, cx + hw + 2.0, h.TempleY - 13.0, 4.5, 0.0, 2.0 * M_PI);
            FillAndOutline(cr, cloth.Darker(0.1), OutlineOf(cloth), 1.8);
            return;
        }
    }
}

void PaintBraids(cairo_t* cr, const PortraitLook& look, const Head& h) {
    // Split from PaintBackHair so that the braids can go on at a later stage than hair behind the
    // head. Other styles leave at once, which lets callers use this for any look.
    if (look.Back != BackHair::Braids) return;
    PaintBraid(cr, look, h, -1.0);
    PaintBraid(cr, look, h, 1.0);
}

}  // namespace artgen::portrait
