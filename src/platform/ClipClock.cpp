/*
 * Computes a clip's position on demand from a base position, a base time and a pitch.
 */
#include "platform/ClipClock.h"

#include "platform/Time.h"

void ClipClock::Start(float pitch) {
    playing_ = true;
    Rewind(pitch);
}

void ClipClock::Rewind(float pitch) {
    basePosition_ = 0.0;
    baseTime_ = Time::Now();
    basePitch_ = pitch;
}

void ClipClock::SetPitch(float pitch) {
    if (pitch == basePitch_) return;
    // Taken first, while the old pitch and base time still hold: 2 seconds at pitch 2 keep
    // position 4.
    basePosition_ = Position();
    baseTime_ = Time::Now();
    basePitch_ = pitch;
}

double ClipClock::Position() const { return basePosition_ + (Time::Now() - baseTime_) * basePitch_; }

bool ClipClock::IsPlaying(float length, bool loop) const { return playing_ && (loop || Position() < length); }
