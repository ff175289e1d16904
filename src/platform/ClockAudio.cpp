/*
 * Plays clips silently by pairing each player's clip length with a ClipClock. Load gets the length
 * through the owner's shared cache, Play starts the clock, and IsPlaying compares the two.
 */
#include "platform/ClockAudio.h"

#include "platform/AudioClipLength.h"
#include "platform/GameError.h"
#include "platform/PackageFiles.h"

ClockAudio::ClockAudio() { music_.SetLoop(true); }

AudioPlayer& ClockAudio::Channel(int channel) {
    if (channel < 1 || channel > ChannelCount) throw GameError("No audio channel " + std::to_string(channel));
    return channels_[static_cast<std::size_t>(channel - 1)];
}

float ClockAudio::LengthOf(const std::string& packagePath) {
    // A path is read and parsed once; a failure throws before anything is stored, so the next call
    // tries again.
    if (auto it = lengths_.find(packagePath); it != lengths_.end()) return it->second;
    const float length = AudioClipLength(PackageFiles::ReadBytes(packagePath), packagePath);
    lengths_.emplace(packagePath, length);
    return length;
}

void ClockAudio::Player::Load(const std::string& packagePath) {
    if (packagePath == clipPath_ && !clipPath_.empty()) return;
    // This may throw, so it comes before any change: on failure the old clip stays loaded and
    // keeps playing.
    const float length = owner_.LengthOf(packagePath);
    // A new clip replaces the old one, which stops.
    clock_.Stop();
    clipPath_ = packagePath;
    length_ = length;
}

void ClockAudio::Player::Play() {
    if (clipPath_.empty()) return;
    clock_.Start(pitch_);
}

void ClockAudio::Player::Rewind() { clock_.Rewind(pitch_); }

bool ClockAudio::Player::IsPlaying() const { return clock_.IsPlaying(length_, loop_); }

void ClockAudio::Player::OnSettingsChanged() { clock_.SetPitch(pitch_); }
