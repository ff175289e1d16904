/*
 * Builds a hidden dialog as one tree: the dim holds the sheet, and the sheet holds the labels and
 * buttons, so showing or hiding the dim does the same for all of them. No click handler is set
 * here; the caller wires both buttons through the returned references.
 */
#include "ui/ConfirmPanel.h"

#include "platform/Label.h"
#include "ui/ParchmentPanel.h"
#include "ui/PopupDim.h"
#include "ui/Style.h"
#include "ui/StyledButton.h"

namespace {
constexpr Vec2 SheetSize{820.0f, 600.0f};
constexpr float Margin = 80.0f;
} // namespace

ConfirmPanel AddConfirmPanel(Node& parent, const std::string& prefix, const std::string& title, const std::string& text,
                             const std::string& confirmCaption) {
    Image& dim = AddPopupDim(parent, prefix + "Dim");
    dim.visible = false;
    Image& sheet = dim.Add<Image>(prefix + "Warning");
    sheet.Place({0.5f, 0.5f}, {0.0f, 0.0f}, SheetSize);
    StyleParchmentPanel(sheet);

    auto& heading = sheet.Add<Label>(prefix + "WarningTitle", title);
    heading.StretchHorizontally(0.0f, 84.0f, 96.0f, Margin, Margin);
    heading.fontSize = Style::FontHeading;
    heading.face = FontFace::Display;
    heading.bold = true;
    heading.color = Style::Ink;

    auto& body = sheet.Add<Label>(prefix + "WarningText", text);
    body.StretchHorizontally(0.0f, 270.0f, 190.0f, Margin, Margin);
    body.fontSize = Style::FontBody;
    body.minFontSize = Style::FontSmall;
    body.color = Style::InkSoft;

    // The two buttons share what the margins leave: 820 - 2 * 80 = 660, less one SpaceM as the
    // gap, halved. At 120 high and 56 above the foot, they span 424 to 544 of the sheet's 600.
    const Vec2 buttonSize{(SheetSize.x - 2.0f * Margin - Style::SpaceM) / 2.0f, 120.0f};
    Button& cancel = AddStyledButton(sheet, prefix + "CancelButton", "Cancel", false);
    cancel.Place({0.0f, 1.0f}, {Margin, -56.0f}, buttonSize, {0.0f, 1.0f});
    Button& confirm = AddStyledButton(sheet, prefix + "ConfirmButton", confirmCaption, true);
    confirm.Place({1.0f, 1.0f}, {-Margin, -56.0f}, buttonSize, {1.0f, 1.0f});
    dim.onBack = [&dim] { dim.visible = false; };
    return {dim, sheet, confirm, cancel};
}
