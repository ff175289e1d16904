#pragma once
// The layers of a portrait, shared by the painter's source files. All coordinates are in the
// 256-unit design space; the light falls from the upper left.
#include <cairo.h>

#include "Colour.h"
#include "PortraitLook.h"

namespace artgen::portrait {

inline constexpr double kLine = 2.4;       // soft outline width
inline constexpr double kCentreX = 128.0;  // the face's middle
inline constexpr double kInnerRadius = 111.0;
inline constexpr double kOuterRadius = 124.0;

// Where the parts of one face sit.
struct Head {
    double Cx = kCentreX;
    double Top = 60.0;   // crown of the skull
    double EyeY = 122.0;
    double HalfWidth = 42.0;
    double JawHalfWidth = 30.0;
    double JawY = 153.0;
    double ChinY = 172.0;
    double ChinHalfWidth = 10.0;
    double BrowY = 108.0;
    double NoseY = 142.0;
    double MouthY = 155.0;
    double NeckHalfWidth = 17.0;
    double NeckBaseY = 186.0;
    double HairTop = 50.0;       // top of an ordinary head of hair
    double HairlineY = 84.0;     // where the forehead begins
    double TempleY = 114.0;      // lowest point of the hair cap at the sides
};

Head MeasureHead(const PortraitLook& look);
// Whether hair hangs over the ears (so no earring shows).
bool EarsCovered(const PortraitLook& look);

// The face outline (skull included) as a closed path; `grow` pushes it outwards.
void FacePath(cairo_t* cr, const Head& head, double grow = 0.0);
// The upper half of the hair cap's outer ellipse, from the left temple to the right.
void HairCapArc(cairo_t* cr, const Head& head, double extra = 0.0);

Colour OutlineOf(const Colour& c);
Colour ShadeOf(const Colour& c);

void PaintHoodBack(cairo_t* cr, const PortraitLook& look, const Head& head);
void PaintHoodRim(cairo_t* cr, const PortraitLook& look, const Head& head);
void PaintBackHair(cairo_t* cr, const PortraitLook& look, const Head& head);
void PaintNeck(cairo_t* cr, const PortraitLook& look, const Head& head);
void PaintBody(cairo_t* cr, const PortraitLook& look, const Head& head);
void PaintSideLocks(cairo_t* cr, const PortraitLook& look, const Head& head);
void PaintEars(cairo_t* cr, const PortraitLook& look, const Head& head);
void PaintFace(cairo_t* cr, const PortraitLook& look, const Head& head);
void PaintSkinMarks(cairo_t* cr, const PortraitLook& look, const Head& head);
void PaintEyes(cairo_t* cr, const PortraitLook& look, const Head& head);
void PaintBrows(cairo_t* cr, const PortraitLook& look, const Head& head);
void PaintNose(cairo_t* cr, const PortraitLook& look, const Head& head);
void PaintFacialHair(cairo_t* cr, const PortraitLook& look, const Head& head);
void PaintMouth(cairo_t* cr, const PortraitLook& look, const Head& head);
void PaintFrontHair(cairo_t* cr, const PortraitLook& look, const Head& head);
void PaintHeadwear(cairo_t* cr, const PortraitLook& look, const Head& head);
void PaintBraids(cairo_t* cr, const PortraitLook& look, const Head& head);
void PaintAccessories(cairo_t* cr, const PortraitLook& look, const Head& head);

}  // namespace artgen::portrait
