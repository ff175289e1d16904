/*
 * Keeps a value between 0 and 1 and moves it to the finger: Deliver passes presses and drags to
 * SetFromScreen, which calls the listener only when the value changed.
 */
#include "platform/Slider.h"

#include <algorithm>

void Slider::SetValue(float value) { value_ = std::clamp(value, 0.0f, 1.0f); }

bool Slider::Handles(PointerEventType type) const {
    switch (type) {
    case PointerEventType::Press:
    case PointerEventType::BeginDrag:
    case PointerEventType::Drag:
    case PointerEventType::EndDrag: return true;
    default: return Node::Handles(type);
    }
}

void Slider::Deliver(const PointerEvent& event) {
    if (interactable && (event.type == PointerEventType::Press || event.type == PointerEventType::Drag)) {
        SetFromScreen(event.position);
    }
    Node::Deliver(event);
}

void Slider::SetFromScreen(Vec2 screenPoint) {
    const Vec2 local = WorldTransform().Inverse().Apply(screenPoint);
    const float travel = LocalSize().x - 2.0f * knobRadius;
    // With width 300 and knob radius 30, a local x of 90 gives 60 / 240 = 0.25.
    const float value = travel > 0.0f ? std::clamp((local.x - knobRadius) / travel, 0.0f, 1.0f) : 0.0f;
    if (value == value_) return;
    value_ = value;
    if (onValueChanged) {
        // The copy keeps the running function alive if the handler replaces onValueChanged.
        const auto callback = onValueChanged;
        callback(value_);
    }
}
