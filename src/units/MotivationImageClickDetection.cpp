/*
 * Shows what an adventurer's motivation does to a quest's success chance while a face icon is
 * held. The constructor ties the icon's pointer events to the hint's visibility, and
 * SetupMotivationText writes the figure for a level in a colour chosen against the hint's plate.
 * The static functions need no widget: they turn a level into a change taken from the rule
 * settings, then into text.
 */
#include "units/MotivationImageClickDetection.h"

#include "platform/Image.h"
#include "platform/Label.h"
#include "platform/Node.h"
#include "records/RuleSettings.h"
#include "ui/GameLook.h"
#include "ui/ReadableInk.h"

namespace {

// A shade of `ink` that reads on every colour of the plate (both ends of a gradient).
Color ReadableOn(const Node& plate, Color ink) {
    // A plate that is not an Image has no colour to measure against, so ReadableInk is called
    // without one.
    const auto* image = dynamic_cast<const Image*>(&plate);
    if (image == nullptr) return ReadableInk(ink);
    Color shade = ReadableInk(ink, image->color);
    if (image->gradientBottom) shade = ReadableInk(shade, *image->gradientBottom);
    return shade;
}

// The level's figure in `ink`: in its own words when that is the level's own colour.
std::string FigureIn(int motivation, Color ink) {
    if (ink == GameLook::GetMotivationHintColor(motivation)) return MotivationImageClickDetection::MotivationText(motivation);
    return GameLook::GetColoredText(GameLook::GetColorHex(ink), MotivationImageClickDetection::SuccessChangeText(motivation));
}

} // namespace

MotivationImageClickDetection::MotivationImageClickDetection(Node& icon, Node& hint, Label& hintText, Label* caption)
    : icon(icon), hint(hint), hintText(hintText), caption(caption) {
    // The handlers hold `this`, so this object must live as long as the icon can still send
    // events.
    icon.onPress = [this](const PointerEvent&) { ToggleMotivationText(true); };
    icon.onRelease = [this](const PointerEvent&) { ToggleMotivationText(false); };
    // A pointer that slides off the icon while held hides the hint as well.
    icon.onLeave = [this](const PointerEvent&) { ToggleMotivationText(false); };
    hint.visible = false;
}

void MotivationImageClickDetection::SetupMotivationText(int motivation) {
    motivation_ = motivation;
    hintText.SetText(FigureIn(motivation, ReadableOn(hint, GameLook::GetMotivationHintColor(motivation))));
    if (caption != nullptr) caption->color = ReadableOn(hint, caption->color);
    hint.visible = false;
}

void MotivationImageClickDetection::ToggleMotivationText(bool shown) { hint.visible = shown; }

int MotivationImageClickDetection::GetMotivationModifier(int motivation) {
    switch (motivation) {
    case 0: return -50;
    case 1: return -20;
    case 3:
    case 4: return 10;
    case 5: return 30;
    default: return 0;
    }
}

std::string MotivationImageClickDetection::MotivationText(int motivation) {
    return GameLook::GetColoredText(GameLook::GetColorHex(GameLook::GetMotivationHintColor(motivation)), SuccessChangeText(motivation));
}

int MotivationImageClickDetection::GetSuccessChange(int motivation) {
    // The setting carries its own sign, which SuccessChangeText reads back: -5 becomes "-5%".
    if (motivation == 1) return Rules().LOW_MOTIVATION_CHANCE;
    if (motivation >= 3 && motivation <= 5) return Rules().HIGH_MOTIVATION_CHANCE;
    return 0;
}

std::string MotivationImageClickDetection::SuccessChangeText(int motivation) {
    const int change = GetSuccessChange(motivation);
    if (change == 0) return "0%";
    return (change < 0 ? "-" : "+") + std::to_string(change < 0 ? -change : change) + "%";
}

std::string MotivationImageClickDetection::EffectText(int motivation) {
    // Tests the change and not the level, so a rule setting of 0 also reads as unchanged.
    if (GetSuccessChange(motivation) == 0) return "Quest success unchanged";
    return "Quest success " + SuccessChangeText(motivation);
}
