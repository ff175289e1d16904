/*
 * Checks the table of adjustable rule figures from both ends: setting a figure by name and value
 * text, and the effect it has on the rules. SetRuleSetting edits a RuleSettings object and answers
 * with an empty string or the reason for refusal, RuleSettingsConflict looks for figures that do
 * not fit together, and SetRules puts an object into play. Tests of the rules follow that order,
 * then call a rule and compare its result. The figures in play are shared by the whole program, so
 * the fixture puts the defaults back after each test.
 */
#include <gtest/gtest.h>

#include <set>
#include <string>

#include "core/GuildFeeRules.h"
#include "day/GameOver.h"
#include "core/RosterQueries.h"
#include "progression/ObjectiveRules.h"
#include "quests/QuestCompleteChecker.h"
#include "quests/QuestRules.h"
#include "records/RuleSettings.h"
#include "requests/RequestDataManager.h"

// The table of the rules' figures: every figure by its name, its checks, and the rules that read
// it.
namespace {

// Everything but the name and traits keeps its default, including the motivation of 5 that adds 5
// to the success chances expected below. The name shows up in the party hints.
UnitData Adventurer(std::vector<Trait> traits) {
    UnitData unit;
    unit.Name = "Ayla";
    unit.Traits = std::move(traits);
    return unit;
}

// A two-day quest of difficulty 2 without requirements, worth 1000 gold, for one adventurer.
QuestData Quest() {
    QuestData quest;
    quest.Difficulty = 2;
    quest.Time = 2;
    // A round 1000 makes a trait's share of the gold easy to read: 1100 means a share of 0.1, and
    // a share of 0.5 gives 1500.
    quest.RewardGold = 1000;
    quest.SuccessChance = 50;
    return quest;
}

// With one trait and no requirements, the chance is the trait's figure plus 5 for motivation: a
// Lone Wolf figure of 20 gives 25, and 40 gives 45.
int SuccessChance(Trait trait) { return QuestRules::EvaluateParty(Quest(), {Adventurer({trait})}, {}).SuccessChance; }

// TearDown also runs when an ASSERT has ended a test early, so an experiment cannot leak into the
// next test even then.
class RuleSettingsTest : public ::testing::Test {
protected:
    // Whatever a test changed, the next one plays the game's own figures.
    void TearDown() override { SetRules(RuleSettings{}); }
};

} // namespace

TEST_F(RuleSettingsTest, EveryFigureHasOneNameAMeaningAndItsDefaultInItsRange) {
    const RuleSettings defaults;
    std::set<std::string> names;
    for (const RuleSetting& setting : AllRuleSettings()) {
        SCOPED_TRACE(std::string(setting.name));
        // insert reports false in its second value when the name is already in the set.
        EXPECT_TRUE(names.insert(std::string(setting.name)).second) << "named twice";
        EXPECT_FALSE(setting.meaning.empty());
        EXPECT_LE(setting.lowest, setting.highest);
        // The default reads back through its own name and lies in its range.
        RuleSettings copy;
        // An empty answer means the value was taken. Comparing the whole copy afterwards also
        // shows that the value text loses no precision and that no other figure was touched.
        EXPECT_EQ(SetRuleSetting(copy, setting.name, setting.ValueText(defaults)), "");
        EXPECT_EQ(copy, defaults);
        // Compares addresses, so the lookup must return the entry of the shared table and not a
        // copy. The loop variable has to stay a reference for this to hold.
        EXPECT_EQ(FindRuleSetting(setting.name), &setting);
    }
    EXPECT_EQ(RuleSettingsConflict(defaults), "");
    EXPECT_EQ(Rules(), defaults) << "the game plays its own figures";
}

TEST_F(RuleSettingsTest, AFigureIsSetByItsNameOnlyToAValueOfItsKindInItsRange) {
    // A refusal is a fragment to be found in the message, not its full text. Blanks around a
    // number are accepted, names must match in case, and both ends of a range are allowed, as 0
    // and 1 show. The text "nan" counts as a number but fails the range, while 1e39, more than a
    // float can hold, is refused as no number at all.
    const struct {
        const char* name;
        const char* value;
        const char* refusal;  // empty: taken
    } cases[] = {
        {"GUILD_FEE_INCREASE", "300", ""},
        {"GUILD_FEE_INCREASE", " 0 ", ""},
        {"CHEST_RICH_THRESHOLD", "0.9", ""},
        {"CHEST_RICH_THRESHOLD", "1", ""},
        {"CHARISMATIC_GOLD_FACTOR", "1.25", ""},
        {"LOW_MOTIVATION_CHANCE", "-20", ""},
        {"GUILD_FEE_RAISE", "300", "unknown setting \"GUILD_FEE_RAISE\""},
        {"guild_fee_increase", "300", "unknown setting"},
        {"GUILD_FEE_INCREASE", "1.5", "takes a whole number (0 to 100000000), not \"1.5\""},
        {"GUILD_FEE_INCREASE", "300gold", "takes a whole number"},
        {"GUILD_FEE_INCREASE", "", "takes a whole number"},
        {"GUILD_FEE_INCREASE", "-1", "out of its range (0 to 100000000)"},
        {"GUILD_FEE_DAYS_TO_INCREASE", "0", "out of its range (1 to 100000)"},
        {"CHEST_RICH_THRESHOLD", "1.01", "out of its range (0 to 1)"},
        {"CHEST_RICH_THRESHOLD", "nan", "out of its range"},
        {"CHEST_RICH_THRESHOLD", "often", "takes a number"},
        {"CHEST_RICH_THRESHOLD", "1e39", "takes a number"},
        {"CHEST_RICH_THRESHOLD", "0.5x", "takes a number"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.name) + "=" + c.value);
        RuleSettings settings;
        const std::string refused = SetRuleSetting(settings, c.name, c.value);
        if (std::string(c.refusal).empty()) {
            EXPECT_EQ(refused, "");
            // A case that set the default value would pass without showing that anything was
            // stored.
            EXPECT_NE(settings, RuleSettings{}) << "or the value was the default";
            const RuleSetting* setting = FindRuleSetting(c.name);
            ASSERT_NE(setting, nullptr);
            // What is written back reads as the same figure.
            RuleSettings again;
            EXPECT_EQ(SetRuleSetting(again, c.name, setting->ValueText(settings)), "");
            EXPECT_EQ(again, settings);
        } else {
            // Searching for the fragment lets the short refusals match messages that also quote
            // the value and range.
            EXPECT_NE(refused.find(c.refusal), std::string::npos) << refused;
            EXPECT_EQ(settings, RuleSettings{}) << "a refused value changes nothing";
        }
    }
}

TEST_F(RuleSettingsTest, ALeastValueMustStayBelowItsMostOne) {
    RuleSettings settings;
    // Equal to the default CHEST_GOLD_MAX of 150, which is already a conflict because this minimum
    // must be strictly below its maximum.
    settings.CHEST_GOLD_MIN = 150;
    EXPECT_NE(RuleSettingsConflict(settings).find("CHEST_GOLD_MIN (150) must be below CHEST_GOLD_MAX (150)"), std::string::npos);
    // Starting again from the defaults keeps the chest conflict out of the next check.
    settings = {};
    settings.OBJECTIVE_EARN_GOLD_MIN = settings.OBJECTIVE_EARN_GOLD_MAX;
    EXPECT_EQ(RuleSettingsConflict(settings), "") << "both ends of an objective's range are drawn";
    // One above the maximum is the first conflicting value here, since equal ends were accepted
    // just before.
    settings.OBJECTIVE_EARN_GOLD_MIN += 1;
    EXPECT_NE(RuleSettingsConflict(settings).find("OBJECTIVE_EARN_GOLD_MIN"), std::string::npos);
    settings = {};
    settings.QUEST_DIFFICULTY_MIN = 3;
    settings.QUEST_DIFFICULTY_MAX = 3;
    EXPECT_NE(RuleSettingsConflict(settings).find("QUEST_DIFFICULTY_MIN (3) must be below QUEST_DIFFICULTY_MAX (3)"),
              std::string::npos);
}

// An applicant's trait count is drawn by weights that must add up to exactly 1, as the draw adds them.
TEST_F(RuleSettingsTest, TheTraitCountWeightsAddUpToOne) {
    // The playable rows use quarters, ones and zeros, which a float holds exactly, so their sum is
    // exactly 1 with no rounding. The fourth row gives 0.3 + 0.4 + 0.2 + 0.2 = 1.1, and the last
    // shows that a sum of 0 is refused too.
    const struct {
        float none, one, two, three;
        const char* conflict;  // empty: playable
    } cases[] = {
        {0.25f, 0.25f, 0.25f, 0.25f, ""},
        {1.0f, 0.0f, 0.0f, 0.0f, ""},
        {0.0f, 0.0f, 0.0f, 1.0f, ""},
        {0.3f, 0.4f, 0.2f, 0.2f, "must add up to 1 (they add up to 1.1)"},
        {0.0f, 0.0f, 0.0f, 0.0f, "must add up to 1 (they add up to 0)"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::to_string(c.none) + " " + std::to_string(c.one) + " " + std::to_string(c.two) + " " +
                     std::to_string(c.three));
        RuleSettings settings;
        settings.TRAIT_COUNT_0_WEIGHT = c.none;
        settings.TRAIT_COUNT_1_WEIGHT = c.one;
        settings.TRAIT_COUNT_2_WEIGHT = c.two;
        settings.TRAIT_COUNT_3_WEIGHT = c.three;
        const std::string conflict = RuleSettingsConflict(settings);
        if (std::string(c.conflict).empty()) {
            EXPECT_EQ(conflict, "");
        } else {
            EXPECT_NE(conflict.find(c.conflict), std::string::npos) << conflict;
        }
    }
}

// The rules read the figures in use, not figures of their own.
TEST_F(RuleSettingsTest, TheRulesPlayTheFiguresInUse) {
    // Each row changes one figure and gives the rule's result before and after. On day 12 the
    // guild fee is 50 plus two raises of 150, so 350. Raises of 300 make it 650, and so do four
    // raises of 150 when one comes every 3 days. The emergency fund on day 7 is 250 plus one raise
    // of 750, so 1000. With a raise every 2 days, 7 / 2 rounds down to 3 raises, giving 2500.
    const struct {
        const char* name;
        const char* value;
        int (*rule)();
        int game;
        int experiment;
    } cases[] = {
        {"GUILD_FEE_INCREASE", "300", [] { return GuildFeeRules::ForDay(12); }, 350, 650},
        {"GUILD_FEE_DAYS_TO_INCREASE", "3", [] { return GuildFeeRules::ForDay(12); }, 350, 650},
        {"INITIAL_GUILD_FEE", "0", [] { return GuildFeeRules::ForDay(4); }, 50, 0},
        {"EMERGENCY_FUND_BASE", "100", [] { return GameOver::EmergencyFund(7); }, 1000, 850},
        {"EMERGENCY_FUND_DAYS_TO_INCREASE", "7", [] { return GameOver::EmergencyFund(7); }, 1000, 1000},
        {"EMERGENCY_FUND_DAYS_TO_INCREASE", "2", [] { return GameOver::EmergencyFund(7); }, 1000, 2500},
        {"LEVEL_UP_GIFT_PER_TWO_LEVELS", "100", [] { return ObjectiveRules::LevelUpGift(5); }, 1500, 700},
        {"DAILY_GOLD_PER_LEVEL", "1", [] { return ObjectiveRules::DailyGoldBonus(3, {}); }, 60, 6},
        {"PERK_DAILY_GOLD_25", "40", [] { return ObjectiveRules::DailyGoldBonus(1, {NGPStoreItem::DailyGold25}); }, 25, 40},
        // Alone, at motivation 5 (+5), on a quest of no requirements.
        {"TRAIT_LONE_WOLF_SUCCESS", "40", [] { return SuccessChance(Trait::LoneWolf); }, 25, 45},
        {"TRAIT_FRAGILE_SUCCESS", "-3", [] { return SuccessChance(Trait::Fragile); }, 0, 2},
        {"TRAIT_CONFIDENT_DAYS", "-2",
         [] {
             // Meets the quest's one requirement: a sure thing.
             UnitData sure = Adventurer({Trait::Confident});
             QuestData quest = Quest();
             quest.ReqFire = 1;
             sure.Affinities = {{AffinityType::Fire, 1}};
             // Confident is the only trait in the party, so the modifier is that trait's figure
             // itself: -1 by default and -2 in the experiment.
             return QuestRules::EvaluateParty(quest, {sure}, {}).TimeModifier;
         },
         -1, -2},
        {"TRAIT_AMBITIOUS_GOLD", "0.5", [] { return QuestRules::GetGoldWithUnitTraits(Quest(), {Adventurer({Trait::Ambitious})}); }, 1100, 1500},
        {"TRAIT_GREEDY_GOLD", "0", [] { return QuestRules::GetGoldWithUnitTraits(Quest(), {Adventurer({Trait::Greedy})}); }, 950, 1000},
        {"TRAIT_WEAK_MOTIVATION", "0", [] { return QuestCompleteChecker::MotivationChange(Adventurer({Trait::Weak}), Quest()); }, -3, -2},
        {"TRAIT_STRONG_QUEST_COST", "0", [] { return QuestCompleteChecker::MotivationChange(Adventurer({Trait::Strong}), Quest()); }, -1, 0},
        // Level 3 needs 1+2+3 and 2 more.
        {"UNIT_EXP_BASE", "10", [] { return RosterQueries::GetMaxExpAtLevel(3); }, 8, 16},
        {"UNIT_EXP_PER_LEVEL_SUM", "3", [] { return RosterQueries::GetMaxExpAtLevel(3); }, 8, 20},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.name) + "=" + c.value);
        // The previous row left its experiment in play, so the defaults must return before the
        // game's own result is measured.
        SetRules(RuleSettings{});
        EXPECT_EQ(c.rule(), c.game);
        RuleSettings experiment;
        // Stops the test if the value is refused, because the comparison below would then run on
        // unchanged defaults.
        ASSERT_EQ(SetRuleSetting(experiment, c.name, c.value), "");
        SetRules(experiment);
        // The same function is called again after the switch, so a rule that kept a figure from
        // the first call would fail here.
        EXPECT_EQ(c.rule(), c.experiment);
    }
}

// What the party screen's hints say a trait did is the figure in use.
TEST_F(RuleSettingsTest, TheQuestHintsShowTheFiguresInUse) {
    // The sign follows the figure, not the trait: Lone Wolf at -5 reads "-5%", Warrior Hater at 4
    // reads "+4%", and a figure of 0 still appears as "+0%". The word "Day" stays singular for any
    // number.
    const struct {
        const char* name;
        const char* value;
        std::vector<Trait> traits;
        const char* game;
        const char* experiment;
    } cases[] = {
        {"TRAIT_LONE_WOLF_SUCCESS", "-5", {Trait::LoneWolf}, "Lone Wolf +20%", "Lone Wolf -5%"},
        {"TRAIT_CLASS_HATER_SUCCESS", "4", {Trait::WarriorHater}, "Warrior Hater -10% (Ayla)", "Warrior Hater +4% (Ayla)"},
        {"TRAIT_STRATEGIST_SUCCESS", "0", {Trait::Strategist}, "Strategist +5% (Ayla)", "Strategist +0% (Ayla)"},
        {"TRAIT_SLOW_DAYS", "2", {Trait::Slow}, "Slow +1 Day (Ayla)", "Slow +2 Day (Ayla)"},
        {"TRAIT_FAST_DAYS", "-3", {Trait::Fast}, "Fast -1 Day (Ayla)", "Fast -3 Day (Ayla)"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.name) + "=" + c.value);
        // Evaluates the party anew on each call, so the same lambda shows the defaults first and
        // the experiment later. The two hints are joined because some rows change the success
        // chance and others the duration.
        auto hints = [&] {
            const QuestPartyEvaluation evaluation = QuestRules::EvaluateParty(Quest(), {Adventurer(c.traits)}, {});
            return evaluation.SuccessHint + evaluation.DurationHint;
        };
        SetRules(RuleSettings{});
        EXPECT_NE(hints().find(c.game), std::string::npos) << hints();
        RuleSettings experiment;
        ASSERT_EQ(SetRuleSetting(experiment, c.name, c.value), "");
        SetRules(experiment);
        EXPECT_NE(hints().find(c.experiment), std::string::npos) << hints();
    }
}

// A request's gold amounts are each its own share of the request gold, times the factor of their
// kind: what the guild pays for it, or what it brings.
TEST_F(RuleSettingsTest, ARequestsPriceAndRewardFollowTheirKindsFactors) {
    using namespace RequestTemplates;
    // Accepting costs 1.5 times the request gold and brings 0.5 times it, while rejecting costs 1
    // point of motivation. The different shares reveal a price and reward that were swapped.
    const Template paidAndPaying{"Shall we?", {}, "", RequestRequirementType::Gold, GoldTimes(1.5),
                                 RequestRewardType::GoldUp, GoldTimes(0.5), "Yes", RequestRewardType::MotivationDownAll,
                                 Points(1), "No"};
    // With a request gold of 100, a price factor of 2 gives 100 * 1.5 * 2 = 300 and a reward
    // factor of 3 gives 100 * 0.5 * 3 = 150. Each factor moves only its own amount, and a factor
    // of 0 makes that amount 0.
    const struct {
        double price, reward;
        int paid, brought, lost;
    } cases[] = {
        {1.0, 1.0, 150, 50, 1},
        {2.0, 1.0, 300, 50, 1},
        {1.0, 3.0, 150, 150, 1},
        {0.0, 0.0, 0, 0, 1},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::to_string(c.price) + " " + std::to_string(c.reward));
        RuleSettings experiment;
        // The request gold of day 0 is then always 100.
        experiment.REQUEST_GOLD_MIN = 100;
        // The upper end is not drawn, so 100 to 101 leaves 100 as the only outcome and the
        // expected amounts are exact.
        experiment.REQUEST_GOLD_MAX = 101;
        experiment.REQUEST_PRICE_FACTOR = c.price;
        experiment.REQUEST_REWARD_FACTOR = c.reward;
        SetRules(experiment);
        const RequestData request = RequestDataManager::BuildRequest(paidAndPaying, "ID", 0);
        EXPECT_EQ(request.RequirementAmount, c.paid);
        EXPECT_EQ(request.AcceptResultAmount, c.brought);
        // Stays 1 even in the row where both factors are 0, since the factors apply to gold
        // amounts alone.
        EXPECT_EQ(request.RejectResultAmount, c.lost) << "points are no gold";
    }
}
