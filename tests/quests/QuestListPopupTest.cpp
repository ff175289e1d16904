/*
 * Opens the list of quests under way through the main screen and reads what its rows show. Each
 * test writes a save with its own quests, starts the game on it and taps the quests button, so the
 * popup is filled from stored data. The cases cover the row contents, both ways of closing, more
 * quests than prepared rows, no quests, and a party member missing from the roster.
 */
#include <gtest/gtest.h>

#include "ResolutionFixture.h"
#include "quests/QuestListPopup.h"
#include "ui/ReadableInk.h"

// The list of quests under way, opened from the main screen as a player does.
class QuestListPopupTest : public ResolutionFixture {
protected:
    // The roster is fixed at A, B and C, so any other id in a quest stands for someone who is
    // gone.
    void OpenWith(std::vector<QuestData> quests) {
        Save save;
        save.roster = {Unit("A", 1, 0), Unit("B", 2, 0), Unit("C", 1, 0)};
        save.inProgress = std::move(quests);
        StartWith(save);
        Run(2.0);
        Tap("MainScreen.questsButton");
    }
};

TEST_F(QuestListPopupTest, ShowsEachQuestUnderWayWithItsDaysLeftAndItsParty) {
    OpenWith({Quest("Goblin Cave", true, {"A", "B"}, 3, 1, 150), Quest("Lost Ring", false, {"C"}, 1, 0, 60)});
    EXPECT_TRUE(Shown("QuestListPopup.row1"));
    EXPECT_TRUE(Shown("QuestListPopup.row2"));
    EXPECT_FALSE(Shown("QuestListPopup.row3"));
    EXPECT_FALSE(Shown("QuestListPopup.emptyText"));
    EXPECT_EQ(Text("QuestListPopup.row1Name"), "GOBLIN CAVE");
    // Three days long with one elapsed leaves 2.
    EXPECT_EQ(Text("QuestListPopup.row1Days"), "2");
    EXPECT_EQ(Text("QuestListPopup.row1Success"), "55%");
    // The rows vector counts from 0 while the widget names count from 1.
    EXPECT_EQ(QuestListPopup::current->rows[0]->successText->color, ReadableInk(Color{255, 142, 21, 255}));
    EXPECT_EQ(Text("QuestListPopup.row1Gold"), "150");
    EXPECT_EQ(Text("QuestListPopup.row1UnitName1"), "Adventurer A");
    EXPECT_EQ(Text("QuestListPopup.row1UnitName2"), "Adventurer B");
    EXPECT_FALSE(Shown("QuestListPopup.row1Portrait3"));
    // A quest on its last day.
    EXPECT_EQ(Text("QuestListPopup.row2Days"), "1");

    Tap("QuestListPopup.closeButton");
    EXPECT_FALSE(Shown("QuestListPopup.screen"));
    // The back key closes it too.
    Tap("MainScreen.questsButton");
    driver->Back();
    EXPECT_FALSE(Shown("QuestListPopup.screen"));
}

TEST_F(QuestListPopupTest, MoreQuestsThanRowsAddRowsAndNoneSaysSo) {
    std::vector<QuestData> many;
    for (int i = 0; i < QuestListPopup::INITIAL_ROWS + 2; ++i) many.push_back(Quest("Patrol " + std::to_string(i), true, {}, 5, 1));
    OpenWith(many);
    EXPECT_EQ(QuestListPopup::current->rows.size(), many.size());
    // Quests are numbered from 0 and rows from 1, so row 22 holds Patrol 21.
    EXPECT_EQ(Text("QuestListPopup.row22Name"), "PATROL 21");
    Tap("QuestListPopup.closeButton");
    Stop();

    // The game is stopped first, then its folder is emptied, so the second start finds nothing of
    // the
    std::filesystem::remove_all(dir);
    std::filesystem::create_directories(dir);
    OpenWith({});
    EXPECT_TRUE(Shown("QuestListPopup.emptyText"));
    EXPECT_FALSE(Shown("QuestListPopup.row1"));
}

TEST_F(QuestListPopupTest, AnAdventurerWhoLeftTheRosterIsLeftOutOfTheParty) {
    OpenWith({Quest("Goblin Cave", true, {"GONE", "B"}, 3, 1)});
    EXPECT_EQ(Text("QuestListPopup.row1UnitName1"), "Adventurer B");
    EXPECT_FALSE(Shown("QuestListPopup.row1UnitName2"));
}
