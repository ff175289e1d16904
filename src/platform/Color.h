#pragma once
#include <cstdint>
#include <optional>
#include <string_view>

// A colour with straight (not premultiplied) alpha, each channel 0 ... 255.
struct Color {
    std::uint8_t r = 255, g = 255, b = 255, a = 255;

    // From channels 0 ... 1, as the game states many of its colours ("red (1, 0, 0, alpha 1)").
    static constexpr Color FromFloats(float r, float g, float b, float a = 1.0f) {
        return {ToByte(r), ToByte(g), ToByte(b), ToByte(a)};
    }
    constexpr Color WithAlpha(float alpha) const { return {r, g, b, ToByte(alpha)}; }
    constexpr float Alpha() const { return a / 255.0f; }
    // Channel-wise product (tinting).
    friend constexpr Color operator*(Color x, Color y) {
        return {Mul(x.r, y.r), Mul(x.g, y.g), Mul(x.b, y.b), Mul(x.a, y.a)};
    }
    friend constexpr bool operator==(Color, Color) = default;

    static constexpr std::uint8_t ToByte(float v) {
        return v <= 0.0f ? 0 : v >= 1.0f ? 255 : static_cast<std::uint8_t>(v * 255.0f + 0.5f);
    }

private:
    static constexpr std::uint8_t Mul(std::uint8_t x, std::uint8_t y) {
        return static_cast<std::uint8_t>((x * y + 127) / 255);
    }
};

namespace Colors {
inline constexpr Color White{255, 255, 255, 255};
inline constexpr Color Black{0, 0, 0, 255};
inline constexpr Color Clear{0, 0, 0, 0};
} // namespace Colors

// Parses "#RGB", "#RGBA", "#RRGGBB", "#RRGGBBAA" or one of the rich-text colour names
// (black, blue, green, orange, purple, red, white, yellow; case-insensitive).
// Returns nothing for anything else.
std::optional<Color> ParseColor(std::string_view text);
