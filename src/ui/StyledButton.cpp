/*
 * Gives buttons the shared look, in a primary and a secondary colouring, and builds captioned
 * ones; their size and place are left to the caller.
 */
#include "ui/StyledButton.h"

#include "platform/Label.h"
#include "ui/ButtonCorrection.h"
#include "ui/Style.h"

void StyleButton(Button& button, bool primary) {
    button.SetFill(primary ? Style::WaxRed : Style::ButtonWood, Style::RadiusButton);
    button.gradientBottom = primary ? Style::WaxRedDark : Style::ButtonWoodDark;
    button.outlineWidth = 3.0f;
    button.outlineColor = primary ? Style::WaxRedDark : Style::WoodDark;
    button.shadowColor = Style::Shadow;
    button.shadowOffset = {0.0f, 6.0f};
    button.shadowBlur = 14.0f;
}

// Shifts both vertical offsets by 15% of the font size, 6.6 units at 44, so the box keeps its
// height. Each call adds another shift, so call it once per caption.
void CentreCaptionLetters(Label& caption) {
    const float drop = 0.15f * caption.fontSize;
    caption.offsetMin.y += drop;
    caption.offsetMax.y += drop;
}

Button& AddStyledButton(Node& parent, const std::string& name, const std::string& caption, bool primary) {
    auto& button = parent.Add<Button>(name);
    StyleButton(button, primary);
    auto& text = button.Add<Label>(name + "Text", caption);
    text.Stretch(Style::SpaceS, Style::SpaceXS, Style::SpaceS, Style::SpaceXS);
    text.fontSize = Style::FontButton;
    text.minFontSize = Style::FontCaption;
    text.bold = true;
    text.color = Style::ButtonText;
    text.shadowColor = Color{0, 0, 0, 90};
    text.shadowOffset = {0.0f, 2.0f};
    text.wrap = false;
    // Comes after the stretch and the font size, because it adjusts the offsets and is computed
    // from that size.
    CentreCaptionLetters(text);
    // The caption sinks while the button is held.
    ButtonCorrection{}.AttachTo(button);
    return button;
}
