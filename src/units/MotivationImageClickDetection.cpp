/*
 * Shows a hint for as long as a motivation icon is held down. The constructor wires the icon's
 * pointer events to one switch for the hint, and SetupMotivationText supplies the level and its
 * text.
 */
#include "units/MotivationImageClickDetection.h"

#include "platform/Label.h"
#include "platform/Node.h"
#include "units/UtilGeneral.h"

MotivationImageClickDetection::MotivationImageClickDetection(Node& icon, Node& hint, Label& hintText)
    : icon(icon), hint(hint), hintText(hintText) {
    icon.onPress = [this](const PointerEvent&) { ToggleMotivationText(true); };
    icon.onRelease = [this](const PointerEvent&) { ToggleMotivationText(false); };
    // A pointer that slides off the icon hides the hint as well, so hiding does not depend on a
    // release over the icon.
    icon.onLeave = [this](const PointerEvent&) { ToggleMotivationText(false); };
    hint.visible = false;
}

void MotivationImageClickDetection::SetupMotivationText(int motivation) {
    motivation_ = motivation;
    hintText.SetText(MotivationText(motivation));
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
    return UtilGeneral::GetMotivationHintText(motivation);
}
