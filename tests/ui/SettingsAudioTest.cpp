/*
 * Checks that a setting reaches the stored preferences, the widgets of the popup and whatever it
 * controls: music, sound channels, text size, pace or the page's own lines. The tests tap real
 * widgets or write a preference directly; in the audio tests UpdateVolume then applies a direct
 * write. RestartScreens plays the part of the next launch, and Reread loads the file afresh to
 * show that a value was really stored. Several settings and hooks are static, so tests that change
 * them put them back before they end.
 */
#include <gtest/gtest.h>

#include <string>

#include "../ScreenFixture.h"
#include "platform/GameError.h"
#include "platform/Label.h"
#include "platform/Log.h"
#include "ui/Pace.h"

namespace {

// Audio that remembers what was asked of it, to see a rewind that the ear would only hear.
class RecordingAudio : public Audio {
public:
    // Counts calls and follows no clock: a clip ends only through Stop, never by itself. Tests
    // that need a clip to run out use the fixture's own audio instead.
    class Player : public AudioPlayer {
    public:
        void Load(const std::string& path) override { clipPath_ = path; }
        void Play() override { playing = true; ++plays; }
        void Stop() override { playing = false; }
        // Leaves `playing` as it is, so a test can tell a rewind from a stop.
        void Rewind() override { ++rewinds; }
        bool IsPlaying() const override { return playing; }
        // Any loaded path counts as a clip of one second, whether or not such a file exists.
        float ClipLength() const override { return clipPath_.empty() ? 0.0f : 1.0f; }
        bool playing = false;
        int plays = 0;
        int rewinds = 0;
    };
    AudioPlayer& Music() override { return music; }
    // Channels are numbered from 1, so channel 1 is channels[0]; the number must lie between 1 and
    // ChannelCount.
    AudioPlayer& Channel(int channel) override { return channels[channel - 1]; }
    Player music;
    Player channels[ChannelCount];
};

} // namespace

class SettingsAudioTest : public ScreenFixture {
protected:
    void SetUp() override {
        ScreenFixture::SetUp();
        StartScreens();
    }

    // The preferences as the next launch reads them from the file.
    Preferences Reread() const { return Preferences(dir); }
    // The live object that the screens use. A value read here may not have reached the file;
    // Reread is the check for that.
    Preferences& Prefs() { return *preferences; }
};

TEST_F(SettingsAudioTest, FirstStartWritesTheDefaultsToTheStore) {
    SettingsPopup::InitialPrefSetup();
    const Preferences stored = Reread();
    EXPECT_EQ(stored.GetInt(SettingsPopup::PREF_FirstPlay), -1);
    EXPECT_FLOAT_EQ(stored.GetFloat(SettingsPopup::PREF_BgmPref), 0.75f);
    EXPECT_FLOAT_EQ(stored.GetFloat(SettingsPopup::PREF_SePref), 0.75f);
    // The fallback of 9 tells a stored 0 from a missing key, which would otherwise look the same.
    EXPECT_EQ(stored.GetInt(SettingsPopup::PREF_BgmMuted, 9), 0);
    EXPECT_EQ(stored.GetInt(SettingsPopup::PREF_SeMuted, 9), 0);
    EXPECT_EQ(stored.GetInt(SettingsPopup::PREF_WarningFire), 1);
    // The text of the key is what the player's file holds. Under another text, settings already
    // stored would no longer be found.
    EXPECT_EQ(std::string(SettingsPopup::PREF_WarningFire), "PREF_WarningFire");
}

TEST_F(SettingsAudioTest, LaterStartLeavesThePlayersSettingsAlone) {
    SettingsPopup::InitialPrefSetup();
    // Each value differs from what the first start writes (0.75, 1 and 0), so a second setup that
    // overwrote them would show.
    Prefs().SetFloat(SettingsPopup::PREF_BgmPref, 0.2f);
    Prefs().SetInt(SettingsPopup::PREF_WarningFire, 0);
    Prefs().SetInt(SettingsPopup::PREF_SeMuted, 1);

    RestartScreens();
    SettingsPopup::InitialPrefSetup();

    EXPECT_FLOAT_EQ(Prefs().GetFloat(SettingsPopup::PREF_BgmPref), 0.2f);
    EXPECT_EQ(Prefs().GetInt(SettingsPopup::PREF_WarningFire), 0);
    EXPECT_EQ(Prefs().GetInt(SettingsPopup::PREF_SeMuted), 1);
    EXPECT_FLOAT_EQ(Prefs().GetFloat(SettingsPopup::PREF_SePref), 0.75f);
}

TEST_F(SettingsAudioTest, MutingTheMusicRewindsItSoUnmutingStartsTheTrackAgain) {
    // Only one BackgroundMusic may exist at a time, so the fixture's own has to go before `track`
    // is built. `recording` is declared first and so outlives the track that plays on it.
    music.reset();
    RecordingAudio recording;
    BackgroundMusic track(recording);
    EXPECT_EQ(recording.music.ClipPath(), BackgroundMusic::MUSIC_CLIP);
    EXPECT_TRUE(recording.music.IsLooping());
    EXPECT_TRUE(recording.music.playing);

    SettingsPopup::InitialPrefSetup();
    BackgroundMusic::UpdateVolume();
    EXPECT_FLOAT_EQ(recording.music.Volume(), 0.75f);
    EXPECT_FALSE(recording.music.IsMuted());

    settings->OpenPopup();
    Tap(settings->bgmMuteToggle);
    EXPECT_EQ(Prefs().GetInt(SettingsPopup::PREF_BgmMuted), 1);
    EXPECT_TRUE(recording.music.IsMuted());
    EXPECT_FLOAT_EQ(recording.music.Volume(), 0.0f);
    // The rewind happens when the music is muted. Unmuting only restores the volume, so the count
    // is still 1 after the second tap.
    EXPECT_EQ(recording.music.rewinds, 1);

    Tap(settings->bgmMuteToggle);
    EXPECT_EQ(Prefs().GetInt(SettingsPopup::PREF_BgmMuted), 0);
    EXPECT_FALSE(recording.music.IsMuted());
    EXPECT_FLOAT_EQ(recording.music.Volume(), 0.75f);
    EXPECT_EQ(recording.music.rewinds, 1);
    EXPECT_TRUE(recording.music.playing);

    // Applying an unchanged setting again rewinds nothing.
    BackgroundMusic::UpdateVolume();
    EXPECT_EQ(recording.music.rewinds, 1);
}

TEST_F(SettingsAudioTest, OverlappingChannelsTakeTheGeneralChannelsMuteVolumeAndPitch) {
    SettingsPopup::InitialPrefSetup();
    Prefs().SetInt(SettingsPopup::PREF_SeMuted, 1);
    SoundEffect::UpdateVolume();
    // The pitch is set on channel 1 alone; finding 1.5 on channel 3 shows that it was taken over
    // from there.
    audio->Channel(1).SetPitch(1.5f);

    SoundEffect::PlaySoundOnChannel("alert", 3);
    EXPECT_TRUE(audio->Channel(3).IsMuted());
    EXPECT_FLOAT_EQ(audio->Channel(3).Volume(), 0.0f);
    EXPECT_FLOAT_EQ(audio->Channel(3).Pitch(), 1.5f);
    // Muting silences a sound but does not hold it back: it still counts as playing.
    EXPECT_TRUE(SoundEffect::IsSoundPlaying(3));
    EXPECT_EQ(audio->Channel(3).ClipPath(), "audio/se/alert.wav");

    Prefs().SetInt(SettingsPopup::PREF_SeMuted, 0);
    SoundEffect::UpdateVolume();
    // Played again, so that the checks see what channel 3 takes from channel 1 after the unmuting.
    SoundEffect::PlaySoundOnChannel("alert", 3);
    EXPECT_FALSE(audio->Channel(3).IsMuted());
    EXPECT_FLOAT_EQ(audio->Channel(3).Volume(), 0.75f);
}

TEST_F(SettingsAudioTest, ChannelNumbersOutsideTheirRangeRaiseTheChannelError) {
    const auto expectChannelError = [](auto call, int channel) {
        try {
            call();
            // ADD_FAILURE records the miss and goes on, so the remaining channel numbers are still
            // tried.
            ADD_FAILURE() << "no error for channel " << channel;
        } catch (const GameError& error) {
            EXPECT_EQ(std::string(error.what()), "Unknown Audio Channel: " + std::to_string(channel));
        }
    };
    // Channel 1 is refused here although the queries below accept it: it is the general channel,
    // which PlaySound uses, while this call is for sounds that overlap it.
    for (int channel : {1, 0, 5, -2}) {
        expectChannelError([&] { SoundEffect::PlaySoundOnChannel("word", channel); }, channel);
    }
    for (int channel : {0, 5}) {
        expectChannelError([&] { SoundEffect::IsSoundPlaying(channel); }, channel);
        expectChannelError([&] { SoundEffect::GetAudioClipLength(channel); }, channel);
    }
    // Accepts both ends of the range, 1 and 4, and shows that the refused calls started nothing.
    for (int channel = 1; channel <= 4; ++channel) EXPECT_FALSE(SoundEffect::IsSoundPlaying(channel));
}

TEST_F(SettingsAudioTest, GeneralChannelPlaysReplacesAndWaitsAsAsked) {
    SoundEffect::PlaySound("cashregister");
    const float length = SoundEffect::GetAudioClipLength(1);
    EXPECT_GT(length, 0.0f);
    EXPECT_TRUE(SoundEffect::IsSoundPlaying(1));

    // The general channel is still busy with the first clip, so this request is dropped, not
    // queued: after StopSound below, nothing plays until the next call.
    SoundEffect::PlaySoundIfFree("button");
    EXPECT_EQ(audio->Channel(1).ClipPath(), "audio/se/cashregister.wav");

    SoundEffect::PlaySound("button");
    EXPECT_EQ(audio->Channel(1).ClipPath(), "audio/se/button.wav");
    SoundEffect::StopSound();
    EXPECT_FALSE(SoundEffect::IsSoundPlaying(1));
    SoundEffect::PlaySoundIfFree("stamp");
    EXPECT_EQ(audio->Channel(1).ClipPath(), "audio/se/stamp.wav");

    // A clip plays for its own length on the game clock.
    SoundEffect::PlaySoundForced("cashregister");
    // Checks 0.1 s before the end of the clip and, after 0.2 s more, 0.1 s past it.
    Run(length - 0.1);
    EXPECT_TRUE(SoundEffect::IsSoundPlaying(1));
    Run(0.2);
    EXPECT_FALSE(SoundEffect::IsSoundPlaying(1));
}

TEST_F(SettingsAudioTest, MissingCueIsLoggedAndPlaysNothing) {
    // Has to exist before the sound is asked for, since it counts what is logged during its
    // lifetime.
    ScopedLogCapture log;
    SoundEffect::PlaySound("no-such-cue");
    EXPECT_FALSE(SoundEffect::IsSoundPlaying(1));
    EXPECT_EQ(log.Count("no-such-cue"), 1);
}

TEST_F(SettingsAudioTest, PopupShowsTheStoredSettingsAndStoresEveryChange) {
    SettingsPopup::InitialPrefSetup();
    // The two volumes and the two mutes are made to differ, so a popup that mixed up music and
    // sound effects would fail below.
    Prefs().SetFloat(SettingsPopup::PREF_SePref, 0.3f);
    Prefs().SetInt(SettingsPopup::PREF_BgmMuted, 1);

    Tap(*mainScreen->settingsButton);
    ASSERT_TRUE(settings->IsOpen());
    EXPECT_FLOAT_EQ(settings->bgmSlider.Value(), 0.75f);
    EXPECT_FLOAT_EQ(settings->seSlider.Value(), 0.3f);
    EXPECT_TRUE(settings->bgmMuteToggle.IsOn());
    EXPECT_FALSE(settings->seMuteToggle.IsOn());
    EXPECT_TRUE(settings->warningToggle.IsOn());
    EXPECT_FALSE(settings->resetWarning.IsVisibleInHierarchy());

    // A touch in the middle of the track sets about half volume, and applies it.
    Tap(settings->seSlider);
    // The tap lands in the middle of the slider, and the small tolerance allows for its exact
    // position on the track. The channel's volume is then compared with the stored value, not with
    // 0.5.
    EXPECT_NEAR(Prefs().GetFloat(SettingsPopup::PREF_SePref), 0.5f, 0.02f);
    EXPECT_FLOAT_EQ(audio->Channel(1).Volume(), Prefs().GetFloat(SettingsPopup::PREF_SePref));

    Tap(settings->warningToggle);
    // Read from the file while the popup is still open: a change is stored at the tap and does not
    // wait for the closing.
    EXPECT_EQ(Reread().GetInt(SettingsPopup::PREF_WarningFire), 0);

    Tap(settings->closeButton);
    EXPECT_FALSE(settings->IsOpen());
}

TEST_F(SettingsAudioTest, RecordThisSessionIsOffUntilThePlayerSwitchesIt) {
    SettingsPopup::InitialPrefSetup();
    // Off is simply the absence of the key. Once the player has used the switch, off is a stored
    // 0, which the fallback of -1 at the end tells apart from a missing key.
    EXPECT_FALSE(Prefs().HasKey(SettingsPopup::PREF_RecordSession)) << "nothing written for it at first start";

    Tap(*mainScreen->settingsButton);
    EXPECT_FALSE(settings->recordToggle.IsOn());
    Tap(settings->recordToggle);
    EXPECT_EQ(Prefs().GetInt(SettingsPopup::PREF_RecordSession), 1);
    Tap(settings->closeButton);

    Tap(*mainScreen->settingsButton);
    EXPECT_TRUE(settings->recordToggle.IsOn()) << "the screen shows the stored setting";
    Tap(settings->recordToggle);
    Tap(settings->closeButton);
    EXPECT_EQ(Reread().GetInt(SettingsPopup::PREF_RecordSession, -1), 0) << "switched off, and stored";
}

TEST_F(SettingsAudioTest, ResetAsksFirstThenClosesTheSettingsAndStartsTheGameOver) {
    int gameOvers = 0;
    // The callback is static and holds a reference to the local gameOvers, so it is cleared below
    // before the test returns.
    SettingsPopup::startPlayerResetGameOver = [&] { ++gameOvers; };
    settings->OpenPopup();

    Tap(settings->resetButton);
    EXPECT_TRUE(settings->resetWarning.IsVisibleInHierarchy());
    Tap(settings->resetCancelButton);
    EXPECT_FALSE(settings->resetWarning.IsVisibleInHierarchy());
    EXPECT_TRUE(settings->IsOpen());
    EXPECT_EQ(gameOvers, 0);

    Tap(settings->resetButton);
    Tap(settings->resetConfirmButton);
    EXPECT_FALSE(settings->IsOpen());
    EXPECT_EQ(gameOvers, 1);
    SettingsPopup::startPlayerResetGameOver = nullptr;

    settings->OpenPopup();
    // The confirmed reset closed the popup with the question open; the next opening must start
    // without it.
    EXPECT_FALSE(settings->resetWarning.IsVisibleInHierarchy());
}

TEST_F(SettingsAudioTest, HelpOpensTheHowToPlayPageOverTheSettingsAndItsButtonClosesIt) {
    settings->OpenPopup();
    Tap(settings->helpButton);
    ASSERT_TRUE(help->IsOpen());
    EXPECT_TRUE(settings->IsOpen());
    // The page is drawn over the settings, so a tap on it reaches the page.
    EXPECT_EQ(scene->HitTest(help->panel.WorldRect().Centre()), &help->panel);
    const auto& title = Node::As<Label>(scene->Get("HelpPopup.title"));
    EXPECT_EQ(title.Text(), "How to play");
    for (const char* topic : {"swiping", "hiring", "requests", "quests", "motivation", "fee"}) {
        // The topic is part of the node's name: "fee" looks up HelpPopup.feeText. A topic renamed
        // in the popup has to be renamed in this list too.
        const auto& text = Node::As<Label>(scene->Get(std::string("HelpPopup.") + topic + "Text"));
        EXPECT_FALSE(text.Text().empty()) << topic;
    }
    Tap(help->closeButton);
    EXPECT_FALSE(help->IsOpen());
    EXPECT_TRUE(settings->IsOpen());
}

TEST_F(SettingsAudioTest, SecondMusicIsRefusedAndTheFirstPlaysOn) {
    ClockAudio other;
    // The constructor throws, so `second` never comes to exist and its destructor does not run.
    // `current` must still point to the first music, and the refused one must not have started
    // playing on `other`.
    EXPECT_THROW(BackgroundMusic second(other), GameError);
    EXPECT_EQ(BackgroundMusic::current, music.get());
    EXPECT_TRUE(audio->Music().IsPlaying());
    EXPECT_FALSE(other.Music().IsPlaying());
}

TEST_F(SettingsAudioTest, LargeTextAndFastAnimationsAreKeptAndAppliedFromTheNextLaunchOn) {
    // A new player has the game's own size and pace, and the first start writes neither key.
    SettingsPopup::InitialPrefSetup();
    // Getting the fallback of 9 back shows that the key is absent; a stored 0 would return 0.
    EXPECT_EQ(Prefs().GetInt(SettingsPopup::PREF_LargeText, 9), 9);
    EXPECT_EQ(Prefs().GetInt(SettingsPopup::PREF_FastAnimations, 9), 9);
    EXPECT_FLOAT_EQ(Label::textScale, 1.0f);
    EXPECT_FALSE(Pace::IsFast());
    EXPECT_FLOAT_EQ(Pace::Seconds(0.5f), 0.5f);

    settings->OpenPopup();
    Tap(settings->largeTextToggle);
    Tap(settings->fastToggle);
    EXPECT_EQ(Prefs().GetInt(SettingsPopup::PREF_LargeText), 1);
    EXPECT_EQ(Prefs().GetInt(SettingsPopup::PREF_FastAnimations), 1);
    // Both switches act at once as well, before any restart. The fast pace halves a duration: 0.5
    // s becomes 0.25 s.
    EXPECT_FLOAT_EQ(Label::textScale, SettingsPopup::LARGE_TEXT_SCALE);
    EXPECT_FLOAT_EQ(Pace::Seconds(0.5f), 0.25f);

    // The next launch starts with them, and the switches show them.
    RestartScreens();
    EXPECT_FLOAT_EQ(Label::textScale, SettingsPopup::LARGE_TEXT_SCALE);
    EXPECT_TRUE(Pace::IsFast());
    settings->OpenPopup();
    EXPECT_TRUE(settings->largeTextToggle.IsOn());
    EXPECT_TRUE(settings->fastToggle.IsOn());

    // Switched off again, all is as before.
    Tap(settings->largeTextToggle);
    Tap(settings->fastToggle);
    // Text scale and pace are shared by the whole process, so switching both off here also keeps
    // them from reaching the tests that follow.
    EXPECT_FLOAT_EQ(Label::textScale, 1.0f);
    EXPECT_FALSE(Pace::IsFast());
}

// The page's own lines: the vibration switch where the device can buzz, and whether the
// browser keeps the storage. Elsewhere (the window) neither shows.
TEST_F(SettingsAudioTest, TheDevicesLinesShowWhereThePageTellsThemAndTheVibrationSwitchIsKept) {
    // The hooks are static, and one of them refers to a local of this test. The destructor clears
    // them on every way out, also when an ASSERT returns early.
    struct PageHooks {
        ~PageHooks() {
            SettingsPopup::deviceCanBuzz = nullptr;
            SettingsPopup::storageKeeping = nullptr;
        }
    } reset;
    // FindNode may find nothing, so a widget that was never built counts as not shown, just like a
    // hidden one.
    const auto shown = [this](const char* name) {
        const Node* node = scene->FindNode(name);
        return node != nullptr && node->IsVisibleInHierarchy();
    };
    settings->OpenPopup();
    EXPECT_FALSE(shown("SettingsPopup.vibrationToggle"));
    EXPECT_FALSE(shown("SettingsPopup.vibrationLabel"));
    EXPECT_FALSE(shown("SettingsPopup.storageText"));
    settings->ClosePopup();

    using Keeping = SettingsPopup::StorageKeeping;
    Keeping keeping = Keeping::Unknown;
    // Captured by reference, so each row of the loop changes the answer by assigning `keeping`,
    // without setting the hook again.
    SettingsPopup::storageKeeping = [&keeping] { return keeping; };
    SettingsPopup::deviceCanBuzz = [] { return false; };
    const struct {
        Keeping keeping;
        const char* text;
    } lines[] = {{Keeping::Kept, "This browser keeps the save"},
                 {Keeping::MayBeCleared, "This browser may clear the save when space runs low"},
                 {Keeping::Unknown, "This browser does not say whether it keeps the save"}};
    for (const auto& line : lines) {
        keeping = line.keeping;
        // Opened anew for each row, so that the popup takes up the changed answer. Unknown has a
        // line of its own, unlike a hook that is not set, which shows no line at all.
        settings->OpenPopup();
        EXPECT_TRUE(shown("SettingsPopup.storageText"));
        EXPECT_EQ(Node::As<Label>(scene->Get("SettingsPopup.storageText")).Text(), line.text);
        // A device that cannot buzz offers no switch for it.
        EXPECT_FALSE(shown("SettingsPopup.vibrationToggle"));
        settings->ClosePopup();
    }

    // A new player's cards buzz; switched off, it is kept for the next launch; a stored value
    // that is neither 0 nor 1 reads as the game's own (on).
    SettingsPopup::deviceCanBuzz = [] { return true; };
    settings->OpenPopup();
    ASSERT_TRUE(shown("SettingsPopup.vibrationToggle"));
    EXPECT_TRUE(shown("SettingsPopup.vibrationLabel"));
    EXPECT_TRUE(settings->vibrationToggle.IsOn());
    Tap(settings->vibrationToggle);
    EXPECT_FALSE(settings->vibrationToggle.IsOn());
    // The preference stores the off state, the reverse of the toggle: switching the toggle off
    // writes 1 and switching it on writes 0. A missing key therefore means that the cards buzz.
    EXPECT_EQ(Prefs().GetInt(SettingsPopup::PREF_VibrationOff), 1);
    RestartScreens();
    settings->OpenPopup();
    EXPECT_FALSE(settings->vibrationToggle.IsOn());
    Tap(settings->vibrationToggle);
    EXPECT_EQ(Prefs().GetInt(SettingsPopup::PREF_VibrationOff), 0);
    Prefs().SetInt(SettingsPopup::PREF_VibrationOff, 7);
    // The value was written behind the open popup's back, so it is closed and opened again to read
    // it.
    settings->ClosePopup();
    settings->OpenPopup();
    EXPECT_TRUE(settings->vibrationToggle.IsOn());
}
