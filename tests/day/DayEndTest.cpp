#include <gtest/gtest.h>

#include <algorithm>
#include <climits>
#include <string>
#include <vector>

#include "DayEndFixture.h"
#include "core/GameLimits.h"
#include "day/DayEndPopup.h"
#include "day/GuildStatusBand.h"
#include "day/UtilGeneral.h"

// The evening: the guild fee, the bill counting the amount owed down while the gold is taken,
// and the two ends, the stamp and the next day or the guild out of business.

namespace {

struct FeeCase {
    int day;
    int fee;
};

class GuildFeeTest : public ::testing::TestWithParam<FeeCase> {};

TEST_P(GuildFeeTest, FeeRisesEveryFiveDays) {
    EXPECT_EQ(DayEndPopup::GuildFeeForDay(GetParam().day), GetParam().fee) << "day " << GetParam().day;
}

INSTANTIATE_TEST_SUITE_P(Days, GuildFeeTest,
                         ::testing::Values(FeeCase{1, 50}, FeeCase{4, 50}, FeeCase{5, 200}, FeeCase{9, 200},
                                           FeeCase{10, 350}, FeeCase{14, 350}, FeeCase{15, 500},
                                           FeeCase{19, 500}, FeeCase{20, 650}, FeeCase{100, 3050},
                                           // The run reset's day 0, and days a damaged save might hold.
                                           FeeCase{0, 50}, FeeCase{-7, 50},
                                           // Far beyond any run the fee stops at the largest amount
                                           // instead of wrapping round to a negative one.
                                           FeeCase{INT_MAX, INT_MAX}));

int Amount(const std::string& text) { return std::stoi(text); }

} // namespace

// The band under the header names tonight's fee and the next rise, but on the last day, whose
// nights lead to itself again, no rise comes.
TEST(GuildStatusBandFee, NamesTheNextRiseUnlessTheDayIsTheLast) {
    EXPECT_EQ(GuildStatusBand::FeeLine(1), "Fee tonight 50 \u00b7 200 from day 5");
    EXPECT_EQ(GuildStatusBand::FeeLine(MAX_DAY - 1), "Fee tonight 2999900 \u00b7 3000050 from day 100000");
    EXPECT_EQ(GuildStatusBand::FeeLine(MAX_DAY), "Fee tonight 3000050");
}

class DayEndTest : public DayEndFixture {
protected:
    // Seconds from the start of the day end until the bill is laid down, and until the fee is
    // taken: the tint's fade, the pause, the page turn, then the pause before the till.
    static constexpr double BillAt = DayEndPopup::TINT_FADE_DURATION + DayEndPopup::AFTER_TINT_WAIT +
                                     DayEndPopup::AFTER_PAGE_TURN_WAIT;
    static constexpr double ChargeAt = BillAt + DayEndPopup::BEFORE_DEDUCT_WAIT;

    static float TillLength() { return SoundEffect::GetAudioClipLength(2); }
};

TEST_F(DayEndTest, FeeIsThatOfTheStoredDay) {
    SaveUtility::SaveDay(12);
    EXPECT_EQ(DayEndPopup::GetGuildFee(), 350);
}

struct EveningCase {
    const char* name;
    int day;
    int gold;
    int fee;
    int goldAfter;
    int shortfall;
};

class DayEndEveningTest : public DayEndTest, public ::testing::WithParamInterface<EveningCase> {};

// The whole evening, frame by frame: what the bill shows and what the save file holds.
TEST_P(DayEndEveningTest, BillCountsTheAmountOwedDownWhileTheGoldIsTaken) {
    const EveningCase& c = GetParam();
    Evening(c.day, c.gold);
    SaveUtility::SaveDayEndData(SomeBreakdown());
    SaveUtility::SetDailyBonusRewarded(true);

    const double start = Time::Now();
    DayEndPopup::InitDayEnd();
    EXPECT_TRUE(dayEnd->tint.visible);
    EXPECT_FALSE(dayEnd->bill.visible);
    const auto samples = Watch(ChargeAt + 4.0);

    // The bill comes after the tint has darkened the hall, with the fee on it.
    const auto bill = std::ranges::find_if(samples, &Sample::billShown);
    ASSERT_NE(bill, samples.end());
    EXPECT_NEAR(bill->time - start, BillAt, 2 * TestFrames::Step);
    EXPECT_EQ(Amount(bill->amount), c.fee);

    // The fee is taken half a second later, at once and whole.
    if (c.goldAfter != c.gold) {
        const auto charged = std::ranges::find_if(samples, [&](const Sample& s) { return s.gold != c.gold; });
        ASSERT_NE(charged, samples.end());
        EXPECT_NEAR(charged->time - start, ChargeAt, 2 * TestFrames::Step);
        EXPECT_EQ(charged->gold, c.goldAfter);
    }

    // The amount owed only ever goes down, from the fee to what is left unpaid.
    std::vector<int> shown;
    for (auto it = bill; it != samples.end() && it->billShown; ++it) shown.push_back(Amount(it->amount));
    ASSERT_FALSE(shown.empty());
    EXPECT_EQ(shown.front(), c.fee);
    EXPECT_TRUE(std::ranges::is_sorted(shown, std::greater<>()));
    EXPECT_EQ(dayEnd->amountText.Text(), std::to_string(c.shortfall));
    EXPECT_EQ(LoadUtility::GetGold(), c.goldAfter);

    // The save file never holds half an evening: the fee taken while the day has neither
    // advanced nor ended the run, or the deck cleared on the old day.
    for (const Sample& s : samples) {
        const bool feeTaken = s.file.gold != c.gold;
        const bool deckCleared = !s.file.paperDecisionData.has_value();
        const bool settled = s.file.day == c.day + 1 || s.gameOver;
        EXPECT_FALSE((feeTaken || deckCleared) && !settled) << "at " << s.time - start << " s";
    }
    EXPECT_EQ(FileState().gold, c.goldAfter);
}

INSTANTIATE_TEST_SUITE_P(Evenings, DayEndEveningTest,
                         ::testing::Values(EveningCase{"Day4With60Paid", 4, 60, 50, 10, 0},
                                           EveningCase{"Day5With150Short", 5, 150, 200, 0, 50},
                                           EveningCase{"Day10WithExactly350Paid", 10, 350, 350, 0, 0},
                                           EveningCase{"Day7WithNothing", 7, 0, 200, 0, 200}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(DayEndTest, CountDownLastsAsLongAsTheTillRings) {
    Evening(4, 60);
    DayEndPopup::InitDayEnd();
    RunUntil([] { return LoadUtility::GetGold() == 10; });
    const float till = TillLength();
    ASSERT_GT(till, 0.3f);

    // Halfway through the ring, half the fee is still owed.
    const double half = RunUntil([&] { return Amount(dayEnd->amountText.Text()) <= 25; });
    EXPECT_NEAR(half, till / 2.0, 2 * TestFrames::Step);
    EXPECT_TRUE(LoadUtility::GetPaperDecisionsData().has_value());

    // The deck is cleared the first frame the ring is over, not before.
    const double ended = half + RunUntil([] { return !LoadUtility::GetPaperDecisionsData().has_value(); });
    EXPECT_GE(ended, till - 1e-4);
    EXPECT_LE(ended, till + TestFrames::Step + 1e-4);
}

TEST_F(DayEndTest, PaidBillIsStampedAndTheNextDayFollows) {
    Evening(4, 60);
    SaveUtility::SaveDayEndData(SomeBreakdown());
    SaveUtility::SetDailyBonusRewarded(true);
    const int daysTotal = Progress(Achievement::DaysTotal);

    DayEndPopup::InitDayEnd();
    RunUntil([] { return !LoadUtility::GetPaperDecisionsData().has_value(); });

    // Paid: the day's breakdown and the deck are cleared, the stamp follows a moment later.
    EXPECT_EQ(LoadUtility::GetGold(), 10);
    EXPECT_EQ(LoadUtility::GetDayEndData(), DayEndData{});
    EXPECT_TRUE(LoadUtility::GetDailyBonusRewarded());
    EXPECT_EQ(LoadUtility::GetDay(), 4);
    EXPECT_FALSE(dayEnd->stamp.visible);
    EXPECT_EQ(dayEnd->amountText.Text(), "0");
    const double stamped = RunUntil([&] { return dayEnd->stamp.visible; });
    EXPECT_NEAR(stamped, DayEndPopup::BEFORE_STAMP_WAIT, 1.5 * TestFrames::Step);
    EXPECT_EQ(LoadUtility::GetDay(), 4);
    // Until the night has fallen the save file still holds the evening as it was.
    EXPECT_EQ(FileState().gold, 60);

    // A second later the night falls: the flag is cleared and the day advances, and the whole
    // evening reaches the save file at once.
    const double night = RunUntil([] { return LoadUtility::GetDay() == 5; });
    EXPECT_NEAR(night, DayEndPopup::AFTER_STAMP_WAIT, 1.5 * TestFrames::Step);
    const GameData file = FileState();
    EXPECT_EQ(file.day, 5);
    EXPECT_EQ(file.gold, 10);
    EXPECT_EQ(FileTexts().paperDecisionData, "null");
    EXPECT_EQ(file.dayEndData, DayEndData{});
    EXPECT_FALSE(file.dailyBonusRewarded);
    EXPECT_EQ(Progress(Achievement::DaysTotal), daysTotal + 1);
    EXPECT_EQ(fade->text.Text(), "Day 5");
    EXPECT_TRUE(FadeTransition::IsFadeInProgress());
    EXPECT_FALSE(GameOver::IsShown());

    // The stamped bill stays up until the curtain has closed over it.
    EXPECT_TRUE(dayEnd->bill.IsVisibleInHierarchy());
    EXPECT_TRUE(dayEnd->stamp.IsVisibleInHierarchy());
    RunUntil([&] { return !dayEnd->tint.visible || fade->overlay.alpha >= 1.0f; });
    EXPECT_TRUE(dayEnd->tint.visible) << "hidden before the curtain had closed";
    RunUntil([&] { return !dayEnd->tint.visible; });
    EXPECT_FLOAT_EQ(fade->overlay.alpha, 1.0f);
    EXPECT_FALSE(dayEnd->bill.visible);
    EXPECT_FALSE(dayEnd->stamp.visible);
    EXPECT_EQ(header->dayText.Text(), "Day\n5");

    RunUntil([] { return !FadeTransition::IsFadeInProgress(); });
    EXPECT_FALSE(dayEnd->IsRunning());
}

TEST_F(DayEndTest, UnpaidBillEndsTheRunAndKeepsTheDay) {
    Evening(5, 150);
    SaveUtility::SaveDayEndData(SomeBreakdown());
    SaveUtility::SetDailyBonusRewarded(true);
    const GameData before = FileState();

    DayEndPopup::InitDayEnd();
    Run(ChargeAt + TestFrames::Step);
    EXPECT_EQ(LoadUtility::GetGold(), 0);
    EXPECT_FALSE(GameOver::IsShown());

    Run(TillLength() + TestFrames::Step);
    EXPECT_TRUE(GameOver::IsShown());
    EXPECT_EQ(gameOver->title.GetChild<Label>("GameOver.titleText").Text(), "GAME OVER");
    EXPECT_FALSE(dayEnd->tint.visible);
    EXPECT_FALSE(dayEnd->bill.visible);
    EXPECT_FALSE(dayEnd->IsRunning());

    // Only the gold has changed: the breakdown, the used-up deck, the day and the flag stay
    // for the second chance or the run reset to deal with.
    Run(2.5);
    GameData after = FileState();
    EXPECT_EQ(after.gold, 0);
    after.gold = before.gold;
    EXPECT_EQ(after, before);
    EXPECT_EQ(LoadUtility::GetDayEndData(), SomeBreakdown());
    EXPECT_EQ(LoadUtility::GetPaperDecisionsData(), std::vector<PaperDecision>{});
    EXPECT_FALSE(FadeTransition::IsFadeInProgress());
}

// A game killed while the bill counts down (no quit save: the process is simply gone) finds
// the evening as it was and charges the fee once, not twice.
TEST_F(DayEndTest, GameKilledDuringTheCountDownChargesTheFeeOnce) {
    Evening(4, 60);
    DayEndPopup::InitDayEnd();
    RunUntil([] { return LoadUtility::GetGold() == 10; });
    Run(TillLength() + DayEndPopup::BEFORE_STAMP_WAIT + 0.5);
    ASSERT_TRUE(dayEnd->stamp.visible);
    const std::string onDisk = FileText();

    // Tearing the game down writes what it holds, as a quit would; the file is put back as the
    // kill left it.
    TestFrames::ResetClock();
    gameOver.reset();
    dayEnd.reset();
    StopScreens();
    Stop();
    WriteFile(onDisk);
    Launch();

    EXPECT_EQ(LoadUtility::GetGold(), 60);
    EXPECT_EQ(LoadUtility::GetDay(), 4);
    ASSERT_EQ(LoadUtility::GetPaperDecisionsData(), std::vector<PaperDecision>{});
    DayEndPopup::InitDayEnd();
    RunUntil([] { return LoadUtility::GetDay() == 5; });
    EXPECT_EQ(FileState().gold, 10);
}

TEST_F(DayEndTest, SecondCallWhileTheFeeIsTakenChargesOnce) {
    Evening(4, 200);
    DayEndPopup::InitDayEnd();
    Run(ChargeAt + 0.2);
    DayEndPopup::InitDayEnd();
    Run(5.0);
    EXPECT_EQ(LoadUtility::GetGold(), 150);
    EXPECT_EQ(LoadUtility::GetDay(), 5);
}

TEST_F(DayEndTest, ScreenCanBeShownAndHiddenWhole) {
    dayEnd->ToggleVisibility(true);
    for (const Node* part : std::vector<const Node*>{&dayEnd->tint, &dayEnd->bill, &dayEnd->titleText,
                                                     &dayEnd->amountText, &dayEnd->stamp}) {
        EXPECT_TRUE(part->IsVisibleInHierarchy()) << part->Name();
    }
    DayEndPopup::HideAll();
    for (const Node* part : std::vector<const Node*>{&dayEnd->tint, &dayEnd->bill, &dayEnd->stamp}) {
        EXPECT_FALSE(part->IsVisibleInHierarchy()) << part->Name();
    }
    EXPECT_EQ(dayEnd->titleText.Text(), "Guild Fee");
}

// The day end waits for the last words of the day, with the hall blocked meanwhile.
struct GateCase {
    const char* name;
    void (*open)(DayEndFixture&);
    void (*close)(DayEndFixture&);
};

class DayEndGateTest : public DayEndTest, public ::testing::WithParamInterface<GateCase> {
public:
    static void ToastOpen(DayEndFixture&) { ToastMessage::ShowToast("Welcome aboard", ToastMessageType::Positive); }
    static void ToastClose(DayEndFixture&) { ToastMessage::CloseToast(); }
    static void ReplyOpen(DayEndFixture&) { RequestReplyToast::current->isShowing = true; }
    static void ReplyClose(DayEndFixture&) { RequestReplyToast::current->isShowing = false; }
    static void SceneOpen(DayEndFixture&) { Cutscene::current->active = true; }
    static void SceneClose(DayEndFixture&) { Cutscene::current->active = false; }
};

TEST_P(DayEndGateTest, WaitsWhileSomethingIsSaidWithTheHallBlocked) {
    Evening(4, 60);
    GetParam().open(*this);
    DayEndPopup::InitDayEnd();
    Run(0.5);
    EXPECT_TRUE(NoInteraction::IsShown());
    EXPECT_FALSE(dayEnd->tint.visible);
    EXPECT_EQ(LoadUtility::GetGold(), 60);

    GetParam().close(*this);
    Run(2 * TestFrames::Step);
    EXPECT_FALSE(NoInteraction::IsShown());
    EXPECT_TRUE(dayEnd->tint.visible);
    EXPECT_LT(dayEnd->tint.alpha, 0.2f);
    Run(ChargeAt + 0.1);
    EXPECT_EQ(LoadUtility::GetGold(), 10);
}

INSTANTIATE_TEST_SUITE_P(
    Gates, DayEndGateTest,
    ::testing::Values(GateCase{"Toast", &DayEndGateTest::ToastOpen, &DayEndGateTest::ToastClose},
                      GateCase{"SpeechToast", &DayEndGateTest::ReplyOpen, &DayEndGateTest::ReplyClose},
                      GateCase{"Dialogue", &DayEndGateTest::SceneOpen, &DayEndGateTest::SceneClose}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(DayEndTest, TintDarkensTheHallOverHalfASecond) {
    Evening(4, 60);
    DayEndPopup::InitDayEnd();
    EXPECT_FALSE(NoInteraction::IsShown());
    Run(0.25);
    EXPECT_NEAR(dayEnd->tint.alpha, 0.5f, 0.05f);
    Run(0.26);
    EXPECT_FLOAT_EQ(dayEnd->tint.alpha, 1.0f);
    EXPECT_FALSE(dayEnd->bill.visible);
}

// The daily bonus: cleared by the paid evening, paid once on the new morning, never again
// that day even after a restart.
TEST_F(DayEndTest, NewMorningPaysTheDailyBonusOnceEvenAcrossARestart) {
    GuildLevel(2);
    Evening(4, 60);
    SaveUtility::SetDailyBonusRewarded(true);

    DayEndPopup::InitDayEnd();
    RunUntil([] { return LoadUtility::GetDay() == 5; });
    EXPECT_EQ(LoadUtility::GetGold(), 10);
    RunUntil([] { return !FadeTransition::IsFadeInProgress(); });
    Run(0.1);
    EXPECT_EQ(LoadUtility::GetGold(), 40);
    EXPECT_TRUE(FileState().dailyBonusRewarded);

    Relaunch();
    Run(1.0);
    EXPECT_EQ(LoadUtility::GetGold(), 40);
    EXPECT_EQ(LoadUtility::GetDay(), 5);
}
