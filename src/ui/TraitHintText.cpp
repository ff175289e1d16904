/*
 * Runs one trait line of a card: the trait's name, a sign for good or bad, and a hint seen while
 * the line is held. The constructor wires the button's events to ToggleHintText; SetupTraitInfo
 * fills the line and ClearTraitInfo empties it. Both change traitInfo_ before they toggle, as the
 * stored trait decides whether a press may show the hint.
 */
#include "ui/TraitHintText.h"

#include "ui/GameLook.h"
#include "ui/HoldMark.h"
#include "ui/Style.h"

TraitHintText::TraitHintText(Button& button, Label& label, Node& hint, Label& hintText)
    : button(button), label(label), hint(hint), hintText(hintText) {
    hint.visible = false;
    // The hint shows only while the finger holds the line; it goes with the finger.
    button.onPress = [this](const PointerEvent&) { ToggleHintText(true); };
    // The handlers keep a pointer to this object, so it must live as long as the button can call
    // them.
    button.onRelease = [this](const PointerEvent&) { ToggleHintText(false); };
    // A finger that slides off may be lifted elsewhere, so leaving hides the hint as well.
    button.onLeave = [this](const PointerEvent&) { ToggleHintText(false); };
    AddHoldMark(button, button.Name() + "HoldMark");
    // Good or bad is said by a sign too, not by the colour alone.
    sign = &button.Add<Label>(button.Name() + "Sign");
    sign->Place({0.0f, 0.5f}, {Style::SpaceM, 0.0f}, {48.0f, 60.0f}, {0.0f, 0.5f});
    sign->face = FontFace::Display;
    sign->fontSize = Style::FontBody;
    sign->bold = true;
    sign->wrap = false;
}

std::string TraitHintText::LabelText(const TraitInfo& traitInfo, bool isPossibleFakeTrait) {
    std::string text = GameLook::GetColoredText(GameLook::GetTraitColorHex(traitInfo.IsGoodTrait), traitInfo.Name);
    if (isPossibleFakeTrait) text += "?";
    return text;
}

std::string TraitHintText::HintText(const TraitInfo& traitInfo) {
    return GameLook::GetColoredText(GameLook::GetTraitColorHex(traitInfo.IsGoodTrait), traitInfo.Description);
}

void TraitHintText::SetupTraitInfo(const TraitInfo& traitInfo, bool isPossibleFakeTrait) {
    traitInfo_ = traitInfo;
    hintText.SetText(HintText(traitInfo));
    label.SetText(LabelText(traitInfo, isPossibleFakeTrait));
    sign->SetText(traitInfo.IsGoodTrait ? "+" : "\xE2\x88\x92");
    sign->color = traitInfo.IsGoodTrait ? GameLook::GetPositiveColor() : GameLook::GetNegativeColor();
    ToggleHintText(false);
}

void TraitHintText::ClearTraitInfo() {
    traitInfo_.reset();
    label.SetText("");
    sign->SetText("");
    hintText.SetText("");
    ToggleHintText(false);
}

// A press on an empty slot shows nothing, since without a trait there is no description to read.
void TraitHintText::ToggleHintText(bool shown) { hint.visible = shown && traitInfo_.has_value(); }
