/*
 * Checks the bonuses a guild's level grants: slots, unit levels, quest gold and daily gold. Each
 * test saves a guild record, bought perks or both through SaveUtility, then asks Objective's
 * static getters, which answer from what is saved.
 */
#include <gtest/gtest.h>

#include "../core/StateFixture.h"
#include "progression/Objective.h"
#include "records/GuildData.h"

class ObjectiveBonusTest : public StateFixture {
protected:
    void SetUp() override {
        StateFixture::SetUp();
        Start();
    }
};

TEST_F(ObjectiveBonusTest, WithoutGuildDataNoBonusIsGranted) {
    // The perk is worth 100 gold a day beside a guild, yet without a guild record even the daily
    // bonus stays 0.
    SaveUtility::SaveNGPBoughtItems({NGPStoreItem::DailyGold100});
    EXPECT_EQ(Objective::GetTotalSlotUpgrades(), 0);
    EXPECT_EQ(Objective::GetUnitLevelBonus(), 0);
    EXPECT_EQ(Objective::GetQuestGoldBonusMultiplier(), 0.0f);
    EXPECT_EQ(Objective::GetDailyGoldBonus(), 0);
}

TEST_F(ObjectiveBonusTest, BonusesGrowWithTheGuildLevel) {
    struct Case {
        int level;
        int slots;
        int unitLevels;
        int questGoldPercent;
        int dailyGold;
    };
    // In these rows slots are level - 1, unit levels are level / 3 rounded down, and quest gold is
    // 5% for each of those. Daily gold is 5 * level * (level + 1) from level 2, so level 3 gives
    // 60, but level 1 gives 0.
    const Case cases[]{
        {1, 0, 0, 0, 0},     {2, 1, 0, 0, 30},     {3, 2, 1, 5, 60},      {4, 3, 1, 5, 100},
        {5, 4, 1, 5, 150},   {6, 5, 2, 10, 210},   {99, 98, 33, 165, 49500}, {100, 99, 33, 165, 50500},
        // A level no guild reaches counts as the last one rather than overflowing the bonus.
        {1000000, 99, 33, 165, 50500},
    };
    for (const auto& c : cases) {
        GuildData guild;
        guild.Level = c.level;
        SaveUtility::SaveGuildData(guild);
        EXPECT_EQ(Objective::GetTotalSlotUpgrades(), c.slots) << c.level;
        EXPECT_EQ(Objective::GetUnitLevelBonus(), c.unitLevels) << c.level;
        // The hint shows the multiplier as a truncated percentage.
        EXPECT_EQ(static_cast<int>(Objective::GetQuestGoldBonusMultiplier() * 100), c.questGoldPercent) << c.level;
        EXPECT_EQ(Objective::GetDailyGoldBonus(), c.dailyGold) << c.level;
    }
}

TEST_F(ObjectiveBonusTest, DailyGoldPerksAddToTheLevelBonus) {
    GuildData guild;
    guild.Level = 1;
    SaveUtility::SaveGuildData(guild);
    SaveUtility::SaveNGPBoughtItems({NGPStoreItem::DailyGold25, NGPStoreItem::QuestGold10, NGPStoreItem::DailyGold100});
    EXPECT_EQ(Objective::GetDailyGoldBonus(), 125);

    // Saving a perk list replaces the earlier one: 60 for level 3 plus 10 and 50 makes 120.
    guild.Level = 3;
    SaveUtility::SaveGuildData(guild);
    SaveUtility::SaveNGPBoughtItems({NGPStoreItem::DailyGold10, NGPStoreItem::DailyGold50});
    EXPECT_EQ(Objective::GetDailyGoldBonus(), 120);
}
