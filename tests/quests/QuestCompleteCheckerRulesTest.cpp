/*
 * Checks what happens to quests and their adventurers when a quest ends, first on records built by
 * hand and then against saved data. The plain tests call QuestCompleteChecker and
 * QuestPostResultUnit without any screens: finished quests are picked out, experience is turned
 * into level-up trackers, and a tracker drives the steps of the experience bar. The fixture tests
 * start the screens, pass a QuestCompleteTracker to ApplyResults and read gold, achievements,
 * guild record and roster back through LoadUtility. Tests that roll level-up points seed Random
 * first, so a run can be repeated.
 */
#include <gtest/gtest.h>

#include <map>
#include <set>

#include "../ScreenFixture.h"
#include "day/UtilGeneral.h"
#include "platform/Random.h"
#include "quests/QuestCompleteChecker.h"
#include "quests/QuestPostResultUnit.h"
#include "records/RecordJson.h"

// The rules of quests coming home: which have finished, the level-ups, the motivation they
// cost, the count-up of the experience bar, and the achievements of the close.
namespace {

// The Id is built from level and experience, so Unit(1, 2) is "U1-2", the name quests use to refer
// to it. Two units with the same level and experience would share an Id. Earth 3 and Fire 1 are
// the base that level-up gains are added to.
UnitData Unit(int level, int exp, int potential = 2, std::vector<Trait> traits = {}) {
    UnitData unit;
    unit.Id = "U" + std::to_string(level) + "-" + std::to_string(exp);
    unit.Name = "Wren";
    unit.Level = level;
    unit.Experience = exp;
    unit.Potential = potential;
    unit.Traits = std::move(traits);
    unit.Affinities = {{AffinityType::Earth, 3}, {AffinityType::Fire, 1}};
    unit.Motivation = 5;
    return unit;
}

// The defaults keep a quest plain: difficulty 1, two days and a 50% chance count towards no
// special achievement, so a test changes only the value it is about. Each quest pays 90 gold
// unless the test overrides it.
QuestData Quest(int exp, int difficulty = 1, int days = 2, bool success = true) {
    QuestData quest;
    quest.JobName = "Bandit Camp";
    quest.RewardExp = exp;
    quest.RewardGold = 90;
    quest.Difficulty = difficulty;
    quest.Time = days;
    quest.IsSuccessful = success;
    quest.SuccessChance = 50;
    return quest;
}

} // namespace

// A quest counts as finished once DaysElapsed reaches Time, and going past it still counts: 1 of 1
// and 5 of 2 are finished, 2 of 3 is not. The result keeps the order of the input.
TEST(QuestCompleteRulesTest, AQuestIsFinishedWhenItsDaysHavePassed) {
    QuestData shortened = Quest(1, 1, 1);
    shortened.DaysElapsed = 1;  // a one-day quest, after the first night
    QuestData underWay = Quest(1, 1, 3);
    underWay.DaysElapsed = 2;
    QuestData overdue = Quest(2, 1, 2);
    overdue.DaysElapsed = 5;
    const auto finished = QuestCompleteChecker::FinishedQuests({shortened, underWay, overdue});
    EXPECT_EQ(finished, (std::vector<QuestData>{shortened, overdue}));
}

TEST(QuestCompleteRulesTest, LevelUpsFollowTheExperienceCurveWithOneEntryPerLevel) {
    // The points of each level are rolled, so the checks below hold for whatever was rolled; the
    // seed only makes a failure repeatable.
    Random::Seed(7);
    // Level 1 with 2 earning 7: level 2 with 6 left, level 3 with 1 left.
    const auto tracker = QuestCompleteChecker::GenerateLevelledUnitTracker(Unit(1, 2), Quest(7));
    EXPECT_EQ(tracker.Level, 3);
    EXPECT_EQ(tracker.Exp, 1);
    EXPECT_EQ(tracker.Id, "U1-2");
    ASSERT_EQ(tracker.LevelledValues.size(), 2u);
    int points = 0;
    for (const auto& gains : tracker.LevelledValues) points += gains[0] + gains[1];
    // PostValues are final totals, not gains: the base 3 Earth and 1 Fire plus what both levels
    // gave. Each entry of LevelledValues holds one level's gains, Earth first and Fire second.
    EXPECT_EQ(tracker.PostValues, (std::vector<int>{3 + tracker.LevelledValues[0][0] + tracker.LevelledValues[1][0],
                                                    1 + tracker.LevelledValues[0][1] + tracker.LevelledValues[1][1]}));
    // Potential 2 gives at least 2 points a level, so two levels give at least 4.
    EXPECT_GE(points, 4);

    // Exactly the maximum is a level; one short is none.
    EXPECT_EQ(QuestCompleteChecker::GenerateLevelledUnitTracker(Unit(2, 1), Quest(4)).Level, 3);
    // Level 2 has a maximum of 5: 1 + 4 reaches it and gives level 3, while 1 + 3 stops at 4 and
    // keeps the level, with no gains recorded.
    const auto none = QuestCompleteChecker::GenerateLevelledUnitTracker(Unit(2, 1), Quest(3));
    EXPECT_EQ(none.Level, 2);
    EXPECT_EQ(none.Exp, 4);
    EXPECT_TRUE(none.LevelledValues.empty());
}

// Comparing whole sets checks both directions: no roll falls outside the allowed points, and each
// allowed value does turn up within the 200 rolls.
TEST(QuestCompleteRulesTest, TheAdventurersPotentialSetsThePointsOfALevel) {
    struct Case {
        int potential;
        std::set<int> points;
    };
    const Case cases[] = {{1, {2}}, {2, {2, 3}}, {3, {3, 4}}};
    Random::Seed(99);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.potential);
        std::set<int> seen;
        for (int i = 0; i < 200; ++i) {
            // Earning 3 from 0 reaches the level 1 maximum exactly, so there is a single level-up
            // and its two gains add up to the points of one level.
            const auto tracker = QuestCompleteChecker::GenerateLevelledUnitTracker(Unit(1, 0, c.potential), Quest(3));
            ASSERT_EQ(tracker.LevelledValues.size(), 1u);
            seen.insert(tracker.LevelledValues[0][0] + tracker.LevelledValues[0][1]);
        }
        EXPECT_EQ(seen, c.points);
    }
}

TEST(QuestCompleteRulesTest, OnlySuccessfulQuestsAndAdventurersWhoReachTheirMaximumGetATracker) {
    Random::Seed(1);
    QuestData won = Quest(3);
    won.Unit1Id = "U1-0";     // 0 + 3 reaches 3: a level
    won.Unit3Id = "U3-0";     // 0 + 3 of 8: none
    won.Unit4Id = "missing";  // not on the roster: left out
    // This adventurer would have 2 + 10 experience, far beyond the maximum of 3, so only the
    // failed quest can be the reason that no tracker appears.
    QuestData lost = Quest(10, 1, 2, false);
    lost.Unit1Id = "U1-2";
    const auto trackers = QuestCompleteChecker::SetupUnitTracker({won, lost}, {Unit(1, 0), Unit(3, 0), Unit(1, 2)});
    ASSERT_EQ(trackers.size(), 1u);
    EXPECT_EQ(trackers[0].Id, "U1-0");
}

// The cost starts at the quest's difficulty and traits then shift it. On difficulty 3, Strong
// gives back 2 (-3 becomes -1) and Weak takes 1 more, so both together give -2. Coward costs 1
// extra on difficulty 2 but not on 1, and Impatient costs 1 extra on two days but not on one.
TEST(QuestCompleteRulesTest, MotivationCostComesFromTheDifficultyAndTheTraits) {
    struct Case {
        const char* name;
        std::vector<Trait> traits;
        int difficulty;
        int days;
        int change;
    };
    const Case cases[] = {
        {"plain, difficulty 3", {}, 3, 2, -3},
        {"Strong on difficulty 3", {Trait::Strong}, 3, 2, -1},
        {"Strong and Weak", {Trait::Strong, Trait::Weak}, 3, 2, -2},
        {"Coward on difficulty 1", {Trait::Coward}, 1, 2, -1},
        {"Coward on difficulty 2", {Trait::Coward}, 2, 2, -3},
        {"Impatient on a one-day quest", {Trait::Impatient}, 1, 1, -1},
        {"Impatient on a two-day quest", {Trait::Impatient}, 1, 2, -2},
        {"Defeated", {Trait::Defeated}, 2, 2, -3},
        {"Cheerful changes nothing", {Trait::Cheerful}, 2, 2, -2},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(QuestCompleteChecker::MotivationChange(Unit(1, 0, 1, c.traits), Quest(1, c.difficulty, c.days)), c.change);
    }
}

// Passing no tracker means no level was gained. The bar starts at the old experience and climbs by
// 5 of 8, and it takes 37 steps here just as it does for the larger reward in the next test.
TEST(QuestCompleteRulesTest, TheBarCountsUpAgainstAnUnchangedMaximumWhenNoLevelIsGained) {
    // Level 3 (maximum 8) with 1, earning 5.
    const auto steps = QuestPostResultUnit::ExpBarSteps(Unit(3, 1), Quest(5), std::nullopt);
    ASSERT_EQ(steps.size(), 37u);
    for (const auto& step : steps) {
        EXPECT_EQ(step.maxExp, 8);
        EXPECT_EQ(step.level, 3);
        EXPECT_FALSE(step.levelGained);
    }
    EXPECT_EQ(steps.front().exp, 1);
    // The running count may stop a hair short of 6 in single precision; the end state then
    // shows the exact figure.
    EXPECT_GE(steps.back().exp, 5);
    EXPECT_LE(steps.back().exp, 6);
    // The fill is a fraction of the maximum, compared with a tolerance because it is summed in
    // floats, while the whole number shown may still read 5.
    EXPECT_NEAR(steps.back().fill, 6.0f / 8.0f, 1e-4f);
    for (std::size_t i = 1; i < steps.size(); ++i) EXPECT_GE(steps[i].exp, steps[i - 1].exp);
}

// The reward is chosen to land exactly on a boundary: 3 + 5 = 8 uses up both levels and leaves
// nothing over. The second wrap is therefore due at the very end, where rounding can leave the bar
// just short of it, so one or two wraps are both accepted.
TEST(QuestCompleteRulesTest, TheBarShowsEachLevelAsItWrapsAndMayEndFull) {
    // Level 1 (3) with 0 earning 8: level 2 (5) with 0 left. The bar fills twice.
    LevelledUnitTracker tracker{{{1, 1}, {0, 3}}, 3, 0, {4, 5}, "U1-0"};
    // The tracker is consistent with the unit: Earth 3 + 1 + 0 = 4 and Fire 1 + 1 + 3 = 5.
    const auto steps = QuestPostResultUnit::ExpBarSteps(Unit(1, 0), Quest(8), tracker);
    ASSERT_EQ(steps.size(), 37u);
    std::vector<std::size_t> wraps;
    for (std::size_t i = 0; i < steps.size(); ++i) {
        if (steps[i].levelGained) wraps.push_back(i);
        EXPECT_LT(steps[i].exp, steps[i].maxExp) << i;  // never "3/3": a full bar reads one short
    }
    // At most one wrap per level; each wrap adds that level's points.
    ASSERT_GE(wraps.size(), 1u);
    ASSERT_LE(wraps.size(), 2u);
    EXPECT_EQ(steps[wraps[0]].level, 2);
    EXPECT_EQ(steps[wraps[0]].gains, (std::array<int, 2>{1, 1}));
    if (wraps.size() == 2) {
        // Gains add up across wraps: {1, 1} followed by {0, 3} reads {1, 4}, not the second
        // level's points alone.
        EXPECT_EQ(steps[wraps[1]].gains, (std::array<int, 2>{1, 4}));
    }
}

// The close of a viewing, with the screens' header paying the gold.
class QuestResultsTest : public ScreenFixture {
protected:
    void SetUp() override {
        ScreenFixture::SetUp();
        StartScreens();
    }
    // An achievement without a saved entry reads as 0, so a before and after comparison also works
    // for one that has never been counted.
    int Achieved(Achievement achievement) const {
        for (const auto& entry : LoadUtility::GetAchievementsData()) {
            if (entry.Achievement == achievement) return entry.Progress;
        }
        return 0;
    }
};

TEST_F(QuestResultsTest, TheCloseCountsEachKindOfQuestTowardsItsAchievements) {
    struct Case {
        const char* name;
        QuestData quest;
        std::vector<Achievement> counted;
    };
    // The two chances bracket the limit for a low success rate: 20 counts towards it and 30 does
    // not.
    QuestData low = Quest(1);
    low.SuccessChance = 20;
    QuestData thirty = Quest(1);
    thirty.SuccessChance = 30;
    const Case cases[] = {
        {"a plain success", Quest(1), {Achievement::QuestSucceeded}},
        {"a failure", Quest(1, 3, 5, false), {Achievement::QuestFailed}},
        {"difficulty 3", Quest(1, 3), {Achievement::QuestSucceeded, Achievement::DifficultQuestCompleted}},
        {"four days", Quest(1, 1, 4), {Achievement::QuestSucceeded, Achievement::LongQuestSucceeded}},
        {"three days", Quest(1, 1, 3), {Achievement::QuestSucceeded}},
        {"a 20% chance", low, {Achievement::QuestSucceeded, Achievement::ClearQuestLowSuccessRate}},
        {"a 30% chance", thirty, {Achievement::QuestSucceeded}},
    };
    // Watching all five for every case also catches an achievement that moves when it should not.
    // The failed quest, for example, is difficult and five days long, yet it may only count as a
    // failure.
    const Achievement watched[] = {Achievement::QuestSucceeded, Achievement::QuestFailed,
                                   Achievement::DifficultQuestCompleted, Achievement::LongQuestSucceeded,
                                   Achievement::ClearQuestLowSuccessRate};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The cases share one save and their counts pile up, so each case is judged by its
        // difference from the values read just before it.
        std::map<Achievement, int> before;
        for (Achievement a : watched) before[a] = Achieved(a);
        QuestCompleteChecker::ApplyResults(QuestCompleteTracker{{c.quest}, 1, {}});
        for (Achievement a : watched) {
            const bool expected = std::ranges::find(c.counted, a) != c.counted.end();
            EXPECT_EQ(Achieved(a) - before[a], expected ? 1 : 0) << static_cast<int>(a);
        }
    }
}

// The two successes pay 90 + 40 = 130; the failed quest's 1000 is set high so that paying it by
// mistake would be obvious. The second call wins nothing and must leave both figures where they
// were.
TEST_F(QuestResultsTest, TheGoldOfEverySuccessfulQuestIsPaidOnceAndCountedInTheDaysBreakdown) {
    const int before = LoadUtility::GetGold();
    QuestData second = Quest(1);
    second.RewardGold = 40;
    QuestData lost = Quest(1, 1, 2, false);
    lost.RewardGold = 1000;
    QuestCompleteChecker::ApplyResults(QuestCompleteTracker{{Quest(1), second, lost}, 3, {}});
    EXPECT_EQ(LoadUtility::GetGold(), before + 130);
    EXPECT_EQ(LoadUtility::GetDayEndData().value_or(DayEndData{}).QuestRewardGold, 130);
    // Nothing won: the breakdown still holds its line, at 0 more.
    QuestCompleteChecker::ApplyResults(QuestCompleteTracker{{lost}, 1, {}});
    EXPECT_EQ(LoadUtility::GetGold(), before + 130);
    EXPECT_EQ(LoadUtility::GetDayEndData().value_or(DayEndData{}).QuestRewardGold, 130);
}

TEST_F(QuestResultsTest, TheRunsRecordCountsTheQuestsWonAndTheGoldEarnedWhereItKnowsThem) {
    QuestData second = Quest(1);
    second.RewardGold = 40;
    const QuestData lost = Quest(1, 1, 2, false);
    GuildData counting;
    counting.Level = 1;
    counting.ObjectiveInfos = {{ObjectiveType::HireUnit, 5}};
    counting.GoldEarned = 1000;
    counting.QuestsWon = 2;
    // The guild must be saved before the results are applied, because the new counts are added to
    // the saved record: 2 + 2 quests won and 1000 + 130 gold earned.
    SaveUtility::SaveGuildData(counting);
    QuestCompleteChecker::ApplyResults(QuestCompleteTracker{{Quest(1), second, lost}, 3, {}});
    EXPECT_EQ(LoadUtility::GetGuildData()->QuestsWon, 4) << "the two that succeeded";
    EXPECT_EQ(LoadUtility::GetGuildData()->GoldEarned, 1130);
    // Gold spent is not earned; every other gain the header pays is.
    Header::AddToGold(-300, false);
    Header::AddToGold(25, false, "Daily Bonus");
    // Only the 25 is added to 1130; the 300 spent does not lower the figure.
    EXPECT_EQ(LoadUtility::GetGuildData()->GoldEarned, 1155);

    // A guild that does not know its counts does not make them up.
    GuildData older = counting;
    // An empty optional stands for an unknown count, which differs from 0: a win must leave it
    // empty rather than start counting from nothing.
    older.GoldEarned.reset();
    older.QuestsWon.reset();
    SaveUtility::SaveGuildData(older);
    QuestCompleteChecker::ApplyResults(QuestCompleteTracker{{Quest(1)}, 1, {}});
    EXPECT_EQ(LoadUtility::GetGuildData()->GoldEarned, std::nullopt);
    EXPECT_EQ(LoadUtility::GetGuildData()->QuestsWon, std::nullopt);
}

TEST_F(QuestResultsTest, AnAdventurerWhoseLevelUpsWereLostStillEndsBelowTheMaximum) {
    Random::Seed(3);
    // The adventurer has to be on the saved roster under the Id the quest names, since the results
    // are written back to that record.
    SaveUtility::AddUnitToSave(Unit(1, 2));
    QuestData quest = Quest(7);
    quest.Unit1Id = "U1-2";
    // The empty last list brings no level-up for the adventurer, so the levels have to be worked
    // out from the reward: 2 + 7 = 9, less 3 for level 1 and 5 for level 2, leaves level 3 with 1.
    QuestCompleteChecker::ApplyResults(QuestCompleteTracker{{quest}, 1, {}});
    const UnitData after = LoadUtility::GetUnitsData().at(0);
    EXPECT_EQ(after.Level, 3);
    EXPECT_EQ(after.Experience, 1);
    EXPECT_LT(after.Experience, UtilGeneral::GetMaxExp(after));
}
