#pragma once
#include <string>
#include <string_view>
#include <vector>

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

template <RecordJson::JsonValue J>
void to_json(J& json, const Affinity& affinity) {
    json = J::object();
    json["Type"] = affinity.Type;
    json["Value"] = affinity.Value;
}

template <RecordJson::JsonValue J>
void from_json(const J& json, Affinity& affinity) {
    Affinity read;
    read.Type = RecordJson::Read<AffinityType>(json, "Type");
    read.Value = RecordJson::Read<int>(json, "Value");
    affinity = read;
}

template <RecordJson::JsonValue J>
void to_json(J& json, const UnitData& unit) {
    json = J::object();
    json["Id"] = unit.Id;
    json["Name"] = unit.Name;
    json["Class"] = unit.Class;
    json["Traits"] = unit.Traits;
    json["ImageFileName"] = unit.ImageFileName;
    json["Level"] = unit.Level;
    json["Experience"] = unit.Experience;
    json["Affinities"] = unit.Affinities;
    json["Potential"] = unit.Potential;
    json["Motivation"] = unit.Motivation;
    json["Fatigued"] = unit.Fatigued;
    json["HireCost"] = unit.HireCost;
}

template <RecordJson::JsonValue J>
void from_json(const J& json, UnitData& unit) {
    using RecordJson::Read;
    UnitData read;
    read.Id = Read<std::string>(json, "Id");
    read.Name = Read<std::string>(json, "Name");
    read.Class = Read<UnitClass>(json, "Class");
    read.Traits = Read<std::vector<Trait>>(json, "Traits");
    read.ImageFileName = Read<std::string>(json, "ImageFileName");
    read.Level = Read<int>(json, "Level");
    read.Experience = Read<int>(json, "Experience");
    read.Affinities = Read<std::vector<Affinity>>(json, "Affinities");
    read.Potential = Read<int>(json, "Potential");
    read.Motivation = Read<int>(json, "Motivation");
    read.Fatigued = Read<bool>(json, "Fatigued");
    read.HireCost = Read<int>(json, "HireCost");
    unit = std::move(read);
}
