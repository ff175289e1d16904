/*
 * Turns enum values into display text and implements the operations that treat an affinity or
 * adventurer as one record.
 */
#include "records/UnitData.h"

#include <array>
#include <string_view>

#include "records/RecordHash.h"

namespace {

// The position in the table is the enum's number, so each table must keep the enum's order. Both
// ends are checked before indexing: with four names, 3 gives the last name and 4 gives "4".
template <std::size_t N, class E>
std::string NameOf(const std::array<std::string_view, N>& names, E value) {
    int number = static_cast<int>(value);
    if (number < 0 || number >= static_cast<int>(N)) return std::to_string(number);
    return std::string(names[static_cast<std::size_t>(number)]);
}

}  // namespace

std::string GetUnitClassName(UnitClass unitClass) {
    static constexpr std::array<std::string_view, 4> Names{"Warrior", "Archer", "Mage", "Rogue"};
    return NameOf(Names, unitClass);
}

std::string GetAffinityTypeName(AffinityType type) {
    static constexpr std::array<std::string_view, 3> Names{"Water", "Earth", "Fire"};
    return NameOf(Names, type);
}

int Affinity::GetHashCode() const { return RecordHash::OfRecord(*this); }

int UnitData::GetHashCode() const { return RecordHash::OfRecord(*this); }

void UnitData::CopyUnitData(const UnitData& source) {
    if (this == &source) return;
    *this = source;
}

std::string UnitData::GetDifferentProperties(const UnitData& other) const {
    std::string names;
    RecordFields::ForEach<UnitData>([&](const auto& field) {
        // Member is a pointer to member, so each field compares with its own type's equality. This
        // return skips one equal field and the walk goes on.
        if (this->*field.Member == other.*field.Member) return;
        if (!names.empty()) names += ", ";
        names += field.Key;
    });
    return names.empty() ? std::string("none") : names;
}
