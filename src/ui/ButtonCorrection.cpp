/*
 * Moves a button's content by rewriting vertical anchors from the button's press, release and
 * leave handlers.
 */
#include "ui/ButtonCorrection.h"

void ButtonCorrection::SetVerticalAnchors(Node& root, float lower, float upper) {
    // Every depth gets the same band of its own parent. The pressed band 0.1 to 0.7 becomes
    // anchors 0.3 to 0.9, lower than the released 0.1 to 0.7.
    for (const auto& child : root.Children()) {
        // The band is measured upwards from the foot; the screen's y runs down.
        child->anchorMin.y = 1.0f - upper;
        child->anchorMax.y = 1.0f - lower;
        SetVerticalAnchors(*child, lower, upper);
    }
}

void ButtonCorrection::AttachTo(Button& button) const {
    // A copy, so the handlers can outlive this object; the button itself is held by pointer and
    // must stay in place.
    const ButtonCorrection bands = *this;
    SetVerticalAnchors(button, bands.releasedLower, bands.releasedUpper);
    const auto chain = [](std::function<void(const PointerEvent&)> before, std::function<void(const PointerEvent&)> then) {
        return [before = std::move(before), then = std::move(then)](const PointerEvent& event) {
            if (before) before(event);
            then(event);
        };
    };
    Button* target = &button;
    button.onPress = chain(button.onPress, [target, bands](const PointerEvent&) {
        if (target->interactable) SetVerticalAnchors(*target, bands.pressedLower, bands.pressedUpper);
    });
    const auto release = [target, bands](const PointerEvent&) {
        SetVerticalAnchors(*target, bands.releasedLower, bands.releasedUpper);
    };
    button.onRelease = chain(button.onRelease, release);
    button.onLeave = chain(button.onLeave, release);
}
