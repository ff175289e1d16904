#pragma once
#include <array>
#include <memory>

#include "platform/ClockAudio.h"

// The game's audio in the browser: Web Audio plays the sound, while the game clock keeps the
// time (as ClockAudio does headless), so every wait on a sound lasts exactly as long as it does
// in the window and in a replay, whether or not the page has been allowed to make a sound yet.
// Browsers allow sound only after the first touch: until then the players keep time silently
// and the music starts with that touch.
class WebAudio : public ClockAudio {
public:
    WebAudio();
    AudioPlayer& Music() override { return *players_[0]; }
    AudioPlayer& Channel(int channel) override;

private:
    class Player : public AudioPlayer {
    public:
        Player(AudioPlayer& clock, int index) : clock_(clock), index_(index) {}
        void Load(const std::string& packagePath) override;
        void Play() override;
        void Stop() override;
        void Rewind() override;
        bool IsPlaying() const override { return clock_.IsPlaying(); }
        float ClipLength() const override { return clock_.ClipLength(); }

    protected:
        void OnSettingsChanged() override;

    private:
        void Tell() const; // hands the clip and its settings to the page
        AudioPlayer& clock_;
        int index_;
        std::string filePath_;
    };

    std::array<std::unique_ptr<Player>, 1 + ChannelCount> players_;
};
