#pragma once

// Game time, fed by the frame loop: the window advances it by the real frame time (clamped),
// the headless driver by a fixed step. Nothing in the game reads the wall clock, so a run
// driven by the same steps replays exactly.
class Time {
public:
    // The time of the current frame in seconds (the step last given to Advance; 0 before any).
    static float Delta();
    // Game time in seconds since the last Reset: the sum of every step so far.
    static double Now();
    // Begins a new frame that lasted dt seconds. A negative or non-finite step counts as 0.
    static void Advance(float dt);
    // Back to time 0, frame 0 and a delta of 0 (a fresh game, or a test).
    static void Reset();
    // How many frames have been advanced since the last Reset.
    static long long FrameCount();
};
