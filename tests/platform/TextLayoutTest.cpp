/*
 * Checks the size of the surfaces RenderLabelText returns for labels that wrap, run past a limit
 * or shrink. The tests compare pixel width and height, not the drawn letters, and take the height
 * of one rendered line as the unit for counting lines. The fixture holds the fonts that each
 * render needs, and each returned surface is owned by a smart pointer that frees it.
 */
#include "platform/sdl/TextLayout.h"

#include <SDL.h>
#include <SDL_ttf.h>
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "platform/Label.h"
#include "platform/sdl/SdlLibraries.h"

namespace {
struct SurfaceDeleter {
    void operator()(SDL_Surface* surface) const { SDL_FreeSurface(surface); }
};
using Surface = std::unique_ptr<SDL_Surface, SurfaceDeleter>;

// Lays text out as a label of the game would be, at 40 pixels.
class TextLayoutTest : public ::testing::Test {
protected:
    Surface Render(const std::string& text, bool wrap, float boxWidth, int maxSide = MAX_TEXT_SURFACE_SIDE) {
        Label label("Test.label", text);
        label.wrap = wrap;
        return Surface(RenderLabelText(fonts, label, 40.0f, boxWidth, 10000.0f, maxSide));
    }

    int LineHeight() {
        Label label("Test.label", "W");
        // The temporary owner lives until the end of the full expression, so the height is read
        // before the surface is freed.
        return Surface(RenderLabelText(fonts, label, 40.0f, 1000.0f, 1000.0f))->h;
    }

    // Must stay declared before the fonts: members are destroyed in reverse order, so the fonts go
    // while the libraries still exist.
    SdlLibraries libraries;
    FontLibrary fonts;
};
} // namespace

TEST_F(TextLayoutTest, AWordWiderThanTheBoxIsBrokenWhereTheLineIsFull) {
    const int line = LineHeight();
    // About 35 pixels a letter: some 15 000 pixels of one word, in a box of 300.
    const Surface surface = Render(std::string(400, 'W'), true, 300.0f);
    ASSERT_NE(surface, nullptr);
    EXPECT_LE(surface->w, 300);
    EXPECT_GE(surface->w, 200) << "each line is filled before the next begins";
    // A deliberately low bound: at 25 pixels a letter, 12 fit in 300 pixels, giving 33 full lines;
    // at about 35 pixels, 8 fit and 400 letters take 50 lines.
    EXPECT_GE(surface->h / line, 400 * 25 / 300) << "every letter has its place";

    // Words that fit are still moved whole onto the next line.
    const Surface words = Render("Guild Hall", true, 150.0f);
    ASSERT_NE(words, nullptr);
    EXPECT_EQ(words->h, 2 * line);
}

TEST_F(TextLayoutTest, NoTextSurfaceExceedsTheRenderersLimit) {
    // At about 35 pixels a letter this is some 4.2 million pixels on one line, or about 4800 lines
    // in a box of 900, so both width and height are put to the test.
    const std::string word(120000, 'W');
    struct Case {
        const char* name;
        bool wrap;
        float boxWidth;
        int maxSide;
    };
    const Case cases[]{
        {"WrappedInACardsBox", true, 900.0f, MAX_TEXT_SURFACE_SIDE},
        {"OnOneLine", false, 900.0f, MAX_TEXT_SURFACE_SIDE},
        {"ABoxWiderThanTheLimit", true, 100000.0f, 2048},
        {"ABoxOfNoWidth", true, 0.0f, 512},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const Surface surface = Render(word, c.wrap, c.boxWidth, c.maxSide);
        ASSERT_NE(surface, nullptr);
        EXPECT_LE(surface->w, c.maxSide);
        EXPECT_LE(surface->h, c.maxSide);
        EXPECT_GT(surface->w, 0);
    }
}

TEST_F(TextLayoutTest, ALabelThatShrinksToFitShowsOnlyTheLinesItsBoxHolds) {
    Label label("Test.label", std::string(3000, 'W'));
    label.wrap = true;
    label.fontSize = 40.0f;
    label.minFontSize = 30.0f;
    const Surface surface(RenderLabelText(fonts, label, 40.0f, 600.0f, 400.0f));
    ASSERT_NE(surface, nullptr);
    EXPECT_LE(surface->h, 400);
    EXPECT_GE(surface->h, 300) << "the box is filled";
    EXPECT_LE(surface->w, 600);
}
