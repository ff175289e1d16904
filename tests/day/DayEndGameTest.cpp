#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "../app/TestGame.h"
#include "cards/PaperDecisionManager.h"
#include "core/FileDataHandler.h"
#include "core/LoadUtility.h"
#include "day/DayEndPopup.h"
#include "platform/Preferences.h"
#include "records/DayEndData.h"
#include "records/PaperDecision.h"
#include "ui/FadeTransition.h"
#include "ui/SettingsPopup.h"

// The evening in the whole game, headless: a guild whose day's cards were all decided before
// the game was closed opens on its day end, pays (or cannot pay) and wakes up to the next day.
class DayEndGameTest : public TestGame {
protected:
    // The evening of `day` with `gold` in the chest, the deck used up, the tutorial behind.
    void SaveEvening(int day, int gold) const {
        GameData data;
        data.tutorialComplete = true;
        data.day = day;
        data.gold = gold;
        data.paperDecisionData = std::vector<PaperDecision>{};
        DayEndData breakdown;
        breakdown.HiringGold = -100;
        breakdown.QuestRewardGold = 250;
        data.dayEndData = breakdown;
        FileDataHandler(dir, "data.game", SCRAMBLE_SAVE_BY_DEFAULT).Save(data);
    }

    // Frames until `done` holds, at most `limit` seconds of game time.
    template <class Done>
    void RunUntil(Done&& done, double limit = 15.0) {
        const int frames = static_cast<int>(limit * 60.0);
        for (int i = 0; i < frames && !done(); ++i) Frames(1);
        ASSERT_TRUE(done()) << "still waiting after " << limit << " s";
    }

    bool Shown(const std::string& name) const { return !Widget(name).is_null(); }
};

TEST_F(DayEndGameTest, PaidEveningStampsTheBillAndDealsTheNextDayAfterTheCurtain) {
    SaveEvening(4, 60);
    Start();

    // The opening curtain lifts on the used-up day, and its bill comes in with the fee.
    RunUntil([&] { return Shown("DayEndPopup.bill"); });
    EXPECT_EQ(Text("DayEndPopup.titleText"), "Guild Fee");
    EXPECT_EQ(Text("DayEndPopup.amountText"), "50");
    EXPECT_FALSE(Shown("DayEndPopup.stamp"));

    RunUntil([&] { return Shown("DayEndPopup.stamp"); });
    EXPECT_EQ(Text("DayEndPopup.amountText"), "0");
    EXPECT_EQ(Text("Header.goldText"), "10");
    // The stamp is on the bill; the night has not fallen yet and the file still holds the
    // evening as it was.
    EXPECT_EQ(SavedState().day, 4);

    // The night: the day advances, the curtain closes over the bill, and the new deck waits
    // for it to lift.
    RunUntil([] { return LoadUtility::GetDay() == 5; });
    GameData saved = SavedState();
    EXPECT_EQ(saved.day, 5);
    EXPECT_EQ(saved.gold, 10);
    EXPECT_EQ(saved.dayEndData, DayEndData{});
    EXPECT_FALSE(saved.paperDecisionData.has_value());
    EXPECT_EQ(Text("FadeTransition.text"), "Day 5");

    RunUntil([&] { return !Shown("DayEndPopup.tint"); });
    EXPECT_FLOAT_EQ(Widget("FadeTransition.overlay")["alpha"].get<float>(), 1.0f);
    EXPECT_EQ(PaperDecisionManager::GetFrontPaper(), nullptr);
    EXPECT_FALSE(LoadUtility::GetPaperDecisionsData().has_value());

    RunUntil([] { return !FadeTransition::IsFadeInProgress(); });
    RunUntil([] { return PaperDecisionManager::GetFrontPaper() != nullptr; }, 1.0);
    const auto deck = SavedState().paperDecisionData;
    ASSERT_TRUE(deck.has_value());
    EXPECT_GE(deck->size(), 2u);
    EXPECT_EQ(Text("Header.dayText"), "Day\n5");
    EXPECT_FALSE(Shown("GameOver.tint"));
}

TEST_F(DayEndGameTest, UnpaidEveningEndsTheRunWithTheDayKept) {
    SaveEvening(5, 150);
    Start();

    RunUntil([&] { return Shown("DayEndPopup.bill"); });
    EXPECT_EQ(Text("DayEndPopup.amountText"), "200");

    RunUntil([&] { return Shown("GameOver.tint"); });
    EXPECT_EQ(Text("GameOver.titleText"), "GAME OVER");
    EXPECT_FALSE(Shown("DayEndPopup.bill"));
    // The bill, hidden now, was left showing what the guild could not pay.
    EXPECT_EQ(DayEndPopup::current->amountText.Text(), "50");

    // Gold 0; the breakdown and the used-up deck stay for what comes after the game over.
    Run(2.0);
    const GameData saved = SavedState();
    EXPECT_EQ(saved.gold, 0);
    EXPECT_EQ(saved.day, 5);
    DayEndData breakdown;
    breakdown.HiringGold = -100;
    breakdown.QuestRewardGold = 250;
    EXPECT_EQ(saved.dayEndData, breakdown);
    EXPECT_EQ(saved.paperDecisionData, std::vector<PaperDecision>{});
    EXPECT_EQ(PaperDecisionManager::GetFrontPaper(), nullptr);
}

TEST_F(DayEndGameTest, ExactlyTheFeeIsPaidToTheLastCoin) {
    SaveEvening(10, 350);
    Start();
    RunUntil([&] { return Shown("DayEndPopup.stamp"); });
    EXPECT_EQ(LoadUtility::GetGold(), 0);
    RunUntil([] { return LoadUtility::GetDay() == 11; });
    EXPECT_EQ(SavedState().gold, 0);
    EXPECT_FALSE(Shown("GameOver.tint"));
}

TEST_F(DayEndGameTest, TheBillListsTheDaysGoldBySourceAndTheStampSaysWhatWasPaid) {
    SaveEvening(7, 400);
    Start();
    RunUntil([&] { return Shown("DayEndPopup.bill"); });
    // Every source of the day's gold, signed, whether it moved or not.
    const struct {
        const char* row;
        const char* caption;
        const char* amount;
    } rows[] = {{"hiring", "Hiring", "-100"},          {"investigate", "Investigations", "0"},
                {"request", "Requests", "0"},          {"questReward", "Quest rewards", "+250"},
                {"treasureChest", "Treasure chests", "0"}, {"guildLevel", "Guild level", "0"}};
    for (const auto& row : rows) {
        EXPECT_EQ(Text(std::string("DayEndPopup.") + row.row + "Caption"), row.caption);
        EXPECT_EQ(Text(std::string("DayEndPopup.") + row.row + "Gold"), row.amount);
    }
    // The breakdown sits above the fee.
    EXPECT_LT(Widget("DayEndPopup.guildLevelGold")["y"].get<float>(), Widget("DayEndPopup.dueText")["y"].get<float>());

    // The back key does not leave the evening: the bill is settled and stamped all the same.
    driver->Back();
    EXPECT_TRUE(Shown("DayEndPopup.bill"));
    RunUntil([&] { return Shown("DayEndPopup.stamp"); });
    EXPECT_EQ(Text("DayEndPopup.stampText"), "200 gold");
    EXPECT_EQ(Text("Header.goldText").substr(0, 3), "200");
}

TEST_F(DayEndGameTest, AtTheFastPaceATapFinishesTheEveningsCountDownAndStampAtOnce) {
    SaveEvening(4, 60);
    {
        // The player chose fast animations before.
        Preferences prefs(dir);
        prefs.SetInt(SettingsPopup::PREF_FastAnimations, 1);
        prefs.Save();
    }
    Start();
    RunUntil([&] { return Shown("DayEndPopup.amountText") && Text("DayEndPopup.amountText") != "50"; });
    // Mid count-down: a tap on the evening and the fee is settled and stamped.
    Tap("DayEndPopup.tint");
    Frames(2);
    EXPECT_TRUE(Shown("DayEndPopup.stamp"));
    EXPECT_EQ(Text("DayEndPopup.amountText"), "0");
    EXPECT_EQ(Text("DayEndPopup.stampText"), "50 gold");
    // The night follows at once.
    RunUntil([] { return LoadUtility::GetDay() == 5; }, 1.0);
    EXPECT_EQ(SavedState().gold, 10);
}

TEST_F(DayEndGameTest, AtTheGamesOwnPaceATapOnTheEveningChangesNothing) {
    SaveEvening(4, 60);
    Start();
    RunUntil([&] { return Shown("DayEndPopup.amountText") && Text("DayEndPopup.amountText") != "50"; });
    Tap("DayEndPopup.tint");
    Frames(2);
    EXPECT_FALSE(Shown("DayEndPopup.stamp"));
}
