#include "platform/LabelLayout.h"

#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <limits>
#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

#include "platform/Label.h"
#include "platform/Scene.h"

namespace {
constexpr int MaxSide = 8192;
constexpr float NaN = std::numeric_limits<float>::quiet_NaN();
constexpr float Infinity = std::numeric_limits<float>::infinity();

std::size_t Characters(std::string_view text) {
    std::size_t n = 0;
    for (const char c : text) n += (static_cast<unsigned char>(c) & 0xC0u) != 0x80u;
    return n;
}

// Measures as a monospaced font would (each character half its size wide, lines 1.2 sizes
// apart) unless told otherwise, and counts what it is asked: a layout that keeps measuring past
// the budget is stopped with an exception, so a layout that would never end fails instead of
// hanging the suite.
class FakeMeasurer : public TextMeasurer {
public:
    std::function<float(const TextFont&, std::string_view)> width = [](const TextFont& f, std::string_view t) {
        return 0.5f * static_cast<float>(f.px) * static_cast<float>(Characters(t));
    };
    std::function<float(const TextFont&)> skip = [](const TextFont& f) { return 1.2f * static_cast<float>(f.px); };
    long budget = 200000;
    long calls = 0;

    float Width(const TextFont& font, std::string_view text) override {
        Count();
        return width(font, text);
    }
    float LineSkip(const TextFont& font) override {
        Count();
        return skip(font);
    }

private:
    void Count() {
        if (++calls > budget) throw std::runtime_error("the layout keeps measuring");
    }
};

std::unique_ptr<Label> MakeLabel(const std::string& text, bool wrap = true, float fontSize = 40.0f, float minFontSize = 0.0f) {
    auto label = std::make_unique<Label>("Test.label", text);
    label->wrap = wrap;
    label->fontSize = fontSize;
    label->minFontSize = minFontSize;
    return label;
}

std::vector<std::string> LineTexts(const LaidText& laid) {
    std::vector<std::string> lines;
    for (const LaidLine& line : laid.lines) {
        std::string text;
        for (const LaidPiece& piece : line.pieces) text += piece.text;
        lines.push_back(text);
    }
    return lines;
}

const std::string Sentence = "Gold can be viewed at the top of the screen, with the day and the guild's renown beside it";
} // namespace

// The page froze at most sizes: its smallest size of a label that shrinks to fit is the label's
// smallest font size scaled to the screen, a fraction of a pixel off a whole size on a phone,
// and a text that did not fit even there kept shrinking to the same whole size for ever. On
// every screen the shrinking ends at the first whole size at or above that smallest size, and
// the lines the box holds are kept.
TEST(LabelLayoutTest, ShrinkingEndsAtTheFirstWholeSizeAboveTheSmallestOnEveryScreen) {
    struct Screen {
        int width, height;
    };
    const Screen screens[]{{360, 800},  {390, 844},  {1170, 2532}, {390, 700},  {412, 915},   {450, 844},
                           {500, 960},  {520, 960},  {540, 960},   {700, 1244}, {768, 1024},  {1280, 800},
                           {1920, 1080}, {810, 1440}, {1080, 1920}, {1620, 2880}, {1000, 560}};
    for (const Screen& screen : screens) {
        const float scale = std::min(screen.width / Scene::ReferenceWidth, screen.height / Scene::ReferenceHeight);
        SCOPED_TRACE(std::to_string(screen.width) + "x" + std::to_string(screen.height));
        // A card's body text (42) that may shrink to the caption size (28), in a box too small
        // for it at any size: two lines of a caption.
        const auto label = MakeLabel(Sentence, true, 42.0f, 28.0f);
        const float boxHeight = 2.5f * 1.2f * 28.0f * scale;
        FakeMeasurer measurer;
        measurer.budget = 5000;
        LaidText laid;
        ASSERT_NO_THROW(laid = LayOutLabel(*label, 42.0f * scale, 300.0f * scale, boxHeight, MaxSide, measurer));
        EXPECT_EQ(laid.px, static_cast<int>(std::ceil(std::max(4.0f, 28.0f * scale))));
        EXPECT_LE(laid.height, boxHeight) << "the lines the box holds";
        EXPECT_GE(laid.lines.size(), 1u);
    }
}

// The font shrinks by about a twelfth a step (at least a pixel) until the text fits its box, and
// never below the first whole size at or above the smallest.
TEST(LabelLayoutTest, ALabelShrinksInWholeStepsUntilItFits) {
    struct Case {
        const char* name;
        bool wrap;
        float minFontSize;
        float boxWidth, boxHeight;
        int px; // a character is half the size wide, a line 1.2 sizes high
    };
    const Case cases[]{
        {"FitsAsAsked", true, 10.0f, 1000.0f, 100.0f, 40},
        {"TwoLinesOfAWrappedText", true, 10.0f, 300.0f, 60.0f, 24}, // 40 37 34 32 30 28 26 24
        {"OneUnwrappedLine", false, 10.0f, 300.0f, 100.0f, 18},    // ... 24 22 21 20 19 18
        {"NoSizeFitsStopsAtTheSmallest", true, 29.5f, 50.0f, 10.0f, 30},
        {"NoSmallestSizeNoShrinking", true, 0.0f, 50.0f, 10.0f, 40},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        FakeMeasurer measurer;
        measurer.budget = 5000;
        LaidText laid;
        ASSERT_NO_THROW(laid = LayOutLabel(*MakeLabel("Guild Hall of Heroes and Legends", c.wrap, 40.0f, c.minFontSize),
                                           40.0f, c.boxWidth, c.boxHeight, MaxSide, measurer));
        EXPECT_EQ(laid.px, c.px);
        if (c.boxHeight >= 60.0f) {
            EXPECT_LE(laid.height, c.boxHeight);
            EXPECT_LE(laid.width, c.boxWidth);
        }
    }
}

// Words move whole onto the next line; the spaces ending a line do not count against it and
// those starting a wrapped line are dropped; a word wider than the box is broken where each
// line is full, never inside a character; a line break in the text starts a line.
TEST(LabelLayoutTest, LinesBreakAtSpacesAndLongWordsWhereTheLineIsFull) {
    struct Case {
        const char* name;
        std::string text;
        float boxWidth; // at 10 px a character is 5 wide
        std::vector<std::string> lines;
    };
    const Case cases[]{
        {"WordsMoveWhole", "Guild Hall of Heroes", 60.0f, {"Guild Hall", "of Heroes"}},
        {"SpacesBetweenLinesAreDropped", "Guild   Hall", 30.0f, {"Guild", "Hall"}},
        {"ALongWordIsBrokenWhereTheLineIsFull", "Adventurers", 20.0f, {"Adve", "ntur", "ers"}},
        {"NeverInsideACharacter", "\xC3\x86r\xC3\xB8sk\xC3\xB8" "bing", 15.0f, {"\xC3\x86r\xC3\xB8", "sk\xC3\xB8", "bin", "g"}},
        {"ALineBreakStartsALine", "Gold\nRenown", 1000.0f, {"Gold", "Renown"}},
        {"ABoxOfNoWidthTakesACharacterALine", "Gold", 0.0f, {"G", "o", "l", "d"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        FakeMeasurer measurer;
        const LaidText laid = LayOutLabel(*MakeLabel(c.text), 10.0f, c.boxWidth, 1000.0f, MaxSide, measurer);
        EXPECT_EQ(LineTexts(laid), c.lines);
        EXPECT_EQ(laid.lineHeight, 12);
        EXPECT_EQ(laid.height, 12 * static_cast<int>(c.lines.size()));
    }

    // A word in two runs (a bold middle) is one word; lines are placed by the label's alignment.
    FakeMeasurer measurer;
    const auto label = MakeLabel("Guild <b>Hall</b>s of Heroes");
    const LaidText laid = LayOutLabel(*label, 10.0f, 50.0f, 1000.0f, MaxSide, measurer);
    EXPECT_EQ(LineTexts(laid), (std::vector<std::string>{"Guild", "Halls of", "Heroes"}));
    EXPECT_EQ(laid.width, 40);
    EXPECT_FLOAT_EQ(laid.LineStart(laid.lines[0], HAlign::Center), 7.5f);
    EXPECT_FLOAT_EQ(laid.LineStart(laid.lines[0], HAlign::Right), 15.0f);
    EXPECT_FLOAT_EQ(laid.LineStart(laid.lines[0], HAlign::Left), 0.0f);
    EXPECT_TRUE(LayOutLabel(*MakeLabel(""), 10.0f, 60.0f, 100.0f, MaxSide, measurer).Empty());

    // A very long word is broken in a few measurements a line, each line full.
    FakeMeasurer counted;
    const LaidText word = LayOutLabel(*MakeLabel(std::string(5000, 'W')), 10.0f, 300.0f, 100000.0f, MaxSide, counted);
    ASSERT_EQ(word.lines.size(), 84u); // 60 characters of 5 pixels a line
    EXPECT_EQ(word.width, 300);
    EXPECT_LE(counted.calls, 20 * 84);
}

// Whatever the back end answers, laying out a label ends after a bounded number of measurements
// with a layout no larger than the largest side, made of whole characters of the label's text.
TEST(LabelLayoutTest, BadMeasurementsStillGiveABoundedLayout) {
    using Width = std::function<float(const TextFont&, std::string_view)>;
    using Skip = std::function<float(const TextFont&)>;
    const FakeMeasurer normal;
    struct Measurements {
        const char* name;
        Width width;
        Skip skip;
    };
    const Measurements measurements[]{
        {"AsAFontMeasures", normal.width, normal.skip},
        {"WidthsNotANumber", [](const TextFont&, std::string_view) { return NaN; }, normal.skip},
        {"NegativeWidths", [](const TextFont&, std::string_view t) { return -3.0f * static_cast<float>(t.size()); }, normal.skip},
        {"InfiniteWidths", [](const TextFont&, std::string_view) { return Infinity; }, normal.skip},
        {"EnormousWidths", [](const TextFont&, std::string_view) { return 1.0e30f; }, normal.skip},
        {"NoWidths", [](const TextFont&, std::string_view) { return 0.0f; }, normal.skip},
        {"WiderAtSmallerSizes", [](const TextFont& f, std::string_view t) { return 4000.0f * static_cast<float>(t.size()) / static_cast<float>(f.px); },
         normal.skip},
        {"AStartWiderThanTheWhole",
         [](const TextFont& f, std::string_view t) { return t.size() % 2 ? 1.0e6f : 0.3f * static_cast<float>(f.px); }, normal.skip},
        {"LineHeightNotANumber", normal.width, [](const TextFont&) { return NaN; }},
        {"NoLineHeight", normal.width, [](const TextFont&) { return 0.0f; }},
        {"NegativeLineHeight", normal.width, [](const TextFont&) { return -20.0f; }},
        {"InfiniteLineHeight", normal.width, [](const TextFont&) { return Infinity; }},
    };
    struct Request {
        const char* name;
        std::string text;
        bool wrap;
        float minFontSize;
        float pixelSize, boxWidth, boxHeight;
    };
    const std::string longWord(5000, 'W');
    const Request requests[]{
        {"AShrinkingSentenceOnAPhone", Sentence, true, 28.0f, 15.17f, 108.3f, 30.3f},
        {"AShrinkingLongWord", longWord, true, 28.0f, 15.17f, 108.3f, 30.3f},
        {"AnUnwrappedShrinkingLine", Sentence, false, 28.0f, 15.17f, 108.3f, 30.3f},
        {"AWrappedLongWord", longWord, true, 0.0f, 40.0f, 300.0f, 10000.0f},
        {"ABoxOfNothing", Sentence, true, 28.0f, 40.0f, 0.0f, 0.0f},
        {"ABoxNotANumber", Sentence, true, 28.0f, 40.0f, NaN, NaN},
        {"ASizeNotANumber", Sentence, true, 28.0f, NaN, 300.0f, 40.0f},
        {"AnEnormousSize", Sentence, true, 28.0f, 1.0e30f, 300.0f, 40.0f},
    };
    for (const Measurements& m : measurements) {
        for (const Request& r : requests) {
            SCOPED_TRACE(std::string(m.name) + " / " + r.name);
            FakeMeasurer measurer;
            measurer.width = m.width;
            measurer.skip = m.skip;
            measurer.budget = 200000;
            const auto label = MakeLabel(r.text, r.wrap, 42.0f, r.minFontSize);
            LaidText laid;
            ASSERT_NO_THROW(laid = LayOutLabel(*label, r.pixelSize, r.boxWidth, r.boxHeight, MaxSide, measurer));
            EXPECT_GE(laid.px, 4);
            EXPECT_LE(laid.px, MaxSide);
            EXPECT_GE(laid.lineHeight, 1);
            EXPECT_GE(laid.width, 0);
            EXPECT_LE(laid.width, MaxSide);
            EXPECT_GE(laid.height, 0);
            EXPECT_LE(laid.height, MaxSide);
            std::size_t bytes = 0;
            for (const LaidLine& line : laid.lines) {
                EXPECT_TRUE(std::isfinite(line.width));
                for (const LaidPiece& piece : line.pieces) {
                    bytes += piece.text.size();
                    EXPECT_TRUE(std::isfinite(piece.x) && std::isfinite(piece.width));
                }
            }
            EXPECT_LE(bytes, r.text.size()) << "no text is laid out twice";
        }
    }
}
