/*
 * Turns a look into a finished medallion by painting layers from back to front. MeasureHead
 * converts the look's sizes into one Head, which goes unchanged to each bust layer, so features
 * stay aligned. The frame's ground comes first, the bust follows inside a circular clip, and the
 * rim goes on last to cover the clipped edge. FacePath and HairCapArc only add to the current
 * cairo path; the caller decides whether to fill, stroke or clip it.
 */
#include "PortraitPainter.h"

#include <cmath>

#include "PortraitParts.h"

namespace artgen {
namespace portrait {

// Places jaw, nose and mouth at fixed fractions of the eye-to-chin distance, so a longer chin
// stretches the lower face evenly. With ChinY 172 and EyeY 122 the distance is 50, giving JawY
// 153, NoseY 143 and MouthY 156. Larger eyes push the brows up; size 7.5 puts them at 107.
Head MeasureHead(const PortraitLook& look) {
    Head head;
    head.HalfWidth = look.FaceHalfWidth;
    head.JawHalfWidth = look.JawHalfWidth;
    head.ChinY = look.ChinY;
    head.ChinHalfWidth = look.ChinHalfWidth;
    head.NeckHalfWidth = look.NeckHalfWidth;
    const double lower = head.ChinY - head.EyeY;
    head.JawY = head.EyeY + lower * 0.62;
    head.NoseY = head.EyeY + lower * 0.42;
    head.MouthY = head.EyeY + lower * 0.68;
    head.BrowY = head.EyeY - look.EyeSize - 7.5;
    head.NeckBaseY = head.ChinY + 15.0;
    head.HairTop = head.Top - 10.0;
    head.HairlineY = head.Top + 24.0;
    head.TempleY = head.EyeY - 8.0;
    return head;
}

// Braids cover the ears with any front hair. Long or shoulder hair does so unless the front is
// Crop, Slick or Spiky, so Long with Curtains gives true and Long with Crop gives false.
bool EarsCovered(const PortraitLook& look) {
    if (look.Back == BackHair::Braids) return true;
    const bool longSides = look.Back == BackHair::Long || look.Back == BackHair::Shoulder;
    return longSides && look.Front != FrontHair::Crop && look.Front != FrontHair::Slick &&
           look.Front != FrontHair::Spiky;
}

// `grow` moves the crown, sides, jaw width and chin outwards, but leaves the chin's half-width and
// the jaw's height alone.
void FacePath(cairo_t* cr, const Head& h, double grow) {
    const double cx = h.Cx;
    const double top = h.Top - grow;
    const double hw = h.HalfWidth + grow;
    const double jw = h.JawHalfWidth + grow;
    const double chinY = h.ChinY + grow;
    const double chin = h.ChinHalfWidth;
    const double sideY = h.EyeY - 2.0;
    // Right half as (x offset, y) points of three curves, then mirrored.
    const double pts[9][2] = {
        {hw * 0.6, top},
        {hw, top + (sideY - top) * 0.42},
        {hw, sideY},
        {hw, sideY + (h.JawY - sideY) * 0.5},
        {jw + (hw - jw) * 0.55, h.JawY - (h.JawY - sideY) * 0.12},
        {jw, h.JawY},
        {jw - (jw - chin) * 0.2, h.JawY + (chinY - h.JawY) * 0.78},
        {chin + (jw - chin) * 0.15, chinY},
        {0.0, chinY},
    };
    cairo_new_sub_path(cr);
    cairo_move_to(cr, cx, top);
    // Each group of three is two control points and an end point, so the curves end at the side,
    // the jaw and the chin.
    for (int i = 0; i < 9; i += 3) {
        cairo_curve_to(cr, cx + pts[i][0], pts[i][1], cx + pts[i + 1][0], pts[i + 1][1], cx + pts[i + 2][0],
                       pts[i + 2][1]);
    }
    // Back up the left side: the same curves walked in reverse.
    const double back[9][2] = {
        {pts[7][0], pts[7][1]}, {pts[6][0], pts[6][1]}, {pts[5][0], pts[5][1]},
        {pts[4][0], pts[4][1]}, {pts[3][0], pts[3][1]}, {pts[2][0], pts[2][1]},
        {pts[1][0], pts[1][1]}, {pts[0][0], pts[0][1]}, {0.0, top},
    };
    // The chin, pts[8], is already the current point, so the reversed list starts at pts[7] and
    // ends at the crown.
    for (int i = 0; i < 9; i += 3) {
        cairo_curve_to(cr, cx - back[i][0], back[i][1], cx - back[i + 1][0], back[i + 1][1], cx - back[i + 2][0],
                       back[i + 2][1]);
    }
    cairo_close_path(cr);
}

// Draws a unit half-circle under a scaled matrix. Restoring the matrix keeps the path but lets a
// later stroke have an even width. With default sizes the ellipse is centred at y 114 with radii
// 47 and 64, so its top meets HairTop at 50.
void HairCapArc(cairo_t* cr, const Head& h, double extra) {
    const double cy = h.TempleY;
    const double rx = h.HalfWidth + 5.0 + extra;
    const double ry = cy - h.HairTop + extra;
    cairo_save(cr);
    cairo_translate(cr, h.Cx, cy);
    cairo_scale(cr, rx, ry);
    cairo_arc(cr, 0.0, 0.0, 1.0, M_PI, 2.0 * M_PI);
    cairo_restore(cr);
}

Colour OutlineOf(const Colour& c) { return c.Darker(0.55); }
Colour ShadeOf(const Colour& c) { return c.Darker(0.18); }

namespace {

void PaintMedallion(cairo_t* cr, const PortraitLook& look) {
    const double cx = 128.0;
    const double cy = 128.0;
    const Colour ring = look.Veteran ? Colour::Hex(0xE6BE5A) : Colour::Hex(0xEAD6AC);
    const Colour ink = look.Veteran ? Colour::Hex(0x7A5418) : Colour::Hex(0x6E4B2F);
    cairo_new_path(cr);
    cairo_arc(cr, cx, cy, kOuterRadius, 0.0, 2.0 * M_PI);
    FillAndOutline(cr, ring, ink, 3.0);

    // The bright centre sits up and left of the middle to match the light direction. The outer
    // radius of 117 passes the filled disc's 111, so the darkest stop is never quite reached.
    cairo_pattern_t* glow = cairo_pattern_create_radial(cx - 22.0, 88.0, 8.0, cx, cy, kInnerRadius + 6.0);
    const Colour light = look.Background.Lighter(0.5);
    const Colour deep = look.Background.Darker(0.1);
    cairo_pattern_add_color_stop_rgb(glow, 0.0, light.R, light.G, light.B);
    cairo_pattern_add_color_stop_rgb(glow, 1.0, deep.R, deep.G, deep.B);
    cairo_arc(cr, cx, cy, kInnerRadius, 0.0, 2.0 * M_PI);
    cairo_set_source(cr, glow);
    cairo_fill(cr);
    cairo_pattern_destroy(glow);

    // A soft halo behind the head.
    cairo_arc(cr, cx, 112.0, 70.0, 0.0, 2.0 * M_PI);
    SetColour(cr, look.Background.Lighter(0.7), 0.35);
    cairo_fill(cr);
}

void PaintMedallionRim(cairo_t* cr, const PortraitLook& look) {
    const double cx = 128.0;
    const double cy = 128.0;
    const Colour ink = look.Veteran ? Colour::Hex(0x7A5418) : Colour::Hex(0x6E4B2F);
    cairo_new_path(cr);
    cairo_arc(cr, cx, cy, kInnerRadius, 0.0, 2.0 * M_PI);
    StrokeRound(cr, ink, 2.6);
    cairo_arc(cr, cx, cy, (kInnerRadius + kOuterRadius) / 2.0, 0.0, 2.0 * M_PI);
    // Near-zero dashes with the round caps set in PaintPortrait become dots, spaced 7.1 units
    // apart.
    const double dash[] = {0.1, 7.0};
    cairo_set_dash(cr, dash, 2, 0.0);
    StrokeRound(cr, ink, 2.0, 0.55);
    // Dashes persist in the cairo state, so they are cleared before the stars are outlined.
    cairo_set_dash(cr, nullptr, 0, 0.0);
    if (look.Veteran) {
        for (int i = 0; i < 4; ++i) {
            const double a = M_PI / 4.0 + i * M_PI / 2.0;
            const double r = (kInnerRadius + kOuterRadius) / 2.0;
            StarPath(cr, cx + r * std::cos(a), cy + r * std::sin(a), 8.5, 3.8, a + M_PI / 2.0);
            FillAndOutline(cr, Colour::Hex(0xFFF0B0), ink, 1.5);
        }
    }
}

}  // namespace
}  // namespace portrait

void PaintPortrait(const Canvas& canvas, const PortraitLook& look) {
    using namespace portrait;
    cairo_t* cr = canvas.Cr();
    SavedState saved(cr);
    cairo_scale(cr, canvas.Width() / 256.0, canvas.Height() / 256.0);
    cairo_set_line_join(cr, CAIRO_LINE_JOIN_ROUND);
    cairo_set_line_cap(cr, CAIRO_LINE_CAP_ROUND);

    PaintMedallion(cr, look);
    {
        SavedState clip(cr);
        // The clip is set before the enlargement below, so it stays at the medallion's inner
        // radius while the bust grows.
        cairo_arc(cr, 128.0, 128.0, kInnerRadius, 0.0, 2.0 * M_PI);
        cairo_clip(cr);
        // The bust fills the medallion a little more than its design space suggests.
        cairo_translate(cr, 128.0, 150.0);
        // Scaling around (128, 150) keeps that point fixed: the crown at 60 moves to 49.2 and a
        // chin at 172 to about 174.6.
        cairo_scale(cr, 1.12, 1.12);
        cairo_translate(cr, -128.0, -150.0);
        const Head head = MeasureHead(look);
        // Order decides what hides what: back hair lies under neck and body, the mouth goes over
        // facial hair, and brows follow the front hair so a fringe cannot hide them.
        PaintHoodBack(cr, look, head);
        PaintBackHair(cr, look, head);
        PaintNeck(cr, look, head);
        PaintBody(cr, look, head);
        PaintSideLocks(cr, look, head);
        PaintEars(cr, look, head);
        PaintFace(cr, look, head);
        PaintSkinMarks(cr, look, head);
        PaintFacialHair(cr, look, head);
        PaintEyes(cr, look, head);
        PaintNose(cr, look, head);
        PaintMouth(cr, look, head);
        PaintFrontHair(cr, look, head);
        PaintBrows(cr, look, head);
        PaintHeadwear(cr, look, head);
        PaintHoodRim(cr, look, head);
        PaintBraids(cr, look, head);
        PaintAccessories(cr, look, head);
    }
    PaintMedallionRim(cr, look);
}

}  // namespace artgen
