#include <gtest/gtest.h>

#include <set>
#include <string>

#include "core/GuildFeeRules.h"
#include "day/GameOver.h"
#include "progression/ObjectiveRules.h"
#include "records/RuleSettings.h"

// The table of the rules' figures: every figure by its name, its checks, and the rules that read
// it.
namespace {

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
        EXPECT_TRUE(names.insert(std::string(setting.name)).second) << "named twice";
        EXPECT_FALSE(setting.meaning.empty());
        EXPECT_LE(setting.lowest, setting.highest);
        // The default reads back through its own name and lies in its range.
        RuleSettings copy;
        EXPECT_EQ(SetRuleSetting(copy, setting.name, setting.ValueText(defaults)), "");
        EXPECT_EQ(copy, defaults);
        EXPECT_EQ(FindRuleSetting(setting.name), &setting);
    }
    EXPECT_EQ(RuleSettingsConflict(defaults), "");
    EXPECT_EQ(Rules(), defaults) << "the game plays its own figures";
}

TEST_F(RuleSettingsTest, AFigureIsSetByItsNameOnlyToAValueOfItsKindInItsRange) {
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
            EXPECT_NE(settings, RuleSettings{}) << "or the value was the default";
            const RuleSetting* setting = FindRuleSetting(c.name);
            ASSERT_NE(setting, nullptr);
            // What is written back reads as the same figure.
            RuleSettings again;
            EXPECT_EQ(SetRuleSetting(again, c.name, setting->ValueText(settings)), "");
            EXPECT_EQ(again, settings);
        } else {
            EXPECT_NE(refused.find(c.refusal), std::string::npos) << refused;
            EXPECT_EQ(settings, RuleSettings{}) << "a refused value changes nothing";
        }
    }
}

TEST_F(RuleSettingsTest, ALeastValueMustStayBelowItsMostOne) {
    RuleSettings settings;
    settings.CHEST_GOLD_MIN = 150;
    EXPECT_NE(RuleSettingsConflict(settings).find("CHEST_GOLD_MIN (150) must be below CHEST_GOLD_MAX (150)"), std::string::npos);
    settings = {};
    settings.OBJECTIVE_EARN_GOLD_MIN = settings.OBJECTIVE_EARN_GOLD_MAX;
    EXPECT_EQ(RuleSettingsConflict(settings), "") << "both ends of an objective's range are drawn";
    settings.OBJECTIVE_EARN_GOLD_MIN += 1;
    EXPECT_NE(RuleSettingsConflict(settings).find("OBJECTIVE_EARN_GOLD_MIN"), std::string::npos);
}

// The rules read the figures in use, not figures of their own.
TEST_F(RuleSettingsTest, TheRulesPlayTheFiguresInUse) {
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
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.name) + "=" + c.value);
        SetRules(RuleSettings{});
        EXPECT_EQ(c.rule(), c.game);
        RuleSettings experiment;
        ASSERT_EQ(SetRuleSetting(experiment, c.name, c.value), "");
        SetRules(experiment);
        EXPECT_EQ(c.rule(), c.experiment);
    }
}
