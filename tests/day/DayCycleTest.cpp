/*
 * Saves a small state, calls UtilGeneral::TransitionToNextDay once and reads the result back
 * through LoadUtility. No frames are run after the call, so what is checked has changed by the
 * time it returns, with the fade still going. One test covers the day, quests and chest; the
 * others cover how motivation recovers.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "DayEndFixture.h"
#include "day/UtilGeneral.h"
#include "records/NGPStoreItem.h"
#include "records/TreasureChestData.h"

// The night between two days: what the saved state holds when the curtain closes.
class DayCycleTest : public DayEndFixture {
protected:
    static int MotivationOf(const std::string& id) {
        for (const auto& unit : LoadUtility::GetUnitsData()) {
            if (unit.Id == id) return unit.Motivation;
        }
        // No case expects -1, so a missing adventurer fails the comparison.
        return -1;
    }
};

TEST_F(DayCycleTest, NightAdvancesTheDayAgesQuestsAndResetsTheChestCount) {
    SaveUtility::SaveDay(4);
    SaveUtility::AddUnitToSave(MakeUnit("u1", 5));
    QuestData quest = MakeQuest({"u1"});
    // One day elapsed becomes two, still below the Time of 3 that MakeQuest sets, so the quest
    // must remain in the list.
    quest.DaysElapsed = 1;
    SaveUtility::AddQuestToQuestsInProgress(quest);
    TreasureChestData chest;
    // The night must leave the cooldown at 2; only the day count beside it goes back to 0.
    chest.Cooldown = 2;
    chest.RegularChestDayCount = 3;
    SaveUtility::SaveTreasureChestData(chest);
    const int daysTotal = Progress(Achievement::DaysTotal);

    UtilGeneral::TransitionToNextDay();

    EXPECT_EQ(LoadUtility::GetDay(), 5);
    EXPECT_EQ(Progress(Achievement::DaysTotal), daysTotal + 1);
    ASSERT_EQ(LoadUtility::GetQuestsInProgress().size(), 1u);
    EXPECT_EQ(LoadUtility::GetQuestsInProgress()[0].DaysElapsed, 2);
    ASSERT_TRUE(LoadUtility::GetTreasureData());
    EXPECT_EQ(LoadUtility::GetTreasureData()->RegularChestDayCount, 0);
    EXPECT_EQ(LoadUtility::GetTreasureData()->Cooldown, 2);
    EXPECT_EQ(fade->text.Text(), "Day 5");
    EXPECT_TRUE(FadeTransition::IsFadeInProgress());
}

struct RestCase {
    const char* name;
    bool motivationPlus;
    bool restful;
    bool away;
    int evening;
    int morning;
};

class OvernightMotivationTest : public DayCycleTest, public ::testing::WithParamInterface<RestCase> {};

TEST_P(OvernightMotivationTest, GuildRestsOvernight) {
    const RestCase& c = GetParam();
    // The perk is second in the list, so it has to be found among other purchases.
    if (c.motivationPlus) SaveUtility::SaveNGPBoughtItems({NGPStoreItem::QuestGold10, NGPStoreItem::MotivationPlus});
    std::vector<Trait> traits;
    if (c.restful) traits.push_back(Trait::Restful);
    SaveUtility::AddUnitToSave(MakeUnit("u1", c.evening, traits));
    if (c.away) SaveUtility::AddQuestToQuestsInProgress(MakeQuest({"u1"}));

    UtilGeneral::TransitionToNextDay();
    EXPECT_EQ(MotivationOf("u1"), c.morning);
}

// The flags are motivationPlus, restful and away, followed by evening and morning motivation. A
// night gives 2, and the perk and the trait add 1 each: 1 + 2 + 1 + 1 = 5. From 4 the sum would be
// 8, held at 5. An adventurer on a quest gains nothing, even with both bonuses.
INSTANTIATE_TEST_SUITE_P(
    Nights, OvernightMotivationTest,
    ::testing::Values(RestCase{"Plain", false, false, false, 1, 3}, RestCase{"MotivationPlus", true, false, false, 1, 4},
                      RestCase{"Restful", false, true, false, 1, 4},
                      RestCase{"MotivationPlusAndRestful", true, true, false, 1, 5},
                      RestCase{"CappedAtFive", true, true, false, 4, 5},
                      RestCase{"AwayOnAQuest", true, true, true, 1, 1},
                      RestCase{"AwayOnAQuestPlain", false, false, true, 2, 2}),
    [](const auto& info) { return std::string(info.param.name); });

// Guards against counting just any purchase as rest: 1 becomes 3, as in the Plain case.
TEST_F(DayCycleTest, OtherPerksDoNotAddRest) {
    SaveUtility::SaveNGPBoughtItems({NGPStoreItem::DailyGold10});
    SaveUtility::AddUnitToSave(MakeUnit("u1", 1));
    UtilGeneral::TransitionToNextDay();
    EXPECT_EQ(MotivationOf("u1"), 3);
}
