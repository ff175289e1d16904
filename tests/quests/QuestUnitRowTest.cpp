#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "quests/QuestUnitRow.h"

namespace {

const std::string Warning = "ASSIGNED\n<color=#8B0000>Warning! Questing will cause fatigue!</color>";

UnitData Member(int motivation, std::vector<Trait> traits) {
    UnitData unit;
    unit.Id = "M1";
    unit.Motivation = motivation;
    unit.Traits = std::move(traits);
    return unit;
}

} // namespace

// The fatigue warning: the quest costs its difficulty in motivation (1 for a Strong adventurer,
// nothing for a Resilient one), and an adventurer left with none is fatigued.
TEST(QuestUnitRowTest, TheAssignedOverlayWarnsExactlyWhenTheQuestTakesAllMotivation) {
    const struct {
        int motivation;
        int difficulty;
        std::vector<Trait> traits;
        bool warns;
    } cases[] = {
        {2, 2, {}, true},
        {3, 2, {}, false},
        {3, 3, {}, true},
        {0, 1, {}, true},
        {2, 2, {Trait::Strong}, false},
        {1, 3, {Trait::Strong}, true},
        {0, 3, {Trait::Resilient}, false},
        {1, 3, {Trait::Strong, Trait::Resilient}, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE("motivation " + std::to_string(c.motivation) + ", difficulty " + std::to_string(c.difficulty) +
                     ", traits " + std::to_string(c.traits.size()));
        QuestData quest;
        quest.Difficulty = c.difficulty;
        EXPECT_EQ(QuestUnitRow::AssignedText(Member(c.motivation, c.traits), quest), c.warns ? Warning : "ASSIGNED");
    }
}

// The row's arrow: the sum of the traits that move a quest's chance.
TEST(QuestUnitRowTest, TheSuccessIndicatorSumsOnlyTheChanceTraits) {
    EXPECT_EQ(QuestUnitRow::SuccessTraitSum(Member(3, {})), 0);
    EXPECT_GT(QuestUnitRow::SuccessTraitSum(Member(3, {Trait::Strategist})), 0);
    EXPECT_LT(QuestUnitRow::SuccessTraitSum(Member(3, {Trait::Reckless})), 0);
    // Traits that touch gold or days do not count.
    EXPECT_EQ(QuestUnitRow::SuccessTraitSum(Member(3, {Trait::Profitable, Trait::Fast})), 0);
}
