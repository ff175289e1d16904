/*
 * Pins the key order of a day's gold tally in compact JSON, and checks that negative amounts
 * survive a round trip while text lacking fields raises GameError.
 */
#include <gtest/gtest.h>

#include "platform/GameError.h"
#include "records/DayEndData.h"

TEST(DayEndData, NewGameTextAndRoundTrip) {
    EXPECT_EQ(ToCompactJson(DayEndData{}),
              R"({"HiringGold":0,"InvestigateGold":0,"TreasureChestGold":0,"RequestGold":0,"GuildTaskGold":0,)"
              R"("GuildLevelGold":0,"QuestRewardGold":0,"GuildPaymentPaid":false})");
    DayEndData day{-200, -50, 248, -30, 0, 0, 900, false};
    EXPECT_EQ(FromJsonText<DayEndData>(ToCompactJson(day)), day);
    EXPECT_THROW(FromJsonText<DayEndData>(R"({"HiringGold":0})"), GameError);
}
