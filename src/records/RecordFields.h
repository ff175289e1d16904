#pragma once
#include <cstddef>
#include <optional>
#include <tuple>
#include <type_traits>

// The fields of a saved record, listed once, inside the record after its members:
//
//     struct TreasureChestData {
//         int Cooldown = 0;
//         int RegularChestDayCount = 0;
//         bool ChestFound = false;
//
//         static constexpr auto Fields = std::tuple{
//             RecordFields::Field{"Cooldown", &TreasureChestData::Cooldown},
//             RecordFields::Field{"RegularChestDayCount", &TreasureChestData::RegularChestDayCount},
//             RecordFields::KeptWhileTrue{"ChestFound", &TreasureChestData::ChestFound},
//         };
//     };
//
// Each entry pairs the key the field is stored under with the member that holds it, in the
// order the keys stand in the save file (the members' order). This one list is how the record
// is written and read (see RecordJson.h), and where a record has them, how its hash code is
// made and which of its fields differ.
namespace RecordFields {

// A field that is always stored.
template <class Record, class T>
struct Field {
    using Type = T;
    constexpr Field(const char* key, T Record::*member) : Key(key), Member(member) {}
    const char* Key;
    T Record::*Member;
};

// A flag that is stored only while it is true: a record without the key reads as false, so
// records written before the flag existed still read.
template <class Record>
struct KeptWhileTrue {
    using Type = bool;
    constexpr KeptWhileTrue(const char* key, bool Record::*member) : Key(key), Member(member) {}
    const char* Key;
    bool Record::*Member;
};

// A count that records written before it was kept do not hold: it is stored only while it is
// known, and a record without the key reads it as unknown (none), never as a false 0.
template <class Record>
struct KeptWhenKnown {
    using Type = std::optional<int>;
    constexpr KeptWhenKnown(const char* key, std::optional<int> Record::*member) : Key(key), Member(member) {}
    const char* Key;
    std::optional<int> Record::*Member;
};

template <class R>
concept Listed = requires { typename std::tuple_size<std::remove_cvref_t<decltype(R::Fields)>>::type; };

// The type a field of the list holds.
template <class F>
using TypeOf = typename std::remove_cvref_t<F>::Type;

// Calls visit(field) for each field of the record's list, in order.
template <Listed R, class Visit>
constexpr void ForEach(Visit&& visit) {
    std::apply([&visit](const auto&... field) { (visit(field), ...); }, R::Fields);
}

}  // namespace RecordFields
