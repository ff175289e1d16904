/*
 * Builds the labels, plates, panels and marks that cards are put together from, so that they share
 * one look. Each function adds children to the node it is given and hands back references, or
 * fills the caller's pointers, for the parts that are changed later. The small builders, AddLabel,
 * AddPlate and AddHintPanel, only style what they make; the larger ones call them and then
 * override or place the result. Nothing is remembered between calls.
 */
#include "cards/PaperCardParts.h"

#include "ui/GameLook.h"

namespace PaperCardParts {

// Leaves position, alignment and face alone, so a caller has to place the label itself. Wrapping
// is off, which keeps the text on one line unless the caller turns it on.
Label& AddLabel(Node& parent, const std::string& name, const std::string& text, float size, Color colour) {
    auto& label = parent.Add<Label>(name, text);
    label.fontSize = size;
    label.color = colour;
    label.wrap = false;
    return label;
}

Label& AddSheetHeading(Node& card, const std::string& name, const std::string& text) {
    auto& heading = AddLabel(card, name, text, Style::FontCaption, Caption);
    heading.StretchHorizontally(0.0f, 52.0f, 44.0f, Margin, Margin);
    heading.face = FontFace::Display;
    heading.bold = true;
    return heading;
}

// The block takes 55 units down from y: with y at 600 the heading fills 600 to 648 and the rule
// 652 to 655. Content below has to start after that. The rule is a separate child of the card, so
// moving or hiding the heading leaves it where it is.
Label& AddSectionHeading(Node& card, const std::string& name, const std::string& text, float y, float width,
                         float ruleWidth) {
    auto& heading = AddLabel(card, name, text, Style::FontSmall, Caption);
    heading.Place({0.0f, 0.0f}, {Margin, y}, {width, 48.0f}, {0.0f, 0.0f});
    heading.hAlign = HAlign::Left;
    heading.bold = true;
    auto& rule = card.Add<Image>(name + "Rule");
    rule.Place({0.0f, 0.0f}, {Margin, y + 52.0f}, {ruleWidth, 3.0f}, {0.0f, 0.0f});
    rule.SetFill(Style::ParchmentEdge.WithAlpha(0.55f));
    return heading;
}

// The fill is partly clear, so the parent shows through. The plate has no size or place until the
// caller gives it one.
Image& AddPlate(Node& parent, const std::string& name) {
    auto& plate = parent.Add<Image>(name);
    plate.SetFill(Style::ParchmentLight.WithAlpha(0.7f), Style::RadiusSmall);
    plate.outlineWidth = 3.0f;
    plate.outlineColor = Style::ParchmentEdge.WithAlpha(0.8f);
    return plate;
}

// `width` must be the plate's own width, because the amount is sized from it and not from the
// plate. The icon gets no picture here and the amount reads "0" until the caller sets them through
// the two pointers.
void FillCostPlate(Image& plate, const std::string& prefix, const std::string& caption, float width, Image*& icon,
                   Label*& amount) {
    auto& captionText = AddLabel(plate, prefix + "Caption", caption, Style::FontCaption, Caption);
    captionText.StretchHorizontally(0.0f, 30.0f, 40.0f, 24.0f, 24.0f);
    captionText.hAlign = HAlign::Left;
    captionText.bold = true;
    icon = &plate.Add<Image>(prefix + "Icon");
    icon->Place({0.0f, 0.0f}, {24.0f, 60.0f}, {76.0f, 76.0f}, {0.0f, 0.0f});
    icon->preserveAspect = true;
    amount = &AddLabel(plate, prefix + "Text", "0", 64.0f, Style::Ink);
    // The icon ends at 100, so 116 leaves a gap of 16, and the 140 taken off is that start plus a
    // right margin of 24. A plate 400 wide gives an amount of 260, ending at 376; a width of 140
    // or less leaves no room.
    amount->Place({0.0f, 0.0f}, {116.0f, 56.0f}, {width - 140.0f, 84.0f}, {0.0f, 0.0f});
    amount->hAlign = HAlign::Left;
    amount->face = FontFace::Display;
    amount->bold = true;
}

Image& AddHintPanel(Node& parent, const std::string& name) {
    auto& panel = parent.Add<Image>(name);
    panel.SetFill(Style::ParchmentLight, Style::RadiusSmall);
    panel.outlineWidth = 4.0f;
    panel.outlineColor = Style::Brass;
    panel.shadowColor = Style::Shadow;
    panel.shadowOffset = {0.0f, 6.0f};
    panel.shadowBlur = 14.0f;
    return panel;
}

// The panel is neither placed nor hidden here, and its main text starts empty; the caller does the
// rest through the returned panel and the two pointers.
Image& AddMotivationHint(Node& parent, const std::string& prefix, Label*& text, Label*& caption) {
    auto& hint = AddHintPanel(parent, prefix + ".motivationHint");
    // Replaces the width of 4 that AddHintPanel has just set, so it has to follow that call.
    hint.outlineWidth = 3.0f;
    caption = &AddLabel(hint, prefix + ".motivationHintCaption", "Quest success", Style::FontCaption, Style::InkSoft);
    caption->StretchHorizontally(0.0f, 34.0f, 40.0f, Style::SpaceM, Style::SpaceM);
    caption->bold = true;
    caption->minFontSize = 20.0f;
    text = &AddLabel(hint, prefix + ".motivationHintText", "", Style::FontLarge, Style::Ink);
    text->StretchHorizontally(0.0f, 92.0f, 64.0f, Style::SpaceM, Style::SpaceM);
    text->face = FontFace::Display;
    text->bold = true;
    return hint;
}

void StyleElementLabel(Label& label) {
    label.shadowColor = Color{0, 0, 0, 150};
    label.shadowOffset = {0.0f, 2.0f};
}

Image& AddPortrait(Node& card, const std::string& name) {
    auto& portrait = card.Add<Image>(name);
    portrait.Place({0.0f, 0.0f}, {Margin, PortraitTop}, {PortraitSize, PortraitSize}, {0.0f, 0.0f});
    portrait.preserveAspect = true;
    return portrait;
}

Label& AddNameText(Node& card, const std::string& name) {
    auto& nameText = AddLabel(card, name, "", Style::FontHeading + 4.0f, Style::Ink);
    nameText.Place({0.0f, 0.0f}, {RightColumn, PortraitTop + 4.0f}, {RightWidth, 88.0f}, {0.0f, 0.0f});
    nameText.hAlign = HAlign::Left;
    nameText.face = FontFace::Display;
    nameText.bold = true;
    return nameText;
}

Image& AddCostPlate(Node& card, const std::string& name, const std::string& prefix, const std::string& caption,
                    Image*& icon, Label*& amount) {
    auto& plate = AddPlate(card, name);
    // Placed with the same CostSize whose width goes to FillCostPlate, which keeps the amount
    // inside the plate.
    plate.Place({0.0f, 0.0f}, {RightColumn, CostTop}, CostSize, {0.0f, 0.0f});
    FillCostPlate(plate, prefix, caption, CostSize.x, icon, amount);
    return plate;
}

// `size` sets the corner radius and the strokes but not the tick's own box. The caller has to
// place the tick as a square of the same size, or the disc and the mark no longer match.
Node& AddTick(Node& parent, const std::string& name, float size) {
    auto& tick = parent.Add<Image>(name);
    tick.SetFill(GameLook::GetPositiveColor(), size / 2.0f);
    tick.outlineWidth = 3.0f;
    tick.outlineColor = Style::ParchmentLight;
    tick.shadowColor = Style::Shadow;
    tick.shadowOffset = {0.0f, 3.0f};
    tick.shadowBlur = 6.0f;
    // The mark is drawn on a 52 unit grid and scaled: a size of 104 gives a unit of 2 and strokes
    // 14 thick.
    const float unit = size / 52.0f;
    // Two strokes meeting at the bottom of the mark: (14, 27) to (22, 35) to (38, 18).
    auto& shortStroke = tick.Add<Image>(name + "Short");
    // Placed by its centre, (18, 31), halfway between the first two points. The points are about
    // 11.3 apart; the length of 15 carries the rounded ends past them so the strokes join.
    shortStroke.Place({0.0f, 0.0f}, {18.0f * unit, 31.0f * unit}, {15.0f * unit, 7.0f * unit});
    shortStroke.SetFill(Colors::White, 3.5f * unit);
    shortStroke.rotation = -45.0f;
    auto& longStroke = tick.Add<Image>(name + "Long");
    longStroke.Place({0.0f, 0.0f}, {30.5f * unit, 26.5f * unit}, {27.0f * unit, 7.0f * unit});
    longStroke.SetFill(Colors::White, 3.5f * unit);
    // Rises 17 over a run of 16, which is about 46.7 degrees; positive turns run
    // counter-clockwise, hence the opposite sign to the short stroke.
    longStroke.rotation = 46.7f;
    return tick;
}

} // namespace PaperCardParts
