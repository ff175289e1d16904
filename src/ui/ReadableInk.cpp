/*
 * Measures how well one colour reads on another and moves a colour in steps of one percent until
 * it reads, towards black for light paper or towards white for dark wood. Both searches start
 * nearest the original colour, so the first shade that passes is the smallest change.
 * ReadableColourTags runs the darkening search on four named colours and writes the results into
 * rich text.
 */
#include "ui/ReadableInk.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

namespace {
double Channel(std::uint8_t value) {
    const double c = value / 255.0;
    // The stored channel is gamma coded; luminance has to be summed from linear light, with a
    // straight segment near black.
    return c <= 0.03928 ? c / 12.92 : std::pow((c + 0.055) / 1.055, 2.4);
}
double Luminance(Color c) { return 0.2126 * Channel(c.r) + 0.7152 * Channel(c.g) + 0.0722 * Channel(c.b); }

constexpr double Readable = 4.5;
} // namespace

double ContrastRatio(Color a, Color b) {
    const double la = Luminance(a), lb = Luminance(b);
    // The lighter colour goes on top, so argument order does not matter. White on black gives 1.05
    // / 0.05 = 21.
    return (std::max(la, lb) + 0.05) / (std::min(la, lb) + 0.05);
}

std::string ReadableColourTags(const std::string& text) {
    static const struct {
        const char* tag;
        Color colour;
    } named[] = {{"<color=red>", {255, 0, 0, 255}},
                 {"<color=green>", {0, 255, 0, 255}},
                 {"<color=blue>", {0, 0, 255, 255}},
                 {"<color=yellow>", {255, 255, 0, 255}}};
    std::string result = text;
    for (const auto& entry : named) {
        const Color shade = ReadableInk(entry.colour);
        // A colour that already reads keeps its name.
        if (shade == entry.colour) continue;
        char hex[24];
        std::snprintf(hex, sizeof hex, "<color=#%02X%02X%02X>", shade.r, shade.g, shade.b);
        // The replacement starts with "<color=#", which matches no named tag, so searching on from
        // the next character always ends.
        for (std::size_t at = result.find(entry.tag); at != std::string::npos; at = result.find(entry.tag, at + 1)) {
            result.replace(at, std::string(entry.tag).size(), hex);
        }
    }
    return result;
}

Color ReadableInk(Color ink, Color paper) {
    // A little margin over the line, so that rounding of the drawn text keeps it there.
    constexpr double Aim = Readable + 0.1;
    if (ContrastRatio(ink, paper) >= Aim) return ink;
    for (int step = 99; step >= 0; --step) {
        const double f = step / 100.0;
        // At step 80 a channel of 255 becomes 204. Alpha is left out of the scaling.
        const auto scaled = [f](std::uint8_t v) { return static_cast<std::uint8_t>(std::lround(v * f)); };
        const Color shade{scaled(ink.r), scaled(ink.g), scaled(ink.b), ink.a};
        if (ContrastRatio(shade, paper) >= Aim) return shade;
    }
    // Reached when even black misses the aim on this paper; black is then the closest available.
    return Color{0, 0, 0, ink.a};
}

Color ReadableLightInk(Color ink, Color wood) {
    constexpr double Aim = Readable + 0.1;
    if (ContrastRatio(ink, wood) >= Aim) return ink;
    for (int step = 1; step <= 100; ++step) {
        const double f = step / 100.0;
        // At step 50 a channel of 100 becomes 100 + 155 * 0.5 = 177.5, rounded to 178.
        const auto mixed = [f](std::uint8_t v) { return static_cast<std::uint8_t>(std::lround(v + (255 - v) * f)); };
        const Color tint{mixed(ink.r), mixed(ink.g), mixed(ink.b), ink.a};
        if (ContrastRatio(tint, wood) >= Aim) return tint;
    }
    return Color{255, 255, 255, ink.a};
}
