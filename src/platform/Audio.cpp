#include "platform/Audio.h"

#include <algorithm>
#include <cmath>

void AudioPlayer::SetVolume(float volume) {
    volume_ = std::isfinite(volume) ? std::clamp(volume, 0.0f, 1.0f) : 0.0f;
    OnSettingsChanged();
}

void AudioPlayer::SetMute(bool muted) {
    muted_ = muted;
    OnSettingsChanged();
}

void AudioPlayer::SetPitch(float pitch) {
    // A stopped or reversed clip would never end; keep the speed in a playable range.
    pitch_ = std::isfinite(pitch) ? std::clamp(pitch, 0.1f, 4.0f) : 1.0f;
    OnSettingsChanged();
}
