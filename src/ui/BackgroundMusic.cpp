/*
 * Plays one looping track, started at zero volume when the object is made. Other code steers it
 * through static calls that act on the current instance and return at once when there is none. A
 * clip that fails to load or play with a GameError costs only a logged warning.
 */
#include "ui/BackgroundMusic.h"

#include "platform/GameError.h"
#include "platform/Log.h"
#include "platform/Preferences.h"
#include "ui/SettingsPopup.h"
#include "ui/SoundEffect.h"

BackgroundMusic::BackgroundMusic(Audio& audio) : audio_(audio) {
    AudioPlayer& music = audio_.Music();
    music.SetLoop(true);
    // Silent until the player's settings are applied at start-up.
    music.SetVolume(0.0f);
    try {
        music.Load(MUSIC_CLIP);
        music.Play();
    } catch (const GameError& error) {
        // The guild hall carries on in silence rather than not at all.
        Log::Warning(std::string("The music cannot be played: ") + error.what());
    }
}

void BackgroundMusic::UpdateVolume() {
    if (current == nullptr || Preferences::current == nullptr) return;
    const Preferences& prefs = *Preferences::current;
    // Only a stored 1 counts as muted; the saved level is passed along either way.
    ApplyVolume(current->Player(), prefs.GetInt(SettingsPopup::PREF_BgmMuted) == 1,
                prefs.GetFloat(SettingsPopup::PREF_BgmPref));
}

void BackgroundMusic::Play() {
    if (current == nullptr) return;
    AudioPlayer& music = current->Player();
    if (!music.IsPlaying()) music.Play();
}

void BackgroundMusic::Stop() {
    if (current == nullptr) return;
    current->Player().Stop();
}

void BackgroundMusic::ForcePlay() {
    if (current == nullptr) return;
    AudioPlayer& music = current->Player();
    music.Stop();
    music.Play();
}
