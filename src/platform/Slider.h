#pragma once
#include <functional>
#include <string>

#include "platform/Color.h"
#include "platform/Node.h"

// A horizontal value from 0 to 1, drawn as a track, a filled part and a round knob.
// Pressing or dragging sets the value from the finger's position along the track and calls
// `onValueChanged` on every change; SetValue changes it without the callback.
class Slider : public Node {
public:
    explicit Slider(std::string name) : Node(std::move(name)) {}
    NodeKind Kind() const override { return NodeKind::Slider; }

    float Value() const { return value_; }
    void SetValue(float value); // clamped to 0 ... 1

    std::function<void(float)> onValueChanged;
    Color track{120, 100, 80, 255};
    Color fill{0, 100, 0, 255};
    Color knob{250, 244, 228, 255};
    float trackHeight = 16.0f; // reference units
    float knobRadius = 30.0f;  // reference units; the knob travels inside the box

    bool CatchesPointer() const override { return true; }
    bool Handles(PointerEventType type) const override;
    void Deliver(const PointerEvent& event) override;

private:
    void SetFromScreen(Vec2 screenPoint);
    float value_ = 0.0f;
};
