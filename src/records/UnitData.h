#pragma once
#include <string>
#include <string_view>
#include <tuple>
#include <vector>

#include "records/RecordFields.h"
#include "records/RecordJson.h"
#include "records/Trait.h"

enum class UnitClass { Warrior = 0, Archer = 1, Mage = 2, Rogue = 3 };
constexpr int EnumValueCount(UnitClass) { return 4; }

// The elements. Where affinities are sorted by type it is by these names as text:
// Earth, Fire, Water.
enum class AffinityType { Water = 0, Earth = 1, Fire = 2 };
constexpr int EnumValueCount(AffinityType) { return 3; }

// "Warrior", "Archer", "Mage", "Rogue"; the number as text for a value without a name.
std::string GetUnitClassName(UnitClass unitClass);
// "Water", "Earth", "Fire"; the number as text for a value without a name.
std::string GetAffinityTypeName(AffinityType type);

// An adventurer's strength in one element.
struct Affinity {
    AffinityType Type = AffinityType::Water;
    int Value = 0;

    static constexpr auto Fields = std::tuple{
        RecordFields::Field{"Type", &Affinity::Type},
        RecordFields::Field{"Value", &Affinity::Value},
    };

    bool operator==(const Affinity&) const = default;
    // 8993 + 23 x Type + Value, wrapping at 32 bits.
    int GetHashCode() const;
};

// An adventurer: on the roster, on a resume, or named by a request or quest.
struct UnitData {
    std::string Id;
    std::string Name;
    UnitClass Class = UnitClass::Warrior;
    std::vector<Trait> Traits;
    std::string ImageFileName;
    int Level = 0;
    int Experience = 0;
    std::vector<Affinity> Affinities;
    int Potential = 0;
    int Motivation = 5;
    bool Fatigued = false;
    int HireCost = 0;

    static constexpr auto Fields = std::tuple{
        RecordFields::Field{"Id", &UnitData::Id},
        RecordFields::Field{"Name", &UnitData::Name},
        RecordFields::Field{"Class", &UnitData::Class},
        RecordFields::Field{"Traits", &UnitData::Traits},
        RecordFields::Field{"ImageFileName", &UnitData::ImageFileName},
        RecordFields::Field{"Level", &UnitData::Level},
        RecordFields::Field{"Experience", &UnitData::Experience},
        RecordFields::Field{"Affinities", &UnitData::Affinities},
        RecordFields::Field{"Potential", &UnitData::Potential},
        RecordFields::Field{"Motivation", &UnitData::Motivation},
        RecordFields::Field{"Fatigued", &UnitData::Fatigued},
        RecordFields::Field{"HireCost", &UnitData::HireCost},
    };

    // Equal when all twelve fields are equal; traits and affinities compare as sequences,
    // so the same traits in another order make a different adventurer.
    bool operator==(const UnitData&) const = default;

    // Equal records hash equal: texts by a fixed text hash, traits by their values in order,
    // affinities as the sum of their hash codes.
    int GetHashCode() const;

    // Overwrites every field with the source's.
    void CopyUnitData(const UnitData& source);

    // The names of the fields that differ, in declaration order, joined by ", "
    // ("Level, Experience"); "none" when the records are equal.
    std::string GetDifferentProperties(const UnitData& other) const;
};
