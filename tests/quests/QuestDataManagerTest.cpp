/*
 * Checks the random quest generator through the saved state it reads: each test stores a day,
 * guild, bought items or quests under way, then draws quests and compares them with the rules.
 * Because single draws are random, the tests draw large batches and check two things: that no
 * quest breaks a bound, and that the batch as a whole reaches the extremes. The fixture fixes the
 * random seed, so a run repeats. State must be saved before drawing, and it stays in force until
 * the same test overwrites it.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <regex>
#include <set>

#include "../core/StateFixture.h"
#include "core/GameLimits.h"
#include "platform/Random.h"
#include "quests/QuestDataManager.h"
#include "records/GuildData.h"

class QuestDataManagerTest : public StateFixture {
protected:
    // The seed is set last, so the draws of a test begin from the same point whatever happened
    // during the start.
    void SetUp() override {
        StateFixture::SetUp();
        Start();
        Random::Seed(777);
    }

    static std::vector<QuestData> Generate(int count) {
        std::vector<QuestData> quests;
        for (int i = 0; i < count; ++i) quests.push_back(QuestDataManager::GenerateRandomQuestData());
        return quests;
    }

    static int ClassCount(const QuestData& q) { return q.ReqWarrior + q.ReqArcher + q.ReqMage + q.ReqRogue; }

    // Replaces the stored guild with a default one that differs only in its level.
    static void SetGuildLevel(int level) {
        GuildData guild;
        guild.Level = level;
        SaveUtility::SaveGuildData(guild);
    }

    // Marks the first count titles of JOB_NAMES as taken. The index is not checked, so count must
    // not exceed the size of that table.
    static void PutTitlesInProgress(std::size_t count) {
        std::vector<QuestData> inProgress;
        for (std::size_t i = 0; i < count; ++i) {
            QuestData quest = MakeQuest({});
            quest.JobName = QuestDataManager::JOB_NAMES[i];
            inProgress.push_back(quest);
        }
        SaveUtility::SaveQuestsInProgress(inProgress);
    }
};

TEST_F(QuestDataManagerTest, EveryQuestOfADayIsWellFormed) {
    struct Case {
        int day;
        int classCap;
    };
    // The days sit in pairs on both sides of each step of the class cap: 2 and 3, 6 and 7, 10 and
    // 11, 15 and 16.
    const Case cases[]{{1, 0}, {2, 0}, {3, 1}, {6, 1}, {7, 2}, {10, 2}, {11, 3}, {15, 3}, {16, 4}, {31, 4}};
    for (const auto& c : cases) {
        SaveUtility::SaveDay(c.day);
        std::set<int> difficulties;
        std::set<int> times;
        std::set<int> classCounts;
        for (const QuestData& q : Generate(300)) {
            SCOPED_TRACE("day " + std::to_string(c.day) + ", " + q.JobName);
            difficulties.insert(q.Difficulty);
            times.insert(q.Time);
            const int classes = ClassCount(q);
            classCounts.insert(classes);
            // A quest asks for its difficulty plus or minus one classes, cut to the day's cap.
            // Difficulty 3 asks for 2 to 4 on day 16, but for exactly 1 on day 3, where both
            // bounds fall to the cap.
            EXPECT_LE(classes, std::min(c.classCap, q.Difficulty + 1));
            EXPECT_GE(classes, std::min(c.classCap, std::max(q.Difficulty - 1, 0)));
            EXPECT_GE(q.PartyLimit, classes);
            EXPECT_LE(q.PartyLimit, 4);

            // One or two elements, the third free; each extra point lands on one of the two.
            const int named = (q.ReqEarth > 0) + (q.ReqFire > 0) + (q.ReqWater > 0);
            EXPECT_GE(named, 1);
            EXPECT_LE(named, 2);
            EXPECT_GE(std::min({q.ReqEarth, q.ReqFire, q.ReqWater}), 0);
            // Whole-number division: day 16 gives 5 points per difficulty, so difficulty 3 adds 15
            // and the total is 16 or 17. Days 1 and 2 add nothing.
            const int extra = (c.day / 3) * q.Difficulty;
            const int total = q.ReqEarth + q.ReqFire + q.ReqWater;
            EXPECT_GE(total, 1 + extra);
            EXPECT_LE(total, 2 + extra);

            EXPECT_EQ(q.RewardExp, q.Time + q.Difficulty + c.day / 3);
            EXPECT_EQ(q.DaysElapsed, 0);
            EXPECT_FALSE(q.Unit1Id || q.Unit2Id || q.Unit3Id || q.Unit4Id);
            EXPECT_EQ(q.SuccessChance, 0);
            EXPECT_FALSE(q.IsSuccessful);
            const auto& titles = QuestDataManager::JOB_NAMES;
            EXPECT_NE(std::find(titles.begin(), titles.end(), q.JobName), titles.end());
        }
        EXPECT_EQ(difficulties, (std::set<int>{1, 2, 3}));
        EXPECT_EQ(times, (std::set<int>{1, 2, 3}));
        // The largest count seen must equal the cap. The upper bound above would also pass if the
        // generator asked for too few classes.
        EXPECT_EQ(*classCounts.rbegin(), c.classCap) << "day " << c.day;
    }
}

TEST_F(QuestDataManagerTest, EarlyQuestsMayOfferNoExtraSlotAndLateOnesAskForEveryClass) {
    // A limit of 0 is a valid result here: it goes with a quest that asks for no class.
    std::set<int> limits;
    for (const QuestData& q : Generate(200)) limits.insert(q.PartyLimit);
    EXPECT_EQ(limits, (std::set<int>{0, 1, 2, 3, 4}));

    SaveUtility::SaveDay(16);
    int everyClass = 0;
    for (const QuestData& q : Generate(400)) {
        // Four classes need difficulty + 1 to be at least 4, hence difficulty 3, and the party
        // limit can then only be 4.
        if (ClassCount(q) == 4) {
            ++everyClass;
            EXPECT_EQ(q.Difficulty, 3);
            EXPECT_EQ(q.PartyLimit, 4);
        }
    }
    // Without this the two checks in the loop could pass by never running.
    EXPECT_GT(everyClass, 0);
}

TEST_F(QuestDataManagerTest, PointsPileOntoOneElementOnLaterDays) {
    SaveUtility::SaveDay(9);
    bool lopsided = false;
    for (const QuestData& q : Generate(300)) {
        const int most = std::max({q.ReqEarth, q.ReqFire, q.ReqWater});
        const int named = (q.ReqEarth > 0) + (q.ReqFire > 0) + (q.ReqWater > 0);
        // Day 9 gives 3 points per difficulty. One element holding everything reaches at least 1 +
        // 6 = 7 at difficulty 2 and 1 + 9 = 10 at difficulty 3, while difficulty 1 stops at 2 + 3
        // = 5.
        if (named == 1 && most >= 7) lopsided = true;
    }
    EXPECT_TRUE(lopsided);
}

TEST_F(QuestDataManagerTest, TheInfiniteQuestRoomOffersFourSlots) {
    SaveUtility::SaveNGPBoughtItems({NGPStoreItem::QuestSlots});
    for (const QuestData& q : Generate(100)) EXPECT_EQ(q.PartyLimit, 4);
}

TEST_F(QuestDataManagerTest, TitlesUnderWayAreNotOfferedAgain) {
    PutTitlesInProgress(29);
    // One title is left, and all twenty quests carry it: a title is blocked by the saved quests
    // under way, not by having just been dealt.
    for (const QuestData& q : Generate(20)) EXPECT_EQ(q.JobName, "Locate the missing explorer");
}

TEST_F(QuestDataManagerTest, WithEveryTitleUnderWayTheEvilMageIsNamedAtRandom) {
    PutTitlesInProgress(30);
    const std::regex fallback("Defeat the evil mage ([a-z]{4,8})");
    std::set<std::size_t> lengths;
    for (const QuestData& q : Generate(200)) {
        std::smatch match;
        ASSERT_TRUE(std::regex_match(q.JobName, match, fallback)) << q.JobName;
        lengths.insert(match[1].length());
    }
    // Both ends of the length range must turn up, not just lengths inside it.
    EXPECT_EQ(lengths, (std::set<std::size_t>{4, 5, 6, 7, 8}));
}

TEST_F(QuestDataManagerTest, GoldMultiplierAddsDurationDifficultyGuildAndPerks) {
    struct Case {
        int time;
        int difficulty;
        int guildLevel;  // 0: no guild data
        std::vector<NGPStoreItem> perks;
        float expected;
    };
    // The bonuses are added, not multiplied. The two gold perks together give 0.10 + 0.25 = 0.35,
    // guild level 2 still adds nothing, level 3 adds 0.05 and level 9 adds 0.15. Time 4 and
    // difficulty 4 lie outside the known values and add nothing.
    const Case cases[]{
        {1, 1, 0, {}, 1.0f},
        {2, 3, 1, {}, 2.75f + 0.4f},
        {3, 2, 2, {}, 3.75f + 0.2f},
        {3, 2, 3, {}, 3.75f + 0.2f + 0.05f},
        {1, 1, 1, {NGPStoreItem::QuestGold10, NGPStoreItem::QuestGold25}, 1.0f + 0.35f},
        {2, 1, 9, {NGPStoreItem::QuestGold25}, 2.75f + 0.15f + 0.25f},
        {4, 4, 1, {NGPStoreItem::QuestSlots}, 1.0f},
    };
    for (const auto& c : cases) {
        // A saved guild stays for the following cases, so the case without guild data has to come
        // first.
        if (c.guildLevel > 0) SetGuildLevel(c.guildLevel);
        SaveUtility::SaveNGPBoughtItems(c.perks);
        EXPECT_NEAR(QuestDataManager::GetGoldRewardMultiplier(c.time, c.difficulty), c.expected, 1e-5f)
            << "time " << c.time << ", difficulty " << c.difficulty << ", guild level " << c.guildLevel;
    }
}

TEST_F(QuestDataManagerTest, GoldIsDrawnBelowTheUpperBoundAndRoundedHalfToEven) {
    struct Case {
        int day;
        int time;
        int difficulty;
        int lowest;
        int highest;
        std::vector<int> present;
        std::vector<int> absent;
    };
    // The upper ends follow from the highest draw: 164 x 2.75 = 451 exactly, and 164 x 3.15 =
    // 516.6 gives 517.
    const Case cases[]{
        // Day 1 draws 110 ... 164: 165 is never reached.
        {1, 1, 1, 110, 164, {}, {165}},
        // 110 x 2.75 = 302.5 goes to 302, 114 x 2.75 = 313.5 to 314.
        {1, 2, 1, 302, 451, {302, 314}, {303, 313}},
        // The worked example: 120 gold at 3.15 pays 378; 110 x 3.15 lands on 346.5 and gives 346.
        {1, 2, 3, 346, 517, {378}, {347}},
        // Day 10: 200 ... 299.
        {10, 1, 1, 200, 299, {}, {300}},
    };
    for (const auto& c : cases) {
        SaveUtility::SaveDay(c.day);
        std::set<int> rewards;
        // Many more draws than the 55 to 100 possible amounts, so that the lowest and the highest
        // both appear.
        for (int i = 0; i < 3000; ++i) rewards.insert(QuestDataManager::GetRewardGold(c.time, c.difficulty));
        EXPECT_EQ(*rewards.begin(), c.lowest) << "day " << c.day;
        EXPECT_EQ(*rewards.rbegin(), c.highest) << "day " << c.day;
        for (int value : c.present) EXPECT_TRUE(rewards.contains(value)) << value;
        for (int value : c.absent) EXPECT_FALSE(rewards.contains(value)) << value;
    }
}

TEST_F(QuestDataManagerTest, ExperienceGrowsEveryThirdDay) {
    // Time plus difficulty plus a third of the day, rounded down: day 8 gives 3 + 2 + 2 = 7, day
    // 30 gives 1 + 3 + 10 = 14.
    const std::tuple<int, int, int, int> cases[]{{1, 2, 3, 5}, {3, 1, 1, 3}, {8, 3, 2, 7}, {30, 1, 3, 14}};
    for (const auto& [day, time, difficulty, expected] : cases) {
        SaveUtility::SaveDay(day);
        EXPECT_EQ(QuestDataManager::GetRewardExp(time, difficulty), expected) << "day " << day;
    }
}

TEST_F(QuestDataManagerTest, TheSameSeedDealsTheSameQuests) {
    SaveUtility::SaveDay(17);
    SetGuildLevel(6);
    Random::Seed(31337);
    const auto first = Generate(10);
    // Day and guild are unchanged between the batches, so the seed alone decides whether they
    // match.
    Random::Seed(31337);
    EXPECT_EQ(Generate(10), first);
    Random::Seed(31338);
    EXPECT_NE(Generate(10), first);
}

TEST_F(QuestDataManagerTest, ADayPastTheLastDealsTheLastDaysQuests) {
    // Dealt for the largest stored day, the points and the gold would run past a whole number
    // and the points would be handed out one by one some two billion times.
    SaveUtility::SaveDay(std::numeric_limits<int>::max());
    for (const QuestData& q : Generate(20)) {
        EXPECT_EQ(q.RewardExp, q.Time + q.Difficulty + MAX_DAY / 3);
        // The lowest gold draw for MAX_DAY; the multiplier is at least 1 and cannot bring it
        // lower.
        EXPECT_GE(q.RewardGold, 10 * MAX_DAY + 100);
        // Two starting points plus the extra points of difficulty 3, the highest.
        EXPECT_LE(q.ReqEarth + q.ReqFire + q.ReqWater, 2 + 3 * (MAX_DAY / 3));
    }
}
