#include "platform/sdl/PictureLevels.h"

#include <gtest/gtest.h>

#include <cmath>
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
        const SDL_FPoint p[4] = {at(0, 0), at(c.width, 0), at(c.width, c.height), at(0, c.height)};
        const SDL_Vertex quad[4] = {Corner(p[0].x, p[0].y, 0, 0), Corner(p[1].x, p[1].y, 1, 0), Corner(p[2].x, p[2].y, 1, 1),
                                    Corner(p[3].x, p[3].y, 0, 1)};
        const int indices[6] = {0, 1, 2, 0, 2, 3};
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
    EXPECT_EQ(levels.Level(7, picture, 0).pixels, pixels.data());
    EXPECT_EQ(levels.HeldPixels(), 32 * 16 + 16 * 8);
    for (std::uint64_t frame = 0; frame < PictureLevels::KeepFrames + 61; ++frame) levels.EndFrame();
    EXPECT_EQ(levels.HeldPixels(), 0);
}
} // namespace
