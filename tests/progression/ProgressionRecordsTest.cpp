/*
 * Pins the exact JSON text of the chest, guild and bought-perk records, and reads it back to equal
 * values. Key order and enum numbers are part of the saved form, so changing either breaks these
 * tests. Malformed text has to end in a GameError, not in a default value.
 */
#include <gtest/gtest.h>

#include "platform/GameError.h"
#include "records/GuildData.h"
#include "records/NGPStoreItem.h"
#include "records/TreasureChestData.h"

TEST(TreasureChestData, NewGameTextAndRoundTrip) {
    EXPECT_EQ(ToCompactJson(TreasureChestData{}), R"({"Cooldown":0,"RegularChestDayCount":0})");
    TreasureChestData data{3, 1};
    EXPECT_EQ(FromJsonText<TreasureChestData>(ToCompactJson(data)), data);
    // A missing field is refused and not filled with 0; a number written as a string is refused
    // too.
    EXPECT_THROW(FromJsonText<TreasureChestData>(R"({"Cooldown":3})"), GameError);
    EXPECT_THROW(FromJsonText<TreasureChestData>(R"({"Cooldown":"3","RegularChestDayCount":0})"), GameError);
}

TEST(GuildData, TextAndRoundTrip) {
    GuildData guild;
    guild.Level = 4;
    guild.CurrentObjectiveIndex = 1;
    guild.ObjectiveProgress = 250;
    guild.ObjectiveInfos = {{ObjectiveType::HireUnit, 1}, {ObjectiveType::SpendGold, 600}, {ObjectiveType::PaperDecision, 12}};
    const std::string text = ToCompactJson(guild);
    EXPECT_EQ(text,
              R"({"Level":4,"CurrentObjectiveIndex":1,"ObjectiveProgress":250,"ObjectiveInfos":[{"Type":0,)"
              R"("RequirementAmount":1},{"Type":1,"RequirementAmount":600},{"Type":5,"RequirementAmount":12}]})");
    EXPECT_EQ(FromJsonText<GuildData>(text), guild);

    std::string badType = text;
    // Swaps the 8 characters of the last objective's type for a number that no objective type has.
    badType.replace(badType.find("\"Type\":5"), 8, "\"Type\":6");
    EXPECT_THROW(FromJsonText<GuildData>(badType), GameError);
}

TEST(NGPStoreItem, BoughtItemsAreAListOfNumbers) {
    std::vector<NGPStoreItem> bought{NGPStoreItem::UnitWarrior, NGPStoreItem::LieDetector, NGPStoreItem::DailyGold100};
    EXPECT_EQ(ToCompactJson(bought), "[0,18,22]");
    EXPECT_EQ(FromJsonText<std::vector<NGPStoreItem>>("[0,18,22]"), bought);
    EXPECT_TRUE(FromJsonText<std::vector<NGPStoreItem>>("[]").empty());
    // 23 is one past DailyGold100, the highest item at 22. Even 1.0 is refused, as only
    // whole-number JSON counts.
    for (const char* bad : {"[23]", "[-1]", "[\"UnitMage\"]", "[1.0]", "{}", "null", "[true]"}) {
        EXPECT_THROW(FromJsonText<std::vector<NGPStoreItem>>(bad), GameError) << bad;
    }
    EXPECT_EQ(GetNGPStoreItemEnumName(NGPStoreItem::FatgiueRecovery), "FatgiueRecovery");
    EXPECT_EQ(GetNGPStoreItemEnumName(NGPStoreItem::DailyGold100), "DailyGold100");
    // A value without a name is written as its number and does not throw.
    EXPECT_EQ(GetNGPStoreItemEnumName(static_cast<NGPStoreItem>(23)), "23");
}
