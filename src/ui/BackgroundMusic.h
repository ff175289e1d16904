#pragma once
#include "platform/Audio.h"
#include "platform/Manager.h"

// The guild hall's looping music. One of the persistent singletons: a second music object is
// refused, so the first keeps playing. Made, it loads the track and starts it (silent until
// UpdateVolume applies the player's settings at start-up).
class BackgroundMusic : public PersistentManager<BackgroundMusic> {
public:
    static constexpr const char* MUSIC_CLIP = "audio/music/guildhall.wav";

    explicit BackgroundMusic(Audio& audio);

    // Applies PREF_BgmMuted and PREF_BgmPref (becoming muted rewinds the track).
    static void UpdateVolume();
    // Starts the track if it is not playing.
    static void Play();
    static void Stop();
    // Stops the track and starts it again from the beginning.
    static void ForcePlay();

    AudioPlayer& Player() { return audio_.Music(); }

private:
    Audio& audio_;
};
