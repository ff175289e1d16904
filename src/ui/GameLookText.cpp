/*
 * Turns game values into text colours and rich-text strings. The hex getters and the Color getters
 * hold the same two shades separately (139 is 8B, 100 is 64), so a change to one has to be made in
 * the other. Functions that take an affinity throw GameError for a type they have no case for,
 * while the number scales give every int a colour.
 */
#include "ui/GameLook.h"

#include <cstdio>
#include <string>

#include "platform/GameError.h"

namespace {

constexpr Color POSITIVE_COLOR{0, 100, 0, 255};
constexpr Color NEGATIVE_COLOR{139, 0, 0, 255};

}  // namespace

std::string GameLook::GetPositiveColorHex() { return "#006400"; }

std::string GameLook::GetNegativeColorHex() { return "#8B0000"; }

Color GameLook::GetPositiveColor() { return POSITIVE_COLOR; }

Color GameLook::GetNegativeColor() { return NEGATIVE_COLOR; }

Color GameLook::GetNeutralColor() { return Colors::Black; }

Color GameLook::GetTextColorForPositiveOrNegative(int value) {
    if (value > 0) return POSITIVE_COLOR;
    if (value < 0) return NEGATIVE_COLOR;
    return GetNeutralColor();
}

std::string GameLook::GetColoredText(const std::string& colorHex, const std::string& text) {
    return "<color=" + colorHex + ">" + text + "</color>";
}

std::string GameLook::GetTraitColorHex(bool isGoodTrait) {
    return isGoodTrait ? GetPositiveColorHex() : GetNegativeColorHex();
}

std::string GameLook::GetColorHex(Color colour) {
    char hex[8];
    // The #, six digits and the closing zero fill the 8 bytes exactly. Alpha is dropped: {139, 0,
    // 0, 255} gives "#8B0000".
    std::snprintf(hex, sizeof hex, "#%02X%02X%02X", colour.r, colour.g, colour.b);
    return hex;
}

Color GameLook::GetMotivationHintColor(int motivation) {
    if (motivation >= 3 && motivation <= 5) return POSITIVE_COLOR;
    if (motivation == 2) return Colors::White;
    return NEGATIVE_COLOR;
}

Color GameLook::GetTextColorFor100Scale(int value) {
    // Each test relies on the ones before it, so the limits must stay ascending: 45 fails the
    // first two and takes the colour for under 60. Negative values land here, and anything above
    // 100 falls through to white.
    if (value < 20) return {255, 13, 13, 255};
    if (value < 40) return {255, 78, 17, 255};
    if (value < 60) return {255, 142, 21, 255};
    if (value < 80) return {250, 183, 51, 255};
    if (value < 100) return {172, 179, 52, 255};
    if (value == 100) return {0, 100, 0, 255};
    return Colors::White;
}

Color GameLook::GetAffinityColor(AffinityType type) {
    switch (type) {
        case AffinityType::Water: return Color::FromFloats(0, 0, 1, 1);
        case AffinityType::Earth: return Color::FromFloats(0, 1, 0, 1);
        case AffinityType::Fire: return Color::FromFloats(1, 0, 0, 1);
    }
    throw GameError("Unknown affinity type: " + GetAffinityTypeName(type));
}

std::string GameLook::GetAffinityText(AffinityType type) {
    switch (type) {
        case AffinityType::Water: return "<color=blue>Water</color>";
        case AffinityType::Earth: return "<color=green>Earth</color>";
        case AffinityType::Fire: return "<color=red>Fire</color>";
    }
    throw GameError("Unknown Affinity Type: " + GetAffinityTypeName(type));
}
