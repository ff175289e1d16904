#include "records/UnitData.h"

#include <array>
#include <string_view>

#include "records/RecordHash.h"

namespace {

template <std::size_t N, class E>
std::string NameOf(const std::array<std::string_view, N>& names, E value) {
    int number = static_cast<int>(value);
    if (number < 0 || number >= static_cast<int>(N)) return std::to_string(number);
    return std::string(names[static_cast<std::size_t>(number)]);
}

std::uint32_t HashTraits(const std::vector<Trait>& traits) {
    std::uint32_t hash = RecordHash::Seed;
    for (Trait trait : traits) hash = RecordHash::Combine(hash, RecordHash::OfInt(static_cast<int>(trait)));
    return hash;
}

std::uint32_t HashAffinities(const std::vector<Affinity>& affinities) {
    std::uint32_t sum = 0;
    for (const Affinity& affinity : affinities) sum += RecordHash::OfInt(affinity.GetHashCode());
    return sum;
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

int Affinity::GetHashCode() const {
    std::uint32_t hash = RecordHash::Seed;
    hash = RecordHash::Combine(hash, RecordHash::OfInt(static_cast<int>(Type)));
    hash = RecordHash::Combine(hash, RecordHash::OfInt(Value));
    return RecordHash::ToSigned(hash);
}

int UnitData::GetHashCode() const {
    using namespace RecordHash;
    std::uint32_t hash = Seed;
    hash = Combine(hash, OfText(Id));
    hash = Combine(hash, OfText(Name));
    hash = Combine(hash, OfInt(static_cast<int>(Class)));
    hash = Combine(hash, HashTraits(Traits));
    hash = Combine(hash, OfText(ImageFileName));
    hash = Combine(hash, OfInt(Level));
    hash = Combine(hash, OfInt(Experience));
    hash = Combine(hash, HashAffinities(Affinities));
    hash = Combine(hash, OfInt(Potential));
    hash = Combine(hash, OfInt(Motivation));
    hash = Combine(hash, OfBool(Fatigued));
    hash = Combine(hash, OfInt(HireCost));
    return ToSigned(hash);
}

void UnitData::CopyUnitData(const UnitData& source) {
    if (this == &source) return;
    *this = source;
}

std::string UnitData::GetDifferentProperties(const UnitData& other) const {
    std::string names;
    auto note = [&names](bool differs, std::string_view name) {
        if (!differs) return;
        if (!names.empty()) names += ", ";
        names += name;
    };
    note(Id != other.Id, "Id");
    note(Name != other.Name, "Name");
    note(Class != other.Class, "Class");
    note(Traits != other.Traits, "Traits");
    note(ImageFileName != other.ImageFileName, "ImageFileName");
    note(Level != other.Level, "Level");
    note(Experience != other.Experience, "Experience");
    note(Affinities != other.Affinities, "Affinities");
    note(Potential != other.Potential, "Potential");
    note(Motivation != other.Motivation, "Motivation");
    note(Fatigued != other.Fatigued, "Fatigued");
    note(HireCost != other.HireCost, "HireCost");
    return names.empty() ? std::string("none") : names;
}
