/*
 * Pins down how achievement progress is stored, raised and turned into points. NewAchievementList
 * makes one entry per achievement in enum order; AddValueToAchievement and SetValueToAchievement
 * change an entry in place and return whether to save and which checkpoints were passed. The
 * ladders from GetAchievementCheckPoints decide those checkpoints, the completion flag and the
 * points. Many expected numbers here come straight from the ladders, so a change to a ladder has
 * to be followed through these tests.
 */
#include <gtest/gtest.h>

#include "platform/GameError.h"
#include "records/Achievement.h"

namespace {

// The enum value serves as the index, which holds only while the list is complete and in enum
// order. A short list makes at() throw instead of reading past the end.
int ProgressOf(const std::vector<AchievementData>& list, Achievement achievement) {
    return list.at(static_cast<std::size_t>(achievement)).Progress;
}
bool IsCompleteOf(const std::vector<AchievementData>& list, Achievement achievement) {
    return list.at(static_cast<std::size_t>(achievement)).IsComplete;
}

// Each test gets its own new list, so progress made in one does not reach another.
class AchievementProgress : public ::testing::Test {
protected:
    std::vector<AchievementData> list = NewAchievementList();
};

}  // namespace

TEST(AchievementList, NewGameListHasEveryAchievementAtZero) {
    auto list = NewAchievementList();
    ASSERT_EQ(list.size(), 29u);
    for (int i = 0; i < 29; ++i) {
        EXPECT_EQ(list[static_cast<std::size_t>(i)], (AchievementData{static_cast<Achievement>(i), 0, false}));
    }
    std::string text = ToCompactJson(list);
    std::string expected = "[";
    for (int i = 0; i < 29; ++i) {
        if (i > 0) expected += ",";
        expected += R"({"Achievement":)" + std::to_string(i) + R"(,"Progress":0,"IsComplete":false})";
    }
    EXPECT_EQ(text, expected + "]");
    EXPECT_EQ(FromJsonText<std::vector<AchievementData>>(text), list);
    // The values run from 0 to 28, so 29 is the first one refused. The second text is refused
    // because its flag is the number 0 and not a JSON boolean.
    EXPECT_THROW(FromJsonText<std::vector<AchievementData>>(R"([{"Achievement":29,"Progress":0,"IsComplete":false}])"),
                 GameError);
    EXPECT_THROW(FromJsonText<std::vector<AchievementData>>(R"([{"Achievement":1,"Progress":0,"IsComplete":0}])"),
                 GameError);
}

TEST(AchievementList, EqualityAndHash) {
    AchievementData a{Achievement::GuildLevel, 7, true};
    // GuildLevel is 28, so the sum is 206839 + 14812 + 161 + 1 = 221813. The factors fit a hash
    // that starts at 17 and multiplies by 23 before adding each of the three fields: 17 * 23 * 23
    // * 23 = 206839.
    EXPECT_EQ(a.GetHashCode(), 206839 + 529 * 28 + 23 * 7 + 1);
    EXPECT_EQ((AchievementData{Achievement::DayHighest, 0, false}.GetHashCode()), 206839);
    EXPECT_NE(a, (AchievementData{Achievement::GuildLevel, 7, false}));
    EXPECT_NE(a, (AchievementData{Achievement::GuildLevel, 8, true}));
    EXPECT_NE(a, (AchievementData{Achievement::HireAllClasses, 7, true}));
    // Wraps at 32 bits instead of overflowing.
    AchievementData huge{Achievement::GoldEarnedTotal, 2147483647, false};
    // The expected value is worked out in unsigned arithmetic, where wrapping is defined; the same
    // sum in int would be undefined behaviour. It comes to 2147693109, which is -2147274187 as an
    // int.
    EXPECT_EQ(huge.GetHashCode(), static_cast<int>(206839u + 529u * 5u + 23u * 2147483647u));
}

TEST(AchievementList, Ladders) {
    EXPECT_EQ(GetAchievementCheckPoints(Achievement::DayHighest).size(), 33u);
    EXPECT_EQ(GetAchievementCheckPoints(Achievement::AcceptsTotal).size(), 29u);
    EXPECT_EQ(GetAchievementCheckPoints(Achievement::UnitsHiredHighest).back(), 9999);
    EXPECT_EQ(GetAchievementCheckPoints(Achievement::GoldEarnedTotal).back(), 9999999);
    EXPECT_EQ(GetAchievementCheckPoints(Achievement::GameOversCount).size(), 34u);
    EXPECT_EQ(GetAchievementCheckPoints(Achievement::GameOversCount).front(), 1);
    EXPECT_EQ(GetAchievementCheckPoints(Achievement::HighestLevelUnit).size(), 18u);
    EXPECT_EQ(GetAchievementCheckPoints(Achievement::GuildLevel).size(), 14u);
    EXPECT_EQ(GetAchievementCheckPoints(Achievement::HireUnitWith3PositiveTraits), std::vector<int>{1});
    // A value outside the enum gets an empty ladder, not an exception.
    EXPECT_TRUE(GetAchievementCheckPoints(static_cast<Achievement>(29)).empty());
    for (int i = 0; i < 29; ++i) {
        const auto& ladder = GetAchievementCheckPoints(static_cast<Achievement>(i));
        EXPECT_TRUE(std::is_sorted(ladder.begin(), ladder.end()));
        // Sorted and without equal neighbours means strictly rising, so no checkpoint can be
        // counted twice for one value.
        EXPECT_EQ(std::adjacent_find(ladder.begin(), ladder.end()), ladder.end());
    }
    EXPECT_EQ(GetAchievementEnumName(Achievement::ThievesHired), "ThievesHired");
    // A value without a name falls back to its number as text.
    EXPECT_EQ(GetAchievementEnumName(static_cast<Achievement>(40)), "40");
}

TEST_F(AchievementProgress, OneLargeGainPassesSeveralCheckPoints) {
    // Going from 0 to 3000 passes 1000 and 2500 but not 5000, so two checkpoints are reported and
    // two points earned.
    auto result = AddValueToAchievement(list, Achievement::GoldEarnedTotal, 3000);
    EXPECT_TRUE(result.Save);
    EXPECT_EQ(result.ReachedCheckPoints, (std::vector<int>{1000, 2500}));
    EXPECT_EQ(ProgressOf(list, Achievement::GoldEarnedTotal), 3000);
    EXPECT_EQ(GetAchievementPoints(list), 2);

    // A checkpoint is reported once, when it is passed, not again.
    result = AddValueToAchievement(list, Achievement::GoldEarnedTotal, 2000);
    EXPECT_EQ(result.ReachedCheckPoints, std::vector<int>{5000});
    // Adding 0 still asks for a save, although nothing was gained.
    result = AddValueToAchievement(list, Achievement::GoldEarnedTotal, 0);
    EXPECT_TRUE(result.Save);
    EXPECT_TRUE(result.ReachedCheckPoints.empty());
}

TEST_F(AchievementProgress, ReachingTheCheckPointExactlyCounts) {
    // 9 is one short of the first checkpoint and 1 more lands on it: the comparison includes the
    // checkpoint itself.
    EXPECT_EQ(AddValueToAchievement(list, Achievement::DaysTotal, 9).ReachedCheckPoints, std::vector<int>{});
    EXPECT_EQ(AddValueToAchievement(list, Achievement::DaysTotal, 1).ReachedCheckPoints, std::vector<int>{10});
    EXPECT_EQ(ProgressOf(list, Achievement::DaysTotal), 10);
}

TEST_F(AchievementProgress, OneTimeAchievementCompletesAndThenStays) {
    auto result = AddValueToAchievement(list, Achievement::HireUnitWith3PositiveTraits, 1);
    EXPECT_EQ(result.ReachedCheckPoints, std::vector<int>{1});
    EXPECT_TRUE(IsCompleteOf(list, Achievement::HireUnitWith3PositiveTraits));
    // The ladder has the single step 1, so the first gain completes the entry. From then on its
    // progress is frozen at 1, for adding as well as for setting, while Save stays true.
    result = AddValueToAchievement(list, Achievement::HireUnitWith3PositiveTraits, 1);
    EXPECT_TRUE(result.Save);
    EXPECT_TRUE(result.ReachedCheckPoints.empty());
    EXPECT_EQ(ProgressOf(list, Achievement::HireUnitWith3PositiveTraits), 1);
    result = SetValueToAchievement(list, Achievement::HireUnitWith3PositiveTraits, 50);
    EXPECT_TRUE(result.Save);
    EXPECT_EQ(ProgressOf(list, Achievement::HireUnitWith3PositiveTraits), 1);
}

TEST_F(AchievementProgress, LastCheckPointCompletes) {
    // 9998 is one below the last checkpoint. The flag depends on that last step alone, however
    // many earlier ones were passed.
    SetValueToAchievement(list, Achievement::UnitsHiredHighest, 9998);
    EXPECT_FALSE(IsCompleteOf(list, Achievement::UnitsHiredHighest));
    auto result = SetValueToAchievement(list, Achievement::UnitsHiredHighest, 9999);
    EXPECT_EQ(result.ReachedCheckPoints, std::vector<int>{9999});
    EXPECT_TRUE(IsCompleteOf(list, Achievement::UnitsHiredHighest));
    AddValueToAchievement(list, Achievement::GoldEarnedTotal, 9999999);
    EXPECT_TRUE(IsCompleteOf(list, Achievement::GoldEarnedTotal));
}

// Setting keeps the highest value seen. A lower or equal value changes nothing and returns Save
// false, unlike adding 0, which returns true.
TEST_F(AchievementProgress, SetOnlyRaises) {
    SetValueToAchievement(list, Achievement::GuildLevel, 3);
    EXPECT_EQ(ProgressOf(list, Achievement::GuildLevel), 3);
    auto lower = SetValueToAchievement(list, Achievement::GuildLevel, 2);
    EXPECT_FALSE(lower.Save);
    EXPECT_TRUE(lower.ReachedCheckPoints.empty());
    EXPECT_EQ(ProgressOf(list, Achievement::GuildLevel), 3);
    auto same = SetValueToAchievement(list, Achievement::GuildLevel, 3);
    EXPECT_FALSE(same.Save);
    // The jump starts at 3, so the steps above 3 up to and including 20 are reported, and lower
    // ones are not reported again.
    auto higher = SetValueToAchievement(list, Achievement::GuildLevel, 20);
    EXPECT_TRUE(higher.Save);
    EXPECT_EQ(higher.ReachedCheckPoints, (std::vector<int>{5, 10, 15, 20}));
}

TEST_F(AchievementProgress, MissingEntryChangesNothingButIsSaved) {
    // With the entry gone, every later one sits one place too early. That the list stays unchanged
    // shows that entries are found by their Achievement field and not by index.
    list.erase(list.begin() + static_cast<int>(Achievement::QuestFailed));
    const auto before = list;
    EXPECT_TRUE(AddValueToAchievement(list, Achievement::QuestFailed, 50).Save);
    EXPECT_TRUE(SetValueToAchievement(list, Achievement::QuestFailed, 50).Save);
    EXPECT_EQ(list, before);
    EXPECT_EQ(GetAchievementPoints(list), 0);
    std::vector<AchievementData> empty;
    EXPECT_TRUE(AddValueToAchievement(empty, Achievement::DayHighest, 1).Save);
    EXPECT_TRUE(empty.empty());
}

TEST_F(AchievementProgress, FirstEntryOfADuplicatedAchievementIsUsed) {
    // DayHighest is 0, so the list now has it at both ends. The search stops at the front one and
    // the copy at the back stays at 0.
    list.push_back(AchievementData{Achievement::DayHighest, 0, false});
    AddValueToAchievement(list, Achievement::DayHighest, 30);
    EXPECT_EQ(list.front().Progress, 30);
    EXPECT_EQ(list.back().Progress, 0);
}

TEST_F(AchievementProgress, ProgressStopsAtTheLimitsInsteadOfWrapping) {
    // The progress is written directly, so IsComplete stays false and the entry is not frozen. The
    // sum would be 2147484600, which is 953 above the largest int, so it stops at 2147483647.
    list[static_cast<std::size_t>(Achievement::MotivationLoss)].Progress = 2147483600;
    auto result = AddValueToAchievement(list, Achievement::MotivationLoss, 1000);
    EXPECT_EQ(ProgressOf(list, Achievement::MotivationLoss), 2147483647);
    EXPECT_TRUE(result.ReachedCheckPoints.empty());

    auto negative = AddValueToAchievement(list, Achievement::DaysTotal, -5);
    EXPECT_TRUE(negative.Save);
    EXPECT_EQ(ProgressOf(list, Achievement::DaysTotal), -5);
    EXPECT_TRUE(negative.ReachedCheckPoints.empty());
    // Written as a subtraction because 2147483648 does not fit in an int literal. Taking 1 from
    // this lowest value must leave it where it is.
    list[static_cast<std::size_t>(Achievement::DaysTotal)].Progress = -2147483647 - 1;
    AddValueToAchievement(list, Achievement::DaysTotal, -1);
    EXPECT_EQ(ProgressOf(list, Achievement::DaysTotal), -2147483647 - 1);
}

TEST_F(AchievementProgress, PointsCountEveryCheckPointReached) {
    SetValueToAchievement(list, Achievement::GameOversCount, 1);
    EXPECT_EQ(GetAchievementPoints(list), 1);
    // The total rises from 1 to 3, so the GuildLevel ladder has two steps at or below 5.
    SetValueToAchievement(list, Achievement::GuildLevel, 5);
    EXPECT_EQ(GetAchievementPoints(list), 3);

    for (int i = 0; i < AchievementCount; ++i) {
        auto achievement = static_cast<Achievement>(i);
        SetValueToAchievement(list, achievement, GetAchievementCheckPoints(achievement).back());
        EXPECT_TRUE(IsCompleteOf(list, achievement)) << i;
    }
    // Every ladder has been climbed to its top, so this is the number of checkpoints on all of
    // them together. Adding or removing a step anywhere changes it.
    EXPECT_EQ(GetAchievementPoints(list), 693);
}
