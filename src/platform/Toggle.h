#pragma once
#include <functional>
#include <string>

#include "platform/Color.h"
#include "platform/Node.h"

// An on/off switch, drawn as a rounded track with a round knob that slides across.
// A click flips it and calls `onValueChanged`; SetOn changes it without the callback
// (the settings screen sets its switches from the stored preferences that way).
class Toggle : public Node {
public:
    explicit Toggle(std::string name) : Node(std::move(name)) {}
    NodeKind Kind() const override { return NodeKind::Toggle; }

    bool IsOn() const { return on_; }
    // Sets the switch, knob included, at once.
    void SetOn(bool on) {
        on_ = on;
        knob_ = on ? 1.0f : 0.0f;
    }
    // Where the knob is drawn, 0 (off) ... 1 (on): after a click it slides over in 0.15 s.
    float KnobPosition() const { return knob_; }

    std::function<void(bool)> onValueChanged;
    Color trackOff{120, 100, 80, 255};
    Color trackOn{0, 100, 0, 255};
    Color knob{250, 244, 228, 255};

    bool CatchesPointer() const override { return true; }
    bool Handles(PointerEventType type) const override;
    void Deliver(const PointerEvent& event) override;
    void Update(float dt) override;

private:
    bool on_ = false;
    float knob_ = 0.0f;
};
