/*
 * Follows a change of gold along its two paths: the stored amount, which is right as soon as
 * AddToGold returns, and the header label, which waits for COUNT_DELAY and then counts to it over
 * COUNT_DURATION. The fixture stores a starting amount and shows it, since the count starts from
 * the number on the label. Tests then check the save data at once and run frames to watch the
 * label, its coloured figure and the fading source name. Objectives, the achievement and the toast
 * are checked beside them.
 */
#include <gtest/gtest.h>

#include <string>

#include "../ScreenFixture.h"
#include "platform/Log.h"
#include "ui/Header.h"
#include "ui/ReadableInk.h"
#include "ui/Style.h"

namespace {
// A loss is counted in red, lightened only as far as the header's wood needs.
bool ReadableRedOnTheBeam(Color c) {
    // Equal green and blue keep the hue a pure red however much it is lightened, and the limit of
    // 230 rules out a near-white that would pass on contrast alone. 4.5 to 1 is the usual minimum
    // for body text.
    return c.r == 255 && c.g == c.b && c.g < 230 && ContrastRatio(c, Style::WoodLight) >= 4.5;
}
} // namespace

// The gold ledger and the header's count.
class HeaderTest : public ScreenFixture {
protected:
    void SetUp() override {
        ScreenFixture::SetUp();
        StartScreens();
    }

    // Gold and day stored, and shown as the start-up shows them.
    void SetStoredGold(int gold, int day = 1) {
        // The whole record is loaded and written back, so that only gold and day change.
        // SetupHeader then brings the label in line with the store.
        GameData data = LoadUtility::GetGameData();
        data.gold = gold;
        data.day = day;
        SaveUtility::SaveGameData(data);
        Header::SetupHeader();
    }

    // An objective in progress of the given type, with the panel on screen; counts the calls
    // that reached it.
    void ObjectiveInProgress(ObjectiveType type) {
        GuildData guild;
        guild.Level = 1;
        // The target of 1000 is far above the amounts used here, so no test completes the
        // objective by accident.
        guild.ObjectiveInfos = {{type, 1000}};
        SaveUtility::SaveGuildData(guild);
        objective->panelShown = true;
        objective->onProgressChanged = [this] { ++objectiveCalls; };
    }

    // Reads the stored guild, so it is called after ObjectiveInProgress has saved one.
    int ObjectiveProgress() const { return LoadUtility::GetGuildData()->ObjectiveProgress; }
    const std::string& GoldLabel() const { return header->goldText.Text(); }

    int objectiveCalls = 0;
};

TEST_F(HeaderTest, DayLabelPutsTheNumberUnderTheWord) {
    SetStoredGold(420, 12);
    EXPECT_EQ(header->dayText.Text(), "Day\n12");
    EXPECT_EQ(GoldLabel(), "420");
}

TEST_F(HeaderTest, ZeroAmountCountsAsSpendingNothingAndEndsTheCountAtOnce) {
    SetStoredGold(500);
    ObjectiveInProgress(ObjectiveType::SpendGold);

    EXPECT_TRUE(Header::AddToGold(0, false));

    // The objective is told once even though its progress stays at 0: a zero amount takes the
    // spending path and is not dropped early.
    EXPECT_EQ(objectiveCalls, 1);
    EXPECT_EQ(ObjectiveProgress(), 0);
    EXPECT_EQ(LoadUtility::GetGold(), 500);
    // One frame past the delay is enough. With nothing to count, the animation must not go on for
    // the full duration.
    Run(Header::COUNT_DELAY + TestFrames::Step);
    EXPECT_EQ(GoldLabel(), "500");
    EXPECT_FALSE(header->goldChangeAnimation.IsRunning());
}

TEST_F(HeaderTest, ForcedFeeLargerThanTheGoldEmptiesItWithoutCountingAsSpending) {
    SetStoredGold(150);
    ObjectiveInProgress(ObjectiveType::SpendGold);

    // The second argument forces the payment: 150 - 200 stops at 0 instead of going negative or
    // being refused, and the call still reports success.
    EXPECT_TRUE(Header::AddToGold(-200, true));

    EXPECT_EQ(LoadUtility::GetGold(), 0);
    EXPECT_EQ(FileState().gold, 0);
    EXPECT_EQ(objectiveCalls, 0);
    EXPECT_EQ(ObjectiveProgress(), 0);

    // The first counting frame: the gold leaves 150 and the red figure starts from -200.
    Run(Header::COUNT_DELAY);
    Frames(1);
    // This is a reference to the label's text and not a copy, so it is taken apart before any more
    // frames run. One frame into the count the gold is in the 140s and the figure in the -190s.
    const std::string& first = GoldLabel();
    EXPECT_TRUE(first.starts_with("14")) << first;
    // In a red light enough to read on the beam's wood.
    const auto tag = first.find("  <color=#");
    // The offsets below mean nothing without the tag, so the test stops here if it is missing.
    ASSERT_NE(tag, std::string::npos) << first;
    // The search text is 10 characters long, so the six hex digits start at tag + 10 and the
    // closing bracket with the figure at tag + 16. The shifts then split the number into red,
    // green and blue.
    const unsigned long ink = std::stoul(first.substr(tag + 10, 6), nullptr, 16);
    const Color red{static_cast<std::uint8_t>(ink >> 16), static_cast<std::uint8_t>(ink >> 8), static_cast<std::uint8_t>(ink), 255};
    EXPECT_TRUE(ReadableRedOnTheBeam(red)) << first;
    EXPECT_EQ(first.substr(tag + 16, 4), ">-19") << first;
    EXPECT_TRUE(first.ends_with("</color>")) << first;

    Run(Header::COUNT_DURATION);
    EXPECT_EQ(GoldLabel(), "0");
    EXPECT_FALSE(ToastMessage::IsToastShowing());
}

TEST_F(HeaderTest, PaymentTheGoldCannotCoverIsRefusedWithANegativeToast) {
    SetStoredGold(150);
    ObjectiveInProgress(ObjectiveType::SpendGold);
    // Counting the file writes shows that a refusal saves nothing, which an unchanged amount alone
    // would not prove.
    const long long writes = DataPersistenceManager::FileWriteCount();

    EXPECT_FALSE(Header::AddToGold(-200, false));

    EXPECT_EQ(LoadUtility::GetGold(), 150);
    EXPECT_EQ(DataPersistenceManager::FileWriteCount(), writes);
    EXPECT_EQ(objectiveCalls, 0);
    EXPECT_TRUE(ToastMessage::IsToastShowing());
    EXPECT_EQ(toast->label.Text(), "<color=#8B0000>Not enough gold</color>");
    EXPECT_FALSE(header->goldChangeAnimation.IsRunning());
    Run(2.0);
    EXPECT_EQ(GoldLabel(), "150");
}

TEST_F(HeaderTest, GainFeedsTheEarningObjectiveAndTheGoldAchievement) {
    SetStoredGold(100);
    ObjectiveInProgress(ObjectiveType::EarnGold);
    // The achievement is measured as a difference, so the test does not depend on the total it
    // starts from.
    const int earnedBefore = Progress(Achievement::GoldEarnedTotal);

    EXPECT_TRUE(Header::AddToGold(75, false));

    EXPECT_EQ(ObjectiveProgress(), 75);
    EXPECT_EQ(Progress(Achievement::GoldEarnedTotal), earnedBefore + 75);
    EXPECT_EQ(FileState().gold, 175);
}

TEST_F(HeaderTest, CountReachesTheNewGoldInItsDurationWithAGreenFigure) {
    SetStoredGold(1000);
    Header::AddToGold(50, false);

    Run(Header::COUNT_DELAY);
    Frames(1);
    EXPECT_NE(GoldLabel().find("  <color=#00FF00>+"), std::string::npos) << GoldLabel();

    // Half-way the shown gold is about half-way too.
    Run(Header::COUNT_DURATION / 2.0f);
    // stoi reads the leading digits and stops at the spaces before the coloured figure, so only
    // the gold is compared. Half of the 50 gained puts it near 1025.
    const int shown = std::stoi(GoldLabel());
    EXPECT_NEAR(shown, 1025, 2) << GoldLabel();

    // The two extra frames leave room for the durations not dividing evenly into frames.
    Run(Header::COUNT_DURATION / 2.0f + 2 * TestFrames::Step);
    EXPECT_EQ(GoldLabel(), "1050");
}

TEST_F(HeaderTest, SecondGainCountsOnFromTheNumberShownAtThatMoment) {
    SetStoredGold(1000);
    Header::AddToGold(100, false);
    Run(Header::COUNT_DELAY + 0.5);
    const int shownAtSecondGain = std::stoi(GoldLabel());
    // Makes sure the second gain really arrives in the middle of a count; otherwise the checks
    // below would prove nothing.
    ASSERT_GT(shownAtSecondGain, 1000);
    ASSERT_LT(shownAtSecondGain, 1100);

    Header::AddToGold(100, false);
    // The first count has stopped: the label waits where it was.
    Run(Header::COUNT_DELAY - TestFrames::Step);
    EXPECT_EQ(std::stoi(GoldLabel()), shownAtSecondGain);

    Frames(2);
    // The new count picks up from the number shown, with no jump to the 1100 already stored. It
    // then covers the rest of both gains and ends at 1200.
    const int counting = std::stoi(GoldLabel());
    EXPECT_GE(counting, shownAtSecondGain);
    EXPECT_LT(counting, shownAtSecondGain + 10);
    EXPECT_NE(GoldLabel().find("<color=#00FF00>+"), std::string::npos);

    Run(Header::COUNT_DURATION);
    EXPECT_EQ(GoldLabel(), "1200");
}

TEST_F(HeaderTest, UnreadableGoldLabelStopsTheCountWithTheStoredGoldAlreadyRight) {
    struct Case { const char* label; const char* message; };
    // Only the part before the two spaces is read as a number, and all of it must be one: 12x is
    // refused although it begins with digits. The message quotes that part first and then the
    // whole label.
    const Case cases[] = {
        {"lots", "Invalid input: lots for lots"},
        {"12x  <color=#00FF00>+5</color>", "Invalid input: 12x for 12x  <color=#00FF00>+5</color>"},
        {"", "Invalid input:  for "},
    };
    int gold = 300;
    SetStoredGold(gold);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.label);
        header->goldText.SetText(c.label);
        // A new capture for each case, opened before the gain, so the count of one message covers
        // this case alone.
        ScopedLogCapture log;
        EXPECT_TRUE(Header::AddToGold(10, false));
        // The stored gold carries over from case to case: 310, 320, then 330.
        gold += 10;
        Run(Header::COUNT_DELAY + TestFrames::Step);
        EXPECT_EQ(log.Count(c.message), 1);
        EXPECT_FALSE(header->goldChangeAnimation.IsRunning());
        EXPECT_EQ(header->goldText.Text(), c.label);
        EXPECT_EQ(LoadUtility::GetGold(), gold);
    }
}

TEST_F(HeaderTest, SourceLabelNamesTheGoldThenFadesAway) {
    SetStoredGold(100);
    Header::AddToGold(30, false, "Daily Bonus");
    Label& source = header->goldSourceText;
    EXPECT_TRUE(source.visible);
    EXPECT_EQ(source.Text(), "Daily Bonus");
    EXPECT_EQ(source.color, Color::FromFloats(0, 1, 0, 1));
    EXPECT_FLOAT_EQ(source.alpha, 1.0f);

    // The fade waits for the same delay as the count, so half the duration after it the label is
    // half clear.
    Run(Header::COUNT_DELAY + Header::COUNT_DURATION / 2.0f);
    EXPECT_NEAR(source.alpha, 0.5f, 0.05f);
    Run(Header::COUNT_DURATION / 2.0f + 2 * TestFrames::Step);
    EXPECT_FALSE(source.visible);

    // A loss recolours the same label and replaces the text left by the gain.
    Header::AddToGold(-30, false);
    EXPECT_TRUE(ReadableRedOnTheBeam(source.color));
    EXPECT_EQ(source.Text(), "");
}

TEST_F(HeaderTest, NewestSourceLabelFadeDecidesWhatIsShown) {
    SetStoredGold(100);
    Header::AddToGold(10, false, "first");
    Run(1.0);
    Header::AddToGold(10, false, "second");
    // The first fade ends now; the second one keeps the label up.
    Run(0.6);
    EXPECT_TRUE(header->goldSourceText.visible);
    EXPECT_EQ(header->goldSourceText.Text(), "second");
    EXPECT_GT(header->goldSourceText.alpha, 0.5f);
}
