#pragma once
#include <concepts>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <type_traits>
#include <vector>

#include "records/RecordFields.h"

// Hash codes of the plain records: start with 17 and, for each field of the record's list (its
// declaration order), multiply by 23 and add the field's hash, wrapping at 32 bits. The
// arithmetic runs on unsigned numbers so that the wrap is defined; the result is read back as
// a signed 32-bit number.
namespace RecordHash {

inline constexpr std::uint32_t Seed = 17;

inline constexpr std::uint32_t Combine(std::uint32_t hash, std::uint32_t fieldHash) { return hash * 23u + fieldHash; }

inline constexpr std::uint32_t OfInt(int value) { return static_cast<std::uint32_t>(value); }
inline constexpr std::uint32_t OfBool(bool value) { return value ? 1u : 0u; }

// A text hash that is the same in every run of the game (FNV-1a over the UTF-8 bytes), so
// equal texts always hash equal.
inline constexpr std::uint32_t OfText(std::string_view text) {
    std::uint32_t hash = 2166136261u;
    for (char c : text) {
        hash ^= static_cast<unsigned char>(c);
        hash *= 16777619u;
    }
    return hash;
}

// An absent text hashes as 0.
inline std::uint32_t OfOptionalText(const std::optional<std::string>& text) { return text ? OfText(*text) : 0u; }

inline constexpr int ToSigned(std::uint32_t hash) { return static_cast<int>(hash); }

template <class T>
concept HasHashCode = requires(const T& record) {
    { record.GetHashCode() } -> std::same_as<int>;
};

template <class T>
struct IsList : std::false_type {};
template <class T, class A>
struct IsList<std::vector<T, A>> : std::true_type {};

// One field's hash: a number or an enumeration by its number, a flag as 1 or 0, texts as
// above. A list of records is the sum of their hash codes, so it does not depend on their
// order; a list of plain values hashes like a record whose fields they are, in order.
template <class T>
std::uint32_t OfValue(const T& value) {
    if constexpr (std::is_same_v<T, bool>) {
        return OfBool(value);
    } else if constexpr (std::is_same_v<T, int>) {
        return OfInt(value);
    } else if constexpr (std::is_enum_v<T>) {
        return OfInt(static_cast<int>(value));
    } else if constexpr (std::is_same_v<T, std::string>) {
        return OfText(value);
    } else if constexpr (std::is_same_v<T, std::optional<std::string>>) {
        return OfOptionalText(value);
    } else {
        static_assert(IsList<T>::value, "a field of a type the record hash cannot hold");
        if constexpr (HasHashCode<typename T::value_type>) {
            std::uint32_t sum = 0;
            for (const auto& record : value) sum += OfInt(record.GetHashCode());
            return sum;
        } else {
            std::uint32_t hash = Seed;
            for (const auto& entry : value) hash = Combine(hash, OfValue(entry));
            return hash;
        }
    }
}

// The hash code of a record that lists its fields.
template <RecordFields::Listed Record>
int OfRecord(const Record& record) {
    std::uint32_t hash = Seed;
    RecordFields::ForEach<Record>([&](const auto& field) { hash = Combine(hash, OfValue(record.*field.Member)); });
    return ToSigned(hash);
}

}  // namespace RecordHash
