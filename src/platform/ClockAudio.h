#pragma once
#include <array>
#include <map>
#include <string>

#include "platform/Audio.h"
#include "platform/ClipClock.h"

// Audio that makes no sound but keeps time: a clip "plays" for its real length on the game
// clock (Time::Now), divided by the pitch, and a looping one until stopped. The headless back
// end uses it, and the window falls back to it on a machine without a sound device, so every
// wait on a sound lasts exactly as long as it would with one.
class ClockAudio : public Audio {
public:
    ClockAudio();
    AudioPlayer& Music() override { return music_; }
    AudioPlayer& Channel(int channel) override;

protected:
    // The clip's length, known without reading the clip (a back end whose clips arrive later).
    void KnowLength(const std::string& packagePath, float seconds) { lengths_[packagePath] = seconds; }

private:
    class Player : public AudioPlayer {
    public:
        explicit Player(ClockAudio& owner) : owner_(owner) {}
        void Load(const std::string& packagePath) override;
        void Play() override;
        void Stop() override { clock_.Stop(); }
        void Rewind() override;
        bool IsPlaying() const override;
        float ClipLength() const override { return length_; }

    protected:
        void OnSettingsChanged() override;

    private:
        ClockAudio& owner_;
        float length_ = 0.0f;
        ClipClock clock_;
    };

    float LengthOf(const std::string& packagePath);

    Player music_{*this};
    std::array<Player, ChannelCount> channels_{Player{*this}, Player{*this}, Player{*this}, Player{*this}};
    std::map<std::string, float> lengths_; // clip lengths already read
};
