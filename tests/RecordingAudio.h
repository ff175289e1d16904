/*
 * Stands in for real audio in tests by writing down each start instead of making a sound. Code
 * under test gets a player from Music or Channel, loads a path and plays it. The player then adds
 * an entry to the list it shares with the others, which On and Count filter afterwards.
 */
#pragma once
#include <array>
#include <string>
#include <vector>

#include "platform/Audio.h"
#include "platform/Time.h"

// Audio that remembers every clip started, on which channel and when (game time).
class RecordingAudio : public Audio {
public:
    struct Played {
        int channel;
        std::string clip;
        double time;
    };

    AudioPlayer& Music() override { return music_; }
    // Channels count from 1 while the array counts from 0. Channel 0 becomes a huge index, so at()
    // throws for it as it does for a number past the end.
    AudioPlayer& Channel(int channel) override { return channels_.at(static_cast<std::size_t>(channel - 1)); }

    // The clips started on a channel ("audio/se/word.wav"), in order.
    std::vector<Played> On(int channel) const {
        std::vector<Played> found;
        for (const auto& p : played) {
            if (p.channel == channel) found.push_back(p);
        }
        return found;
    }
    int Count(int channel, const std::string& cue) const {
        int n = 0;
        // Each comparison adds 0 or 1. The whole path must match, so the cue "word" counts only
        // "audio/se/word.wav".
        for (const auto& p : played) n += p.channel == channel && p.clip == "audio/se/" + cue + ".wav";
        return n;
    }

    // Holds all channels together in starting order; music appears as channel 0.
    std::vector<Played> played;

private:
    class Player : public AudioPlayer {
    public:
        Player(RecordingAudio& owner, int channel) : owner_(owner), channel_(channel) {}
        void Load(const std::string& packagePath) override { clipPath_ = packagePath; }
        void Play() override { owner_.played.push_back({channel_, clipPath_, Time::Now()}); }
        void Stop() override {}
        void Rewind() override {}
        bool IsPlaying() const override { return false; }
        float ClipLength() const override { return 0.0f; }

    private:
        RecordingAudio& owner_;
        int channel_;
    };

    Player music_{*this, 0};
    // Player has no default constructor, so this list must have exactly ChannelCount entries.
    std::array<Player, ChannelCount> channels_{Player{*this, 1}, Player{*this, 2}, Player{*this, 3},
                                               Player{*this, 4}};
};
