#pragma once

// How far a clip has played, on the game clock (Time::Now) rather than the sound device's.
// Every audio player keeps one, so that whatever the game waits on (a clip still playing, a
// clip's length) lasts the same number of frames in the window, headless, and in a replay,
// whatever the sound card does.
class ClipClock {
public:
    // Starts playing from the beginning at this pitch.
    void Start(float pitch);
    void Stop() { playing_ = false; }
    // Back to the beginning; keeps playing if it was.
    void Rewind(float pitch);
    // A change of pitch changes the pace from here on, not the part already played.
    void SetPitch(float pitch);
    // Whether a clip of `length` seconds (at pitch 1) still plays; a looping one plays until
    // stopped.
    bool IsPlaying(float length, bool loop) const;
    // Seconds into the clip, at pitch 1.
    double Position() const;

private:
    bool playing_ = false;
    double basePosition_ = 0.0;
    double baseTime_ = 0.0;
    float basePitch_ = 1.0f;
};
