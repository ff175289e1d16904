#pragma once
#include <string>

#include "platform/Manager.h"

// One audio player: the music player or one sound-effect channel. A clip is loaded by its
// package path ("audio/se/button.wav"); loading the clip already loaded keeps it (cheap), a
// missing or unreadable file throws GameError. Volume, mute and pitch stay with the player
// across clips. A muted player still "plays" (time passes, IsPlaying is true) silently.
class AudioPlayer {
public:
    virtual ~AudioPlayer() = default;

    virtual void Load(const std::string& packagePath) = 0;
    virtual void Play() = 0;   // from the start of the clip; nothing when no clip is loaded
    virtual void Stop() = 0;
    virtual void Rewind() = 0; // back to the start; keeps playing if it was
    virtual bool IsPlaying() const = 0;
    // Length of the loaded clip in seconds at pitch 1 (0 with no clip).
    virtual float ClipLength() const = 0;
    const std::string& ClipPath() const { return clipPath_; }

    void SetVolume(float volume); // 0 ... 1, clamped
    float Volume() const { return volume_; }
    void SetMute(bool muted);
    bool IsMuted() const { return muted_; }
    // Playback speed factor (1 = normal); a clip at pitch 2 lasts half as long.
    void SetPitch(float pitch);
    float Pitch() const { return pitch_; }
    void SetLoop(bool loop) { loop_ = loop; }
    bool IsLooping() const { return loop_; }

protected:
    // Tells the implementation that volume, mute or pitch changed.
    virtual void OnSettingsChanged() {}
    // The volume the listener hears: 0 when muted.
    float AudibleVolume() const { return muted_ ? 0.0f : volume_; }

    std::string clipPath_;
    float volume_ = 1.0f;
    bool muted_ = false;
    float pitch_ = 1.0f;
    bool loop_ = false;
};

// The game's audio: one looping music player and four sound-effect channels (1 is the general
// channel; 2, 3 and 4 let effects overlap it). Made by a back end; the game reaches it through
// `Audio::current`.
class Audio : public Manager<Audio> {
public:
    static constexpr int ChannelCount = 4;

    virtual ~Audio() = default;
    // The music player; it loops.
    virtual AudioPlayer& Music() = 0;
    // Channel 1 ... 4; any other number throws GameError("No audio channel " + number).
    virtual AudioPlayer& Channel(int channel) = 0;

protected:
    Audio() = default;
};
