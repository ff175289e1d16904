#include "platform/Toggle.h"

bool Toggle::Handles(PointerEventType type) const {
    return type == PointerEventType::Click || Node::Handles(type);
}

void Toggle::Deliver(const PointerEvent& event) {
    if (event.type == PointerEventType::Click) {
        if (!interactable) return;
        on_ = !on_;
        if (onValueChanged) {
            const auto callback = onValueChanged;
            callback(on_);
        }
    }
    Node::Deliver(event);
}
