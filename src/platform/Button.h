#pragma once
#include <string>

#include "platform/Image.h"

// A pressable box. It draws like an Image (its background) and usually holds a Label child.
// While pressed it shrinks to `pressedScale` about its pivot; a click (release over the button,
// with no drag in between) calls `onClick`. A button that is not interactable is drawn with
// `disabledTint` and ignores presses, yet still catches them, so nothing below reacts.
class Button : public Image {
public:
    explicit Button(std::string name) : Image(std::move(name)) {}
    NodeKind Kind() const override { return NodeKind::Button; }

    float pressedScale = 0.95f;
    Color disabledTint{170, 170, 170, 255};
    // Enter (a gamepad's A) clicks this button when no button has the keyboard's focus: a
    // dialogue's Continue.
    bool confirmsWithEnter = false;

    bool IsPressed() const { return pressed_; }
    // Shrinks while pressed, unless the finger is dragging (a list scrolling under it).
    Vec2 FeedbackScale() const override;

    bool CatchesPointer() const override { return true; }
    bool Handles(PointerEventType type) const override;
    void Deliver(const PointerEvent& event) override;

private:
    bool pressed_ = false;
};
