/*
 * Plays named cues on numbered channels. Channel 1 is the general one: the plain play calls share
 * it and UpdateVolume sets its volume and mute from the preferences. The other channels copy their
 * settings from it whenever a sound starts there. The static calls act through the current manager
 * and, apart from checking channel numbers, do nothing without one.
 */
#include "ui/SoundEffect.h"

#include "platform/GameError.h"
#include "platform/Log.h"
#include "platform/Preferences.h"
#include "ui/SettingsPopup.h"

// Volume is set on each call, mute only when it changes. Muting at 0.75 rewinds the track and sets
// 0; unmuting with 0.75 brings the level back without another rewind.
void ApplyVolume(AudioPlayer& player, bool muted, float volume) {
    if (muted != player.IsMuted()) {
        // A muted track starts again from the top when it is heard next.
        if (muted) player.Rewind();
        player.SetMute(muted);
    }
    player.SetVolume(muted ? 0.0f : volume);
}

SoundEffect::SoundEffect(Audio& audio) : audio_(audio) {}

std::string SoundEffect::CuePath(const std::string& cue) { return "audio/se/" + cue + ".wav"; }

// Channels count from 1, and ChannelCount itself is still valid.
void SoundEffect::CheckChannel(int channel) {
    if (channel < 1 || channel > Audio::ChannelCount) {
        throw GameError("Unknown Audio Channel: " + std::to_string(channel));
    }
}

AudioPlayer& SoundEffect::ChannelPlayer(int channel) {
    CheckChannel(channel);
    return audio_.Channel(channel);
}

// A cue that fails to load costs only its sound: the GameError becomes a warning, and false tells
// the caller not to play.
bool SoundEffect::LoadCue(AudioPlayer& player, const std::string& cue) {
    try {
        player.Load(CuePath(cue));
        return true;
    } catch (const GameError& error) {
        Log::Warning("Sound \"" + cue + "\" cannot be played: " + error.what());
        return false;
    }
}

void SoundEffect::PlaySound(const std::string& cue) {
    if (current == nullptr) return;
    AudioPlayer& general = current->ChannelPlayer(1);
    general.Stop();
    if (LoadCue(general, cue)) general.Play();
}

// Differs from PlaySound in not stopping the channel before the load.
void SoundEffect::PlaySoundForced(const std::string& cue) {
    if (current == nullptr) return;
    AudioPlayer& general = current->ChannelPlayer(1);
    if (LoadCue(general, cue)) general.Play();
}

void SoundEffect::PlaySoundIfFree(const std::string& cue) {
    if (current == nullptr) return;
    AudioPlayer& general = current->ChannelPlayer(1);
    // Tested before loading, so the cue now playing is left untouched.
    if (general.IsPlaying()) return;
    if (LoadCue(general, cue)) general.Play();
}

void SoundEffect::PlaySoundOnChannel(const std::string& cue, int channel) {
    // Channel 1 is refused because its settings are the source of the copy below. The check comes
    // before the manager test, so a wrong number throws even when there is no sound.
    if (channel < 2 || channel > Audio::ChannelCount) {
        throw GameError("Unknown Audio Channel: " + std::to_string(channel));
    }
    if (current == nullptr) return;
    const AudioPlayer& general = current->ChannelPlayer(1);
    AudioPlayer& player = current->ChannelPlayer(channel);
    // Copied at every start, since UpdateVolume sets channel 1 alone.
    player.SetVolume(general.Volume());
    player.SetMute(general.IsMuted());
    player.SetPitch(general.Pitch());
    player.Stop();
    if (LoadCue(player, cue)) player.Play();
}

void SoundEffect::StopSound() {
    if (current == nullptr) return;
    current->ChannelPlayer(1).Stop();
}

void SoundEffect::UpdateVolume() {
    if (current == nullptr || Preferences::current == nullptr) return;
    const Preferences& prefs = *Preferences::current;
    ApplyVolume(current->ChannelPlayer(1), prefs.GetInt(SettingsPopup::PREF_SeMuted) == 1,
                prefs.GetFloat(SettingsPopup::PREF_SePref));
}

bool SoundEffect::IsSoundPlaying(int channel) {
    CheckChannel(channel);
    if (current == nullptr) return false;
    return current->ChannelPlayer(channel).IsPlaying();
}

float SoundEffect::GetAudioClipLength(int channel) {
    CheckChannel(channel);
    // Without a manager the length is 0, so a caller waiting for the clip's end would not wait.
    if (current == nullptr) return 0.0f;
    return current->ChannelPlayer(channel).ClipLength();
}
