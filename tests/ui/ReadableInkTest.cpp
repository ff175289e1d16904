/*
 * Checks the contrast ratio and the three colour helpers whose results are judged by it.
 * ReadableInk darkens a colour for parchment, ReadableLightInk lightens one for a given wood, and
 * ReadableColourTags puts the darkened shades into rich text. Adjusted colours must reach a ratio
 * of 4.5, and a colour that already reads must come back unchanged.
 */
#include "ui/ReadableInk.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>

#include "day/UtilGeneral.h"
#include "ui/Style.h"

TEST(ReadableInkTest, ContrastRatiosOfKnownPairs) {
    // The ratio is (lighter + 0.05) / (darker + 0.05) on luminances from 0 to 1, so white on black
    // gives 1.05 / 0.05 = 21 and a colour on itself gives 1.
    EXPECT_NEAR(ContrastRatio(Colors::Black, Colors::White), 21.0, 1e-9);
    EXPECT_NEAR(ContrastRatio(Colors::White, Colors::White), 1.0, 1e-9);
    // The order of the two does not matter.
    EXPECT_DOUBLE_EQ(ContrastRatio(Style::Ink, Style::Parchment), ContrastRatio(Style::Parchment, Style::Ink));
}

TEST(ReadableInkTest, ALightColourIsDarkenedInItsOwnHueAndADarkOneIsKept) {
    const struct {
        Color ink;
        bool kept;
    } cases[] = {
        {Style::Ink, true},         {UtilGeneral::GetPositiveColor(), true},         {Color{0, 0, 255, 255}, true},
        {Color{0, 255, 0, 255}, false}, {Color{255, 0, 0, 255}, false}, {Color{255, 142, 21, 255}, false},
        {Colors::White, false},
    };
    for (const auto& c : cases) {
        const Color shade = ReadableInk(c.ink);
        EXPECT_GE(ContrastRatio(shade, Style::ParchmentShade), 4.5) << int{c.ink.r} << "," << int{c.ink.g};
        if (c.kept) {
            EXPECT_EQ(shade, c.ink);
            continue;
        }
        // Every channel scaled by the same share: the hue stays.
        EXPECT_LE(shade.r, c.ink.r);
        EXPECT_LE(shade.g, c.ink.g);
        // Only the orange and white rows get here: pure green has no red to divide by and pure red
        // has no green. Orange has 142 / 255 = 0.557, and the 0.05 leaves room for rounding to
        // whole channel values.
        if (c.ink.r > 0 && c.ink.g > 0) {
            EXPECT_NEAR(static_cast<double>(shade.g) / shade.r, static_cast<double>(c.ink.g) / c.ink.r, 0.05);
        }
    }
}

TEST(ReadableInkTest, ADarkColourOnWoodIsLightenedTowardsWhiteAndALightOneIsKept) {
    const struct {
        Color ink;
        Color wood;
        bool kept;
    } cases[] = {
        {Color{0, 255, 0, 255}, Style::Wood, true},      {Style::TextOnWood, Style::WoodLight, true},
        {Color{255, 0, 0, 255}, Style::WoodLight, false}, {Color{255, 0, 0, 255}, Style::WoodDark, false},
        {Style::WaxRed, Style::Wood, false},              {Colors::Black, Style::WoodDark, false},
    };
    for (const auto& c : cases) {
        const Color tint = ReadableLightInk(c.ink, c.wood);
        EXPECT_GE(ContrastRatio(tint, c.wood), 4.5) << int{c.ink.r} << "," << int{c.ink.g} << "," << int{c.ink.b};
        if (c.kept) {
            EXPECT_EQ(tint, c.ink);
            continue;
        }
        // Mixed towards white by one share: each channel's distance from white shrinks alike,
        // and no lighter than it needs (a step less would not read).
        EXPECT_GE(tint.r, c.ink.r);
        EXPECT_GE(tint.g, c.ink.g);
        // Red is already 255 in two of the rows that are not kept and would give 0 / 0, so the
        // share comes from green. A tint of 102 from a green of 0 means 1 - 153 / 255 = 0.4.
        const double share = 1.0 - (255.0 - tint.g) / (255.0 - c.ink.g);
        EXPECT_NEAR(255.0 - tint.r, (255.0 - c.ink.r) * (1.0 - share), 1.5);
        const auto less = [&](std::uint8_t v) {
            return static_cast<std::uint8_t>(std::lround(v + (255 - v) * std::max(0.0, share - 0.02)));
        };
        // With 0.02 less of the mix the colour must fall below 4.6; the margin over 4.5 allows for
        // rounding.
        EXPECT_LT(ContrastRatio(Color{less(c.ink.r), less(c.ink.g), less(c.ink.b), 255}, c.wood), 4.6);
    }
}

TEST(ReadableInkTest, LightNamedColoursInRichTextTakeTheirReadableShadesAndDarkOnesStay) {
    // The expected tag is built with ReadableInk itself, so these rows check which tags are
    // replaced, not the shade chosen.
    const auto tag = [](Color c) { return "<color=" + UtilGeneral::GetColorHex(ReadableInk(c)) + ">"; };
    const struct {
        std::string text;
        std::string readable;
    } cases[] = {
        {"<color=green>Earth</color> 1", tag({0, 255, 0, 255}) + "Earth</color> 1"},
        {"It costs <color=yellow>gold</color>", "It costs " + tag({255, 255, 0, 255}) + "gold</color>"},
        {"<color=red>Fire</color> and <color=red>Fatigued</color>",
         tag({255, 0, 0, 255}) + "Fire</color> and " + tag({255, 0, 0, 255}) + "Fatigued</color>"},
        // Blue already reads on parchment: it keeps its name.
        {"<color=blue>Water</color>", "<color=blue>Water</color>"},
        {"<color=#006400>Warrior</color>", "<color=#006400>Warrior</color>"},
        {"no colour", "no colour"},
    };
    for (const auto& c : cases) EXPECT_EQ(ReadableColourTags(c.text), c.readable) << c.text;
}
