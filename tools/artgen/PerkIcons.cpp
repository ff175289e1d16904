/*
 * Draws a perk picture chosen by name, on a 128 by 128 grid that PaintPerkIcon scales to fit the
 * canvas. The chosen branch paints in layers: the medallion disc first, then a motif, and for many
 * perks a text tab that covers the foot of both. The motif is either a shape drawn here or another
 * icon shrunk through Inset. The helpers share one cairo context and use fixed grid coordinates,
 * so they depend on the scale set at the start. A name that matches no branch throws.
 */
#include "PerkIcons.h"

#include <array>
#include <cmath>
#include <cstdint>
#include <stdexcept>
#include <string>

#include "IconShapes.h"
#include "Icons.h"

namespace artgen {
namespace {

const Colour kInk = Colour::Hex(0x2B1D12);
const Colour kParchment = Colour::Hex(0xF3E6C4);

// The medallion every perk sits on: a coloured disc with a lighter rim, like a guild seal.
void Medallion(cairo_t* cr, const Colour& colour) {
    Shaded(cr, colour, [&] { cairo_arc(cr, 64.0, 64.0, 56.0, 0.0, 2.0 * M_PI); }, -5.0, -5.0);
    cairo_arc(cr, 64.0, 64.0, 47.0, 0.0, 2.0 * M_PI);
    StrokeRound(cr, colour.Lighter(0.45), 3.0, 0.8);
    // Cairo's y axis points down, so 1.1 to 1.45 pi runs from just above the left side to just
    // short of the top: a glint at the upper left.
    cairo_arc(cr, 64.0, 64.0, 52.0, 1.1 * M_PI, 1.45 * M_PI);
    StrokeRound(cr, Colour::Hex(0xFFFFFF), 3.5, 0.45);
}

// Bold figures ("+3", "+10%") on a parchment tab at the foot of the medallion.
void Badge(cairo_t* cr, const std::string& text) {
    SavedState saved(cr);
    cairo_select_font_face(cr, "DejaVu Sans", CAIRO_FONT_SLANT_NORMAL, CAIRO_FONT_WEIGHT_BOLD);
    // Four-character texts such as "+10%" or "+100" take the smaller size; "+3" and "+5%" take the
    // larger. The font must be set before measuring, because the tab's width comes from the
    // extents.
    cairo_set_font_size(cr, text.size() > 3 ? 22.0 : 26.0);
    cairo_text_extents_t extents;
    cairo_text_extents(cr, text.c_str(), &extents);
    const double w = extents.width + 18.0;
    const double h = 32.0;
    const double x = 64.0 - w / 2.0;
    // The tab spans y 94 to 126, so it covers the foot of the disc, which ends at 120, and hangs 6
    // units below it. Motifs that must stay readable should end above 94.
    const double y = 128.0 - h - 2.0;
    Shaded(cr, kParchment, [&] { RoundedRect(cr, x, y, w, h, 9.0); }, 0.0, -3.0);
    // Text is placed by its origin on the baseline, not by its top left corner. Subtracting the
    // bearings centres the visible ink in the tab, whatever space the glyphs carry around them.
    cairo_move_to(cr, 64.0 - extents.width / 2.0 - extents.x_bearing, y + h / 2.0 - extents.height / 2.0 - extents.y_bearing);
    cairo_text_path(cr, text.c_str());
    SetColour(cr, kInk);
    cairo_fill(cr);
}

// One of the game's other icons, drawn smaller about the medallion's middle.
template <typename Paint>
void Inset(const Canvas& canvas, double size, double dy, Paint paint) {
    cairo_t* cr = canvas.Cr();
    SavedState saved(cr);
    const double k = size / 128.0;
    // Translating before scaling keeps dy in medallion units. With size 76 and dy -8, k is 0.59375
    // and a 128-unit square lands on x 26 to 102 and y 18 to 94, ending just where the badge
    // begins.
    cairo_translate(cr, 64.0 - 64.0 * k, 64.0 - 64.0 * k + dy);
    cairo_scale(cr, k, k);
    paint();
}

// Head and shoulders, the adventurer's mark; (x, y) is the middle of the head.
void Person(cairo_t* cr, double x, double y, double k, const Colour& colour) {
    Shaded(cr, colour, [&] {
        cairo_move_to(cr, x - 17.0 * k, y + 36.0 * k);
        cairo_curve_to(cr, x - 17.0 * k, y + 16.0 * k, x - 10.0 * k, y + 12.0 * k, x, y + 12.0 * k);
        cairo_curve_to(cr, x + 10.0 * k, y + 12.0 * k, x + 17.0 * k, y + 16.0 * k, x + 17.0 * k, y + 36.0 * k);
        cairo_close_path(cr);
    }, -2.0, -2.0);
    Shaded(cr, colour.Lighter(0.25), [&] { cairo_arc(cr, x, y, 10.0 * k, 0.0, 2.0 * M_PI); }, -2.0, -2.0);
}

// Centres a row of figures on x = 64; count should be at least 1. Four figures use step 22, so
// left is 64 - 33 = 31 and the heads sit at 31, 53, 75 and 97. Shoulders are wider than the step,
// so later figures overlap earlier ones.
void People(cairo_t* cr, int count, double y) {
    const Colour cloth = Colour::Hex(0xE8D5A8);
    const double k = count > 3 ? 0.8 : 1.0;
    const double step = count > 3 ? 22.0 : 26.0;
    const double left = 64.0 - step * (count - 1) / 2.0;
    for (int i = 0; i < count; ++i) Person(cr, left + step * i, y, k, cloth);
}

// The same path is stroked twice, dark at width 17 and then light at width 10, which leaves a
// border of 3.5 units on either side. Change both copies of the points together.
void Tick(cairo_t* cr) {
    cairo_move_to(cr, 38.0, 58.0);
    cairo_line_to(cr, 56.0, 76.0);
    cairo_line_to(cr, 90.0, 38.0);
    StrokeRound(cr, kInk.Darker(0.3), 17.0);
    cairo_move_to(cr, 38.0, 58.0);
    cairo_line_to(cr, 56.0, 76.0);
    cairo_line_to(cr, 90.0, 38.0);
    StrokeRound(cr, Colour::Hex(0xDFF5D0), 10.0);
}

void UpArrow(cairo_t* cr) {
    static constexpr std::array<std::array<double, 2>, 7> corners{
        {{64.0, 24.0}, {92.0, 56.0}, {75.0, 56.0}, {75.0, 86.0}, {53.0, 86.0}, {53.0, 56.0}, {36.0, 56.0}}};
    Shaded(cr, Colour::Hex(0xFFE08A), [&] {
        // With no current point, cairo_line_to acts as a move, so the first corner starts the
        // outline without a line leading into it.
        for (const auto& [x, y] : corners) cairo_line_to(cr, x, y);
        cairo_close_path(cr);
    }, -3.0, -3.0);
}

// A crescent: the disc (ax, ay, ar) less the disc (bx, by, br), which overlaps it up and right.
void CrescentPath(cairo_t* cr, double ax, double ay, double ar, double bx, double by, double br) {
    const double dx = bx - ax, dy = by - ay;
    const double d = std::hypot(dx, dy);
    // The two circles cross on a line at right angles to the one joining their centres: along is
    // the distance from the first centre to that line, across half the chord. The circles must
    // cross at two points; otherwise the square root gets a negative number, and equal centres
    // divide by zero. For Moon, d is about 17.2, along 14.6 and across 23.9.
    const double along = (ar * ar - br * br + d * d) / (2.0 * d);
    const double across = std::sqrt(ar * ar - along * along);
    const double mx = ax + dx * along / d, my = ay + dy * along / d;
    const double p1x = mx - dy * across / d, p1y = my + dx * across / d;
    const double p2x = mx + dy * across / d, p2y = my - dx * across / d;
    cairo_new_sub_path(cr);
    // Goes the long way round the first disc, away from the second. For Moon that is from about
    // 0.40 to 4.64 radians, through the bottom and the left. The negative arc then returns from p2
    // to p1 along the part of the second circle inside the first, which makes the hollow edge.
    cairo_arc(cr, ax, ay, ar, std::atan2(p1y - ay, p1x - ax), std::atan2(p2y - ay, p2x - ax) + 2.0 * M_PI);
    cairo_arc_negative(cr, bx, by, br, std::atan2(p2y - by, p2x - bx), std::atan2(p1y - by, p1x - bx));
    cairo_close_path(cr);
}

void Moon(cairo_t* cr) {
    Shaded(cr, Colour::Hex(0xF6E7A6), [&] { CrescentPath(cr, 58.0, 58.0, 28.0, 72.0, 48.0, 24.0); }, -3.0, -3.0);
    for (const auto& [x, y, r] : {std::array{86.0, 36.0, 5.0}, std::array{94.0, 60.0, 3.5}}) {
        StarPath(cr, x, y, r * 1.6, r * 0.6);
        SetColour(cr, Colour::Hex(0xFFFBEA));
        cairo_fill(cr);
    }
}

// The side stars lie 28 units either side of x = 64 with opposite last arguments, so the group is
// symmetrical. They are painted after the middle star and overlap its lower points.
void Stars(cairo_t* cr) {
    const Colour star = Colour::Hex(0xFFD45C);
    Shaded(cr, star, [&] { StarPath(cr, 64.0, 48.0, 26.0, 11.0); }, -3.0, -3.0);
    Shaded(cr, star, [&] { StarPath(cr, 36.0, 72.0, 17.0, 7.0, -0.3); }, -2.0, -2.0);
    Shaded(cr, star, [&] { StarPath(cr, 92.0, 72.0, 17.0, 7.0, 0.3); }, -2.0, -2.0);
}

// A scroll of traits with a star seal.
void Scroll(cairo_t* cr) {
    Shaded(cr, kParchment, [&] { RoundedRect(cr, 36.0, 30.0, 56.0, 62.0, 6.0); }, -3.0, -3.0);
    for (double y : {44.0, 54.0, 64.0}) {
        cairo_move_to(cr, 46.0, y);
        cairo_line_to(cr, 82.0, y);
    }
    StrokeRound(cr, kInk, 3.0, 0.55);
    // The seal comes after the sheet and the writing, and hangs over the sheet's lower right
    // corner. Its top is at y = 70, clear of the last written line at 64.
    Shaded(cr, Colour::Hex(0xC0392B), [&] { cairo_arc(cr, 80.0, 84.0, 14.0, 0.0, 2.0 * M_PI); }, -2.0, -2.0);
    StarPath(cr, 80.0, 84.0, 8.0, 3.5);
    SetColour(cr, Colour::Hex(0xFFE9A8));
    cairo_fill(cr);
}

// A magnifying glass over an open eye: nothing hidden on a resume.
void Lens(cairo_t* cr) {
    cairo_move_to(cr, 26.0, 56.0);
    cairo_curve_to(cr, 40.0, 34.0, 76.0, 34.0, 90.0, 56.0);
    cairo_curve_to(cr, 76.0, 78.0, 40.0, 78.0, 26.0, 56.0);
    cairo_close_path(cr);
    FillAndOutline(cr, Colour::Hex(0xFFFFFF), kInk, 3.0);
    cairo_arc(cr, 58.0, 56.0, 11.0, 0.0, 2.0 * M_PI);
    FillAndOutline(cr, Colour::Hex(0x3C6E9E), kInk, 2.0);
    cairo_arc(cr, 58.0, 56.0, 4.5, 0.0, 2.0 * M_PI);
    SetColour(cr, kInk);
    cairo_fill(cr);
    // The handle is stroked before the ring so that the ring crosses over it; its inner end lies
    // about 17 units from the ring's centre, inside the radius of 22.
    cairo_move_to(cr, 78.0, 74.0);
    cairo_line_to(cr, 96.0, 92.0);
    StrokeRound(cr, Colour::Hex(0x7A4A2A), 10.0);
    cairo_arc(cr, 66.0, 62.0, 22.0, 0.0, 2.0 * M_PI);
    StrokeRound(cr, Colour::Hex(0xB8BEC6), 6.0);
}

// Twelve rays, 30 degrees apart, run from radius 34 to 44 about (64, 56). That centre matches the
// coin's offset of -8, and the coin's 58-unit square reaches 29 from it, so the rays start 5 units
// outside. Move the two together.
void SunRays(cairo_t* cr) {
    for (int i = 0; i < 12; ++i) {
        const double a = i * M_PI / 6.0;
        cairo_move_to(cr, 64.0 + std::cos(a) * 34.0, 56.0 + std::sin(a) * 34.0);
        cairo_line_to(cr, 64.0 + std::cos(a) * 44.0, 56.0 + std::sin(a) * 44.0);
    }
    StrokeRound(cr, Colour::Hex(0xFFE08A), 5.0);
}

}  // namespace

void PaintPerkIcon(const Canvas& canvas, std::string_view name) {
    cairo_t* cr = canvas.Cr();
    SavedState saved(cr);
    // Width and height scale separately, so a canvas that isn't square stretches the picture. On a
    // 256-pixel square one grid unit becomes 2 pixels.
    cairo_scale(cr, canvas.Width() / 128.0, canvas.Height() / 128.0);
    const std::string perk(name);
    const auto starter = [&](const char* unitClass, std::uint32_t colour) {
        Medallion(cr, Colour::Hex(colour));
        Inset(canvas, 92.0, 0.0, [&] { PaintClassIcon(canvas, unitClass); });
    };
    const auto coin = [&](double size, double dy) { Inset(canvas, size, dy, [&] { PaintGoldIcon(canvas); }); };
    WithShadow(cr, [&] {
        if (perk == "UnitWarrior") {
            starter("warrior", 0x9E3B2E);
        } else if (perk == "UnitArcher") {
            starter("archer", 0x4E7D3A);
        } else if (perk == "UnitMage") {
            starter("mage", 0x4A5FA8);
        } else if (perk == "UnitRogue") {
            starter("rogue", 0x5B4A6E);
        } else if (perk == "UnitSlot5" || perk == "UnitSlot10" || perk == "UnitSlot15") {
            // The step sets both the number of figures and the badge, which shows step times 3
            // rather than the number in the name: "UnitSlot10" gives two figures and "+6".
            const int step = perk == "UnitSlot5" ? 1 : perk == "UnitSlot10" ? 2 : 3;
            Medallion(cr, Colour::Hex(0x8A5A34));
            People(cr, step, 40.0);
            Badge(cr, "+" + std::to_string(step * 3));
        } else if (perk == "QuestSuccess5" || perk == "QuestSuccess10") {
            Medallion(cr, Colour::Hex(0x3F7F4A));
            Tick(cr);
            Badge(cr, perk == "QuestSuccess5" ? "+5%" : "+10%");
        } else if (perk == "QuestGold10" || perk == "QuestGold25") {
            Medallion(cr, Colour::Hex(0xA8742A));
            coin(76.0, -8.0);
            Badge(cr, perk == "QuestGold10" ? "+10%" : "+25%");
        } else if (perk == "UnitLevelUp1" || perk == "UnitLevelUp3") {
            Medallion(cr, Colour::Hex(0x3A6EA5));
            UpArrow(cr);
            Badge(cr, perk == "UnitLevelUp1" ? "+1" : "+3");
        } else if (perk == "MotivationPlus") {
            Medallion(cr, Colour::Hex(0xC7743A));
            Inset(canvas, 76.0, -8.0, [&] { PaintMotivationIcon(canvas, "grin"); });
            Badge(cr, "+1");
        } else if (perk == "FatigueRecovery") {
            Medallion(cr, Colour::Hex(0x2E3E6B));
            Moon(cr);
            Badge(cr, "-1");
        } else if (perk == "UnitMaxRarity") {
            Medallion(cr, Colour::Hex(0x6B3F8C));
            Stars(cr);
        } else if (perk == "AlwaysOneTrait") {
            Medallion(cr, Colour::Hex(0x2F7A78));
            Scroll(cr);
        } else if (perk == "QuestSlots") {
            Medallion(cr, Colour::Hex(0x9E3B2E));
            People(cr, 4, 44.0);
            Badge(cr, "4");
        } else if (perk == "LieDetector") {
            Medallion(cr, Colour::Hex(0x4B5563));
            Lens(cr);
        } else if (perk == "DailyGold10" || perk == "DailyGold25" || perk == "DailyGold50" || perk == "DailyGold100") {
            Medallion(cr, Colour::Hex(0xD08A2E));
            SunRays(cr);
            coin(58.0, -8.0);
            // The figure is whatever follows the prefix, so "DailyGold25" gives "+25" and a new
            // amount needs just its name in the condition above.
            Badge(cr, "+" + perk.substr(std::string("DailyGold").size()));
        } else {
            // Matching is exact and case sensitive. A name added to kPerkPictures needs a branch
            // here too, or painting it ends in this exception.
            throw std::invalid_argument("no perk picture named " + perk);
        }
    });
}

}  // namespace artgen
