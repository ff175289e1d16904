/*
 * Checks how pictures are halved into smaller copies, which copy a batch of triangles is drawn
 * from, and how long the copies are held. Level 0 is the picture itself, and each further level
 * has half the width and height of the one before. Copies enter a PictureLevels in two ways: Level
 * makes those it lacks when asked, and Adopt takes over a set that HalveAhead made beforehand.
 * Both are kept under the number that names the picture, and EndFrame has to be called once a
 * frame for unused ones to be let go.
 */
#include "platform/cpu/PictureLevels.h"

#include <gtest/gtest.h>

#include <cmath>
#include <utility>
#include <vector>

// Halved copies of pictures drawn small under the software renderer: what they hold and
// when a batch is drawn from them.
namespace {
SDL_Vertex Corner(float x, float y, float u, float v) { return SDL_Vertex{SDL_FPoint{x, y}, {255, 255, 255, 255}, SDL_FPoint{u, v}}; }

TEST(PictureLevels, AHalvedPixelIsTheMeanOfTheFourItCovers) {
    // 5 x 3: the odd last column and row are left out of the 2 x 1 halves.
    std::vector<std::uint32_t> pixels = {
        0xFF000000u, 0xFF0000FFu, 0x00FF0000u, 0x0000FF00u, 0x80808080u,
        0xFF000000u, 0xFF0000FFu, 0x00FF0000u, 0x0000FF00u, 0x80808080u,
        0x10203040u, 0x10203040u, 0x10203040u, 0x10203040u, 0x10203040u,
    };
    const FillPixels picture{pixels.data(), 5, 3, 5, false};
    std::vector<std::uint32_t> half;
    int w = 0, h = 0;
    PictureLevels::Halve(picture, half, w, h);
    ASSERT_EQ(w, 2);
    ASSERT_EQ(h, 1);
    EXPECT_EQ(half[0], 0xFF000080u); // blue 0, 255, 0, 255: 127.5 rounds up
    EXPECT_EQ(half[1], 0x00808000u); // alpha 0; red 255, 0 and green 0, 255, each twice
}

TEST(PictureLevels, ABatchDrawnSmallIsDrawnFromTheLevelThatFits) {
    const struct {
        const char* name;
        float width, height, turn; // the picture's 512 x 256 drawn this large, turned (degrees)
        int level;
    } cases[] = {
        {"at its size", 512, 256, 0, 0},       {"a little smaller", 400, 200, 0, 0}, {"two thirds", 340, 170, 0, 1},
        {"half", 256, 128, 0, 1},
        {"half and turned", 256, 128, 25, 1},  {"a quarter", 128, 64, 0, 2},         {"squeezed one way only", 512, 64, 0, 2},
        {"tiny", 4, 2, 0, PictureLevels::MostLevels},
    };
    for (const auto& c : cases) {
        const float radians = c.turn * 3.14159265f / 180.0f;
        auto at = [&](float x, float y) {
            return SDL_FPoint{100 + x * std::cos(radians) - y * std::sin(radians), 100 + x * std::sin(radians) + y * std::cos(radians)};
        };
        // The corners run round the box, so neighbouring points span its sides. A turn leaves the
        // lengths of those sides as they were, which is why the turned half-size case expects the
        // same level as the upright one.
        const SDL_FPoint p[4] = {at(0, 0), at(c.width, 0), at(c.width, c.height), at(0, c.height)};
        const SDL_Vertex quad[4] = {Corner(p[0].x, p[0].y, 0, 0), Corner(p[1].x, p[1].y, 1, 0), Corner(p[2].x, p[2].y, 1, 1),
                                    Corner(p[3].x, p[3].y, 0, 1)};
        const int indices[6] = {0, 1, 2, 0, 2, 3};
        // Texture coordinates run from 0 to 1, so the picture's 512 x 256 is passed in to turn
        // them into picture pixels. The side shrunk most decides: 512 x 64 keeps the full width
        // but a quarter of the height, and gives level 2. 400 of 512 still draws from the picture,
        // while 340 of 512 already takes the half.
        EXPECT_EQ(PictureLevels::LevelFor(quad, indices, 6, 512, 256), c.level) << c.name;
    }
}

TEST(PictureLevels, CopiesAreMadeOnceAndLetGoWhenNoLongerDrawn) {
    std::vector<std::uint32_t> pixels(64 * 32, 0xFF336699u);
    const FillPixels picture{pixels.data(), 64, 32, 64, false};
    PictureLevels levels;
    const FillPixels quarter = levels.Level(7, picture, 2);
    EXPECT_EQ(quarter.width, 16);
    EXPECT_EQ(quarter.height, 8);
    EXPECT_EQ(quarter.pixels[0], 0xFF336699u);
    EXPECT_EQ(levels.Level(7, picture, 2).pixels, quarter.pixels) << "made again";
    // Level 0 is no copy but the caller's own pixels, so these have to outlive whatever is drawn
    // from it.
    EXPECT_EQ(levels.Level(7, picture, 0).pixels, pixels.data());
    // Asking for level 2 also leaves level 1 held, as the step between: 512 + 128 = 640 pixels.
    // The picture itself is not counted.
    EXPECT_EQ(levels.HeldPixels(), 32 * 16 + 16 * 8);
    // No Level call falls between these frames, so both copies grow old together. The 61 frames
    // beyond KeepFrames mean the test does not depend on the exact frame at which they go.
    for (std::uint64_t frame = 0; frame < PictureLevels::KeepFrames + 61; ++frame) levels.EndFrame();
    EXPECT_EQ(levels.HeldPixels(), 0);
}
TEST(PictureLevels, ALargePictureIsHalvedAheadUntilItsSidesAreSmall) {
    const struct {
        int width, height;
        std::vector<std::pair<int, int>> halves;
    } cases[] = {
        {1080, 1920, {{540, 960}, {270, 480}}},
        {1100, 300, {{550, 150}, {275, 75}}},
        {512, 64, {{256, 32}}},
        {511, 511, {}},  // as quick to halve at its first draw
    };
    for (const auto& c : cases) {
        std::vector<std::uint32_t> pixels(static_cast<std::size_t>(c.width * c.height), 0xFF102030u);
        const FillPixels picture{pixels.data(), c.width, c.height, c.width, true};
        // Halving goes on while the longer side is at least 512. 1080 x 1920 gives 540 x 960,
        // whose 960 is halved again to 270 x 480, and there it stops. 512 x 64 is halved once,
        // although its height is small.
        const PictureLevels::Halves halves = PictureLevels::HalveAhead(picture);
        ASSERT_EQ(halves.views.size(), c.halves.size()) << c.width << " x " << c.height;
        for (std::size_t i = 0; i < c.halves.size(); ++i) {
            EXPECT_EQ(halves.views[i].width, c.halves[i].first) << c.width << " x " << c.height << ", level " << i + 1;
            EXPECT_EQ(halves.views[i].height, c.halves[i].second) << c.width << " x " << c.height << ", level " << i + 1;
            EXPECT_TRUE(halves.views[i].opaque);
        }
    }
}

TEST(PictureLevels, CopiesMadeAheadAreDrawnFromAndGrownOnDemand) {
    std::vector<std::uint32_t> pixels(1024 * 8, 0xFF336699u);
    const FillPixels picture{pixels.data(), 1024, 8, 1024, false};
    PictureLevels::Halves ahead = PictureLevels::HalveAhead(picture);
    ASSERT_EQ(ahead.views.size(), 2u);
    // The address is noted before the set is moved away. Finding the same address after Adopt
    // shows that the pixels changed owner without being copied.
    const std::uint32_t* second = ahead.views[1].pixels;
    PictureLevels levels;
    levels.Adopt(3, std::move(ahead));
    EXPECT_EQ(levels.Level(3, picture, 2).pixels, second) << "made again rather than taken";
    // Only two levels were made ahead, so the third is made here and joins the adopted ones: 2048
    // + 512 + 128 pixels are held in the end.
    const FillPixels third = levels.Level(3, picture, 3);
    EXPECT_EQ(third.width, 128);
    EXPECT_EQ(third.height, 1);
    EXPECT_EQ(levels.HeldPixels(), 512 * 4 + 256 * 2 + 128);
}
} // namespace
