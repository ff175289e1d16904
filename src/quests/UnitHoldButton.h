#pragma once

// The long press on a row of the party screen: a finger resting on the row for the hold time
// opens the adventurer's details. After the press the detector waits its delay, then counts
// the time held frame by frame; lifting the finger or sliding off (Release) cancels it. The
// frame that brings the press counts too, for the finger came down during it: held over 30
// frames of 1/60 s, a press has lasted half a second.
//
// The row owns it, tells it of the press and the release and ticks it every frame.
class UnitHoldButton {
public:
    static constexpr float DEFAULT_DELAY = 0.0f;
    static constexpr float DEFAULT_HOLD_TIME = 0.5f;

    // Seconds after the press before the hold is counted, and seconds it must last then.
    float delay = DEFAULT_DELAY;
    float holdTime = DEFAULT_HOLD_TIME;

    // The finger came down: a new hold begins.
    void Press();
    // The finger lifted or slid off: the hold ends, reached or not.
    void Release();
    // One frame of `dt` seconds with the finger down or up. True on the frame the hold time is
    // reached, once per press.
    bool Tick(float dt);

    bool IsHolding() const { return down_ && !reached_; }
    // The last press lasted the whole hold (the tap that ends it is then no tap).
    bool Reached() const { return reached_; }
    // Forgets that the last press was a long one.
    void Forget() { reached_ = false; }

private:
    bool down_ = false;
    bool reached_ = false;
    double elapsed_ = 0.0;
};
