/*
 * Fixes when a change reaches the save file and what is written if it is held back. Outside a
 * scope each operation writes by itself; a SaveBatch gathers the writes until the outermost one
 * closes, and FlushNow or stopping the game writes sooner. SaveTogether goes further: its changes
 * stay out of the file until Commit and are undone without it. The tests compare the state in
 * memory, the state in the file and the number of writes.
 */
#include "core/SaveBatch.h"

#include <gtest/gtest.h>

#include "StateFixture.h"

class SaveBatchTest : public StateFixture {
protected:
    void SetUp() override {
        StateFixture::SetUp();
        Start();
    }
    // The tests compare this with fixed numbers, so the count has to stand at zero when each test
    // begins.
    static long long Writes() { return DataPersistenceManager::FileWriteCount(); }

    // The shape of one hire: pay, book the fee, add the adventurer, count achievements.
    static void Hire(const UnitData& unit) {
        SaveUtility::AddGoldToSave(-unit.HireCost);
        // There may be no day-end record yet; the first hire then begins one from the defaults.
        DayEndData dayEnd = LoadUtility::GetDayEndData().value_or(DayEndData{});
        dayEnd.HiringGold -= unit.HireCost;
        SaveUtility::SaveDayEndData(dayEnd);
        SaveUtility::AddUnitToSave(unit);
        SaveUtility::AddValueToAchievementData(Achievement::UnitsHiredTotal, 1);
        SaveUtility::AddValueToAchievementData(Achievement::MagesHired, 1);
        SaveUtility::SavePaperDecisions(std::vector<PaperDecision>{});
    }
};

TEST_F(SaveBatchTest, OutsideAScopeEveryOperationIsOnDiskWhenItReturns) {
    Hire(MakeUnit("A"));
    // One write for each saving call in Hire: gold, day-end record, unit, two achievements and the
    // decisions.
    EXPECT_EQ(Writes(), 6);
    EXPECT_FALSE(DataPersistenceManager::HasUnsavedChanges());
    EXPECT_EQ(FileState(), LoadUtility::GetGameData());
}

TEST_F(SaveBatchTest, InsideAScopeADecisionIsWrittenOnceWhenTheScopeCloses) {
    {
        SaveBatch frame;
        Hire(MakeUnit("A"));
        EXPECT_EQ(Writes(), 0);
        EXPECT_FALSE(std::filesystem::exists(SaveFile()));
        // Reads see the state in memory, not the file behind it.
        EXPECT_EQ(LoadUtility::GetGold(), 900);
        EXPECT_EQ(LoadUtility::GetUnitsData().size(), 1u);
        EXPECT_EQ(LoadUtility::GetDayEndData()->HiringGold, -100);
        EXPECT_TRUE(DataPersistenceManager::HasUnsavedChanges());
    }
    EXPECT_EQ(Writes(), 1);
    EXPECT_FALSE(DataPersistenceManager::HasUnsavedChanges());
    const GameData file = FileState();
    EXPECT_EQ(file, LoadUtility::GetGameData());
    EXPECT_EQ(file.gold, 900);
}

TEST_F(SaveBatchTest, TheSameChangesGiveTheSameFileWithOrWithoutAScope) {
    Hire(MakeUnit("A"));
    SaveUtility::AddMotivationToAllUnit(-4, false);
    const std::string unbatched = FileText();
    // The second pass needs the same starting point, so the directory goes while the game is
    // stopped; otherwise a second hire would be added to the first.
    Stop();
    std::filesystem::remove_all(dir);
    Start();
    {
        SaveBatch frame;
        Hire(MakeUnit("A"));
        SaveUtility::AddMotivationToAllUnit(-4, false);
    }
    // The raw text is compared, so even a different order of fields would be noticed.
    EXPECT_EQ(FileText(), unbatched);
}

TEST_F(SaveBatchTest, NestedScopesWriteOnlyWhenTheOutermostCloses) {
    {
        SaveBatch frame;
        {
            SaveBatch routineStep;
            SaveUtility::SetGold(1);
        }
        // The inner scope has closed, but the outer one still holds the write back; the gold of 1
        // never gets to the file.
        EXPECT_EQ(Writes(), 0);
        SaveUtility::SetGold(2);
    }
    EXPECT_EQ(Writes(), 1);
    EXPECT_EQ(FileState().gold, 2);
}

TEST_F(SaveBatchTest, AScopeWithoutChangesWritesNothing) {
    { SaveBatch frame; }
    EXPECT_EQ(Writes(), 0);
    {
        SaveBatch frame;
        // A refused change leaves the state untouched.
        EXPECT_THROW(SaveUtility::AddGoldToSave(-5000), GameError);
    }
    EXPECT_EQ(Writes(), 0);
}

TEST_F(SaveBatchTest, FlushNowWritesAtOnceInsideAScope) {
    SaveBatch frame;
    SaveUtility::SetGold(42);
    DataPersistenceManager::FlushNow();
    EXPECT_EQ(Writes(), 1);
    EXPECT_EQ(FileState().gold, 42);
    DataPersistenceManager::FlushNow();
    EXPECT_EQ(Writes(), 1) << "nothing left to write";
}

TEST_F(SaveBatchTest, ReloadingInsideAScopeKeepsTheUnwrittenChanges) {
    SaveUtility::SetGold(10);
    {
        SaveBatch frame;
        SaveUtility::SetGold(20);
        // The file still says 10 at this point, so reading it again would lose the 20 that waits
        // in memory.
        DataPersistenceManager::LoadGame();
        EXPECT_EQ(LoadUtility::GetGold(), 20);
    }
    EXPECT_EQ(FileState().gold, 20);
}

TEST_F(SaveBatchTest, TeardownWritesChangesStillWaiting) {
    // Held by pointer so that the scope can outlive the game: Stop has to write the 33 itself, and
    // closing the scope afterwards must not disturb the file.
    auto frame = std::make_unique<SaveBatch>();
    SaveUtility::SetGold(33);
    Stop();
    frame.reset();
    EXPECT_EQ(FileState().gold, 33);
}

TEST_F(SaveBatchTest, AStepHeldTogetherReachesTheFileWholeOrNotAtAll) {
    SaveUtility::SetGold(500);
    {
        // Holds back more than a SaveBatch does: even FlushNow writes the 500 gold and day 1 from
        // before the step, while memory is already at 450.
        SaveTogether evening;
        SaveUtility::AddGoldToSave(-50);
        {
            // A frame inside the step closes: nothing is written yet.
            SaveBatch frame;
            SaveUtility::IncrementDayAndSave();
        }
        // Leaving the window in the middle writes the state from before the step.
        DataPersistenceManager::FlushNow();
        EXPECT_EQ(FileState().gold, 500);
        EXPECT_EQ(FileState().day, 1);
        EXPECT_EQ(LoadUtility::GetGold(), 450);
        // Marks the step as complete; the file is checked once the scope has closed.
        evening.Commit();
    }
    EXPECT_EQ(FileState().gold, 450);
    EXPECT_EQ(FileState().day, 2);

    // A step that ends without its commit (its routine stopped) is undone, in memory too.
    {
        SaveTogether evening;
        SaveUtility::AddGoldToSave(-50);
        SaveUtility::IncrementDayAndSave();
    }
    // The step had brought memory to 400 gold and day 3; both go back, and nothing is left waiting
    // to be written.
    EXPECT_EQ(LoadUtility::GetGold(), 450);
    EXPECT_EQ(LoadUtility::GetDay(), 2);
    EXPECT_EQ(FileState(), LoadUtility::GetGameData());
    EXPECT_FALSE(DataPersistenceManager::HasUnsavedChanges());
}

TEST_F(SaveBatchTest, TheWholeStateWhileAStepIsOpenIsTheOneBeforeIt) {
    SaveUtility::SetGold(10);
    {
        SaveTogether evening;
        SaveUtility::SetGold(20);
        EXPECT_EQ(LoadUtility::GetGold(), 20);
        // Ordinary reads see the step's 20 at once, while this one gives the 10 from before it
        // until the step is committed and closed.
        EXPECT_EQ(DataPersistenceManager::WholeState().gold, 10);  // what an export takes
        evening.Commit();
    }
    EXPECT_EQ(DataPersistenceManager::WholeState().gold, 20);
}
