/*
 * Adds a round badge with a letter to the corner of a given node and returns it.
 */
#include "ui/HoldMark.h"

#include "platform/Label.h"
#include "ui/Style.h"

namespace {
constexpr float MarkSize = 34.0f;
constexpr float MarkInset = 8.0f;
} // namespace

Image& AddHoldMark(Node& holder, const std::string& name) {
    auto& mark = holder.Add<Image>(name);
    // The mark's own top-right corner is placed 8 in from the holder's, so it stays inside.
    mark.Place({1.0f, 0.0f}, {-MarkInset, MarkInset}, {MarkSize, MarkSize}, {1.0f, 0.0f});
    // A corner radius of half the size, 17 of 34, turns the square into a circle.
    mark.SetFill(Style::Brass, MarkSize / 2.0f);
    mark.outlineWidth = 2.0f;
    mark.outlineColor = Style::WoodDark;
    auto& letter = mark.Add<Label>(name + "Text", "i");
    letter.Stretch();
    letter.face = FontFace::Display;
    letter.fontSize = MarkSize * 0.7f;
    letter.bold = true;
    letter.color = Style::WoodDark;
    letter.wrap = false;
    return mark;
}
