/*
 * Tracks whether a button is held down and filters what reaches Image: a press sets the state that
 * FeedbackScale turns into a smaller size, and a release or leave clears it.
 */
#include "platform/Button.h"

#include "platform/Input.h"

bool Button::Handles(PointerEventType type) const {
    switch (type) {
    case PointerEventType::Press:
    case PointerEventType::Release:
    case PointerEventType::Leave:
    case PointerEventType::Click: return true;
    default: return Image::Handles(type);
    }
}

void Button::Deliver(const PointerEvent& event) {
    switch (event.type) {
    case PointerEventType::Press: pressed_ = interactable; break;
    case PointerEventType::Release:
    case PointerEventType::Leave: pressed_ = false; break;
    case PointerEventType::Click:
        // Other events still reach Image::Deliver when the button is disabled; only the click
        // stops here.
        if (!interactable) return; // a disabled button does not click
        break;
    default: break;
    }
    Image::Deliver(event);
}

Vec2 Button::FeedbackScale() const {
    if (!pressed_ || (Input::current && Input::current->IsDragging())) return {1.0f, 1.0f};
    return {pressedScale, pressedScale};
}
