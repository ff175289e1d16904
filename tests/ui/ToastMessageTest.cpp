/*
 * Checks the short message toast, the speech toast's flag, the confetti and the layer that blocks
 * touches, all on one started set of screens. A test shows or closes something through the static
 * calls, moves time on with Run, then reads both the static state and the widgets behind it.
 * Because the screens keep their state between steps, each check depends on the total time run
 * since the last ShowToast or ShowConfetti.
 */
#include <gtest/gtest.h>

#include "../ScreenFixture.h"
#include "day/UtilGeneral.h"

// The toast, the confetti and the blocking layer.
class OverlayTest : public ScreenFixture {
protected:
    void SetUp() override {
        ScreenFixture::SetUp();
        StartScreens();
    }

    // Both halves are needed: another cue on channel 1 does not count, and neither does an error
    // cue that is no longer playing.
    bool ErrorSoundPlays() const {
        return audio->Channel(1).ClipPath() == SoundEffect::CuePath("error") && SoundEffect::IsSoundPlaying(1);
    }
};

TEST_F(OverlayTest, ToastKindsColourTheTextAndOnlyTheNegativeOnePlaysTheErrorSound) {
    struct Case { ToastMessageType type; const char* text; bool error; };
    const Case cases[] = {
        {ToastMessageType::Neutral, "<color=white>Hello</color>", false},
        {ToastMessageType::Positive, "<color=#006400>Hello</color>", false},
        {ToastMessageType::Negative, "<color=#8B0000>Hello</color>", true},
        {static_cast<ToastMessageType>(7), "Hello</color>", false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        // Silences what an earlier case started, so the Negative case's sound cannot count for the
        // one after it.
        SoundEffect::StopSound();
        ToastMessage::ShowToast("Hello", c.type);
        EXPECT_TRUE(ToastMessage::IsToastShowing());
        EXPECT_EQ(toast->label.Text(), c.text);
        EXPECT_EQ(ErrorSoundPlays(), c.error);
        // Two seconds outlast the 1.1 second toast, so each case starts with none showing.
        Run(2.0);
    }
}

TEST_F(OverlayTest, ToastFadesInStaysAndFadesOutInOnePointOneSeconds) {
    ToastMessage::ShowToast("Quest accepted", ToastMessageType::Positive);
    EXPECT_TRUE(toast->toast.visible);
    EXPECT_FLOAT_EQ(toast->label.alpha, 0.0f);

    // Half of a 0.15 second fade-in, hence an alpha near 0.5; the tolerance leaves room for whole
    // frames.
    Run(0.075);
    EXPECT_NEAR(toast->label.alpha, 0.5f, 0.07f);
    EXPECT_FLOAT_EQ(toast->background.alpha, toast->label.alpha);
    Run(0.1);
    EXPECT_FLOAT_EQ(toast->label.alpha, 1.0f);
    // The runs now add up to 1.025 seconds, inside the fade-out: the toast still counts as showing
    // though it is partly transparent. The next steps reach 1.075 and 1.125, one on each side of
    // the 1.1 second end.
    Run(0.85);
    EXPECT_TRUE(ToastMessage::IsToastShowing());
    EXPECT_LT(toast->label.alpha, 1.0f);
    Run(0.05);
    EXPECT_TRUE(ToastMessage::IsToastShowing());
    Run(0.05);
    EXPECT_FALSE(ToastMessage::IsToastShowing());
    EXPECT_FALSE(toast->toast.visible);
}

TEST_F(OverlayTest, SecondToastReplacesTheFirstAndRestartsTheTiming) {
    ToastMessage::ShowToast("first", ToastMessageType::Neutral);
    Run(0.8);
    ToastMessage::ShowToast("second", ToastMessageType::Neutral);
    // The first would have gone by now.
    Run(0.6);
    EXPECT_TRUE(ToastMessage::IsToastShowing());
    EXPECT_EQ(toast->label.Text(), "<color=white>second</color>");
    EXPECT_FLOAT_EQ(toast->label.alpha, 1.0f);
    // The second toast is 0.6 seconds old before this and 1.15 after it, so its own 1.1 seconds
    // have passed.
    Run(0.55);
    EXPECT_FALSE(ToastMessage::IsToastShowing());
}

TEST_F(OverlayTest, CloseToastEndsAShowingToastAndIgnoresWhenNoneShows) {
    ToastMessage::CloseToast();
    EXPECT_FALSE(ToastMessage::IsToastShowing());
    EXPECT_FALSE(toast->toast.visible);

    ToastMessage::ShowToast("Not enough gold", ToastMessageType::Negative);
    Run(0.3);
    ToastMessage::CloseToast();
    EXPECT_FALSE(ToastMessage::IsToastShowing());
    EXPECT_FALSE(toast->toast.visible);
    // The running sequence must end too, not just the visible widget, or it would go on driving a
    // closed toast.
    EXPECT_FALSE(toast->toastSequence.IsRunning());
    // Closing again changes nothing, and a new toast still shows normally.
    ToastMessage::CloseToast();
    ToastMessage::ShowToast("again", ToastMessageType::Neutral);
    Run(0.5);
    EXPECT_TRUE(ToastMessage::IsToastShowing());
}

TEST_F(OverlayTest, CloseAllToastsClosesTheToastAndTheSpeechToast) {
    ToastMessage::ShowToast("toast", ToastMessageType::Neutral);
    // Only the flag is set, which is enough for IsToastShowing without playing a real speech.
    replyToast->isShowing = true;
    UtilGeneral::CloseAllToasts();
    EXPECT_FALSE(ToastMessage::IsToastShowing());
    EXPECT_FALSE(RequestReplyToast::IsToastShowing());
}

TEST_F(OverlayTest, BlockingLayerSwallowsTouchesAndATapOnItClosesTheToasts) {
    int settingsClicks = 0;
    mainScreen->settingsButton->onClick = [&] { ++settingsClicks; };

    NoInteraction::ToggleVisibility(true);
    EXPECT_TRUE(NoInteraction::IsShown());
    ToastMessage::ShowToast("toast", ToastMessageType::Neutral);
    replyToast->isShowing = true;
    // One tap proves two things: the button below does not get it, and both toasts close.
    Tap(*mainScreen->settingsButton);
    EXPECT_EQ(settingsClicks, 0);
    EXPECT_FALSE(ToastMessage::IsToastShowing());
    EXPECT_FALSE(RequestReplyToast::IsToastShowing());

    NoInteraction::ToggleVisibility(false);
    Tap(*mainScreen->settingsButton);
    EXPECT_EQ(settingsClicks, 1);
}

// A routine that runs the confetti as the celebrations do.
Routine Celebrate(bool& done) {
    // The reference is not copied into the coroutine, so the caller's flag must outlive the
    // routine. It turns true only after the awaited confetti has ended.
    co_await Confetti::ShowConfetti(1.5f, "ignored");
    done = true;
}

TEST_F(OverlayTest, ConfettiShowsForItsDurationWithoutACaptionAndLetsTouchesThrough) {
    bool done = false;
    confetti->caption.SetText("left over");
    Routines::Start(Celebrate(done));
    EXPECT_TRUE(confetti->overlay.visible);
    EXPECT_EQ(confetti->caption.Text(), "");

    int settingsClicks = 0;
    mainScreen->settingsButton->onClick = [&] { ++settingsClicks; };
    Tap(*mainScreen->settingsButton);
    EXPECT_EQ(settingsClicks, 1);

    Run(1.4);
    EXPECT_TRUE(confetti->overlay.visible);
    EXPECT_FALSE(done);
    // The runs add up to 1.55 seconds, just past the 1.5 asked for.
    Run(0.15);
    EXPECT_FALSE(confetti->overlay.visible);
    EXPECT_TRUE(done);
}
