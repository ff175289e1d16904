/*
 * Answers what a trait is called, what it does and whether it is good, from one constant table
 * with a row per trait. The trait's number is the row's index, so the table has to stay in
 * enumeration order and hold as many rows as there are traits. Both lookups test the number before
 * they index; for an unknown one the name lookup falls back to digits, and the record lookup uses
 * that text in the error it throws. No state changes here, so calls may come in any order.
 */
#include "units/TraitInfoSystem.h"

#include <array>
#include <string_view>

#include "platform/GameError.h"

namespace {

// One row of the table. The views point at string literals, which live as long as the program, so
// the whole table can be built at compile time; the lookups copy the text into strings before
// handing it out.
struct CatalogueEntry {
    // The identifier as the enumeration spells it, while Name is what the player reads. The two
    // can differ by more than a space: ArcherFriendly is shown as "Archer Lover".
    std::string_view EnumName;
    std::string_view Name;
    std::string_view Description;
    // Signed, and measured in the unit that ValueType gives: 15 with a success percentage means
    // fifteen points, -1 with quest speed means one day less.
    int Value;
    TraitValueType ValueType;
    // Nearly every row says Quest; Restful has DayEnd and Resilient has Other.
    TraitTrigger Trigger;
};

using VT = TraitValueType;
using TT = TraitTrigger;

// In enumeration order; the first 22 are the good traits. Restful's shown value is 2 although it
// recovers one extra point: the catalogue only describes, the day-end rule decides.
constexpr std::array<CatalogueEntry, TraitCount> Catalogue{{
    {"Restful", "Restful", "+1 extra motivation recovered per day", 2, VT::Motivation, TT::DayEnd},
    {"Strong", "Strong", "Questing only uses 1 motivation", 1, VT::Motivation, TT::Quest},
    {"Resilient", "Resilient", "Never fatigues", 1, VT::Motivation, TT::Other},
    {"Cheerful", "Cheerful", "+1 extra motivation when successfully completing a quest", 1, VT::Motivation, TT::Quest},
    {"LoneWolf", "Lone Wolf", "+20% success when questing alone", 20, VT::SuccessPercentage, TT::Quest},
    {"TeamPlayer", "Team Player", "+10% success when questing with another adventurer", 10, VT::SuccessPercentage, TT::Quest},
    {"Specialist", "Specialist", "+10% success when the quest requires this class", 10, VT::SuccessPercentage, TT::Quest},
    {"ArcherFriendly", "Archer Lover", "+15% success when an archer is part of the quest", 15, VT::SuccessPercentage, TT::Quest},
    {"WarriorFriendly", "Warrior Lover", "+15% success when a warrior is part of the quest", 15, VT::SuccessPercentage, TT::Quest},
    {"MageFriendly", "Mage Lover", "+15% success when a mage is part of the quest", 15, VT::SuccessPercentage, TT::Quest},
    {"RogueFriendly", "Rogue Lover", "+15% success when a rogue is part of the quest", 15, VT::SuccessPercentage, TT::Quest},
    {"Strategist", "Strategist", "+5% success when questing", 5, VT::SuccessPercentage, TT::Quest},
    {"Fearless", "Fearless", "+10% success when taking on a difficult quest", 10, VT::SuccessPercentage, TT::Quest},
    {"Focused", "Focused", "+10% success when taking on a long quest", 10, VT::SuccessPercentage, TT::Quest},
    {"Profitable", "Profitable", "+5% quest gold reward", 5, VT::GoldPercentage, TT::Quest},
    {"Charismatic", "Charismatic", "+10% gold when earning gold from requests", 10, VT::GoldPercentage, TT::Quest},
    {"Determined", "Determined", "+10% gold when questing with less than 100% success rate", 10, VT::GoldPercentage, TT::Quest},
    {"Ambitious", "Ambitious", "+10% gold when completing difficult quests", 10, VT::GoldPercentage, TT::Quest},
    {"Veteran", "Veteran", "+10% gold when completing long quests", 10, VT::GoldPercentage, TT::Quest},
    {"HardWorker", "Hard Worker", "+10% gold when completing a quest at low motivation", 10, VT::GoldPercentage, TT::Quest},
    {"Fast", "Fast", "-1 day to complete a quest", -1, VT::QuestSpeed, TT::Quest},
    {"Confident", "Confident", "-1 day when success rate is 100%", -1, VT::QuestSpeed, TT::Quest},
    {"Weak", "Weak", "-1 motivation after questing", -1, VT::Motivation, TT::Quest},
    {"Coward", "Coward", "-1 motivation after taking on a difficult quest", -1, VT::Motivation, TT::Quest},
    {"Impatient", "Impatient", "-1 motivation after taking on a long quest", -1, VT::Motivation, TT::Quest},
    {"Defeated", "Defeated", "-1 motivation after failing a quest", -1, VT::Motivation, TT::Quest},
    {"Unfriendly", "Unfriendly", "-10% success when questing in a group", -10, VT::SuccessPercentage, TT::Quest},
    {"Vulnerable", "Vulnerable", "-10% success when questing alone", -10, VT::SuccessPercentage, TT::Quest},
    {"ArcherHater", "Archer Hater", "-10% success when an archer is part of the quest", -10, VT::SuccessPercentage, TT::Quest},
    {"WarriorHater", "Warrior Hater", "-10% success when a warrior is part of the quest", -10, VT::SuccessPercentage, TT::Quest},
    {"MageHater", "Mage Hater", "-10% success when a mage is part of the quest", -10, VT::SuccessPercentage, TT::Quest},
    {"RogueHater", "Rogue Hater", "-10% success when a rogue is part of the quest", -10, VT::SuccessPercentage, TT::Quest},
    {"Reckless", "Reckless", "-5% success when questing", -5, VT::SuccessPercentage, TT::Quest},
    {"Fragile", "Fragile", "-10% success when taking on difficult quests", -10, VT::SuccessPercentage, TT::Quest},
    {"Distracted", "Distracted", "-10% success when taking on long quests", -10, VT::SuccessPercentage, TT::Quest},
    {"Greedy", "Greedy", "-5% quest gold reward", -5, VT::GoldPercentage, TT::Quest},
    {"Costly", "Costly", "-5% gold when completing a difficult quest", -5, VT::GoldPercentage, TT::Quest},
    {"HighSalary", "High Salary", "-5% gold when completing a long quest", -5, VT::GoldPercentage, TT::Quest},
    {"Clumsy", "Clumsy", "-5% gold when questing with low motivation", -5, VT::GoldPercentage, TT::Quest},
    {"Slow", "Slow", "+1 day to complete a quest", 1, VT::QuestSpeed, TT::Quest},
    {"Sleepy", "Sleepy", "+1 day when questing with low motivation", 1, VT::QuestSpeed, TT::Quest},
    {"Cautious", "Cautious", "+1 day when taking on a difficult quest", 1, VT::QuestSpeed, TT::Quest},
}};

// The boundary between good and bad, 22 in the present order. A new good trait has to go before
// Weak and a new bad one after it, in the enumeration and the table alike, or it is classed
// wrongly.
constexpr int FirstBadTrait = static_cast<int>(Trait::Weak);

// Guards every index into the table. The lower bound matters as much as the upper one: a negative
// number cast to std::size_t would become a huge index.
bool IsKnown(Trait trait) {
    int number = static_cast<int>(trait);
    return number >= 0 && number < TraitCount;
}

}  // namespace

// Builds the record by value, with its own copies of the texts, so a caller may keep or change it
// without touching the table.
TraitInfo TraitInfoSystem::GetTraitInfo(Trait trait) {
    // Has to come before the table is indexed. GetTraitName can be used for the message because it
    // accepts unknown numbers: trait 42 gives "Unknown Trait: 42".
    if (!IsKnown(trait)) throw GameError("Unknown Trait: " + GetTraitName(trait));
    int number = static_cast<int>(trait);
    const CatalogueEntry& entry = Catalogue[static_cast<std::size_t>(number)];
    TraitInfo info;
    info.Trait = trait;
    info.Name = std::string(entry.Name);
    info.Description = std::string(entry.Description);
    // Decided by position, because the sign of the value does not tell: Fast is number 20 and good
    // with -1 day, Slow is number 39 and bad with +1 day.
    info.IsGoodTrait = number < FirstBadTrait;
    info.Value = entry.Value;
    info.ValueType = entry.ValueType;
    info.Trigger = entry.Trigger;
    return info;
}

// Does not reject an unknown number, unlike GetTraitInfo, which relies on that to describe the
// number it refuses.
std::string TraitInfoSystem::GetTraitName(Trait trait) {
    if (!IsKnown(trait)) return std::to_string(static_cast<int>(trait));
    return std::string(Catalogue[static_cast<std::size_t>(trait)].EnumName);
}
