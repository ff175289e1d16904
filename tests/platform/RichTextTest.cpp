/*
 * Checks how tagged text is cut into runs of one style each, and how colours are read from text or
 * made from floats. A table of inputs and expected runs feeds a single parameterised test, which
 * compares every field of every run. Broken or unknown markup must never lose the player's words:
 * it stays in the text or is dropped as a stray closing tag.
 */
#include "platform/RichText.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

namespace {
constexpr Color Red{255, 0, 0, 255};
constexpr Color Green{0, 255, 0, 255};
// The same colours as #006400 and #8B0000 in the cases below.
constexpr Color Positive{0, 100, 0, 255};
constexpr Color Negative{139, 0, 0, 255};

// The constructor's defaults describe plain text, so a row names only what differs. No colour
// means that no colour tag applies, which is not the same as white; newLine says that the run
// begins a new line, so the break itself is not in the text.
struct Expected {
    Expected(std::string t, std::optional<Color> c = std::nullopt, bool b = false, bool nl = false, std::uint8_t a = 255,
             bool i = false)
        : text(std::move(t)), color(c), bold(b), newLine(nl), alpha(a), italic(i) {}
    std::string text;
    std::optional<Color> color;
    bool bold;
    bool newLine;
    std::uint8_t alpha;
    bool italic;
};

struct Case {
    // Also becomes part of the test's name, so it must be unique and hold only letters, digits and
    // underscores.
    const char* name;
    std::string input;
    std::vector<Expected> runs;
};

class RichTextParse : public ::testing::TestWithParam<Case> {};

TEST_P(RichTextParse, GivesTheRunsAPlayerShouldSee) {
    const Case& c = GetParam();
    const RichText parsed = RichText::Parse(c.input);
    // Stops here on a different count, as the loop indexes both lists by the expected one.
    ASSERT_EQ(parsed.runs.size(), c.runs.size()) << c.input;
    for (std::size_t i = 0; i < c.runs.size(); ++i) {
        const TextRun& got = parsed.runs[i];
        const Expected& want = c.runs[i];
        EXPECT_EQ(got.text, want.text) << c.input << " run " << i;
        EXPECT_EQ(got.color, want.color) << c.input << " run " << i;
        EXPECT_EQ(got.bold, want.bold) << c.input << " run " << i;
        EXPECT_EQ(got.italic, want.italic) << c.input << " run " << i;
        EXPECT_EQ(got.newLine, want.newLine) << c.input << " run " << i;
        EXPECT_EQ(got.alpha, want.alpha) << c.input << " run " << i;
    }
}

// Short hex doubles each digit, so #F008 is red 255 with alpha 0x88 = 136. A closing colour tag
// returns to the colour around it, as "c" in the nested case shows. A blank line needs an empty
// run to carry its break, while tags around nothing give no run. An unknown tag such as size keeps
// both of its ends as text; a colour that cannot be read keeps only the opening one, and its
// closing tag is dropped like any stray close.
INSTANTIATE_TEST_SUITE_P(
    Tags, RichTextParse,
    ::testing::Values(
        Case{"plain", "1000", {{"1000"}}},
        Case{"empty", "", {}},
        Case{"hexColour", "<color=#006400>+50</color> Gold", {{"+50", Positive}, {" Gold"}}},
        Case{"lowerCaseHex", "<color=#8b0000>-5</color>", {{"-5", Negative}}},
        Case{"namedColour", "It also cost <color=yellow>gold</color> to hire",
             {{"It also cost "}, {"gold", Color{255, 255, 0, 255}}, {" to hire"}}},
        Case{"quotedName", "<color=\"red\">Fire</color>", {{"Fire", Red}}},
        Case{"nestedColours", "<color=red>a<color=green>b</color>c</color>d", {{"a", Red}, {"b", Green}, {"c", Red}, {"d"}}},
        Case{"bold", "<b>Day</b> 1", {{"Day", std::nullopt, true}, {" 1"}}},
        Case{"boldInsideColour", "<color=#006400><b>Strong</b></color>?",
             {{"Strong", Positive, true}, {"?"}}},
        Case{"italic", "<i>COMPLETE!!!</i>", {{"COMPLETE!!!", std::nullopt, false, false, 255, true}}},
        Case{"shortHexWithAlpha", "<color=#F008>x</color>", {{"x", Color{255, 0, 0, 136}}}},
        Case{"longHexWithAlpha", "<color=#00FF0080>x</color>", {{"x", Color{0, 255, 0, 128}}}},
        Case{"alphaTag", "a<alpha=#80>b</alpha>c", {{"a"}, {"b", std::nullopt, false, false, 128}, {"c"}}},
        Case{"lineBreak", "Day\n1", {{"Day"}, {"1", std::nullopt, false, true}}},
        Case{"emptyLine", "a\n\nb", {{"a"}, {"", std::nullopt, false, true}, {"b", std::nullopt, false, true}}},
        Case{"colourAcrossLineBreak", "<color=red>a\nb</color>", {{"a", Red}, {"b", Red, false, true}}},
        Case{"unknownTagIsText", "<size=40>big</size>", {{"<size=40>big</size>"}}},
        Case{"badColourIsText", "<color=#12345>x</color>", {{"<color=#12345>x"}}},
        Case{"unknownNameIsText", "<color=teal>x</color>", {{"<color=teal>x"}}},
        Case{"unclosedBracketIsText", "a <b b", {{"a <b b"}}},
        Case{"lessThanIsText", "3 < 4 and 5 > 2", {{"3 < 4 and 5 > 2"}}},
        Case{"strayCloseIsDropped", "message</color>", {{"message"}}},
        Case{"unclosedColourRunsToEnd", "<color=red>Fire", {{"Fire", Red}}},
        Case{"tagsOnlyGiveNothing", "<b></b>", {}},
        Case{"sameStyleMerges", "<b>a</b><b>b</b>", {{"ab", std::nullopt, true}}}),
    [](const ::testing::TestParamInfo<Case>& info) { return info.param.name; });

TEST(RichText, PlainTextDropsTheTagsAndKeepsLineBreaks) {
    // The break is held as a flag on the second run, so PlainText has to put it back.
    EXPECT_EQ(RichText::Parse("<color=#006400>Day</color>\n<b>1</b>").PlainText(), "Day\n1");
    EXPECT_EQ(RichText::Parse("<color=\"#FF0000\">x").PlainText(), "x");
}

TEST(Color, ParsesTheFormsRichTextUses) {
    struct Row {
        const char* text;
        std::optional<Color> color;
    };
    // Three, four, six or eight digits are colours; one with seven is not. #0000 has four, so its
    // last digit makes it fully transparent. Names ignore case but must match whole: "redish" is
    // not red.
    const Row rows[] = {
        {"#006400", Color{0, 100, 0, 255}}, {"#8B0000", Color{139, 0, 0, 255}}, {"#fff", Color{255, 255, 255, 255}},
        {"#0000", Color{0, 0, 0, 0}},       {"WHITE", Color{255, 255, 255, 255}}, {"blue", Color{0, 0, 255, 255}},
        {"#", std::nullopt},                {"#GG0000", std::nullopt},          {"", std::nullopt},
        {"#1234567", std::nullopt},         {"redish", std::nullopt},
    };
    for (const Row& row : rows) EXPECT_EQ(ParseColor(row.text), row.color) << row.text;
}

TEST(Color, FromFloatsRoundsToTheNearestByte) {
    EXPECT_EQ(Color::FromFloats(0.6745098f, 0.7019608f, 0.20392157f), (Color{172, 179, 52, 255}));
    // Values outside 0 to 1 are held to the ends, and 0.5 * 255 = 127.5 rounds up to 128, for
    // alpha as well.
    EXPECT_EQ(Color::FromFloats(2.0f, -1.0f, 0.5f, 0.5f), (Color{255, 0, 128, 128}));
}
} // namespace
