/*
 * Puts the state layer through its changes and checks what LoadUtility then reads, what the file
 * on disk holds and how many writes it took. The fixture starts the layer for each test, and a
 * test's calls build on one another, so the expected figures depend on their order. An accepted
 * change is on disk when the call returns; a refused one leaves the file and the write count
 * alone. Tests that need a file of their own stop the layer, write the text and start it again.
 */
#include "core/SaveUtility.h"

#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

#include "../ErrorText.h"
#include "StateFixture.h"
#include "core/GameLimits.h"

class StateLayerTest : public StateFixture {
protected:
    // The base set-up has to come before Start, which brings the layer up. Test bodies therefore
    // begin with a running layer and can change the state at once.
    void SetUp() override {
        StateFixture::SetUp();
        Start();
    }
    // Tests compare two readings of this count, one before and one after, so they do not depend on
    // how many writes came earlier.
    long long Writes() const { return DataPersistenceManager::FileWriteCount(); }
};

// --- Motivation and fatigue -------------------------------------------------------------

struct MotivationCase {
    // Becomes part of the test's name, so it must be unique and hold only letters, digits and
    // underscores.
    const char* name;
    int motivation;
    bool fatigued;
    std::vector<Trait> traits;
    // Decides where an adventurer lands on becoming fatigued: at 3 with it, at 1 without.
    bool fatigueRecoveryPerk;
    int change;
    // Expected afterwards.
    int motivationAfter;
    bool fatiguedAfter;
    // What was really gained, not what was asked for: from 4, a change of +3 stops at 5 and counts
    // 1.
    int gained;
    // A positive number that stops at what there was to lose: from 2, a change of -4 counts 2.
    int lost;
    // Counts only falls into fatigue in this change. Somebody who was already fatigued and loses a
    // little adds nothing.
    int fatigueCount;
};

class MotivationTest : public StateLayerTest, public ::testing::WithParamInterface<MotivationCase> {};

// The change is added and held to at most 5. Reaching 5 clears fatigue; a result of zero or less
// sets it and puts motivation back to 1, or to 3 with the perk. So 2 - 4 = -2 ends at 1, fatigued,
// with 2 counted as lost. A Resilient adventurer also ends at 1, but with the flag clear even if
// it was set before.
TEST_P(MotivationTest, ChangesMotivationCountsAchievementsAndAppliesFatigue) {
    const auto& c = GetParam();
    if (c.fatigueRecoveryPerk) SaveUtility::SaveNGPBoughtItems({NGPStoreItem::MotivationPlus, NGPStoreItem::FatgiueRecovery});
    // Added first, so the adventurer to be changed is at index 1. A change that went to the front
    // of the roster by mistake would be seen here.
    SaveUtility::AddUnitToSave(MakeUnit("OTHER", 2));
    SaveUtility::AddUnitToSave(MakeUnit("U", c.motivation, c.traits, c.fatigued));

    // The argument is a record built anew, not the stored one. The id is what ties it to the
    // roster.
    SaveUtility::AddMotivationToUnit(MakeUnit("U", c.motivation, c.traits, c.fatigued), c.change);

    const auto units = FileState();  // the change is on disk when the operation returns
    EXPECT_EQ(units, LoadUtility::GetGameData());
    const UnitData unit = LoadUtility::GetUnitsData()[1];
    EXPECT_EQ(unit.Motivation, c.motivationAfter);
    EXPECT_EQ(unit.Fatigued, c.fatiguedAfter);
    EXPECT_EQ(LoadUtility::GetUnitsData()[0], MakeUnit("OTHER", 2)) << "only the named adventurer changes";
    EXPECT_EQ(Progress(Achievement::MotivationGained), c.gained);
    EXPECT_EQ(Progress(Achievement::MotivationLoss), c.lost);
    EXPECT_EQ(Progress(Achievement::FatiguedCount), c.fatigueCount);
}

// The values follow the order of the struct's fields. The last two cases use the largest and the
// smallest int: 5 plus the largest does not fit an int, so the sum must be limited without
// overflowing. The smallest is written as -2147483647 - 1 because 2147483648 itself does not fit
// an int.
INSTANTIATE_TEST_SUITE_P(
    Cases, MotivationTest,
    ::testing::Values(
        MotivationCase{"GainCappedAtFiveCountsOnlyUpToTheCap", 4, false, {}, false, 3, 5, false, 1, 0, 0},
        MotivationCase{"ReachingFiveClearsFatigue", 3, true, {}, false, 2, 5, false, 2, 0, 0},
        MotivationCase{"FatiguedStaysFatiguedBelowFive", 1, true, {}, false, 2, 3, true, 2, 0, 0},
        MotivationCase{"FatiguedAtFourStillFatigued", 3, true, {}, false, 1, 4, true, 1, 0, 0},
        MotivationCase{"LossToZeroFatiguesAtOne", 2, false, {}, false, -4, 1, true, 0, 2, 1},
        MotivationCase{"LossWithPerkFatiguesAtThree", 2, false, {}, true, -4, 3, true, 0, 2, 1},
        MotivationCase{"LossExactlyToZeroFatigues", 3, false, {}, false, -3, 1, true, 0, 3, 1},
        MotivationCase{"ResilientNeverFatigues", 1, false, {Trait::Resilient}, false, -1, 1, false, 0, 1, 0},
        MotivationCase{"ResilientClearsOldFatigue", 2, true, {Trait::Strong, Trait::Resilient}, false, -5, 1, false, 0, 2, 0},
        MotivationCase{"SmallLossKeepsFatigueFlag", 4, true, {}, false, -1, 3, true, 0, 1, 0},
        MotivationCase{"ZeroChangeCountsZeroLoss", 3, false, {}, false, 0, 3, false, 0, 0, 0},
        MotivationCase{"RestfulGetsNoBonusOutsideTheDayEnd", 1, false, {Trait::Restful}, false, 1, 2, false, 1, 0, 0},
        MotivationCase{"HugeGainStaysInRange", 5, false, {}, false, 2147483647, 5, false, 0, 0, 0},
        MotivationCase{"HugeLossStaysInRange", 2, false, {}, false, -2147483647 - 1, 1, true, 0, 2, 1}),
    [](const auto& info) { return std::string(info.param.name); });

// Fatigue depends on where motivation ends, not on the size of the change: 0 + 0 is still zero, so
// the adventurer is put to 1 and fatigued. The same zero change at 3 does nothing.
TEST_F(StateLayerTest, ZeroChangeAtZeroMotivationFollowsTheFatigueRule) {
    SaveUtility::AddUnitToSave(MakeUnit("U", 0));
    SaveUtility::AddMotivationToUnit(MakeUnit("U", 0), 0);
    EXPECT_EQ(LoadUtility::GetUnitsData()[0].Motivation, 1);
    EXPECT_TRUE(LoadUtility::GetUnitsData()[0].Fatigued);
}

TEST_F(StateLayerTest, GuildMotivationSkipsAdventurersOnQuestsAndRewardsRestfulAtDayEnd) {
    SaveUtility::AddUnitToSave(MakeUnit("PLAIN", 1));
    SaveUtility::AddUnitToSave(MakeUnit("RESTFUL", 1, {Trait::Restful}));
    SaveUtility::AddUnitToSave(MakeUnit("AWAY", 1, {Trait::Restful}));
    // Being named in a quest in progress is what makes this adventurer away; the record itself is
    // the same as RESTFUL's apart from the id.
    SaveUtility::AddQuestToQuestsInProgress(MakeQuest({"AWAY"}));

    struct Step {
        int value;
        bool dayEnd;
        int plain, restful;
    };
    // Day end +2: Restful +3; the day end with the perk gives +3, Restful +4 (from 1 to 5);
    // the second chance's +5 ignores Restful; a loss never gets the bonus.
    for (const Step step : {Step{2, true, 3, 4}, Step{-2, true, 1, 2}, Step{3, true, 4, 5}, Step{-4, false, 1, 1},
                            Step{5, false, 5, 5}}) {
        // The steps add up. PLAIN goes from 1 to 3, 1, 4, 1 and 5, where 4 - 4 = 0 is put back to
        // 1. RESTFUL goes from 1 to 4, 2, 5, 1 and 5, where 2 + 3 + 1 stops at 5.
        SaveUtility::AddMotivationToAllUnit(step.value, step.dayEnd);
        // Read again in each round, because the list is a copy and would not follow the next
        // change.
        const auto units = LoadUtility::GetUnitsData();
        EXPECT_EQ(units[0].Motivation, step.plain) << step.value;
        EXPECT_EQ(units[1].Motivation, step.restful) << step.value;
        EXPECT_EQ(units[2], MakeUnit("AWAY", 1, {Trait::Restful})) << "adventurers away are never changed";
    }
    EXPECT_EQ(FileState(), LoadUtility::GetGameData());
}

// --- Gold -------------------------------------------------------------------------------

TEST_F(StateLayerTest, GoldFloorRefusesANegativeResultAndWritesNothing) {
    struct Case {
        int stored, add;
        int expected;
        bool refused;
    };
    // Exactly zero is allowed, so 5 - 5 passes and 0 - 1 is refused. At the top the sum is capped,
    // not refused: 2147483000 + 1000 is more than an int can hold and becomes 2147483647. The
    // smallest int added to 100 must be refused like any other negative result.
    const Case cases[] = {
        {5, -10, 5, true},  {5, -5, 0, false}, {0, 0, 0, false},        {0, -1, 0, true},
        {10, 90, 100, false}, {2147483000, 1000, 2147483647, false}, {100, -2147483647 - 1, 100, true},
    };
    for (const auto& c : cases) {
        SaveUtility::SetGold(c.stored);
        // Read after SetGold, whose own write must not be counted.
        const auto writes = Writes();
        const std::string error = ErrorText([&] { SaveUtility::AddGoldToSave(c.add); });
        EXPECT_EQ(error, c.refused ? "Gold less than 0" : "no error") << c.stored << " + " << c.add;
        EXPECT_EQ(LoadUtility::GetGold(), c.expected);
        EXPECT_EQ(FileState().gold, c.expected);
        // An accepted change writes once even when it adds nothing, as in the case 0 + 0.
        EXPECT_EQ(Writes() - writes, c.refused ? 0 : 1);
    }
    EXPECT_EQ(ErrorText([] { SaveUtility::SetGold(-1); }), "Gold less than 0");
    // The last case left 100, and the refused SetGold must not have touched it in the file.
    EXPECT_EQ(FileState().gold, 100);
}

// --- Roster -----------------------------------------------------------------------------

TEST_F(StateLayerTest, RosterOperationsMatchTheFirstExactId) {
    SaveUtility::AddUnitToSave(MakeUnit("A1"));
    SaveUtility::AddUnitToSave(MakeUnit("B2"));
    SaveUtility::AddUnitToSave(MakeUnit("A1", 3));  // a duplicate id: only the first is ever touched

    UnitData changed = MakeUnit("A1", 4);
    changed.Name = "Renamed";
    // The new record replaces the first A1 whole. Name and motivation differ from the stored ones,
    // so only the id can have matched.
    SaveUtility::UpdateUnitFromSave(changed);
    EXPECT_EQ(LoadUtility::GetUnitsData()[0], changed);
    EXPECT_EQ(LoadUtility::GetUnitsData()[2], MakeUnit("A1", 3));

    // The number is an amount to add, not the level to reach: 3 more gives level 4.
    SaveUtility::LeveUnitFromSave(MakeUnit("B2"), 3);
    EXPECT_EQ(LoadUtility::GetUnitsData()[1].Level, 4);

    // The record passed in no longer equals the renamed one, yet that one goes, since the id
    // decides. The second A1 stays and moves to index 1.
    SaveUtility::RemoveUnitFromSave(MakeUnit("A1"));
    ASSERT_EQ(LoadUtility::GetUnitsData().size(), 2u);
    EXPECT_EQ(LoadUtility::GetUnitsData()[0].Id, "B2");
    EXPECT_EQ(LoadUtility::GetUnitsData()[1], MakeUnit("A1", 3));
}

TEST_F(StateLayerTest, UnknownIdRewritesTheFileUnchanged) {
    SaveUtility::AddUnitToSave(MakeUnit("A1"));
    const std::string before = FileText();
    // Another case, a trailing space and an id nobody has: ids are compared exactly, with no
    // trimming or folding.
    for (const char* id : {"a1", "A1 ", "ZZ"}) {
        const auto writes = Writes();
        SaveUtility::RemoveUnitFromSave(MakeUnit(id));
        SaveUtility::UpdateUnitFromSave(MakeUnit(id, 1));
        // One write for the removal and one for the update. A call that finds nobody still saves,
        // and does not raise.
        EXPECT_EQ(Writes() - writes, 2);
        EXPECT_EQ(FileText(), before);
    }
}

// --- Records, deck and counters ----------------------------------------------------------

TEST_F(StateLayerTest, RecordsAreStoredAsCompactTextAndReadBackAsFreshCopies) {
    GuildData guild{3, 1, 7, {{ObjectiveType::EarnGold, 500}}};
    SaveUtility::SaveGuildData(guild);
    DayEndData dayEnd{10, 20, 0, 0, 0, 0, 5, true};
    SaveUtility::SaveDayEndData(dayEnd);
    QuestCompleteTracker tracker;
    tracker.CompletedQuest = {MakeQuest({"A", "B"})};
    SaveUtility::SaveQuestCompleteTracker(tracker);
    SaveUtility::SaveNGPBoughtItems({NGPStoreItem::LieDetector});

    const GameData file = FileState();
    // FileState gives the records read back from the file, FileTexts the text stored for each.
    // Both are checked, since a change of the stored form could still read back correctly.
    EXPECT_EQ(FileTexts().guildData, ToCompactJson(guild));
    // Perks are stored by their number, so renumbering NGPStoreItem would change what existing
    // saves mean.
    EXPECT_EQ(FileTexts().ngpBoughtItems, "[18]");
    EXPECT_EQ(file.guildData, guild);
    EXPECT_EQ(LoadUtility::GetGuildData(), guild);
    EXPECT_EQ(LoadUtility::GetDayEndData(), dayEnd);
    EXPECT_EQ(LoadUtility::GetQuestCompleteTracker(), tracker);

    auto copy = *LoadUtility::GetGuildData();
    copy.Level = 99;
    EXPECT_EQ(LoadUtility::GetGuildData()->Level, 3) << "a read record is the caller's copy";

    SaveUtility::ResetDayEndData();
    // After the reset the record is there with its default values; it does not become none.
    EXPECT_EQ(LoadUtility::GetDayEndData(), DayEndData{});
}

TEST_F(StateLayerTest, RosterReadsAreFreshCopiesThatFollowEveryChangeOfTheStoredText) {
    SaveUtility::AddUnitToSave(MakeUnit("A"));
    auto units = LoadUtility::GetUnitsData();
    // Both edits touch only the copy. The stored roster must still be the single unchanged A.
    units[0].Level = 40;
    units.push_back(MakeUnit("B"));
    EXPECT_EQ(LoadUtility::GetUnitsData(), std::vector<UnitData>{MakeUnit("A")});

    // A state committed whole, with a roster text made elsewhere, is what the next read sees.
    GameData data = LoadUtility::GetGameData();
    // Replaces the roster without going through the hire and remove calls, so a read that relied
    // on those to notice changes would still show A.
    data.units = std::vector<UnitData>{MakeUnit("C"), MakeUnit("D")};
    SaveUtility::SaveGameData(data);
    EXPECT_EQ(Ids(LoadUtility::GetUnitsData()), (std::vector<std::string>{"C", "D"}));
    SaveUtility::HardResetGame();
    EXPECT_TRUE(LoadUtility::GetUnitsData().empty());
    // The layer is stopped while the file is exchanged, and Start then has to load the new one.
    // The local data still holds C and D, although the hard reset emptied the stored roster.
    Stop();
    WriteFile(GameDataToJson(data));
    Start();
    EXPECT_EQ(Ids(LoadUtility::GetUnitsData()), (std::vector<std::string>{"C", "D"}));
}

TEST_F(StateLayerTest, OptionalRecordsReadAsNoneForEmptyTextNullAndMissingKey) {
    EXPECT_FALSE(LoadUtility::GetGuildData());
    EXPECT_FALSE(LoadUtility::GetQuestCompleteTracker());
    EXPECT_FALSE(LoadUtility::GetPaperDecisionsData());
    EXPECT_FALSE(LoadUtility::GetNGPBoughtItems());
    Stop();
    // The members hold text, so here null is a word inside a string and not a JSON null. The other
    // keys are left out altogether, and loading must accept that.
    WriteFile(R"({"guildData":"null","questCompleteTracker":"","ngpBoughtItems":"null","paperDecisionData":"null"})");
    Start();
    EXPECT_FALSE(LoadUtility::GetGuildData());
    EXPECT_FALSE(LoadUtility::GetQuestCompleteTracker());
    EXPECT_FALSE(LoadUtility::GetNGPBoughtItems());
    EXPECT_FALSE(LoadUtility::GetPaperDecisionsData());
    EXPECT_TRUE(LoadUtility::GetDayEndData()) << "a missing key takes its new-game value";
}

TEST_F(StateLayerTest, DeckIsStoredWithTypeNamesAndNoneAsNull) {
    ResumeData resume;
    resume.UnitData = MakeUnit("R1");
    RequestData request;
    request.Text = "Please \"help\"\nme";
    // One card of each kind, so reading back has to choose the right type three times. The
    // request's quote and line break must also survive being text inside text.
    const std::vector<PaperDecision> deck = {resume, request, MakeQuest({})};
    SaveUtility::SavePaperDecisions(deck);
    EXPECT_EQ(FileTexts().paperDecisionData, PaperDecisionsToText(deck));
    EXPECT_EQ(LoadUtility::GetPaperDecisionsData(), deck);

    // Allowed because the front card is an applicant. Only that card may change, which the
    // comparison of the second one confirms.
    SaveUtility::UpdateFrontRequestDataWithInvestigatePurchased();
    const auto stored = LoadUtility::GetPaperDecisionsData();
    // Stops the test before the dereference below if no deck came back.
    ASSERT_TRUE(stored);
    EXPECT_TRUE(std::get<ResumeData>(stored->front()).InvestigatePurchased);
    EXPECT_EQ((*stored)[1], deck[1]);

    SaveUtility::SavePaperDecisions(std::nullopt);
    EXPECT_EQ(FileTexts().paperDecisionData, "null");
    EXPECT_FALSE(LoadUtility::GetPaperDecisionsData());
    // A deck with no cards is not the same as no deck: it reads back as an empty list, while none
    // reads back as no value.
    SaveUtility::SavePaperDecisions(std::vector<PaperDecision>{});
    EXPECT_EQ(LoadUtility::GetPaperDecisionsData(), std::vector<PaperDecision>{});
}

TEST_F(StateLayerTest, InvestigatingANonApplicantFrontRaisesAndWritesNothing) {
    // No deck, an empty deck, a request in front and a quest in front. The third has an applicant
    // behind the request, which must not be picked instead.
    const std::optional<std::vector<PaperDecision>> decks[] = {
        std::nullopt, std::vector<PaperDecision>{}, std::vector<PaperDecision>{RequestData{}, ResumeData{}},
        std::vector<PaperDecision>{MakeQuest({})}};
    for (const auto& deck : decks) {
        SaveUtility::SavePaperDecisions(deck);
        // The count and the text are taken after the deck is saved, so whatever differs later
        // comes from the refused call.
        const auto writes = Writes();
        const std::string before = FileText();
        EXPECT_EQ(ErrorText([] { SaveUtility::UpdateFrontRequestDataWithInvestigatePurchased(); }),
                  "Unable to update request data due to incorrect type in save");
        EXPECT_EQ(Writes(), writes);
        EXPECT_EQ(FileText(), before);
    }
}

TEST_F(StateLayerTest, TreasureCountersHaveNoLowerBound) {
    // Nothing has set a cooldown yet, so it goes from 0 to -1 and is not held at zero.
    SaveUtility::DecrementTreasureChestCooldown();
    EXPECT_EQ(LoadUtility::GetTreasureData()->Cooldown, -1);
    SaveUtility::SetTreasureChestCooldown(3);
    SaveUtility::DecrementTreasureChestCooldown();
    SaveUtility::IncrementTreasureChestDayCount();
    SaveUtility::IncrementTreasureChestDayCount();
    // The cooldown is 3 - 1 = 2 and the day count 2. The two are kept apart: the reset below
    // clears the days and leaves the cooldown at 2.
    EXPECT_EQ(LoadUtility::GetTreasureData(), (TreasureChestData{2, 2}));
    SaveUtility::ResetTreasureChestDayCount();
    EXPECT_EQ(FileTexts().treasureChestData, ToCompactJson(TreasureChestData{2, 0}));
}

TEST_F(StateLayerTest, QuestsInProgressAgeAndAreRemovedByTheirFirstAdventurer) {
    SaveUtility::AddQuestToQuestsInProgress(MakeQuest({"A", "B"}));
    SaveUtility::AddQuestToQuestsInProgress(MakeQuest({"C", "D"}));
    SaveUtility::IncrementQuestInProgressDay();
    SaveUtility::IncrementQuestInProgressDay();
    // One call ages all the quests in progress together, so both show two days after two calls.
    for (const auto& quest : LoadUtility::GetQuestsInProgress()) EXPECT_EQ(quest.DaysElapsed, 2);

    // D is the first adventurer of the quest passed in but the second of the stored one. The
    // stored quest is still found, so the id is looked for beyond its first place.
    SaveUtility::RemoveQuestFromQuestsInProgress(MakeQuest({"D"}));
    ASSERT_EQ(LoadUtility::GetQuestsInProgress().size(), 1u);
    EXPECT_EQ(LoadUtility::GetQuestsInProgress()[0].Unit1Id, "A");
    // A quest that names nobody matches nothing, so the remaining one stays.
    SaveUtility::RemoveQuestFromQuestsInProgress(MakeQuest({}));
    EXPECT_EQ(LoadUtility::GetQuestsInProgress().size(), 1u);
}

TEST_F(StateLayerTest, TheDayStopsAtTheLastReachableDay) {
    // Past it, the next start would find the day out of range and repair the save.
    SaveUtility::SaveDay(MAX_DAY - 1);
    SaveUtility::IncrementDayAndSave();
    // The first step reaches MAX_DAY; this one must leave the day there without raising.
    SaveUtility::IncrementDayAndSave();
    EXPECT_EQ(FileState().day, MAX_DAY);
}

TEST_F(StateLayerTest, NumbersAndFlagsAreStored) {
    SaveUtility::IncrementDayAndSave();
    SaveUtility::IncrementDayAndSave();
    // A new run has room for 3, and 3 + 2 + 5 gives the 10 expected below. The day likewise starts
    // at 1 and is 3 after two steps.
    SaveUtility::AddUnitCapacity(2);
    SaveUtility::IncrementUnitCapcityBy5();
    SaveUtility::IncrementUnitSlotsBought();
    // As the end of a run leaves it: the highest day reached is the run's.
    SaveUtility::SetValueToAchievementData(Achievement::DayHighest, 3);
    SaveUtility::SaveNewGamePlusStore(true);
    SaveUtility::SetGameOverChanceUsed(true);
    SaveUtility::SetDailyBonusRewarded(true);
    SaveUtility::SetBonusSlotAvailable(false);
    SaveUtility::SetTutorialComplete(true);
    SaveUtility::SetTutorialGameOverComplete(true);
    // Loads everything from disk again, so the getters below show what was stored and not what was
    // still in memory.
    Restart();
    EXPECT_EQ(LoadUtility::GetDay(), 3);
    EXPECT_EQ(LoadUtility::GetUnitCapacity(), 10);
    EXPECT_EQ(LoadUtility::GetUnitSlotsBought(), 1);
    EXPECT_TRUE(LoadUtility::GetNewGamePlusStore());
    EXPECT_TRUE(LoadUtility::GetGameOverChanceUsed());
    EXPECT_TRUE(LoadUtility::GetDailyBonusRewarded());
    EXPECT_FALSE(LoadUtility::GetBonusSlotAvailable());
    EXPECT_TRUE(LoadUtility::GetTutorialComplete());
    EXPECT_TRUE(LoadUtility::GetTutorialGameOverComplete());
    // These calls set a value outright where the earlier ones added to it: 9, 4 and 0 replace 3,
    // 10 and 1.
    SaveUtility::SaveDay(9);
    SaveUtility::SaveUnitCapacity(4);
    SaveUtility::SetUnitSlotsBought(0);
    EXPECT_EQ(FileState().day, 9);
    EXPECT_EQ(FileState().unitCapacity, 4);
    EXPECT_EQ(FileState().unitSlotsBought, 0);
}

// --- Achievements -----------------------------------------------------------------------

TEST_F(StateLayerTest, AchievementProgressIsSavedAndCheckpointsAreReported) {
    std::vector<std::pair<Achievement, int>> reached;
    // Called with the achievement and the checkpoint it reached. The list keeps the order of the
    // calls, which the comparison below relies on.
    SaveUtility::current->achievementCheckPointReached = [&](Achievement a, int c) { reached.emplace_back(a, c); };

    // A single change can pass several checkpoints: 3000 is beyond both 1000 and 2500, and each is
    // reported once, the lower first.
    SaveUtility::AddValueToAchievementData(Achievement::GoldEarnedTotal, 3000);
    EXPECT_EQ(Progress(Achievement::GoldEarnedTotal), 3000);
    EXPECT_EQ(reached, (std::vector<std::pair<Achievement, int>>{{Achievement::GoldEarnedTotal, 1000},
                                                                 {Achievement::GoldEarnedTotal, 2500}}));

    // Raising to a value below the stored progress changes and writes nothing.
    SaveUtility::SetValueToAchievementData(Achievement::DayHighest, 10);
    const auto writes = Writes();
    // This call only raises progress. With 4 below the stored 10 there is nothing to save, so not
    // even an unchanged file is written.
    SaveUtility::SetValueToAchievementData(Achievement::DayHighest, 4);
    EXPECT_EQ(Writes(), writes);
    EXPECT_EQ(Progress(Achievement::DayHighest), 10);

    // Stores the entry with its complete flag set, which is what makes the addition below have no
    // effect.
    SaveUtility::UpdateAchievementData({Achievement::HireAllClasses, 1, true});
    EXPECT_EQ(FileState().achievementData, LoadUtility::GetGameData().achievementData);
    SaveUtility::AddValueToAchievementData(Achievement::HireAllClasses, 1);
    EXPECT_EQ(Progress(Achievement::HireAllClasses), 1) << "a complete entry no longer changes";
}

// --- Resets -----------------------------------------------------------------------------

TEST_F(StateLayerTest, RunResetKeepsAchievementsAndTutorialAndHardResetStartsAfresh) {
    SaveUtility::SetTutorialComplete(true);
    SaveUtility::AddValueToAchievementData(Achievement::DaysTotal, 7);
    SaveUtility::AddUnitToSave(MakeUnit("A"));
    // Gold, day and roster are all moved off their starting values, so the reset has something to
    // undo.
    SaveUtility::SetGold(3);
    SaveUtility::IncrementDayAndSave();

    SaveUtility::ResetGame();
    // Read from the file, so the reset is shown to have been saved. The run is back at day 0 with
    // 1000 gold and no adventurers, while the tutorial flag and the 7 days counted remain.
    GameData file = FileState();
    EXPECT_EQ(file.day, 0);
    EXPECT_EQ(file.gold, 1000);
    EXPECT_EQ(FileTexts().units, "[]");
    EXPECT_TRUE(file.tutorialComplete);
    EXPECT_EQ(Progress(Achievement::DaysTotal), 7);
    EXPECT_EQ(file, LoadUtility::GetGameData());
    EXPECT_FALSE(SaveUtility::current->resetGame);

    SaveUtility::HardResetGame();
    // A hard reset keeps nothing: the whole state, with achievements and tutorial, equals a
    // default GameData both on disk and in memory.
    EXPECT_EQ(FileState(), GameData{});
    EXPECT_EQ(LoadUtility::GetGameData(), GameData{});
    EXPECT_FALSE(SaveUtility::current->hardResetGame);
}
