#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "RunEndFixture.h"
#include "cards/PaperDecisionManager.h"
#include "core/SaveUtility.h"
#include "quests/QuestListPopup.h"
#include "records/QuestData.h"

// A run that ends with parties still away: the next run's lists start empty, whatever the
// ended run showed in them.
class RunResetListsTest : public RunEndFixture {
protected:
    static QuestData Away(const std::string& title, std::vector<std::string> party) {
        QuestData quest;
        quest.JobName = title;
        quest.RewardGold = 150;
        quest.RewardExp = 5;
        quest.PartyLimit = 4;
        quest.Difficulty = 2;
        quest.Time = 5;
        quest.DaysElapsed = 1;
        quest.SuccessChance = 60;
        std::optional<std::string>* slots[] = {&quest.Unit1Id, &quest.Unit2Id, &quest.Unit3Id, &quest.Unit4Id};
        for (std::size_t i = 0; i < party.size() && i < 4; ++i) *slots[i] = party[i];
        return quest;
    }

    // Every row's texts, shown or not: a hidden row still holding a quest of the ended run is
    // one opening away from showing it.
    static std::vector<std::string> RowNames() {
        std::vector<std::string> names;
        for (const QuestRow* row : QuestListPopup::current->rows) {
            if (!row->nameText->Text().empty()) names.push_back(row->nameText->Text());
        }
        return names;
    }
};

TEST_F(RunResetListsTest, TheQuestListOfTheNextRunHoldsNoQuestOfTheEndedOne) {
    struct Case {
        const char* name;
        int quests;
    };
    // Fewer quests than the list's first rows, and more (the list grew during the run).
    for (const Case c : {Case{"a few quests", 2}, Case{"more quests than rows", QuestListPopup::INITIAL_ROWS + 3}}) {
        SCOPED_TRACE(c.name);
        Stop();
        std::filesystem::remove_all(dir);
        std::filesystem::create_directories(dir);
        GameData data = Evening(6, 500, {Adventurer("A", 2, 4), Adventurer("B", 3, 4)});
        std::vector<QuestData> away;
        for (int i = 0; i < c.quests; ++i) away.push_back(Away("Patrol " + std::to_string(i + 1), {"A", "B"}));
        data.questsInProgress = away;
        data.paperDecisionData.reset();
        data.tutorialGameOverComplete = true;
        Save(data);
        Start();
        RunUntil([] { return PaperDecisionManager::GetFrontPaper() != nullptr; });

        // The player looks at the parties away, then gives the guild up from the settings.
        Tap("MainScreen.questsButton");
        ASSERT_EQ(Text("QuestListPopup.row1Name"), "PATROL 1");
        Tap("QuestListPopup.closeButton");
        Tap("MainScreen.settingsButton");
        Tap("SettingsPopup.resetButton");
        Tap("SettingsPopup.resetConfirmButton");
        RunUntil([] { return GameOver::IsShown(); });
        TapThroughGameOverLines();
        ReadTheSummary();
        RunUntil([] { return NewGamePlusPopup::IsActive(); }, 10.0);
        Tap("NewGamePlusPopup.closeButton");
        RunUntil([] { return PaperDecisionManager::GetFrontPaper() != nullptr; });
        ASSERT_TRUE(SavedState().questsInProgress.empty());

        Tap("MainScreen.questsButton");
        EXPECT_TRUE(Shown("QuestListPopup.emptyText"));
        EXPECT_FALSE(Shown("QuestListPopup.row1"));
        EXPECT_EQ(QuestListPopup::current->rows.size(), static_cast<std::size_t>(QuestListPopup::INITIAL_ROWS));
        EXPECT_EQ(RowNames(), std::vector<std::string>{});
        Tap("QuestListPopup.closeButton");
    }
}

// The list open while the run starts over shows the new run's (empty) list at once.
TEST_F(RunResetListsTest, ClearingTheQuestListWhileItIsOpenLeavesItEmptyAndOpen) {
    GameData data = Evening(6, 500, {Adventurer("A", 2, 4)});
    data.questsInProgress = std::vector<QuestData>{Away("Goblin Cave", {"A"})};
    data.paperDecisionData.reset();
    Save(data);
    Start();
    RunUntil([] { return PaperDecisionManager::GetFrontPaper() != nullptr; });
    Tap("MainScreen.questsButton");
    ASSERT_TRUE(Shown("QuestListPopup.row1"));

    SaveUtility::SaveQuestsInProgress({});
    const RoutineHandle clearing = QuestListPopup::ClearScrollView();
    RunUntil([&] { return !clearing.IsRunning(); }, 1.0);
    EXPECT_TRUE(Shown("QuestListPopup.screen"));
    EXPECT_TRUE(Shown("QuestListPopup.emptyText"));
    EXPECT_FALSE(Shown("QuestListPopup.row1"));
    EXPECT_EQ(RowNames(), std::vector<std::string>{});
    // It still works as before: closed by the back key.
    driver->Back();
    EXPECT_FALSE(Shown("QuestListPopup.screen"));
}
