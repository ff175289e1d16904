/*
 * Pins the colours and coloured strings that the screens share, at the values where one choice
 * gives way to the next. Plain colours are compared as Color values, and rich text as whole
 * strings with its tags, so a change in the markup fails as surely as a change of colour. Unknown
 * elements must raise a GameError with an exact message.
 */
#include <gtest/gtest.h>

#include "day/UtilGeneral.h"
#include "platform/GameError.h"

TEST(UtilGeneralText, PositiveAndNegativeColours) {
    EXPECT_EQ(UtilGeneral::GetPositiveColorHex(), "#006400");
    EXPECT_EQ(UtilGeneral::GetNegativeColorHex(), "#8B0000");
    // Only the sign counts, not the size: 1 gives the full green and -3 the full red. Zero is
    // neither and stays black.
    EXPECT_EQ(UtilGeneral::GetTextColorForPositiveOrNegative(1), ParseColor("#006400"));
    EXPECT_EQ(UtilGeneral::GetTextColorForPositiveOrNegative(-3), ParseColor("#8B0000"));
    EXPECT_EQ(UtilGeneral::GetTextColorForPositiveOrNegative(0), Colors::Black);
}

TEST(UtilGeneralText, SuccessScaleAtItsEdges) {
    // Each band is tested at its first and last value: up to 19, 20 to 39, 40 to 59, 60 to 79 and
    // 80 to 99. Exactly 100 has a green of its own, so 99 and 100 differ. Values below 0 fall into
    // the lowest band, while values above 100 turn white instead of staying green.
    const struct { int value; Color colour; } cases[] = {
        {-5, {255, 13, 13, 255}},   {0, {255, 13, 13, 255}},    {19, {255, 13, 13, 255}},
        {20, {255, 78, 17, 255}},   {39, {255, 78, 17, 255}},   {40, {255, 142, 21, 255}},
        {59, {255, 142, 21, 255}},  {60, {250, 183, 51, 255}},  {79, {250, 183, 51, 255}},
        {80, {172, 179, 52, 255}},  {99, {172, 179, 52, 255}},  {100, {0, 100, 0, 255}},
        {101, {255, 255, 255, 255}}, {112, {255, 255, 255, 255}},
    };
    for (const auto& c : cases) EXPECT_EQ(UtilGeneral::GetTextColorFor100Scale(c.value), c.colour) << c.value;
}

TEST(UtilGeneralText, ElementNamesCarryTheirColours) {
    EXPECT_EQ(UtilGeneral::GetAffinityText(AffinityType::Water), "<color=blue>Water</color>");
    EXPECT_EQ(UtilGeneral::GetAffinityText(AffinityType::Earth), "<color=green>Earth</color>");
    EXPECT_EQ(UtilGeneral::GetAffinityText(AffinityType::Fire), "<color=red>Fire</color>");
    try {
        UtilGeneral::GetAffinityText(static_cast<AffinityType>(7));
        // Reached only if nothing was thrown. FAIL records the failure and returns, so a missing
        // error cannot pass unnoticed.
        FAIL() << "expected an error";
    } catch (const GameError& error) {
        // what() returns a C string, so the text is compared with STREQ; EXPECT_EQ would compare
        // two pointers.
        EXPECT_STREQ(error.what(), "Unknown Affinity Type: 7");
    }
}

// The look table every screen draws from: the colours of gains, losses and nothing, of good
// and bad traits, of the elements, and what the motivation faces say when held.
TEST(UtilGeneralText, TheSharedLookTable) {
    // Level 2 and the levels out of range both read 0%, but only level 2 is white; -1, 0 and 6
    // take the negative red. The gain is flat, so level 5 gives the same +5% as level 3.
    const struct {
        const char* what;
        std::string actual;
        std::string expected;
    } texts[] = {
        {"coloured text", UtilGeneral::GetColoredText("#006400", "SUCCESS"), "<color=#006400>SUCCESS</color>"},
        {"good trait", UtilGeneral::GetTraitColorHex(true), "#006400"},
        {"bad trait", UtilGeneral::GetTraitColorHex(false), "#8B0000"},
        {"motivation 0", UtilGeneral::GetMotivationHintText(0), "<color=#8B0000>0%</color>"},
        {"motivation 1", UtilGeneral::GetMotivationHintText(1), "<color=#8B0000>-5%</color>"},
        {"motivation 2", UtilGeneral::GetMotivationHintText(2), "<color=#FFFFFF>0%</color>"},
        {"motivation 3", UtilGeneral::GetMotivationHintText(3), "<color=#006400>+5%</color>"},
        {"motivation 5", UtilGeneral::GetMotivationHintText(5), "<color=#006400>+5%</color>"},
        {"motivation 6", UtilGeneral::GetMotivationHintText(6), "<color=#8B0000>0%</color>"},
        {"motivation -1", UtilGeneral::GetMotivationHintText(-1), "<color=#8B0000>0%</color>"},
    };
    for (const auto& t : texts) EXPECT_EQ(t.actual, t.expected) << t.what;

    // These are the same colours as the hex strings, written in decimal: 0x64 is 100 and 0x8B is
    // 139. The two forms must be changed together.
    const struct {
        const char* what;
        Color actual;
        Color expected;
    } colours[] = {
        {"positive", UtilGeneral::GetPositiveColor(), {0, 100, 0, 255}},
        {"negative", UtilGeneral::GetNegativeColor(), {139, 0, 0, 255}},
        {"neutral", UtilGeneral::GetNeutralColor(), {0, 0, 0, 255}},
        {"water", UtilGeneral::GetAffinityColor(AffinityType::Water), {0, 0, 255, 255}},
        {"earth", UtilGeneral::GetAffinityColor(AffinityType::Earth), {0, 255, 0, 255}},
        {"fire", UtilGeneral::GetAffinityColor(AffinityType::Fire), {255, 0, 0, 255}},
    };
    for (const auto& c : colours) EXPECT_EQ(c.actual, c.expected) << c.what;
    try {
        UtilGeneral::GetAffinityColor(static_cast<AffinityType>(5));
        FAIL() << "expected an error";
    } catch (const GameError& error) {
        // This message is in lower case, unlike the one from GetAffinityText, and the comparison
        // is exact.
        EXPECT_STREQ(error.what(), "Unknown affinity type: 5");
    }
}
