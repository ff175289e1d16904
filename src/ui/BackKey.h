#pragma once
#include <functional>
#include <string>

#include "platform/Input.h"
#include "platform/Node.h"
#include "platform/Time.h"

// A screen's answer to the back key: an invisible part of the screen that, while the screen
// shows, offers the back key of the frame to `onBack`. The screen answers true when it took
// it (it closed something); a screen with another one in front answers false and leaves the
// key to that one. One back key is taken once, by the first screen that answers true.
class BackKey : public Node {
public:
    explicit BackKey(std::string name) : Node(std::move(name)) {}
    std::function<bool()> onBack;
    void Update(float dt) override {
        Node::Update(dt);
        if (!Input::BackPressed() || !onBack || takenAt_ == Time::Now()) return;
        if (onBack()) takenAt_ = Time::Now();
    }

private:
    static inline double takenAt_ = -1.0;
};
