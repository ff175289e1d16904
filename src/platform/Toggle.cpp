/*
 * A click flips on_ at once, while the drawn knob_ follows by at most dt / 0.15 per Update.
 */
#include "platform/Toggle.h"

#include <algorithm>

bool Toggle::Handles(PointerEventType type) const {
    return type == PointerEventType::Click || Node::Handles(type);
}

void Toggle::Deliver(const PointerEvent& event) {
    if (event.type == PointerEventType::Click) {
        if (!interactable) return;
        on_ = !on_;
        if (onValueChanged) {
            // Copied first, so a handler that replaces onValueChanged does not destroy the
            // function being run.
            const auto callback = onValueChanged;
            callback(on_);
        }
    }
    Node::Deliver(event);
}

void Toggle::Update(float dt) {
    const float target = on_ ? 1.0f : 0.0f;
    const float step = dt / 0.15f;
    knob_ = knob_ < target ? std::min(target, knob_ + step) : std::max(target, knob_ - step);
}
