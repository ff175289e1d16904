/*
 * Checks the quest record's equality, hash, party slots and JSON form on one sample quest. A slot
 * can be null, hold an empty text or hold an id, and the tests fix where those differ: equality,
 * hash and JSON keep null and empty text apart, while GetUnitIds and IsUnitsEmpty treat both as
 * nobody.
 */
#include <functional>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "platform/GameError.h"
#include "records/QuestData.h"

namespace {

// Slots 1 and 3 are filled and 2 and 4 left empty, so there is a gap inside the party as well as
// after it.
QuestData SampleQuest() {
    QuestData quest;
    quest.JobName = "Slay the dragon";
    quest.RewardGold = 420;
    quest.RewardExp = 3;
    quest.PartyLimit = 3;
    quest.Difficulty = 2;
    quest.Time = 2;
    quest.DaysElapsed = 1;
    quest.ReqMage = true;
    quest.ReqFire = 4;
    quest.Unit1Id = "AAAAAAAA";
    quest.Unit3Id = "CCCCCCCC";
    quest.SuccessChance = 85;
    quest.IsSuccessful = true;
    return quest;
}

}  // namespace

TEST(QuestData, EveryFieldTakesPartInEquality) {
    // Each change has to differ from the sample, which is why ReqMage is turned off and ReqFire
    // set to 0 while the other requirements are raised. A field added to the record needs its own
    // entry here, or nothing checks that it is compared.
    const std::vector<std::function<void(QuestData&)>> changes{
        [](QuestData& q) { q.JobName = "Clear the dungeon"; }, [](QuestData& q) { q.RewardGold++; },
        [](QuestData& q) { q.RewardExp++; },                   [](QuestData& q) { q.PartyLimit++; },
        [](QuestData& q) { q.Difficulty++; },                  [](QuestData& q) { q.Time++; },
        [](QuestData& q) { q.DaysElapsed++; },                 [](QuestData& q) { q.ReqWarrior = true; },
        [](QuestData& q) { q.ReqArcher = true; },              [](QuestData& q) { q.ReqMage = false; },
        [](QuestData& q) { q.ReqRogue = true; },               [](QuestData& q) { q.ReqEarth = 1; },
        [](QuestData& q) { q.ReqFire = 0; },                   [](QuestData& q) { q.ReqWater = 2; },
        [](QuestData& q) { q.Unit1Id.reset(); },               [](QuestData& q) { q.Unit2Id = "BBBBBBBB"; },
        [](QuestData& q) { q.Unit2Id = ""; },  // an empty text is not an empty slot
        [](QuestData& q) { q.Unit3Id = "cccccccc"; },          [](QuestData& q) { q.Unit4Id = "D"; },
        [](QuestData& q) { q.SuccessChance = 84; },            [](QuestData& q) { q.IsSuccessful = false; },
    };
    const QuestData original = SampleQuest();
    EXPECT_EQ(original, SampleQuest());
    EXPECT_EQ(original.GetHashCode(), SampleQuest().GetHashCode());
    for (std::size_t i = 0; i < changes.size(); ++i) {
        // A fresh copy each time, so exactly one field differs from the original.
        QuestData changed = original;
        changes[i](changed);
        EXPECT_NE(changed, original) << "change " << i;
        // Unequal records may share a hash in general; this asks only that these single changes do
        // not collide with the sample.
        EXPECT_NE(changed.GetHashCode(), original.GetHashCode()) << "change " << i;
    }
}

TEST(QuestData, UnitIdsSkipEmptySlots) {
    QuestData quest = SampleQuest();
    EXPECT_EQ(quest.GetUnitIds(), (std::vector<std::string>{"AAAAAAAA", "CCCCCCCC"}));
    EXPECT_FALSE(quest.IsUnitsEmpty());
    // One slot is emptied with "" and the other with null, and both must be skipped.
    quest.Unit1Id = "";
    quest.Unit3Id.reset();
    EXPECT_TRUE(quest.GetUnitIds().empty());
    EXPECT_TRUE(quest.IsUnitsEmpty());
    // The last slot alone gives a list of one: empty slots leave no placeholder, so a position in
    // the list does not tell the slot.
    quest.Unit4Id = "DDDDDDDD";
    EXPECT_EQ(quest.GetUnitIds(), (std::vector<std::string>{"DDDDDDDD"}));
}

TEST(QuestData, EmptySlotsAreWrittenAsNull) {
    const QuestData quest = SampleQuest();
    const std::string text = ToCompactJson(quest);
    EXPECT_EQ(text,
              R"({"JobName":"Slay the dragon","RewardGold":420,"RewardExp":3,"PartyLimit":3,"Difficulty":2,"Time":2,)"
              R"("DaysElapsed":1,"ReqWarrior":false,"ReqArcher":false,"ReqMage":true,"ReqRogue":false,"ReqEarth":0,)"
              R"("ReqFire":4,"ReqWater":0,"Unit1Id":"AAAAAAAA","Unit2Id":null,"Unit3Id":"CCCCCCCC","Unit4Id":null,)"
              R"("SuccessChance":85,"IsSuccessful":true})");
    QuestData back = FromJsonText<QuestData>(text);
    EXPECT_EQ(back, quest);
    EXPECT_FALSE(back.Unit2Id.has_value());

    QuestData emptyText = quest;
    emptyText.Unit2Id = "";
    // An empty text must come back as an empty text and not as null, or the two records would
    // compare unequal.
    EXPECT_EQ(FromJsonText<QuestData>(ToCompactJson(emptyText)), emptyText);

    std::string numberSlot = text;
    // 14 is the length of "Unit2Id":null with its quotes, so exactly that pair is replaced. A slot
    // accepts null or text, and a number is refused.
    numberSlot.replace(numberSlot.find("\"Unit2Id\":null"), 14, "\"Unit2Id\":5");
    EXPECT_THROW(FromJsonText<QuestData>(numberSlot), GameError);
}
