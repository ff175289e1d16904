// Neck, shoulders, clothing and the hood.
#include <cmath>

#include "Canvas.h"
#include "PortraitParts.h"

namespace artgen::portrait {
namespace {

double ShoulderSpan(const PortraitLook& look) { return look.Sex == Gender::Male ? 1.0 : 0.9; }

// The outline of the shoulders; the neckline between the two neck points depends on the collar.
void BodyPath(cairo_t* cr, const PortraitLook& look, const Head& h) {
    const double cx = h.Cx;
    const double k = ShoulderSpan(look);
    // The neckline starts 2 units outside the neck, so the cloth overlaps the neck's edges.
    // NecklineStroke repeats this sum and the curves below; change them together or the trim will
    // leave the edge of the cloth.
    const double nw = h.NeckHalfWidth + 2.0;
    const double ny = h.NeckBaseY;
    cairo_new_sub_path(cr);
    cairo_move_to(cr, cx - 122.0 * k, 262.0);
    cairo_line_to(cr, cx - 112.0 * k, 228.0);
    cairo_curve_to(cr, cx - 104.0 * k, 206.0, cx - 86.0 * k, ny + 12.0, cx - 56.0 * k, ny + 6.0);
    cairo_curve_to(cr, cx - 40.0 * k, ny + 3.0, cx - nw - 4.0, ny, cx - nw, ny - 4.0);
    switch (look.Neckline) {
        case Collar::Vee:
            cairo_line_to(cr, cx, ny + 28.0);
            break;
        case Collar::Round:
        case Collar::Fur:
        case Collar::High:
            cairo_curve_to(cr, cx - nw * 0.7, ny + 10.0, cx + nw * 0.7, ny + 10.0, cx + nw, ny - 4.0);
            break;
    }
    // Needed by none of the curved necklines, which already end here, and harmless to them as a
    // line of no length. High and Fur share the round cut because PaintCollar covers it with a
    // shape of its own.
    cairo_line_to(cr, cx + nw, ny - 4.0);
    cairo_curve_to(cr, cx + nw + 4.0, ny, cx + 40.0 * k, ny + 3.0, cx + 56.0 * k, ny + 6.0);
    cairo_curve_to(cr, cx + 86.0 * k, ny + 12.0, cx + 104.0 * k, 206.0, cx + 112.0 * k, 228.0);
    cairo_line_to(cr, cx + 122.0 * k, 262.0);
    cairo_close_path(cr);
}

// Fills a path with a flat two-tone shade (lit upper left) and a soft outline; keeps the path.
void ShadedFill(cairo_t* cr, const Colour& base, double dx, double dy, void (*path)(cairo_t*, const PortraitLook&,
                                                                                    const Head&),
                const PortraitLook& look, const Head& h) {
    // Drops any leftover path, which would otherwise be filled and clipped along with the body.
    cairo_new_path(cr);
    path(cr, look, h);
    SetColour(cr, ShadeOf(base));
    cairo_fill_preserve(cr);
    {
        SavedState saved(cr);
        // The lit copy is shifted by (dx, dy) and clipped to the unshifted shape, so with -9, -5
        // the shade stays visible as a strip along the right and lower edges. The clip and the
        // shift must end with this block, or the outline would be cut and displaced.
        cairo_clip(cr);
        cairo_translate(cr, dx, dy);
        path(cr, look, h);
        SetColour(cr, base);
        cairo_fill(cr);
    }
    // Clipping and filling used up the path, so it is built again, this time without the shift.
    // The callback runs three times and has to give the same outline each time.
    path(cr, look, h);
    StrokeRound(cr, OutlineOf(base), kLine);
}

// Leaves a path for the caller to stroke. An inset of 0 follows the neckline of BodyPath exactly;
// a larger one widens it by that amount on both sides and lowers it by 0.6 of it.
void NecklineStroke(cairo_t* cr, const PortraitLook& look, const Head& h, double inset) {
    const double cx = h.Cx;
    const double nw = h.NeckHalfWidth + 2.0 + inset;
    const double ny = h.NeckBaseY + inset * 0.6;
    cairo_move_to(cr, cx - nw, ny - 4.0);
    if (look.Neckline == Collar::Vee) {
        cairo_line_to(cr, cx, ny + 28.0 + inset);
        cairo_line_to(cr, cx + nw, ny - 4.0);
    } else {
        cairo_curve_to(cr, cx - nw * 0.7, ny + 10.0, cx + nw * 0.7, ny + 10.0, cx + nw, ny - 4.0);
    }
}

// Adds details over a body already filled with the cloth colour. The ridge is drawn first, so the
// round boss covers it 38 units below the neck base.
void PaintPlate(cairo_t* cr, const PortraitLook& look, const Head& h) {
    const double k = ShoulderSpan(look);
    const Colour steel = look.Cloth;
    // Chest ridge and rivets.
    cairo_move_to(cr, h.Cx, h.NeckBaseY + 16.0);
    cairo_line_to(cr, h.Cx, 262.0);
    StrokeRound(cr, steel.Darker(0.3), 2.0, 0.8);
    cairo_arc(cr, h.Cx, h.NeckBaseY + 38.0, 9.0, 0.0, 2.0 * M_PI);
    FillAndOutline(cr, look.Trim, OutlineOf(look.Trim), 2.0);
    StarPath(cr, h.Cx, h.NeckBaseY + 38.0, 5.0, 2.2);
    SetColour(cr, look.Trim.Lighter(0.5));
    cairo_fill(cr);
    for (double side : {-1.0, 1.0}) {
        const double px = h.Cx + side * 76.0 * k;
        const double py = h.NeckBaseY + 22.0;
        cairo_new_path(cr);
        Ellipse(cr, px, py, 34.0 * k, 24.0);
        SetColour(cr, ShadeOf(steel));
        cairo_fill_preserve(cr);
        {
            SavedState saved(cr);
            cairo_clip(cr);
            // The light ellipse moves left and up on both shoulders instead of being mirrored, so
            // the light comes from one side. At full span it ends 27 units right of the centre
            // against the plate's 34, leaving 7 of shade, while on the left it overshoots to 37
            // and is clipped.
            Ellipse(cr, px - 5.0, py - 5.0, 32.0 * k, 22.0);
            SetColour(cr, steel.Lighter(0.15));
            cairo_fill(cr);
            Ellipse(cr, px - 10.0, py - 12.0, 18.0 * k, 6.0);
            SetColour(cr, Colour::Hex(0xFFFFFF), 0.35);
            cairo_fill(cr);
        }
        Ellipse(cr, px, py, 34.0 * k, 24.0);
        StrokeRound(cr, OutlineOf(steel), kLine);
        // The centre lies 24 units below the plate's and the angles cover the top of the circle,
        // so the trim arches across the plate, peaking 3 units above its middle at full span.
        cairo_arc(cr, px, py + 24.0, 27.0 * k, M_PI * 1.15, M_PI * 1.85);
        StrokeRound(cr, look.Trim, 3.0);
        for (double t : {-0.5, 0.0, 0.5}) {
            // The outer rivets sit 5 units lower than the middle one (0.5 times 10), so the row
            // follows the arch of the trim.
            cairo_arc(cr, px + t * 36.0 * k, py - 6.0 + std::fabs(t) * 10.0, 1.8, 0.0, 2.0 * M_PI);
            SetColour(cr, steel.Darker(0.45));
            cairo_fill(cr);
        }
    }
}

// The strap is traced twice, at width 13 and then 9, leaving a dark edge of 2 units on either
// side. Both traces and the buckle sum below depend on the same end points.
void PaintLeather(cairo_t* cr, const PortraitLook& look, const Head& h) {
    const double k = ShoulderSpan(look);
    const Colour strap = look.Cloth.Darker(0.3);
    cairo_move_to(cr, h.Cx - 62.0 * k, h.NeckBaseY + 4.0);
    cairo_line_to(cr, h.Cx + 70.0 * k, 262.0);
    StrokeRound(cr, OutlineOf(look.Cloth), 13.0);
    cairo_move_to(cr, h.Cx - 62.0 * k, h.NeckBaseY + 4.0);
    cairo_line_to(cr, h.Cx + 70.0 * k, 262.0);
    StrokeRound(cr, strap, 9.0);
    const double bx = h.Cx + 4.0 * k;
    // Finds the strap's height at the buckle by linear interpolation. The strap runs from -62k to
    // 70k, a width of 132k, and the buckle at 4k is 66/132 = 0.5 of the way, so it sits at half
    // height whatever the span.
    const double by = h.NeckBaseY + 4.0 + (262.0 - h.NeckBaseY - 4.0) * (bx - (h.Cx - 62.0 * k)) / (132.0 * k);
    RoundedRect(cr, bx - 7.0, by - 7.0, 14.0, 14.0, 3.0);
    FillAndOutline(cr, Colour::Hex(0xD9AE4A), Colour::Hex(0x6A4A1A), 1.8);
    RoundedRect(cr, bx - 3.0, by - 3.0, 6.0, 6.0, 1.0);
    SetColour(cr, strap);
    cairo_fill(cr);
    // Stitching along the shoulders.
    const double dash[] = {3.0, 4.0};
    cairo_set_dash(cr, dash, 2, 0.0);
    for (double side : {-1.0, 1.0}) {
        cairo_move_to(cr, h.Cx + side * (h.NeckHalfWidth + 12.0), h.NeckBaseY + 4.0);
        cairo_curve_to(cr, h.Cx + side * 50.0 * k, h.NeckBaseY + 8.0, h.Cx + side * 80.0 * k, h.NeckBaseY + 14.0,
                       h.Cx + side * 98.0 * k, 214.0);
        StrokeRound(cr, look.Cloth.Lighter(0.35), 1.4, 0.8);
    }
    // The dash pattern belongs to the context and outlives the stroke, so without this reset later
    // outlines on it would come out dashed.
    cairo_set_dash(cr, nullptr, 0, 0.0);
}

// Two bands run from the neck and close in to 12 units either side of the centre at the hem.
// Stroking 6.5 over 9.5 leaves an edge of 1.5 on either side. The gem between them takes the iris
// colour, so it changes with the eyes.
void PaintRobe(cairo_t* cr, const PortraitLook& look, const Head& h) {
    for (double side : {-1.0, 1.0}) {
        cairo_move_to(cr, h.Cx + side * (h.NeckHalfWidth + 6.0), h.NeckBaseY - 1.0);
        cairo_curve_to(cr, h.Cx + side * (h.NeckHalfWidth + 4.0), h.NeckBaseY + 30.0, h.Cx + side * 14.0, 232.0,
                       h.Cx + side * 12.0, 262.0);
        StrokeRound(cr, OutlineOf(look.Trim), 9.5);
        cairo_move_to(cr, h.Cx + side * (h.NeckHalfWidth + 6.0), h.NeckBaseY - 1.0);
        cairo_curve_to(cr, h.Cx + side * (h.NeckHalfWidth + 4.0), h.NeckBaseY + 30.0, h.Cx + side * 14.0, 232.0,
                       h.Cx + side * 12.0, 262.0);
        StrokeRound(cr, look.Trim, 6.5);
    }
    cairo_move_to(cr, h.Cx, h.NeckBaseY + 34.0);
    cairo_line_to(cr, h.Cx + 7.0, h.NeckBaseY + 43.0);
    cairo_line_to(cr, h.Cx, h.NeckBaseY + 52.0);
    cairo_line_to(cr, h.Cx - 7.0, h.NeckBaseY + 43.0);
    cairo_close_path(cr);
    FillAndOutline(cr, look.Iris.Lighter(0.2), OutlineOf(look.Iris), 1.8);
}

// One closed shape with an open front: it goes down the inner left edge, along the hem and up the
// inner right edge, so the space between stays outside and shows the clothes. The outer edge lies
// 4 units beyond the body's, both sideways at the hem and upwards at the shoulders, so the cloak
// covers it.
void CloakPath(cairo_t* cr, const PortraitLook& look, const Head& h) {
    const double cx = h.Cx;
    const double k = ShoulderSpan(look);
    const double ny = h.NeckBaseY;
    cairo_new_sub_path(cr);
    cairo_move_to(cr, cx - 126.0 * k, 262.0);
    cairo_line_to(cr, cx - 115.0 * k, 226.0);
    cairo_curve_to(cr, cx - 106.0 * k, 202.0, cx - 86.0 * k, ny + 8.0, cx - 56.0 * k, ny + 2.0);
    cairo_curve_to(cr, cx - 40.0 * k, ny - 2.0, cx - h.NeckHalfWidth - 8.0, ny - 6.0, cx - h.NeckHalfWidth - 3.0,
                   ny - 8.0);
    cairo_curve_to(cr, cx - 14.0, ny + 6.0, cx - 30.0, ny + 40.0, cx - 26.0, 262.0);
    cairo_line_to(cr, cx + 26.0, 262.0);
    cairo_curve_to(cr, cx + 30.0, ny + 40.0, cx + 14.0, ny + 6.0, cx + h.NeckHalfWidth + 3.0, ny - 8.0);
    cairo_curve_to(cr, cx + h.NeckHalfWidth + 8.0, ny - 6.0, cx + 40.0 * k, ny - 2.0, cx + 56.0 * k, ny + 2.0);
    cairo_curve_to(cr, cx + 86.0 * k, ny + 8.0, cx + 106.0 * k, 202.0, cx + 115.0 * k, 226.0);
    cairo_line_to(cr, cx + 126.0 * k, 262.0);
    cairo_close_path(cr);
}

void PaintCollar(cairo_t* cr, const PortraitLook& look, const Head& h) {
    const double cx = h.Cx;
    const double nw = h.NeckHalfWidth;
    const double ny = h.NeckBaseY;
    // Used by the High case alone; Round and Vee choose a stroke colour below, and Fur mixes one
    // from the hair.
    const Colour collar = look.Clothes == Outfit::Robe ? look.Trim : look.Cloth.Lighter(0.08);
    switch (look.Neckline) {
        case Collar::Round:
        case Collar::Vee:
            NecklineStroke(cr, look, h, 0.0);
            StrokeRound(cr, look.Clothes == Outfit::Plate ? look.Cloth.Darker(0.25) : look.Trim, 3.5);
            // Two crossed laces, narrowing with the cut: half-width 9 at 6 units below the neck
            // base, then 6 at 15 units below.
            if (look.Neckline == Collar::Vee && look.Clothes == Outfit::Tunic) {
                for (int i = 0; i < 2; ++i) {
                    const double y = ny + 6.0 + i * 9.0;
                    const double w = 9.0 - i * 3.0;
                    cairo_move_to(cr, cx - w, y);
                    cairo_line_to(cr, cx + w, y + 6.0);
                    cairo_move_to(cr, cx + w, y);
                    cairo_line_to(cr, cx - w, y + 6.0);
                }
                StrokeRound(cr, look.Trim.Darker(0.2), 1.6);
            }
            break;
        case Collar::High:
            cairo_new_path(cr);
            cairo_move_to(cr, cx - nw - 7.0, ny + 2.0);
            cairo_curve_to(cr, cx - nw - 6.0, ny - 8.0, cx - nw - 4.0, h.ChinY + 2.0, cx - nw - 2.0, h.ChinY + 1.0);
            cairo_curve_to(cr, cx - nw * 0.5, h.ChinY + 10.0, cx + nw * 0.5, h.ChinY + 10.0, cx + nw + 2.0,
                           h.ChinY + 1.0);
            cairo_curve_to(cr, cx + nw + 4.0, h.ChinY + 2.0, cx + nw + 6.0, ny - 8.0, cx + nw + 7.0, ny + 2.0);
            cairo_curve_to(cr, cx + nw * 0.6, ny + 12.0, cx - nw * 0.6, ny + 12.0, cx - nw - 7.0, ny + 2.0);
            cairo_close_path(cr);
            FillAndOutline(cr, collar, OutlineOf(collar), kLine);
            cairo_move_to(cr, cx - nw * 0.6, h.ChinY + 9.0);
            cairo_curve_to(cr, cx - nw * 0.3, ny + 2.0, cx + nw * 0.3, ny + 2.0, cx + nw * 0.6, h.ChinY + 9.0);
            StrokeRound(cr, ShadeOf(collar), 2.0, 0.7);
            break;
        case Collar::Fur: {
            const Colour fur = look.Hair.Mix(Colour::Hex(0xE8DCC4), 0.6);
            const int puffs = 9;
            // The outlines of all the puffs go down before any fill, so the fills hide the lines
            // where puffs overlap and the collar reads as one shape. Outlining and filling puff by
            // puff would leave rings inside it. The stroke is twice kLine because the fills cover
            // its inner half.
            for (int pass = 0; pass < 2; ++pass) {
                for (int i = 0; i < puffs; ++i) {
                    const double t = static_cast<double>(i) / (puffs - 1);
                    const double x = cx + (t - 0.5) * (nw * 2.0 + 44.0);
                    // The sine makes the row sag: the end puffs sit 4 units below the neck base
                    // and the middle one, at t = 0.5, 14 below. The row reaches 22 units past the
                    // neck on either side.
                    const double y = ny + 4.0 + std::sin(t * M_PI) * 10.0;
                    // Starts a fresh subpath; without it cairo would draw a line from the end of
                    // one circle to the start of the next.
                    cairo_new_sub_path(cr);
                    cairo_arc(cr, x, y, 10.0, 0.0, 2.0 * M_PI);
                }
                if (pass == 0) {
                    StrokeRound(cr, OutlineOf(fur), kLine * 2.0);
                } else {
                    SetColour(cr, fur);
                    cairo_fill(cr);
                }
            }
            for (int i = 0; i < puffs; ++i) {
                const double t = static_cast<double>(i) / (puffs - 1);
                const double x = cx + (t - 0.5) * (nw * 2.0 + 44.0);
                const double y = ny + 4.0 + std::sin(t * M_PI) * 10.0;
                // Short curls at the lower right of the puffs, the side away from the light. The
                // loop repeats the position sums above, so keep the two in step.
                cairo_arc(cr, x + 3.0, y + 3.0, 5.0, 0.2, 1.8);
                StrokeRound(cr, ShadeOf(fur), 1.6);
            }
            break;
        }
    }
}

// The peak sits 6 units right of the centre with uneven curves on either side, so the hood isn't a
// mirror image. PaintHoodBack and PaintHoodRim both use this path, which keeps their outer edges
// together.
void HoodOuterPath(cairo_t* cr, const Head& h) {
    const double cx = h.Cx;
    const double hw = h.HalfWidth;
    cairo_new_sub_path(cr);
    cairo_move_to(cr, cx - hw - 44.0, 262.0);
    cairo_curve_to(cr, cx - hw - 40.0, 200.0, cx - hw - 30.0, 150.0, cx - hw - 24.0, h.EyeY - 20.0);
    cairo_curve_to(cr, cx - hw - 16.0, h.Top - 26.0, cx - 18.0, h.Top - 34.0, cx + 6.0, h.Top - 34.0);
    cairo_curve_to(cr, cx + 30.0, h.Top - 32.0, cx + hw + 20.0, h.Top - 22.0, cx + hw + 24.0, h.EyeY - 20.0);
    cairo_curve_to(cr, cx + hw + 30.0, 150.0, cx + hw + 40.0, 200.0, cx + hw + 44.0, 262.0);
    cairo_close_path(cr);
}

// The hole for the face and neck, closed in front 12 units and more below the neck base. It must
// stay inside the outer path, because the even-odd fill in PaintHoodRim would paint any part that
// sticks out.
void HoodOpeningPath(cairo_t* cr, const Head& h) {
    const double cx = h.Cx;
    const double hw = h.HalfWidth;
    cairo_new_sub_path(cr);
    cairo_move_to(cr, cx - h.NeckHalfWidth - 10.0, h.NeckBaseY + 12.0);
    cairo_curve_to(cr, cx - hw - 10.0, h.ChinY - 6.0, cx - hw - 6.0, h.EyeY - 20.0, cx - hw + 4.0, h.HairlineY - 6.0);
    cairo_curve_to(cr, cx - hw * 0.6, h.HairTop - 2.0, cx + hw * 0.6, h.HairTop - 2.0, cx + hw - 4.0, h.HairlineY - 6.0);
    cairo_curve_to(cr, cx + hw + 6.0, h.EyeY - 20.0, cx + hw + 10.0, h.ChinY - 6.0, cx + h.NeckHalfWidth + 10.0,
                   h.NeckBaseY + 12.0);
    cairo_curve_to(cr, cx + 8.0, h.NeckBaseY + 20.0, cx - 8.0, h.NeckBaseY + 20.0, cx - h.NeckHalfWidth - 10.0,
                   h.NeckBaseY + 12.0);
    cairo_close_path(cr);
}

Colour HoodColour(const PortraitLook& look) {
    return look.Clothes == Outfit::Plate || look.Clothes == Outfit::Leather ? look.Trim.Mix(look.Cloth, 0.3).Darker(0.1)
                                                                          : look.Cloth.Darker(0.12);
}

}  // namespace

// Fills the whole hood, opening included, in a dark tone that serves as its inside. It has to be
// painted before the head, which it would otherwise cover, and PaintHoodRim after it.
void PaintHoodBack(cairo_t* cr, const PortraitLook& look, const Head& h) {
    if (look.Head != Headwear::Hood) return;
    HoodOuterPath(cr, h);
    SetColour(cr, HoodColour(look).Darker(0.45));
    cairo_fill(cr);
}

void PaintHoodRim(cairo_t* cr, const PortraitLook& look, const Head& h) {
    if (look.Head != Headwear::Hood) return;
    const Colour hood = HoodColour(look);
    cairo_new_path(cr);
    // Under the even-odd rule the area inside both paths counts as outside, which leaves the face
    // uncovered. The clip below follows the same rule, so the shifted fill can use the outer path
    // alone without painting over the face.
    cairo_set_fill_rule(cr, CAIRO_FILL_RULE_EVEN_ODD);
    HoodOuterPath(cr, h);
    HoodOpeningPath(cr, h);
    SetColour(cr, ShadeOf(hood));
    cairo_fill_preserve(cr);
    {
        SavedState saved(cr);
        cairo_clip(cr);
        cairo_translate(cr, -6.0, -5.0);
        HoodOuterPath(cr, h);
        SetColour(cr, hood);
        cairo_fill(cr);
    }
    HoodOuterPath(cr, h);
    HoodOpeningPath(cr, h);
    StrokeRound(cr, OutlineOf(hood), kLine);
    // The fill rule stays on the context. Left at even-odd, it would punch holes in later shapes
    // that overlap within one path, such as the fur collar's puffs.
    cairo_set_fill_rule(cr, CAIRO_FILL_RULE_WINDING);
    // A fold beside the face.
    for (double side : {-1.0, 1.0}) {
        cairo_move_to(cr, h.Cx + side * (h.HalfWidth + 14.0), h.EyeY - 30.0);
        cairo_curve_to(cr, h.Cx + side * (h.HalfWidth + 20.0), h.EyeY, h.Cx + side * (h.HalfWidth + 20.0),
                       h.ChinY, h.Cx + side * (h.HalfWidth + 26.0), 222.0);
        StrokeRound(cr, OutlineOf(hood), 1.6, 0.5);
    }
}

void PaintNeck(cairo_t* cr, const PortraitLook& look, const Head& h) {
    const double nw = h.NeckHalfWidth;
    cairo_new_path(cr);
    // The height includes 40 past the neck base and the top starts 10 below the eyes, so the
    // bottom edge lies 50 below the base. The face and the clothes must be painted later to hide
    // both ends; the depth also fills a vee neckline, which drops 28.
    cairo_rectangle(cr, h.Cx - nw, h.EyeY + 10.0, nw * 2.0, h.NeckBaseY + 40.0 - h.EyeY);
    SetColour(cr, look.Skin.Darker(0.06));
    cairo_fill_preserve(cr);
    {
        SavedState saved(cr);
        cairo_clip(cr);
        // The face's outline, moved 3 right and 8 down and clipped to the neck, becomes the shadow
        // under the chin.
        cairo_translate(cr, 3.0, 8.0);
        FacePath(cr, h);
        SetColour(cr, look.Skin.Darker(0.22));
        cairo_fill(cr);
    }
    for (double side : {-1.0, 1.0}) {
        // Outlines just the two sides, from the jaw to slightly below the neck base, so no line
        // shows across the rectangle's hidden top and bottom.
        cairo_move_to(cr, h.Cx + side * nw, h.JawY);
        cairo_line_to(cr, h.Cx + side * nw, h.NeckBaseY + 6.0);
    }
    StrokeRound(cr, OutlineOf(look.Skin), kLine);
}

// Paints from the inside out: the cloth, then what the outfit adds, then the collar. The collar
// comes last because cloak edges, robe bands and straps run up to the neckline and it has to lie
// over their ends. A tunic adds nothing before the collar.
void PaintBody(cairo_t* cr, const PortraitLook& look, const Head& h) {
    ShadedFill(cr, look.Cloth, -9.0, -5.0, BodyPath, look, h);
    switch (look.Clothes) {
        case Outfit::Tunic:
            break;
        case Outfit::Leather:
            PaintLeather(cr, look, h);
            break;
        case Outfit::Plate:
            PaintPlate(cr, look, h);
            break;
        case Outfit::Robe:
            PaintRobe(cr, look, h);
            break;
        case Outfit::Cloak: {
            const Colour cloak = look.Trim.Mix(look.Cloth, 0.55).Darker(0.15);
            cairo_new_path(cr);
            CloakPath(cr, look, h);
            SetColour(cr, ShadeOf(cloak));
            cairo_fill_preserve(cr);
            {
                SavedState saved(cr);
                cairo_clip(cr);
                // The same shading as ShadedFill, with a shift of -8, -5 that leaves the shade at
                // the right and lower edges.
                cairo_translate(cr, -8.0, -5.0);
                CloakPath(cr, look, h);
                SetColour(cr, cloak);
                cairo_fill(cr);
            }
            CloakPath(cr, look, h);
            StrokeRound(cr, OutlineOf(cloak), kLine);
            for (double side : {-1.0, 1.0}) {
                cairo_arc(cr, h.Cx + side * (h.NeckHalfWidth + 6.0), h.NeckBaseY + 2.0, 5.5, 0.0, 2.0 * M_PI);
                FillAndOutline(cr, Colour::Hex(0xE3B94C), Colour::Hex(0x7A5418), 1.8);
            }
            // The chain runs between the centres of the two clasps and hangs 7.5 units below them
            // at its middle, three quarters of the 10-unit drop of its control points.
            cairo_move_to(cr, h.Cx - h.NeckHalfWidth - 6.0, h.NeckBaseY + 2.0);
            cairo_curve_to(cr, h.Cx - 6.0, h.NeckBaseY + 12.0, h.Cx + 6.0, h.NeckBaseY + 12.0,
                           h.Cx + h.NeckHalfWidth + 6.0, h.NeckBaseY + 2.0);
            StrokeRound(cr, Colour::Hex(0xC9962E), 1.6);
            break;
        }
    }
    PaintCollar(cr, look, h);
}

}  // namespace artgen::portrait
