/*
 * Turns colour text into a Color: a leading # selects hex digits, anything else is looked up in a
 * small table of names. Malformed input gives an empty result rather than a partial colour.
 */
#include "platform/Color.h"

#include <array>
#include <cctype>
#include <string>

namespace {
int HexDigit(char c) {
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    return -1;
}

struct NamedColor {
    const char* name;
    Color color;
};

// The names rich text has always understood, with their usual values.
constexpr std::array<NamedColor, 8> NamedColors{{
    {"black", {0, 0, 0, 255}},
    {"blue", {0, 0, 255, 255}},
    {"green", {0, 255, 0, 255}},
    {"orange", {255, 128, 0, 255}},
    {"purple", {160, 32, 240, 255}},
    {"red", {255, 0, 0, 255}},
    {"white", {255, 255, 255, 255}},
    {"yellow", {255, 255, 0, 255}},
}};

bool EqualsIgnoringCase(std::string_view a, std::string_view b) {
    if (a.size() != b.size()) return false;
    for (std::size_t i = 0; i < a.size(); ++i) {
        // tolower is undefined for negative values other than EOF, which a plain char may hold,
        // hence the casts.
        if (std::tolower(static_cast<unsigned char>(a[i])) != std::tolower(static_cast<unsigned char>(b[i]))) return false;
    }
    return true;
}
} // namespace

std::optional<Color> ParseColor(std::string_view text) {
    if (!text.empty() && text.front() == '#') {
        const std::string_view hex = text.substr(1);
        std::array<int, 8> digits{};
        // The length is checked before the loop, which keeps the index within the eight digits.
        if (hex.size() != 3 && hex.size() != 4 && hex.size() != 6 && hex.size() != 8) return std::nullopt;
        for (std::size_t i = 0; i < hex.size(); ++i) {
            digits[i] = HexDigit(hex[i]);
            if (digits[i] < 0) return std::nullopt;
        }
        Color c;
        if (hex.size() <= 4) {
            // A short digit stands for itself doubled, since d * 17 equals d * 16 + d: f gives
            // 255, and 8 gives 136, the same as 88.
            auto twice = [](int d) { return static_cast<std::uint8_t>(d * 17); };
            c = {twice(digits[0]), twice(digits[1]), twice(digits[2]), hex.size() == 4 ? twice(digits[3]) : std::uint8_t{255}};
        } else {
            // i is the index of the high digit: the digits 8 and 0 give 128.
            auto pair = [&](int i) { return static_cast<std::uint8_t>(digits[i] * 16 + digits[i + 1]); };
            c = {pair(0), pair(2), pair(4), hex.size() == 8 ? pair(6) : std::uint8_t{255}};
        }
        return c;
    }
    for (const auto& named : NamedColors) {
        if (EqualsIgnoringCase(text, named.name)) return named.color;
    }
    return std::nullopt;
}
