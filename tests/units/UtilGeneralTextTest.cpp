/*
 * Pins down the colours that UtilGeneral gives to signed numbers, to a success scale and to
 * element names, and the error raised for an element it doesn't know.
 */
#include <gtest/gtest.h>

#include "platform/GameError.h"
#include "units/UtilGeneral.h"

// The sign alone decides, not the size: 1 is green and -3 red, while 0 counts as neither and is
// black.
TEST(UtilGeneralText, PositiveAndNegativeColours) {
    EXPECT_EQ(UtilGeneral::GetPositiveColorHex(), "#006400");
    EXPECT_EQ(UtilGeneral::GetNegativeColorHex(), "#8B0000");
    EXPECT_EQ(UtilGeneral::GetTextColorForPositiveOrNegative(1), ParseColor("#006400"));
    EXPECT_EQ(UtilGeneral::GetTextColorForPositiveOrNegative(-3), ParseColor("#8B0000"));
    EXPECT_EQ(UtilGeneral::GetTextColorForPositiveOrNegative(0), Colors::Black);
}

TEST(UtilGeneralText, SuccessScaleAtItsEdges) {
    // Bands are 20 wide and include their lower edge, so 39 and 40 differ. Negative values share
    // the lowest band, 100 has a colour to itself and anything above it is white.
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
    // 7 lies outside the named elements; the call must throw and name the number, and FAIL catches
    // a quiet return.
    try {
        UtilGeneral::GetAffinityText(static_cast<AffinityType>(7));
        FAIL() << "expected an error";
    } catch (const GameError& error) {
        EXPECT_STREQ(error.what(), "Unknown Affinity Type: 7");
    }
}
