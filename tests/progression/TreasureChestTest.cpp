/*
 * Checks the chest rules as plain functions with given draws, then the chest in the running game,
 * where swiping cards leads to a roll. Finding a chest saves a flag and a cooldown of 3; opening
 * it pays the gold and clears the flag. The game tests read the save between these steps, so they
 * depend on each step being written at once.
 */
#include <gtest/gtest.h>

#include <climits>

#include "GuildGameFixture.h"
#include "progression/TreasureChest.h"

TEST(TreasureChestRules, TheChanceOfAChestAndItsKindFollowTheGoldAgainstTheFee) {
    struct Case {
        const char* what;
        int gold;
        int fee;
        float draw;
        bool found;
    };
    // The draw must be strictly above 0.95 when the gold is more than twice the fee, and above
    // 0.75 otherwise. With a fee of 50 the line lies at 100: 100 gold finds a chest at 0.8, 101
    // does not.
    const Case rolls[]{
        {"rich, high draw", 1000, 50, 0.96f, true},  {"rich, 0.95 is no chest", 1000, 50, 0.95f, false},
        {"poor, 0.76", 100, 50, 0.76f, true},        {"poor, 0.75 is no chest", 100, 50, 0.75f, false},
        {"exactly twice the fee is poor", 100, 50, 0.8f, true}, {"one above twice is rich", 101, 50, 0.8f, false},
    };
    for (const auto& c : rolls) EXPECT_EQ(TreasureChest::FindsChest(c.gold, c.fee, c.draw), c.found) << c.what;

    struct Kind {
        const char* what;
        int gold;
        int fee;
        int regularToday;
        float draw;
        bool golden;
    };
    // A chest is golden below twice the fee, after a regular one that day, or on a draw up to 0.5.
    // Exactly twice the fee counts as poor for finding a chest but no longer forces a golden one.
    const Kind kinds[]{
        {"below twice the fee", 99, 50, 0, 0.9f, true},
        {"exactly twice the fee may be regular", 100, 50, 0, 0.9f, false},
        {"a low draw", 1000, 50, 0, 0.5f, true},
        {"a high draw", 1000, 50, 0, 0.51f, false},
        {"the second chest of the day", 1000, 50, 1, 0.9f, true},
    };
    for (const auto& c : kinds) {
        EXPECT_EQ(TreasureChest::IsGoldenChest(c.gold, c.fee, c.regularToday, c.draw), c.golden) << c.what;
    }
}

class TreasureChestGameTest : public GuildGameFixture {};

TEST_F(TreasureChestGameTest, TheCooldownSkipsRollsAndLastsOverARestart) {
    // Three swipes use up the cooldown, 3 to 2 before the restart and then to 0. None of them may
    // roll, not even the one that reaches 0.
    StartWith({.deck = Errands(6), .chestCooldown = 3});
    SwipeAndSettle(false);
    EXPECT_EQ(SavedChest().Cooldown, 2);
    Relaunch();
    Run(1.5);
    SwipeAndSettle(false);
    SwipeAndSettle(false);
    EXPECT_EQ(SavedChest().Cooldown, 0);
    EXPECT_FALSE(TreasureChest::IsActive());
}

TEST_F(TreasureChestGameTest, AFoundChestIsOpenedWithATapAndPaysOnce) {
    // A guild short of twice the fee: a chest is found one roll in four, and always golden.
    StartWith({.gold = 90, .deck = Errands(9), .chestCooldown = 0});
    int swipes = 0;
    // Nine cards allow eight rolls, because the last card of a day does not roll. The limit also
    // ends the loop if no chest comes.
    while (!TreasureChest::IsActive() && swipes < 8) {
        SwipeAndSettle(false);
        ++swipes;
    }
    ASSERT_TRUE(TreasureChest::IsActive()) << "no chest in " << swipes << " rolls";
    EXPECT_EQ(SavedChest().Cooldown, 3);
    const auto deckLeft = SavedState().paperDecisionData->size();

    // The chest covers the deck: a swipe does nothing.
    Swipe(false);
    Run(1.0);
    EXPECT_EQ(SavedState().paperDecisionData->size(), deckLeft);
    ASSERT_TRUE(Cutscene::IsActive());
    EXPECT_EQ(Cutscene::current->lines.front().Text, "I found something amazing!");
    CloseDialogue();
    // One frame lets the chest notice that the dialogue has closed and show its hint.
    Frames(1);
    EXPECT_TRUE(Shown("TreasureChest.goldenChest"));
    EXPECT_FALSE(Shown("TreasureChest.regularChest"));
    EXPECT_TRUE(Shown("TreasureChest.clickHint"));

    Tap("TreasureChest.goldenChest");
    // Read straight after the tap: the gold is saved when the chest is opened, not when its
    // animation ends.
    const GameData paid = SavedState();
    const int gold = paid.gold - 90;
    EXPECT_GE(gold, 200);
    EXPECT_LE(gold, 298);
    EXPECT_EQ(gold % 2, 0);
    // The day's tally must hold the same amount that went into the guild's gold.
    EXPECT_EQ(SavedDayEnd().TreasureChestGold, gold);
    EXPECT_EQ(SavedAchievement(Achievement::TreasureBoxOpened), 1);
    EXPECT_EQ(Text("TreasureChest.goldText"), "+" + std::to_string(gold) + " Gold!");
    // A second tap on the way out pays nothing more.
    Tap("TreasureChest.goldPile");
    Run(2.5);
    EXPECT_FALSE(TreasureChest::IsActive());
    EXPECT_EQ(SavedState().gold, 90 + gold);

    // The next three rolls are skipped.
    for (int cooldown = 2; cooldown >= 0; --cooldown) {
        SwipeAndSettle(false);
        EXPECT_EQ(SavedChest().Cooldown, cooldown);
        EXPECT_FALSE(TreasureChest::IsActive());
    }
}

TEST_F(TreasureChestGameTest, TheDaysChestGoldStopsAtTheLargestWholeNumber) {
    StartWith({.gold = 90, .deck = Errands(9), .chestCooldown = 0});
    // The day's chests have brought nearly all a whole number holds.
    SaveUtility::SaveDayEndData(DayEndData{0, 0, INT_MAX - 10, 0, 0, 0, 0, false});
    while (!TreasureChest::IsActive() && LoadUtility::GetTreasureData()->Cooldown == 0) SwipeAndSettle(false);
    ASSERT_TRUE(TreasureChest::IsActive());
    Run(1.2);
    CloseDialogue();
    Frames(1);
    Tap("TreasureChest.goldenChest");
    // The guild still gets the full amount. Only the tally is capped, as INT_MAX - 10 plus at
    // least 200 would overflow.
    const int paid = SavedState().gold - 90;
    EXPECT_GE(paid, 200);
    EXPECT_EQ(SavedDayEnd().TreasureChestGold, INT_MAX);
}

TEST_F(TreasureChestGameTest, TheLastCardOfTheDayRollsNothing) {
    StartWith({.gold = 90, .deck = Errands(1), .chestCooldown = 2});
    SwipeAndSettle(false);
    // The cooldown stays at 2, so the last card neither rolls nor counts down.
    EXPECT_EQ(SavedChest().Cooldown, 2);
}

TEST_F(TreasureChestGameTest, AChestFoundBeforeTheGameWasClosedShowsAgainAndPaysOnce) {
    StartWith({.gold = 90, .deck = Errands(9), .chestCooldown = 0});
    while (!TreasureChest::IsActive() && LoadUtility::GetTreasureData()->Cooldown == 0) SwipeAndSettle(false);
    // The flag is in the save before any tap, which is what brings the chest back after the
    // restart.
    ASSERT_TRUE(SavedChest().ChestFound);
    // Closed before the tap.
    Stop();
    Start();
    Run(1.5);
    ASSERT_TRUE(TreasureChest::IsActive());
    // The assistant says what she found once the chest has been shown for a second.
    Run(1.2);
    ASSERT_TRUE(Cutscene::IsActive());
    CloseDialogue();
    Frames(1);
    // The back key opens it as a tap would.
    driver->Back();
    EXPECT_FALSE(Shown("TreasureChest.goldenChest"));
    // Opening clears the flag in the save, so the relaunch below finds no chest to show and the
    // achievement stays at 1.
    EXPECT_FALSE(SavedChest().ChestFound);
    EXPECT_EQ(SavedAchievement(Achievement::TreasureBoxOpened), 1);
    Run(2.5);
    Relaunch();
    Run(2.0);
    EXPECT_FALSE(TreasureChest::IsActive());
    EXPECT_EQ(SavedAchievement(Achievement::TreasureBoxOpened), 1);
}
