/*
 * Builds an arrow on a round badge out of filled, rounded rectangles, all measured in 62nds of the
 * wanted size. The arrow is always laid out pointing up, and a half turn of its node makes the one
 * that points down.
 */
#include "ui/ArrowBadge.h"

#include "ui/Style.h"

Image& AddArrowBadge(Node& parent, const std::string& name, Color colour, bool pointsDown, float size) {
    // Drawn on a badge of 62 units and scaled to the size asked for.
    const float unit = size / 62.0f;
    auto& badge = parent.Add<Image>(name);
    badge.Place({0.0f, 0.0f}, {0.0f, 0.0f}, {size, size}, {0.0f, 0.0f});
    badge.SetFill(Style::ParchmentLight, size / 2.0f);
    badge.outlineWidth = 4.0f * unit;
    badge.outlineColor = colour;
    badge.shadowColor = Style::Shadow;
    badge.shadowOffset = {0.0f, 3.0f * unit};
    badge.shadowBlur = 6.0f * unit;

    auto& arrow = badge.Add<Node>(name + "Shape");
    arrow.Stretch(12.0f * unit, 11.0f * unit, 12.0f * unit, 11.0f * unit);
    arrow.rotation = pointsDown ? 180.0f : 0.0f;
    const float width = 8.0f * unit;
    const Vec2 apex{(size - 24.0f * unit) / 2.0f, 1.0f * unit};
    auto& shaft = arrow.Add<Image>(name + "Shaft");
    shaft.Place({0.0f, 0.0f}, apex, {width, 38.0f * unit}, {0.5f, 0.0f});
    shaft.SetFill(colour, width / 2.0f);
    // Both sides hang from the shaft's top middle and turn about it, 42 degrees each way, to open
    // into the head.
    for (float side : {1.0f, -1.0f}) {
        auto& stroke = arrow.Add<Image>(name + "Head");
        stroke.Place({0.0f, 0.0f}, apex, {width, 22.0f * unit}, {0.5f, 0.0f});
        stroke.SetFill(colour, width / 2.0f);
        stroke.rotation = 42.0f * side;
    }
    badge.visible = false;
    return badge;
}
