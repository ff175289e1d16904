/*
 * Steps the day curtain through time and samples its opacity just before and after each phase
 * should change, so a wrong duration shows up as a wrong alpha. The fixture starts the screens
 * with the curtain closed, and a test then either opens it with InitialDay or runs a full close,
 * hold and open cycle. Gold, the day and the bonus flag are read back from the save data, because
 * the bonus depends on what is stored as well as on the curtain having lifted.
 */
#include <gtest/gtest.h>

#include "../ScreenFixture.h"
#include "day/UtilGeneral.h"
#include "ui/FadeTransition.h"
#include "ui/Pace.h"

// The day overlay: its timing, the skip control and the daily bonus paid when it lifts.
class FadeTransitionTest : public ScreenFixture {
protected:
    void SetUp() override {
        ScreenFixture::SetUp();
        StartScreens();
        Header::SetupHeader();
    }

    // A guild of this level (level 2 pays 30 gold each morning).
    static void GuildLevel(int level) {
        GuildData guild;
        guild.Level = level;
        guild.ObjectiveInfos = {{ObjectiveType::HireUnit, 1}};
        SaveUtility::SaveGuildData(guild);
    }

    // Idle needs all four signs at once: no fade running, a fully clear overlay, and both the text
    // and the skip control hidden. A curtain that is clear but still shows its skip control does
    // not count.
    bool Idle() const {
        return !FadeTransition::IsFadeInProgress() && fade->overlay.alpha == 0.0f && !fade->text.visible &&
               !fade->skipButton.visible;
    }
};

TEST_F(FadeTransitionTest, ScreenIsCoveredFromTheStartAndTheOpeningDayHoldsThenFades) {
    EXPECT_FLOAT_EQ(fade->overlay.alpha, 1.0f);
    EXPECT_TRUE(FadeTransition::IsFadeInProgress());

    FadeTransition::InitialDay();
    EXPECT_TRUE(fade->initialTransitionPlayed);
    EXPECT_EQ(fade->text.Text(), "Day 1");
    EXPECT_TRUE(fade->text.visible);
    EXPECT_TRUE(fade->skipButton.visible);

    // The hold lasts 0.75 s and the fade 0.5 s. At 0.74 s the curtain is still solid, at 1.00 s it
    // is 0.25 s into the fade and so half clear, and at 1.27 s it is just past the end at 1.25 s.
    Run(0.74);
    EXPECT_FLOAT_EQ(fade->overlay.alpha, 1.0f);
    Run(0.26);
    EXPECT_NEAR(fade->overlay.alpha, 0.5f, 0.05f);
    EXPECT_TRUE(FadeTransition::IsFadeInProgress());
    Run(0.27);
    EXPECT_TRUE(Idle());

    // A second start-up call does nothing.
    FadeTransition::InitialDay();
    EXPECT_TRUE(Idle());
}

TEST_F(FadeTransitionTest, AtTheFastPaceTheOpeningDayHoldsAndFadesInHalfTheTime) {
    Pace::SetFast(true);
    FadeTransition::InitialDay();
    // Half of 0.75 s is 0.375 s of hold, and half of 0.5 s is 0.25 s of fade. The samples at 0.36,
    // 0.50 and 0.65 s therefore fall before the fade, in its middle and after its end at 0.625 s.
    Run(0.36);
    EXPECT_FLOAT_EQ(fade->overlay.alpha, 1.0f);
    Run(0.14);
    EXPECT_NEAR(fade->overlay.alpha, 0.5f, 0.1f);
    Run(0.15);
    EXPECT_TRUE(Idle());
    // The pace is set through a static call and not on the fixture, so it is put back for whatever
    // runs next.
    Pace::SetFast(false);
}

TEST_F(FadeTransitionTest, NextDayClosesTheCurtainShowsTheNewDayAndOpensItAgain) {
    SaveUtility::SaveDay(4);
    FadeTransition::InitialDay();
    // The opening transition has to finish first, so that the alpha measured below belongs to the
    // next-day curtain alone.
    Run(1.5);
    ASSERT_TRUE(Idle());

    UtilGeneral::TransitionToNextDay();
    // The stored day, the curtain's text and the header change within the call itself, before a
    // single frame has run.
    EXPECT_EQ(LoadUtility::GetDay(), 5);
    EXPECT_EQ(fade->text.Text(), "Day 5");
    EXPECT_EQ(header->dayText.Text(), "Day\n5");
    EXPECT_TRUE(FadeTransition::IsFadeInProgress());
    EXPECT_TRUE(fade->isNextDaySetup);
    // The curtain starts from nothing and closes in half a second.
    EXPECT_LT(fade->overlay.alpha, 0.05f);

    Run(0.25);
    EXPECT_NEAR(fade->overlay.alpha, 0.5f, 0.05f);
    Run(0.3);
    EXPECT_FLOAT_EQ(fade->overlay.alpha, 1.0f);
    // Held for 0.75 s once closed.
    Run(0.65);
    EXPECT_FLOAT_EQ(fade->overlay.alpha, 1.0f);
    // By now 1.5 s have passed: 0.5 s closing, 0.75 s held and 0.25 s opening. The last 0.5 s goes
    // beyond the full 1.75 s.
    Run(0.3);
    EXPECT_LT(fade->overlay.alpha, 1.0f);
    Run(0.5);
    EXPECT_TRUE(Idle());
}

TEST_F(FadeTransitionTest, TapWhileTheCurtainClosesSkipsTheHoldAndTheFadeOut) {
    FadeTransition::InitialDay();
    Run(1.5);
    FadeTransition::TransitionDay();
    Run(0.2);
    // The tap comes while the curtain is still closing. It is only noted in skipFade, and the
    // transition stays in progress until the closing is done.
    Tap(fade->skipButton);
    EXPECT_TRUE(fade->skipFade);
    EXPECT_TRUE(FadeTransition::IsFadeInProgress());

    // The curtain closes fully, then lifts at once.
    Run(0.3);
    EXPECT_TRUE(Idle());
    EXPECT_FALSE(fade->skipFade);
}

TEST_F(FadeTransitionTest, TapDuringTheHoldChangesNothing) {
    FadeTransition::InitialDay();
    Run(0.3);
    Tap(fade->skipButton);
    EXPECT_TRUE(fade->skipFade);

    // The tap at 0.3 s sets the flag but shortens nothing: the curtain is solid at about 0.7 s,
    // still partly there at 1.0 s and gone at 1.3 s, as without a tap.
    Run(0.4);
    EXPECT_FLOAT_EQ(fade->overlay.alpha, 1.0f);
    Run(0.3);
    EXPECT_GT(fade->overlay.alpha, 0.0f);
    Run(0.3);
    EXPECT_TRUE(Idle());
    // The request was cleared with the end of that transition: the next one is not skipped.
    EXPECT_FALSE(fade->skipFade);
    FadeTransition::TransitionDay();
    // One second is 0.5 s of closing and 0.5 s of the hold. Had the old request survived, the
    // curtain would already have lifted.
    Run(1.0);
    EXPECT_FLOAT_EQ(fade->overlay.alpha, 1.0f);
}

TEST_F(FadeTransitionTest, IdleCurtainLetsTouchesThrough) {
    FadeTransition::InitialDay();
    int clicks = 0;
    mainScreen->settingsButton->onClick = [&] { ++clicks; };
    // This tap lands while the curtain is up, so the button below must not receive it. The same
    // tap after 1.5 s must.
    Tap(*mainScreen->settingsButton);
    EXPECT_EQ(clicks, 0);
    Run(1.5);
    Tap(*mainScreen->settingsButton);
    EXPECT_EQ(clicks, 1);
}

TEST_F(FadeTransitionTest, DailyBonusIsPaidOnceADayWhenTheCurtainHasLifted) {
    GuildLevel(2);
    const int gold = LoadUtility::GetGold();
    FadeTransition::InitialDay();
    // At 1.0 s the curtain is half clear and nothing is paid yet; the payment belongs to the end
    // of the fade at 1.25 s.
    Run(1.0);
    EXPECT_EQ(LoadUtility::GetGold(), gold);

    Run(0.5);
    EXPECT_EQ(LoadUtility::GetGold(), gold + 30);
    EXPECT_TRUE(FileState().dailyBonusRewarded);
    EXPECT_EQ(header->goldSourceText.Text(), "Daily Bonus");

    // The flag is saved: a restart the same day pays nothing more.
    RestartScreens();
    FadeTransition::InitialDay();
    Run(1.5);
    EXPECT_EQ(LoadUtility::GetGold(), gold + 30);
}

TEST_F(FadeTransitionTest, GuildWithoutBonusIsPaidNothingAndTheFlagStays) {
    GuildLevel(1);
    const int gold = LoadUtility::GetGold();
    FadeTransition::InitialDay();
    Run(1.5);
    EXPECT_EQ(LoadUtility::GetGold(), gold);
    EXPECT_FALSE(LoadUtility::GetDailyBonusRewarded());
}

TEST_F(FadeTransitionTest, DailyBonusWaitsForTheAssistantToFinishSpeaking) {
    GuildLevel(3);
    const int gold = LoadUtility::GetGold();
    cutscene->active = true;
    FadeTransition::InitialDay();
    // Two seconds is well past the end of the fade, so only the active cutscene can be holding the
    // payment back. One frame after it ends, the level 3 bonus of 60 arrives.
    Run(2.0);
    EXPECT_EQ(LoadUtility::GetGold(), gold);

    cutscene->active = false;
    Frames(1);
    EXPECT_EQ(LoadUtility::GetGold(), gold + 60);
}

TEST_F(FadeTransitionTest, TwoBonusesWaitingOnTheSameDialoguePayOnce) {
    GuildLevel(2);
    const int gold = LoadUtility::GetGold();
    cutscene->active = true;
    // Both requests are made while the bonus is still unpaid, so a check made only at the time of
    // the call would let both through and pay 60 instead of 30.
    UtilGeneral::AwardDailyGold();
    UtilGeneral::AwardDailyGold();
    fade->SkipFade();
    Frames(2);
    cutscene->active = false;
    Frames(2);
    EXPECT_EQ(LoadUtility::GetGold(), gold + 30);
}
