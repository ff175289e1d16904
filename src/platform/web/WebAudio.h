#pragma once
#include <array>
#include <memory>

#include "platform/ClockAudio.h"

// The game's audio in the browser: Web Audio plays the sound, while the game clock keeps the
// time (as ClockAudio does headless), so every wait on a sound lasts exactly as long as it does
// in the window and in a replay, whether or not the page has been allowed to make a sound yet.
// Browsers allow sound only after the first touch: until then the players keep time silently
// and the music starts with that touch. The clips are not packed: the page fetches the effects
// after the first frame and streams the music, and the packed index (web-files.json) gives each
// clip's length as the window's file has it.
class WebAudio : public ClockAudio {
public:
    WebAudio();
    AudioPlayer& Music() override { return *players_[0]; }
    AudioPlayer& Channel(int channel) override;

private:
    class Player : public AudioPlayer {
    public:
        Player(WebAudio& owner, AudioPlayer& clock, int index) : owner_(owner), clock_(clock), index_(index) {}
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
        WebAudio& owner_;
        AudioPlayer& clock_;
        int index_;
        std::string filePath_;
    };

    // The clips' lengths from the packed index, once (a package without one reads the clips).
    void KnowLengths();

    std::array<std::unique_ptr<Player>, 1 + ChannelCount> players_;
    bool lengthsKnown_ = false;
};
