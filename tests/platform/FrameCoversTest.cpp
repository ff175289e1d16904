#include "platform/cpu/FrameCovers.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <string>
#include <vector>

// Which parts of a frame count as hiding what was drawn before them: only opaque pieces,
// only those drawn later, and for a picture with soft edges only its solid middle.
namespace {
constexpr SDL_Rect Screen{0, 0, 400, 300};

struct Picture {
    int width, height;
    std::vector<std::uint32_t> data;
    Picture(int w, int h, std::uint32_t fill = 0xFF808080u) : width(w), height(h), data(static_cast<std::size_t>(w * h), fill) {}
    std::uint32_t& At(int x, int y) { return data[static_cast<std::size_t>(y * width + x)]; }
    FillPixels View(bool opaque = false) { return {data.data(), width, height, width, opaque}; }
    // Edges `band` pixels wide that are half see-through.
    Picture& SoftEdges(int band) {
        for (int y = 0; y < height; ++y) {
            for (int x = 0; x < width; ++x) {
                if (x < band || y < band || x >= width - band || y >= height - band) At(x, y) = 0x80808080u;
            }
        }
        return *this;
    }
};

struct Quad {
    std::vector<SDL_Vertex> corners;
    std::vector<int> indices{0, 1, 2, 0, 2, 3};
};

// An upright quad drawn from the part (u0,v0)-(u1,v1) of its picture.
Quad Upright(float x, float y, float w, float h, Uint8 alpha = 255, float u0 = 0, float v0 = 0, float u1 = 1, float v1 = 1) {
    const SDL_Color c{255, 255, 255, alpha};
    return {{SDL_Vertex{{x, y}, c, {u0, v0}}, SDL_Vertex{{x + w, y}, c, {u1, v0}}, SDL_Vertex{{x + w, y + h}, c, {u1, v1}},
             SDL_Vertex{{x, y + h}, c, {u0, v1}}}};
}

void Add(FrameCovers& covers, int order, const Quad& quad, const FillPixels* picture = nullptr, int inset = -1) {
    covers.Add(order, quad.corners.data(), quad.indices.data(), static_cast<int>(quad.indices.size()), picture, inset, Screen);
}

TEST(FrameCoversTest, OpaqueInsetIsHowFarTheSeeThroughEdgesReach) {
    struct Case {
        std::string name;
        int band;  // soft edge width; 0: none
        bool flaggedOpaque;
        int expected;
    };
    const std::vector<Case> cases = {
        {"solid all over", 0, false, 0},
        {"a format without alpha", 6, true, 0},
        {"one soft pixel round the edge", 1, false, 1},
        {"a shadow six pixels wide", 6, false, 6},
        {"see-through as far as the middle", 20, false, -1},
    };
    for (const Case& c : cases) {
        Picture picture(40, 40);
        picture.SoftEdges(c.band);
        EXPECT_EQ(FrameCovers::OpaqueInset(picture.View(c.flaggedOpaque)), c.expected) << c.name;
    }
    Picture holed(40, 40);
    holed.At(20, 19) = 0x00000000u;  // one clear pixel in the middle
    EXPECT_EQ(FrameCovers::OpaqueInset(holed.View()), -1);
}

TEST(FrameCoversTest, OnlyOpaqueShapesDrawnLaterCover) {
    FrameCovers covers;
    Picture solid(32, 32), soft(32, 32);
    soft.SoftEdges(16);
    const FillPixels solidView = solid.View(), softView = soft.View();
    Add(covers, 1, Upright(10, 10, 100, 100));                                    // a plain box
    Add(covers, 2, Upright(200, 10, 100, 100, 128));                              // half see-through
    Add(covers, 3, Upright(10, 150, 100, 100), &solidView, 0);                     // a solid picture
    Add(covers, 4, Upright(200, 150, 100, 100), &softView, -1);                    // see-through picture
    Add(covers, 5, Upright(350, 10, 4, 4));                                       // too small to matter
    const SDL_Rect everything{0, 0, 400, 300};
    EXPECT_EQ(covers.Over(0, everything).size(), 2u);
    EXPECT_EQ(covers.Over(1, everything).size(), 1u) << "a shape is not hidden by itself";
    EXPECT_TRUE(covers.Over(3, everything).empty()) << "nothing opaque was drawn after the solid picture";
    EXPECT_TRUE(covers.Over(0, SDL_Rect{120, 0, 60, 300}).empty()) << "nothing covers the gap between them";

    covers.Clear();
    EXPECT_TRUE(covers.Over(0, everything).empty());
}

TEST(FrameCoversTest, APictureWithSoftEdgesCoversWithItsSolidMiddle) {
    FrameCovers covers;
    Picture card(100, 50);
    card.SoftEdges(4);
    const FillPixels view = card.View();
    // Drawn at twice its size from (0,0): its solid middle starts 4 pixels in, and one more
    // for sampling between pixels.
    Add(covers, 1, Upright(10, 2, 200, 100), &view, FrameCovers::OpaqueInset(view));
    const auto& found = covers.Over(0, Screen);
    ASSERT_EQ(found.size(), 1u);
    const SDL_FPoint expected[4] = {{20, 12}, {200, 12}, {200, 92}, {20, 92}};
    for (int k = 0; k < 4; ++k) {
        EXPECT_FLOAT_EQ(found[0].corners[k].x, expected[k].x) << "corner " << k;
        EXPECT_FLOAT_EQ(found[0].corners[k].y, expected[k].y) << "corner " << k;
    }
}

TEST(FrameCoversTest, APieceFromTheMiddleOfASoftPictureIsLookedAtPixelByPixel) {
    // A panel drawn in nine pieces: its corners and edges are soft, its middle solid.
    Picture panel(30, 30);
    panel.SoftEdges(10);
    const FillPixels view = panel.View();
    FrameCovers covers;
    Add(covers, 1, Upright(50, 50, 100, 100, 255, 11.0f / 30, 11.0f / 30, 19.0f / 30, 19.0f / 30), &view, -1);
    Add(covers, 2, Upright(50, 0, 100, 40, 255, 11.0f / 30, 0, 19.0f / 30, 10.0f / 30), &view, -1);
    const auto& found = covers.Over(0, Screen);
    ASSERT_EQ(found.size(), 1u) << "only the middle piece is solid";
    EXPECT_FLOAT_EQ(found[0].corners[0].y, 50.0f);
}

TEST(FrameCoversTest, AShapeUnderManyCoversKeepsTheLargest) {
    FrameCovers covers;
    for (int i = 0; i < FrameCovers::MostCovers + 3; ++i) {
        const float size = 10.0f + 5.0f * static_cast<float>(i);
        Add(covers, i + 1, Upright(0, 0, size, size));
    }
    const auto& found = covers.Over(0, Screen);
    ASSERT_EQ(found.size(), static_cast<std::size_t>(FrameCovers::MostCovers));
    for (const FillCover& cover : found) {
        float right = 0;
        for (const SDL_FPoint& corner : cover.corners) right = std::max(right, corner.x);
        EXPECT_GE(right, 10.0f + 5.0f * 3) << "a small cover was kept over a larger one";
    }
}
} // namespace
