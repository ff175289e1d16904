#pragma once
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

// Hash codes of the plain records: start with 17 and, for each field in declaration order,
// multiply by 23 and add the field's hash, wrapping at 32 bits. The arithmetic runs on unsigned
// numbers so that the wrap is defined; the result is read back as a signed 32-bit number.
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

}  // namespace RecordHash
