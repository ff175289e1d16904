#pragma once
#include <string>

#include "platform/Audio.h"
#include "platform/Manager.h"

// Sound effects, played by cue name on one of four channels. Channel 1 is the general
// channel; 2, 3 and 4 let an effect overlap it (dialogue typing, coins, fanfares) and take
// channel 1's volume, mute and pitch at the moment they start a sound. A cue is the file
// "audio/se/<cue>.wav" of the package.
//
// Without a SoundEffect (a game made without audio) the plays do nothing, the queries answer
// "not playing" and 0, and the channel check still applies.
class SoundEffect : public Manager<SoundEffect> {
public:
    explicit SoundEffect(Audio& audio);

    // The package path of a cue: "audio/se/" + cue + ".wav".
    static std::string CuePath(const std::string& cue);

    // Channel 1: stop what plays, load the cue, play it.
    static void PlaySound(const std::string& cue);
    // Channel 1: load the cue and play it at once.
    static void PlaySoundForced(const std::string& cue);
    // Channel 1: only when nothing plays there.
    static void PlaySoundIfFree(const std::string& cue);
    // Channel 2, 3 or 4 with channel 1's volume, mute and pitch. Any other channel raises
    // "Unknown Audio Channel: " + the number.
    static void PlaySoundOnChannel(const std::string& cue, int channel);
    static void StopSound();
    // Applies PREF_SeMuted and PREF_SePref to channel 1 (becoming muted rewinds it).
    static void UpdateVolume();
    // Channel 1 ... 4; other numbers raise "Unknown Audio Channel: " + the number.
    static bool IsSoundPlaying(int channel);
    // Length in seconds of the clip last loaded on that channel; same channel check.
    static float GetAudioClipLength(int channel);

    AudioPlayer& ChannelPlayer(int channel);

private:
    static void CheckChannel(int channel);
    // Loads a cue; a missing sound is logged and reported as false, so a lost file never
    // abandons what the game was doing.
    static bool LoadCue(AudioPlayer& player, const std::string& cue);

    Audio& audio_;
};

// The mute-and-volume rule shared by the music and the general sound channel.
void ApplyVolume(AudioPlayer& player, bool muted, float volume);
