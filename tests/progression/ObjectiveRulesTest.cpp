/*
 * Tests the rules behind objectives without running the game: how a level's set is drawn, how it
 * is worded, how progress and gifts are computed, and how a damaged guild record is mended.
 * Drawing is checked over many seeds against ranges worked out here on their own. Mending takes
 * stored text and gives back a usable record with notes of what was changed, or nothing when the
 * record cannot be read.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <set>
#include <string>
#include <vector>

#include "platform/Random.h"
#include "progression/ObjectiveRules.h"
#include "records/RecordJson.h"

namespace {

using T = ObjectiveType;

// Division rounded up for positive values: 4 over 3 becomes 6 / 3 = 2, while 3 over 3 stays 5 / 3
// = 1.
int CeilDiv(int value, int divisor) { return (value + divisor - 1) / divisor; }

// The inclusive range a level's requirement of that type is drawn from.
std::pair<int, int> RangeOf(T type, int level) {
    // At level 5 this gives 400 to 495 gold to spend, 250 to 395 to earn, 3 or 4 quests to start,
    // 2 or 3 to succeed in and 5 to 8 decisions.
    switch (type) {
        case T::HireUnit: return {1, 1};
        case T::SpendGold: return {80 * level, 99 * level};
        case T::EarnGold: return {50 * level, 79 * level};
        case T::QuestStarted: return {CeilDiv(level, 2), CeilDiv(level, 2) + 1};
        case T::QuestSuccess: return {CeilDiv(level, 3), CeilDiv(level, 3) + 1};
        case T::PaperDecision: return {CeilDiv(level, 3) + 3, CeilDiv(level, 3) + 6};
    }
    // Reached only by a value outside the listed types; the range 0 to 0 then fails the check for
    // any positive requirement.
    return {0, 0};
}

bool Contains(const std::vector<T>& types, T type) { return std::find(types.begin(), types.end(), type) != types.end(); }

} // namespace

// Draws 200 sets for each level from 1 to 100. What must hold for a single set is asserted inside
// the seed loop; what only shows over many, the variety of orders and of fourth objectives, is
// gathered and judged after it.
TEST(ObjectiveRules, EveryLevelSetsItsObjectivesInTheirOrderAndRanges) {
    constexpr int SEEDS = 200;
    for (int level = 1; level <= 100; ++level) {
        SCOPED_TRACE("level " + std::to_string(level));
        std::set<std::vector<T>> orders;
        std::set<T> extras;
        for (int seed = 0; seed < SEEDS; ++seed) {
            // Levels stay below 7919, so no two pairs of seed and level share a random seed, and a
            // failure can be repeated exactly.
            Random::Seed(static_cast<std::uint64_t>(seed) * 7919u + static_cast<std::uint64_t>(level));
            const auto infos = ObjectiveRules::GenerateObjectiveInfos(level);
            std::vector<T> types;
            for (const auto& info : infos) {
                types.push_back(info.Type);
                const auto [lo, hi] = RangeOf(info.Type, level);
                ASSERT_GE(info.RequirementAmount, lo) << static_cast<int>(info.Type);
                ASSERT_LE(info.RequirementAmount, hi) << static_cast<int>(info.Type);
            }
            // Three objectives up to level 4, four from level 5 on.
            ASSERT_EQ(types.size(), level < 5 ? 3u : 4u);
            // A set drops duplicates, so equal sizes mean that no type was drawn twice.
            ASSERT_EQ(std::set<T>(types.begin(), types.end()).size(), types.size()) << "a type twice";
            // A hire, when asked for, always comes first.
            if (Contains(types, T::HireUnit)) {
                ASSERT_EQ(types.front(), T::HireUnit);
            }
            orders.insert(types);

            const bool even = level % 2 == 0;
            if (level == 2 || level == 4) {
                // The hire and two of the three standing objectives.
                ASSERT_EQ(types.front(), T::HireUnit);
                for (T type : std::vector<T>(types.begin() + 1, types.end())) {
                    ASSERT_TRUE(type == T::SpendGold || type == T::QuestStarted || type == T::PaperDecision);
                }
                // With three places and one taken by the hire, one standing objective is left out
                // at these levels, so the check below that all three are present must be skipped.
                continue;
            }
            for (T always : {T::SpendGold, T::QuestStarted, T::PaperDecision}) {
                ASSERT_TRUE(Contains(types, always));
            }
            // At levels 1 and 3 the standing objectives fill all three places, so there is no
            // fourth to look at.
            if (level < 5) continue;
            if (even) {
                ASSERT_EQ(types.front(), T::HireUnit);
            } else {
                // The fourth is one of the three that only odd levels may draw.
                for (T type : types) {
                    // Whatever is not a standing objective is the fourth one; over the seeds this
                    // collects every type that odd levels draw.
                    if (type != T::SpendGold && type != T::QuestStarted && type != T::PaperDecision) extras.insert(type);
                }
            }
            if (even || level < 5) {
                ASSERT_FALSE(Contains(types, T::EarnGold));
                ASSERT_FALSE(Contains(types, T::QuestSuccess));
            }
        }
        // The order is drawn: many seeds give more than one.
        EXPECT_GT(orders.size(), 1u);
        if (level >= 5 && level % 2 == 1) {
            // Equality works both ways: each of the three must turn up within the 200 seeds, and
            // no other type may.
            EXPECT_EQ(extras, (std::set<T>{T::HireUnit, T::EarnGold, T::QuestSuccess}));
        }
    }
}

TEST(ObjectiveRules, AnObjectiveCountsInTheSingularForOneAndThePluralForMore) {
    // Both sides of the switch from 1 to more are covered for times and quests; gold reads the
    // same for any amount.
    const std::vector<std::pair<ObjectiveInfo, std::string>> cases{
        {{T::HireUnit, 1}, "Hire 1 time"},
        {{T::HireUnit, 2}, "Hire 2 times"},
        {{T::SpendGold, 420}, "Spend 420 gold"},
        {{T::EarnGold, 250}, "Earn 250 gold"},
        {{T::QuestStarted, 1}, "Start 1 quest"},
        {{T::QuestStarted, 2}, "Start 2 quests"},
        {{T::QuestSuccess, 1}, "Succeed in 1 quest"},
        {{T::QuestSuccess, 3}, "Succeed in 3 quests"},
        {{T::PaperDecision, 1}, "Accept/Reject 1 time"},
        {{T::PaperDecision, 5}, "Accept/Reject 5 times"},
    };
    for (const auto& [info, text] : cases) EXPECT_EQ(ObjectiveRules::ObjectiveText(info), text);
}

TEST(ObjectiveRules, PercentageIsRoundedDownAndNotCapped) {
    struct Case { int progress; int requirement; int percent; };
    // 999 of 1000 is 99.9% and must read 99, so that 100 appears only when the requirement is met.
    // Past it the figure runs on, 7 of 5 giving 140.
    const Case cases[]{{0, 5, 0}, {999, 1000, 99}, {1998, 2000, 99}, {1, 3, 33}, {2, 3, 66}, {5, 5, 100}, {7, 5, 140}};
    for (const auto& c : cases) {
        EXPECT_EQ(ObjectiveRules::ProgressPercent(c.progress, c.requirement), c.percent) << c.progress << "/" << c.requirement;
    }
}

TEST(ObjectiveRules, TheMayorsGiftGrowsEveryOtherLevel) {
    // These values follow 500 * (level / 2 + 1) with the division rounded down: levels 4 and 5
    // both give 500 * 3 = 1500, and level 100 gives 500 * 51 = 25500.
    const std::map<int, int> gifts{{2, 1000}, {3, 1000}, {4, 1500}, {5, 1500}, {10, 3000}, {100, 25500}};
    for (const auto& [level, gift] : gifts) EXPECT_EQ(ObjectiveRules::LevelUpGift(level), gift) << level;
}

// A save edited by hand or damaged: the guild record is mended, never trusted as it is.
TEST(ObjectiveRules, ADamagedGuildRecordIsMendedOrRefused) {
    const std::string objectives = R"([{"Type":1,"RequirementAmount":90},{"Type":3,"RequirementAmount":1},{"Type":5,"RequirementAmount":4}])";
    // Each field is passed as text, so a case can put a wrong type or null where a number or list
    // belongs.
    const auto record = [&](const std::string& level, const std::string& index, const std::string& progress,
                            const std::string& infos) {
        return R"({"Level":)" + level + R"(,"CurrentObjectiveIndex":)" + index + R"(,"ObjectiveProgress":)" + progress +
               R"(,"ObjectiveInfos":)" + infos + "}";
    };
    struct Case {
        const char* what;
        std::string text;
        bool kept;           // a record comes back at all
        int level;
        int index;
        int progress;
        bool objectivesKept; // false: dropped, to be set anew for the level
        bool repaired;
    };
    // An index equal to the list's length is valid and means every objective is met; beyond that,
    // or below 0, it returns to 0 and takes the progress with it, which belonged to another
    // objective. Levels are brought into 1 to 100. One unusable objective drops the whole list and
    // resets index and progress. Only a record without a readable level is refused.
    const std::vector<Case> cases{
        {"sound", record("4", "1", "30", objectives), true, 4, 1, 30, true, false},
        {"every objective met", record("4", "3", "0", objectives), true, 4, 3, 0, true, false},
        {"index past the list", record("4", "7", "30", objectives), true, 4, 0, 0, true, true},
        {"negative index", record("4", "-1", "30", objectives), true, 4, 0, 0, true, true},
        {"negative progress", record("4", "1", "-5", objectives), true, 4, 1, 0, true, true},
        {"level above 100", record("250", "1", "30", objectives), true, 100, 1, 30, true, true},
        {"level 0", record("0", "1", "30", objectives), true, 1, 1, 30, true, true},
        {"unknown type", record("6", "1", "30", R"([{"Type":9,"RequirementAmount":4}])"), true, 6, 0, 0, false, true},
        {"type as text", record("6", "1", "30", R"([{"Type":"Hire","RequirementAmount":4}])"), true, 6, 0, 0, false, true},
        {"requirement 0", record("6", "0", "0", R"([{"Type":0,"RequirementAmount":0}])"), true, 6, 0, 0, false, true},
        {"negative requirement", record("6", "0", "0", R"([{"Type":1,"RequirementAmount":-40}])"), true, 6, 0, 0, false, true},
        {"no objectives", record("6", "0", "0", "null"), true, 6, 0, 0, false, true},
        {"no level", R"({"CurrentObjectiveIndex":0})", false, 0, 0, 0, false, true},
        {"level as text", record("\"high\"", "0", "0", objectives), false, 0, 0, 0, false, true},
        {"not JSON", "{\"Level\":3,", false, 0, 0, 0, false, true},
        {"a list", "[1,2,3]", false, 0, 0, 0, false, true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        const auto repaired = ObjectiveRules::RepairGuildText(c.text);
        ASSERT_EQ(repaired.has_value(), c.kept);
        // A refused record has nothing more to compare.
        if (!repaired) continue;
        EXPECT_EQ(repaired->guild.Level, c.level);
        EXPECT_EQ(repaired->guild.CurrentObjectiveIndex, c.index);
        EXPECT_EQ(repaired->guild.ObjectiveProgress, c.progress);
        EXPECT_EQ(repaired->guild.ObjectiveInfos.size(), c.objectivesKept ? 3u : 0u);
        // Notes appear exactly when something was changed, so a sound record must come back
        // without any.
        EXPECT_EQ(repaired->repairs.empty(), !c.repaired);
        // What comes back is a record the strict reader accepts.
        EXPECT_NO_THROW(FromJsonText<GuildData>(ToCompactJson(repaired->guild)));
    }
}

// The run's counts in a guild record: kept when they are counts, unknown when the record
// (from before they were kept) has none, forgotten with a note when they are anything else.
TEST(ObjectiveRules, TheRunsCountsAreKeptUnknownOrForgotten) {
    // Left without its closing brace, so that each case can append its counts before the record is
    // closed.
    const std::string start = R"({"Level":2,"CurrentObjectiveIndex":0,"ObjectiveProgress":0,"ObjectiveInfos":[{"Type":1,"RequirementAmount":90}])";
    struct Case {
        const char* what;
        std::string counts;
        std::optional<int> gold;
        std::optional<int> quests;
        bool repaired;
    };
    // A missing or null count is simply unknown and leaves no note. A negative number, text, a
    // fraction, a boolean, or 4294967296, which is 2 to the power 32 and too large for a 32-bit
    // int, is forgotten with one. A bad count does not take the good one beside it: negative gold
    // still leaves 2 quests won.
    const std::vector<Case> cases{
        {"an older record", "", std::nullopt, std::nullopt, false},
        {"both counted", R"(,"GoldEarned":4350,"QuestsWon":7)", 4350, 7, false},
        {"counted from 0", R"(,"GoldEarned":0,"QuestsWon":0)", 0, 0, false},
        {"gold only", R"(,"GoldEarned":90)", 90, std::nullopt, false},
        {"null", R"(,"GoldEarned":null,"QuestsWon":2)", std::nullopt, 2, false},
        {"negative gold", R"(,"GoldEarned":-5,"QuestsWon":2)", std::nullopt, 2, true},
        {"gold as text", R"(,"GoldEarned":"lots","QuestsWon":2)", std::nullopt, 2, true},
        {"a fraction of a quest", R"(,"GoldEarned":10,"QuestsWon":1.5)", 10, std::nullopt, true},
        {"beyond a whole number", R"(,"GoldEarned":4294967296,"QuestsWon":true)", std::nullopt, std::nullopt, true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        const auto repaired = ObjectiveRules::RepairGuildText(start + c.counts + "}");
        ASSERT_TRUE(repaired.has_value());
        EXPECT_EQ(repaired->guild.GoldEarned, c.gold);
        EXPECT_EQ(repaired->guild.QuestsWon, c.quests);
        EXPECT_EQ(repaired->repairs.empty(), !c.repaired);
        EXPECT_EQ(repaired->guild.Level, 2) << "the rest of the record is kept";
        // Writing the record out and reading it back must give an equal one, so an unknown count
        // stays unknown and does not turn into 0.
        EXPECT_EQ(FromJsonText<GuildData>(ToCompactJson(repaired->guild)), repaired->guild);
    }
}

TEST(ObjectiveRules, MendingAStoredStateTouchesOnlyABrokenGuild) {
    GameDataText state;
    state.gold = 777;
    // Index 9 lies outside a list of one objective, the only damage in this record, so a single
    // note is expected.
    state.guildData = R"({"Level":3,"CurrentObjectiveIndex":9,"ObjectiveProgress":0,"ObjectiveInfos":[{"Type":1,"RequirementAmount":90}]})";
    const auto notes = ObjectiveRules::RepairStoredGuild(state);
    ASSERT_EQ(notes.size(), 1u);
    // The note names the value that was found, not just the field, so the log shows what the save
    // contained before mending.
    EXPECT_NE(notes[0].find("objective index 9"), std::string::npos) << notes[0];
    // The mended record is written back into the state itself; the returned notes only describe
    // the change.
    EXPECT_EQ(FromJsonText<GuildData>(state.guildData).CurrentObjectiveIndex, 0);
    EXPECT_EQ(state.gold, 777);

    // A sound record keeps its very text; an unreadable one is dropped.
    GameDataText sound;
    // Level 2, index 1 and progress 5 are all in range for a list of two objectives, so there is
    // nothing to mend.
    sound.guildData = ToCompactJson(GuildData{2, 1, 5, {{T::HireUnit, 1}, {T::SpendGold, 170}}});
    const std::string before = sound.guildData;
    EXPECT_TRUE(ObjectiveRules::RepairStoredGuild(sound).empty());
    EXPECT_EQ(sound.guildData, before);
    GameDataText broken;
    broken.guildData = "{{{";
    // Dropping an unreadable record is reported as well, so the loss does not pass silently.
    EXPECT_EQ(ObjectiveRules::RepairStoredGuild(broken).size(), 1u);
    EXPECT_TRUE(broken.guildData.empty());
}
