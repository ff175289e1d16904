/*
 * Ties a hint's visibility to the press, release and leave handlers of its target.
 */
#include "ui/GenericHintText.h"

#include "platform/Label.h"
#include "platform/Node.h"

GenericHintText::GenericHintText(Node& target, Node& hint, Label& hintText)
    : target(target), hint(hint), hintText(hintText) {
    hint.visible = false;
    // These handlers hold this object's address, so it must outlive any use of them.
    target.onPress = [this](const PointerEvent&) { ToggleHintText(true); };
    target.onRelease = [this](const PointerEvent&) { ToggleHintText(false); };
    target.onLeave = [this](const PointerEvent&) { ToggleHintText(false); };
}

void GenericHintText::ToggleHintText(bool shown) { hint.visible = shown && !hintText.Text().empty(); }
