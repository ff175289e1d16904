#pragma once
#include <string>

// The 42 traits an adventurer can carry; stored as their numbers. 0 .. 21 are good, 22 .. 41 bad.
enum class Trait {
    Restful = 0,
    Strong = 1,
    Resilient = 2,
    Cheerful = 3,
    LoneWolf = 4,
    TeamPlayer = 5,
    Specialist = 6,
    ArcherFriendly = 7,
    WarriorFriendly = 8,
    MageFriendly = 9,
    RogueFriendly = 10,
    Strategist = 11,
    Fearless = 12,
    Focused = 13,
    Profitable = 14,
    Charismatic = 15,
    Determined = 16,
    Ambitious = 17,
    Veteran = 18,
    HardWorker = 19,
    Fast = 20,
    Confident = 21,
    Weak = 22,
    Coward = 23,
    Impatient = 24,
    Defeated = 25,
    Unfriendly = 26,
    Vulnerable = 27,
    ArcherHater = 28,
    WarriorHater = 29,
    MageHater = 30,
    RogueHater = 31,
    Reckless = 32,
    Fragile = 33,
    Distracted = 34,
    Greedy = 35,
    Costly = 36,
    HighSalary = 37,
    Clumsy = 38,
    Slow = 39,
    Sleepy = 40,
    Cautious = 41,
};

inline constexpr int TraitCount = 42;
constexpr int EnumValueCount(Trait) { return TraitCount; }

// What a trait's effect changes.
enum class TraitValueType { Motivation = 0, SuccessPercentage = 1, GoldPercentage = 2, QuestSpeed = 3 };
constexpr int EnumValueCount(TraitValueType) { return 4; }

// When a trait's effect applies.
enum class TraitTrigger { Quest = 0, DayEnd = 1, Other = 2 };
constexpr int EnumValueCount(TraitTrigger) { return 3; }

// What the hint, the roster and the party screen show about a trait. Built on request, never saved.
struct TraitInfo {
    ::Trait Trait = ::Trait::Restful;
    std::string Name;
    std::string Description;
    bool IsGoodTrait = false;
    int Value = 0;
    TraitValueType ValueType = TraitValueType::Motivation;
    TraitTrigger Trigger = TraitTrigger::Quest;
};
