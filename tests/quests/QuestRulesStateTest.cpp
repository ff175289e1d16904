/*
 * Tests the shorter QuestRules calls, which take perks or party members from saved state instead
 * of arguments; the fixture therefore starts the game before each test.
 */
#include <gtest/gtest.h>

#include "../core/StateFixture.h"
#include "platform/GameError.h"
#include "quests/QuestRules.h"

namespace {

class QuestRulesState : public StateFixture {
protected:
    void SetUp() override {
        StateFixture::SetUp();
        Start();
    }
};

}  // namespace

TEST_F(QuestRulesState, PerksBoughtForTheRunCount) {
    QuestData quest;
    quest.ReqWater = 9;
    const std::vector<UnitData> party = {MakeUnit("A1", 2)};
    EXPECT_EQ(QuestRules::EvaluateParty(quest, party).SuccessChance, 0);  // no store visit yet
    SaveUtility::SaveNGPBoughtItems({NGPStoreItem::QuestSuccess10, NGPStoreItem::QuestSuccess5});
    EXPECT_EQ(QuestRules::EvaluateParty(quest, party).SuccessChance, 15);
}

TEST_F(QuestRulesState, GoldUsesTheRosterAsItIsNow) {
    UnitData worker = MakeUnit("A1", 5, {Trait::HardWorker});
    SaveUtility::AddUnitToSave(worker);
    SaveUtility::AddUnitToSave(MakeUnit("A2", 5, {Trait::Greedy}));
    QuestData quest = MakeQuest({"A1", "A2"});
    quest.RewardGold = 100;
    quest.Time = 1;
    // Only Greedy counts so far: 100 x 0.95 = 95. HardWorker adds its tenth only at low
    // motivation.
    EXPECT_EQ(QuestRules::GetGoldWithUnitTraits(quest), 95);

    // The hard worker has lost heart since the party was put together: the roster counts.
    worker.Motivation = 2;
    // The quest names its members by id, so the changed copy has no effect until it is written
    // back to the roster.
    SaveUtility::UpdateUnitFromSave(worker);
    EXPECT_EQ(QuestRules::GetGoldWithUnitTraits(quest), 105);  // 1 + 0.1 - 0.05 lies just above 1.05
}

TEST_F(QuestRulesState, AnIdNotOnTheRosterIsAnError) {
    SaveUtility::AddUnitToSave(MakeUnit("A1"));
    // A1 is on the roster, so the error has to come from the second id and name it.
    const QuestData quest = MakeQuest({"A1", "GONE"});
    try {
        QuestRules::GetGoldWithUnitTraits(quest);
        FAIL() << "expected an error";
    } catch (const GameError& error) {
        EXPECT_STREQ(error.what(), "No unit with id: GONE");
    }
}
