/*
 * Walks the trait catalogue by number, casting 0 up to TraitCount - 1 to a trait and holding each
 * looked-up entry to rules on grouping, trigger and naming. A handful of entries are then compared
 * in full, and numbers outside the range must raise an error. Lookups are static calls, so only
 * the last test builds an instance, to watch the pointer to the current one.
 */
#include <set>
#include <string>

#include <gtest/gtest.h>

#include "platform/GameError.h"
#include "units/TraitInfoSystem.h"

TEST(TraitCatalogue, TwentyTwoGoodTraitsThenTwentyBad) {
    int good = 0;
    int bad = 0;
    for (int number = 0; number < TraitCount; ++number) {
        TraitInfo info = TraitInfoSystem::GetTraitInfo(static_cast<Trait>(number));
        EXPECT_EQ(static_cast<int>(info.Trait), number);
        // The number alone decides the group: 21 must be good and 22 bad, so putting a new good
        // trait after 21 fails here.
        EXPECT_EQ(info.IsGoodTrait, number <= 21) << number;
        (info.IsGoodTrait ? good : bad)++;
        EXPECT_FALSE(info.Name.empty());
        EXPECT_FALSE(info.Description.empty());
    }
    // 22 and 20 add up to 42, so these totals also pin TraitCount.
    EXPECT_EQ(good, 22);
    EXPECT_EQ(bad, 20);
}

TEST(TraitCatalogue, OnlyRestfulAndResilientLeaveTheQuestTrigger) {
    for (int number = 0; number < TraitCount; ++number) {
        auto trait = static_cast<Trait>(number);
        // Anything not named in this choice is expected to be Quest, so a trait with another
        // trigger needs its own branch.
        TraitTrigger expected = trait == Trait::Restful     ? TraitTrigger::DayEnd
                                : trait == Trait::Resilient ? TraitTrigger::Other
                                                            : TraitTrigger::Quest;
        EXPECT_EQ(TraitInfoSystem::GetTraitInfo(trait).Trigger, expected) << number;
    }
}

TEST(TraitCatalogue, DisplayNamesDifferFromEnumerationNamesOnlyWhereRenamed) {
    // Trait and name are held as a pair, so a correct display name on the wrong trait finds no
    // match.
    const std::set<std::pair<Trait, std::string>> renamed{
        {Trait::LoneWolf, "Lone Wolf"},         {Trait::TeamPlayer, "Team Player"},
        {Trait::ArcherFriendly, "Archer Lover"}, {Trait::WarriorFriendly, "Warrior Lover"},
        {Trait::MageFriendly, "Mage Lover"},     {Trait::RogueFriendly, "Rogue Lover"},
        {Trait::ArcherHater, "Archer Hater"},    {Trait::WarriorHater, "Warrior Hater"},
        {Trait::MageHater, "Mage Hater"},        {Trait::RogueHater, "Rogue Hater"},
        {Trait::HardWorker, "Hard Worker"},      {Trait::HighSalary, "High Salary"},
    };
    int renamedSeen = 0;
    for (int number = 0; number < TraitCount; ++number) {
        auto trait = static_cast<Trait>(number);
        TraitInfo info = TraitInfoSystem::GetTraitInfo(trait);
        std::string enumName = TraitInfoSystem::GetTraitName(trait);
        if (info.Name != enumName) {
            ++renamedSeen;
            EXPECT_EQ(renamed.count({trait, info.Name}), 1u) << enumName << " -> " << info.Name;
        }
    }
    // Catches the opposite slip: a listed trait whose display name equals its enumeration name
    // never enters the branch above, and the total then falls short of the 12 pairs.
    EXPECT_EQ(renamedSeen, static_cast<int>(renamed.size()));
}

TEST(TraitCatalogue, SampledEntries) {
    struct Expected {
        Trait trait;
        const char* description;
        int value;
        TraitValueType valueType;
    };
    // The value is checked apart from the text because the two need not show the same number:
    // Restful reads +1 and holds 2. The sign follows the quantity, so Fast takes a day off with -1
    // and Cautious adds one with 1.
    const Expected table[]{
        {Trait::Restful, "+1 extra motivation recovered per day", 2, TraitValueType::Motivation},
        {Trait::LoneWolf, "+20% success when questing alone", 20, TraitValueType::SuccessPercentage},
        {Trait::Charismatic, "+10% gold when earning gold from requests", 10, TraitValueType::GoldPercentage},
        {Trait::Fast, "-1 day to complete a quest", -1, TraitValueType::QuestSpeed},
        {Trait::Weak, "-1 motivation after questing", -1, TraitValueType::Motivation},
        {Trait::Reckless, "-5% success when questing", -5, TraitValueType::SuccessPercentage},
        {Trait::Clumsy, "-5% gold when questing with low motivation", -5, TraitValueType::GoldPercentage},
        {Trait::Cautious, "+1 day when taking on a difficult quest", 1, TraitValueType::QuestSpeed},
    };
    for (const auto& expected : table) {
        TraitInfo info = TraitInfoSystem::GetTraitInfo(expected.trait);
        EXPECT_EQ(info.Description, expected.description);
        EXPECT_EQ(info.Value, expected.value);
        EXPECT_EQ(info.ValueType, expected.valueType);
    }
}

TEST(TraitCatalogue, UnknownTraitRaisesAnError) {
    // Valid numbers run from 0 to 41, so 42 and -1 are the nearest ones outside on either side.
    for (int number : {42, -1, 1000}) {
        try {
            TraitInfoSystem::GetTraitInfo(static_cast<Trait>(number));
            FAIL() << "no error for " << number;
        } catch (const GameError& error) {
            EXPECT_EQ(std::string(error.what()), "Unknown Trait: " + std::to_string(number));
        }
    }
    // The enumeration name has no space, unlike the display name "Archer Hater" in the entry.
    EXPECT_EQ(TraitInfoSystem::GetTraitName(Trait::ArcherHater), "ArcherHater");
}

TEST(TraitCatalogue, RegistersAsTheCurrentInstance) {
    {
        // Construction sets the static pointer and destruction clears it. The inner scope ends the
        // object's life before the last check, which would otherwise still see its address.
        TraitInfoSystem system;
        EXPECT_EQ(TraitInfoSystem::current, &system);
    }
    EXPECT_EQ(TraitInfoSystem::current, nullptr);
}
