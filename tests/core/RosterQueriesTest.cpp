/*
 * Checks the rules and roster questions that other code reads from UtilGeneral and
 * MotivationImageClickDetection. The first tests work on values made on the spot and need no game.
 * Those on RosterQueryTest start one, put units and quests in through SaveUtility and then ask
 * UtilGeneral, so the answers come from the saved state. Expected lists are compared with their
 * order.
 */
#include "day/UtilGeneral.h"

#include <gtest/gtest.h>

#include <numeric>
#include <string>
#include <vector>

#include "../ErrorText.h"
#include "../core/StateFixture.h"
#include "platform/GameError.h"
#include "units/MotivationImageClickDetection.h"

class RosterQueryTest : public StateFixture {
protected:
    void SetUp() override {
        StateFixture::SetUp();
        Start();
    }
    // The count may exceed the capacity, as 11 units in 10 places do below, so this relies on
    // AddUnitToSave accepting a unit beyond it. Ids run from U0 upward.
    void Roster(int count, int capacity) {
        SaveUtility::SaveUnitCapacity(capacity);
        for (int i = 0; i < count; ++i) SaveUtility::AddUnitToSave(MakeUnit("U" + std::to_string(i)));
    }
};

TEST(ExperienceCurveTest, MaxExpAtLevel) {
    // The rows fit level * (level + 1) / 2 + 2: level 10 gives 55 + 2 = 57. Level 100000 would
    // give 5000050002, more than an int holds, so the answer there is the largest int.
    const std::pair<int, int> table[] = {{1, 3}, {2, 5}, {3, 8}, {4, 12}, {5, 17}, {10, 57}, {0, 2},
                                         {100000, 2147483647}};
    for (const auto& [level, exp] : table) EXPECT_EQ(UtilGeneral::GetMaxExpAtLevel(level), exp) << level;
    UnitData unit;
    unit.Level = 3;
    EXPECT_EQ(UtilGeneral::GetMaxExp(unit), 8);
}

TEST(UnitStatTest, FirstAffinityOfTheTypeOrZero) {
    UnitData unit;
    // Water stands twice; the answer must be the first value, 2, and neither the larger 9 nor the
    // sum 11.
    unit.Affinities = {{AffinityType::Earth, 3}, {AffinityType::Water, 2}, {AffinityType::Water, 9}};
    EXPECT_EQ(UtilGeneral::GetUnitStat(unit, AffinityType::Fire), 0);
    EXPECT_EQ(UtilGeneral::GetUnitStat(unit, AffinityType::Water), 2);
    EXPECT_EQ(UtilGeneral::GetUnitStat(unit, AffinityType::Earth), 3);
}

TEST(MotivationModifierTest, EachLevelAndOutOfRange) {
    // Levels 3 and 4 share a modifier, and a level outside 0 to 5 gives 0 on either side.
    const std::pair<int, int> table[] = {{0, -50}, {1, -20}, {2, 0}, {3, 10}, {4, 10}, {5, 30}, {6, 0}, {7, 0}, {-1, 0}};
    for (const auto& [motivation, modifier] : table) {
        EXPECT_EQ(MotivationImageClickDetection::GetMotivationModifier(motivation), modifier) << motivation;
    }
}

TEST(ShuffleTest, SwapsFromTheBackWithEachDraw) {
    std::vector<int> list = {0, 1, 2, 3};
    std::vector<std::pair<int, int>> asked;
    const int draws[] = {0, 2, 1};
    int next = 0;
    // The upper bound is exclusive: {0, 4} asks for a place from 0 to 3. Four elements need three
    // draws, as the last one left has nowhere to go.
    UtilGeneral::Shuffle(list, [&](int lo, int hi) {
        asked.emplace_back(lo, hi);
        return draws[next++];
    });
    // n=4: k=0 swaps 0 and 3; n=3: k=2 swaps 2 with itself; n=2: k=1 swaps 1 with itself.
    EXPECT_EQ(list, (std::vector<int>{3, 1, 2, 0}));
    EXPECT_EQ(asked, (std::vector<std::pair<int, int>>{{0, 4}, {0, 3}, {0, 2}}));

    for (std::vector<int> tiny : {std::vector<int>{}, std::vector<int>{7}}) {
        const auto before = tiny;
        // With fewer than two elements there is nothing to swap, so a call for a number would fail
        // the test by throwing.
        UtilGeneral::Shuffle(tiny, [](int, int) -> int { throw std::logic_error("no draw expected"); });
        EXPECT_EQ(tiny, before);
    }

    // A fixed seed makes the shuffled order the same in each run, so the check that it differs
    // from the sorted one cannot fail by chance.
    Random::Seed(7);
    std::vector<int> seeded(20);
    std::iota(seeded.begin(), seeded.end(), 0);
    UtilGeneral::Shuffle(seeded);
    std::vector<int> sorted = seeded;
    std::sort(sorted.begin(), sorted.end());
    EXPECT_EQ(sorted[19], 19);
    EXPECT_NE(seeded, sorted);
}

TEST_F(RosterQueryTest, UnitFromIdIsAnExactMatchCopyOrTheError) {
    Roster(2, 5);
    EXPECT_EQ(UtilGeneral::GetUnitDataFromId("U1"), MakeUnit("U1"));
    // Case counts in an id, and the message repeats the id that was asked for.
    EXPECT_EQ(ErrorText([] { UtilGeneral::GetUnitDataFromId("u1"); }), "No unit with id: u1");
    EXPECT_EQ(ErrorText([] { UtilGeneral::GetUnitDataFromId(""); }), "No unit with id: ");
    auto copy = UtilGeneral::GetUnitDataFromId("U0");
    copy.Level = 50;
    EXPECT_EQ(UtilGeneral::GetUnitDataFromId("U0").Level, 1);
}

TEST_F(RosterQueryTest, CapacityQueries) {
    struct Case {
        int count, capacity;
        bool near;
        int free;
        const char* atMax;  // "true", "false" or the error text
    };
    // Near begins at two free slots: 8 of 10 is near, while 7 of 10 and 0 of 3 are not. Beyond the
    // capacity the free count goes negative, and only the question about the maximum answers with
    // an error.
    const Case cases[] = {
        {8, 10, true, 2, "false"}, {7, 10, false, 3, "false"}, {10, 10, true, 0, "true"},
        {11, 10, true, -1, "11 units exceeds capacity: 10"}, {0, 0, true, 0, "true"}, {0, 3, false, 3, "false"},
        {3, 3, true, 0, "true"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::to_string(c.count) + " of " + std::to_string(c.capacity));
        // Clears the units of the previous row, which would otherwise be counted with this one and
        // have the same ids.
        SaveUtility::HardResetGame();
        Roster(c.count, c.capacity);
        EXPECT_EQ(UtilGeneral::IsNearUnitCapacity(), c.near);
        EXPECT_EQ(UtilGeneral::GetFreeUnitSlotsCount(), c.free);
        std::string atMax;
        try {
            atMax = UtilGeneral::IsAtMaxUnitCapacity() ? "true" : "false";
        } catch (const GameError& error) {
            atMax = error.what();
        }
        EXPECT_EQ(atMax, c.atMax);
    }
}

TEST_F(RosterQueryTest, AvailabilityFatigueAndQuests) {
    SaveUtility::SaveUnitCapacity(10);
    SaveUtility::AddUnitToSave(MakeUnit("FREE"));
    SaveUtility::AddUnitToSave(MakeUnit("TIRED", 1, {}, true));
    SaveUtility::AddUnitToSave(MakeUnit("AWAY_TIRED", 1, {}, true));
    SaveUtility::AddUnitToSave(MakeUnit("AWAY"));
    SaveUtility::AddUnitToSave(MakeUnit("LAST"));
    // Only slots 2 and 4 are filled, so the search has to look past unfilled ones; the second
    // quest's empty id must not be listed as a unit.
    QuestData pair = MakeQuest({});
    pair.Unit2Id = "AWAY";
    pair.Unit4Id = "AWAY_TIRED";
    QuestData emptySlots = MakeQuest({});
    emptySlots.Unit1Id = "";
    SaveUtility::AddQuestToQuestsInProgress(pair);
    SaveUtility::AddQuestToQuestsInProgress(emptySlots);

    EXPECT_EQ(UtilGeneral::GetIdsOfUnitsInQuest(), (std::vector<std::string>{"AWAY", "AWAY_TIRED"}));
    EXPECT_TRUE(UtilGeneral::IsUnitInQuest(MakeUnit("AWAY")));
    EXPECT_FALSE(UtilGeneral::IsUnitInQuest(MakeUnit("FREE")));
    EXPECT_EQ(Ids(UtilGeneral::GetAvailableUnits()), (std::vector<std::string>{"FREE", "LAST"}));
    // With true, tired units that are away on a quest are left out; with false they are listed
    // too.
    EXPECT_EQ(Ids(UtilGeneral::GetFatiguedUnits(true)), (std::vector<std::string>{"TIRED"}));
    EXPECT_EQ(Ids(UtilGeneral::GetFatiguedUnits(false)), (std::vector<std::string>{"TIRED", "AWAY_TIRED"}));
    EXPECT_FALSE(UtilGeneral::IsAllUnitsUnavailable());

    // Once these two are gone, each unit left is tired, away or both, so nobody can be sent out
    // although the roster is not empty.
    SaveUtility::RemoveUnitFromSave(MakeUnit("FREE"));
    SaveUtility::RemoveUnitFromSave(MakeUnit("LAST"));
    EXPECT_TRUE(UtilGeneral::IsAllUnitsUnavailable());
    SaveUtility::HardResetGame();
    EXPECT_TRUE(UtilGeneral::IsAllUnitsUnavailable()) << "an empty roster has nobody available";
}

TEST_F(RosterQueryTest, GenderCountsUseTheCapacityForMales) {
    SaveUtility::SaveUnitCapacity(10);
    const char* portraits[] = {"female1.png", "male2.png", "female12.png", "Female3.png", "female7.png"};
    int i = 0;
    // Three names begin with a lower-case "female"; the capital in Female3.png keeps it out. The
    // male figure is the capacity of 10 less those 3, not a count of the units added.
    for (const char* portrait : portraits) {
        UnitData unit = MakeUnit("U" + std::to_string(i++));
        unit.ImageFileName = portrait;
        SaveUtility::AddUnitToSave(unit);
    }
    EXPECT_EQ(UtilGeneral::GetFemaleCount(), 3);
    EXPECT_EQ(UtilGeneral::GetMaleCount(), 7);
}
