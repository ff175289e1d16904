#include "platform/cpu/SoftwareFill.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstdint>
#include <ostream>
#include <string>
#include <vector>

// The CPU fill of turned and stretched shapes under the software renderer: where each pixel
// takes its colour from, which pixels a shape covers, and what it refuses.
namespace {
constexpr std::uint32_t Untouched = 0x12345678u;

// Pixels with a band beyond the right edge (in the pitch) that must stay untouched.
struct Pixels {
    int width, height, pitch;
    std::vector<std::uint32_t> data;
    Pixels(int w, int h, std::uint32_t fill = Untouched) : width(w), height(h), pitch(w + 3), data(static_cast<std::size_t>((w + 3) * h), fill) {}
    FillPixels View(bool opaque = false) { return {data.data(), width, height, pitch, opaque}; }
    std::uint32_t& At(int x, int y) { return data[static_cast<std::size_t>(y * pitch + x)]; }
};

// A picture whose every pixel is different: red grows to the right, green downwards.
Pixels Picture(int w, int h) {
    Pixels p(w, h);
    for (int y = 0; y < h; ++y) {
        for (int x = 0; x < w; ++x) p.At(x, y) = 0xFF000000u | static_cast<std::uint32_t>(x * 10) << 16 | static_cast<std::uint32_t>(y * 10) << 8 | 7u;
    }
    return p;
}

SDL_Vertex Corner(float x, float y, float u, float v, SDL_Color c = {255, 255, 255, 255}) {
    return SDL_Vertex{SDL_FPoint{x, y}, c, SDL_FPoint{u, v}};
}

// A quad as two triangles sharing the diagonal from its first to its third corner.
struct Quad {
    std::vector<SDL_Vertex> corners;
    std::vector<int> indices{0, 1, 2, 0, 2, 3};
};

Quad Upright(float x, float y, float w, float h, SDL_Color c = {255, 255, 255, 255}) {
    return {{Corner(x, y, 0, 0, c), Corner(x + w, y, 1, 0, c), Corner(x + w, y + h, 1, 1, c), Corner(x, y + h, 0, 1, c)}};
}

bool Fill(Pixels& target, Pixels* picture, const Quad& quad, SDL_Color tint = {255, 255, 255, 255}, Uint8 alpha = 255,
          bool opaque = false) {
    FillPixels view = target.View();
    FillPixels source = picture ? picture->View(opaque) : FillPixels{};
    return SoftwareFill::Fill(view, picture ? &source : nullptr, quad.corners.data(), static_cast<int>(quad.corners.size()),
                              quad.indices.data(), static_cast<int>(quad.indices.size()), tint, alpha);
}

int Channel(std::uint32_t p, int shift) { return static_cast<int>((p >> shift) & 0xFF); }

std::string Hex(std::uint32_t p) {
    char text[16];
    std::snprintf(text, sizeof text, "%08X", p);
    return text;
}

// Where each pixel takes its colour from, for upright shapes whose answer is known exactly.
struct SamplingCase {
    const char* name;
    Quad quad;
    SDL_Color tint;
    Uint8 alpha;
    bool opaque;
    // The expected pixel at (x, y), for the pixels the shape covers.
    std::uint32_t (*expected)(int x, int y);
    int left, top, right, bottom; // the pixels covered
};

std::uint32_t Texel(int x, int y) { return 0xFF000000u | static_cast<std::uint32_t>(x * 10) << 16 | static_cast<std::uint32_t>(y * 10) << 8 | 7u; }

void PrintTo(const SamplingCase& c, std::ostream* out) { *out << c.name; }

class SoftwareFillSampling : public ::testing::TestWithParam<SamplingCase> {};

TEST_P(SoftwareFillSampling, EveryPixelComesFromItsPlaceInThePicture) {
    const SamplingCase& c = GetParam();
    Pixels picture = Picture(8, 6);
    if (c.opaque) {
        for (std::uint32_t& p : picture.data) p &= 0x00FFFFFFu; // the top byte is not alpha here
    }
    Pixels target(20, 16);
    ASSERT_TRUE(Fill(target, &picture, c.quad, c.tint, c.alpha, c.opaque));
    for (int y = 0; y < target.height; ++y) {
        for (int x = 0; x < target.pitch; ++x) {
            const std::uint32_t got = target.At(x, y);
            const bool covered = x >= c.left && x < c.right && y >= c.top && y < c.bottom;
            if (!covered) {
                ASSERT_EQ(got, Untouched) << "(" << x << ", " << y << ") lies outside the shape";
                continue;
            }
            const std::uint32_t want = c.expected(x, y);
            for (int shift = 0; shift < 32; shift += 8) {
                ASSERT_NEAR(Channel(got, shift), Channel(want, shift), 1)
                    << "(" << x << ", " << y << ") is " << Hex(got) << ", not " << Hex(want);
            }
        }
    }
}

const SamplingCase SamplingCases[] = {
    {"AtItsOwnSize", Upright(3, 2, 8, 6), {255, 255, 255, 255}, 255, false,
     [](int x, int y) { return Texel(x - 3, y - 2); }, 3, 2, 11, 8},
    // Twice the size: each pixel lies a quarter of the way from its picture pixel's centre to
    // the next one's, and the edges repeat the picture's last pixels.
    {"TwiceItsSize", Upright(0, 0, 16, 12), {255, 255, 255, 255}, 255, false,
     [](int x, int y) {
         auto place = [](int p, int last) {
             const double t = (p + 0.5) / 2.0 - 0.5;
             return std::clamp(t, 0.0, double(last));
         };
         const double u = place(x, 7), v = place(y, 5);
         return 0xFF000000u | static_cast<std::uint32_t>(std::lround(u * 10)) << 16 |
                static_cast<std::uint32_t>(std::lround(v * 10)) << 8 | 7u;
     },
     0, 0, 16, 12},
    // A quarter of a pixel past the picture's columns: each pixel takes a quarter of the next.
    {"BetweenPictureColumns", Upright(2.75f, 1, 8, 6), {255, 255, 255, 255}, 255, false,
     [](int x, int y) {
         const double u = std::clamp(x - 2.75, 0.0, 7.0);
         return 0xFF000000u | static_cast<std::uint32_t>(std::lround(u * 10)) << 16 | static_cast<std::uint32_t>((y - 1) * 10) << 8 | 7u;
     },
     3, 1, 11, 7},
    {"TintedAndFaded", Upright(3, 2, 8, 6), {255, 128, 0, 255}, 102, false,
     [](int x, int y) {
         return 102u << 24 | static_cast<std::uint32_t>((x - 3) * 10) << 16 | static_cast<std::uint32_t>((y - 2) * 10 / 2) << 8;
     },
     3, 2, 11, 8},
    {"ThroughItsCornersColour", Upright(3, 2, 8, 6, {0, 255, 255, 51}), {255, 255, 255, 255}, 255, false,
     [](int, int y) { return 51u << 24 | static_cast<std::uint32_t>((y - 2) * 10) << 8 | 7u; },
     3, 2, 11, 8},
    {"FromAPictureWithoutAlpha", Upright(3, 2, 8, 6), {255, 255, 255, 255}, 255, true,
     [](int x, int y) { return Texel(x - 3, y - 2); }, 3, 2, 11, 8},
    // Upright and untinted, a picture without alpha is copied by pixman: the same places.
    {"TwiceItsSizeWithoutAlpha", Upright(0, 0, 16, 12), {255, 255, 255, 255}, 255, true,
     [](int x, int y) {
         auto place = [](int p, int last) { return std::clamp((p + 0.5) / 2.0 - 0.5, 0.0, double(last)); };
         return 0xFF000000u | static_cast<std::uint32_t>(std::lround(place(x, 7) * 10)) << 16 |
                static_cast<std::uint32_t>(std::lround(place(y, 5) * 10)) << 8 | 7u;
     },
     0, 0, 16, 12},
    {"BetweenPictureColumnsWithoutAlpha", Upright(2.75f, 1, 8, 6), {255, 255, 255, 255}, 255, true,
     [](int x, int y) {
         const double u = std::clamp(x - 2.75, 0.0, 7.0);
         return 0xFF000000u | static_cast<std::uint32_t>(std::lround(u * 10)) << 16 | static_cast<std::uint32_t>((y - 1) * 10) << 8 | 7u;
     },
     3, 1, 11, 7},
    {"MirroredWithoutAlpha", Quad{{Corner(3, 2, 1, 0), Corner(11, 2, 0, 0), Corner(11, 8, 0, 1), Corner(3, 8, 1, 1)}},
     {255, 255, 255, 255}, 255, true, [](int x, int y) { return Texel(10 - x, y - 2); }, 3, 2, 11, 8},
    {"FadedFromAPictureWithoutAlpha", Upright(3, 2, 8, 6), {255, 255, 255, 255}, 102, true,
     [](int x, int y) { return (Texel(x - 3, y - 2) & 0x00FFFFFFu) | 102u << 24; }, 3, 2, 11, 8},
};

INSTANTIATE_TEST_SUITE_P(Cases, SoftwareFillSampling, ::testing::ValuesIn(SamplingCases),
                         [](const ::testing::TestParamInfo<SamplingCase>& info) { return std::string(info.param.name); });

TEST(SoftwareFill, APictureTurnedAQuarterShowsEachPixelWhereItTurnedTo) {
    Pixels picture = Picture(8, 6);
    Pixels target(10, 12);
    // Turned a quarter clockwise: picture pixel (x, y) lands on (5 - y, x) and keeps its colour.
    Quad quad{{Corner(6, 0, 0, 0), Corner(6, 8, 1, 0), Corner(0, 8, 1, 1), Corner(0, 0, 0, 1)}};
    ASSERT_TRUE(Fill(target, &picture, quad));
    for (int y = 0; y < 8; ++y) {
        for (int x = 0; x < 6; ++x) EXPECT_EQ(Hex(target.At(x, y)), Hex(Texel(y, 5 - x))) << x << ", " << y;
    }
}

TEST(SoftwareFill, AGradientBlendsItsCornersColoursAcrossTheShape) {
    Pixels target(11, 4);
    // Black to white, left to right, untextured: pixel x's centre is (x + 0.5) / 10 of the way.
    Quad quad{{Corner(0, 0, 0, 0, {0, 0, 0, 255}), Corner(10, 0, 0, 0, {255, 255, 255, 255}),
               Corner(10, 4, 0, 0, {255, 255, 255, 255}), Corner(0, 4, 0, 0, {0, 0, 0, 255})}};
    ASSERT_TRUE(Fill(target, nullptr, quad));
    for (int x = 0; x < 10; ++x) {
        EXPECT_NEAR(Channel(target.At(x, 2), 16), (x + 0.5) / 10.0 * 255.0, 1.5) << x;
        EXPECT_EQ(Channel(target.At(x, 2), 24), 255) << x;
    }
    EXPECT_EQ(target.At(10, 2), Untouched);

    // Top to bottom over a picture, faded: one colour along each row.
    Pixels picture = Picture(8, 6);
    Pixels tall(8, 10);
    Quad down{{Corner(0, 0, 0, 0, {255, 255, 255, 255}), Corner(8, 0, 1, 0, {255, 255, 255, 255}),
               Corner(8, 10, 1, 1, {0, 0, 0, 255}), Corner(0, 10, 0, 1, {0, 0, 0, 255})}};
    ASSERT_TRUE(Fill(tall, &picture, down, {255, 255, 255, 255}, 128));
    for (int y = 0; y < 10; ++y) {
        const double shade = 1.0 - (y + 0.5) / 10.0;
        for (int x = 0; x < 8; ++x) {
            EXPECT_NEAR(Channel(tall.At(x, y), 16), Channel(tall.At(0, y), 16) + x * 10 * shade, 1.5) << x << ", " << y;
            EXPECT_NEAR(Channel(tall.At(x, y), 24), 128, 1) << x << ", " << y;
        }
        EXPECT_NEAR(Channel(tall.At(0, y), 0), 7 * shade, 1) << y;
    }
}

// Which pixels a turned shape covers: those whose centre lies inside it, every one of them
// once, with no gap along the diagonal its two triangles share, and nothing beyond the target.
struct TurnCase {
    const char* name;
    float angle, scale, x, y;
};

void PrintTo(const TurnCase& c, std::ostream* out) { *out << c.name; }

class SoftwareFillCoverage : public ::testing::TestWithParam<TurnCase> {};

TEST_P(SoftwareFillCoverage, ThePixelsWhoseCentreIsInsideAndNoOthers) {
    const TurnCase& c = GetParam();
    constexpr int W = 64, H = 48;
    const float radians = c.angle * 3.14159265f / 180.0f, cs = std::cos(radians), sn = std::sin(radians);
    const float halfW = 20.0f * c.scale, halfH = 14.0f * c.scale;
    auto place = [&](float lx, float ly) { return SDL_FPoint{c.x + lx * cs - ly * sn, c.y + lx * sn + ly * cs}; };
    Quad quad;
    const float local[4][2] = {{-halfW, -halfH}, {halfW, -halfH}, {halfW, halfH}, {-halfW, halfH}};
    const float uv[4][2] = {{0, 0}, {1, 0}, {1, 1}, {0, 1}};
    for (int k = 0; k < 4; ++k) {
        quad.corners.push_back(SDL_Vertex{place(local[k][0], local[k][1]), {255, 255, 255, 255}, {uv[k][0], uv[k][1]}});
    }
    // Plain white, and from a picture (sampled, clamped at its edges where a place reaches them).
    Pixels picture = Picture(8, 6);
    for (Pixels* source : {static_cast<Pixels*>(nullptr), &picture}) {
        SCOPED_TRACE(source ? "from a picture" : "plain");
        Pixels target(W, H, 0u);
        ASSERT_TRUE(Fill(target, source, quad));
        int covered = 0;
        for (int y = 0; y < H; ++y) {
            for (int x = 0; x < target.pitch; ++x) {
                const std::uint32_t got = target.At(x, y);
                if (x >= W) {
                    ASSERT_EQ(got, 0u) << "written beyond the right edge at " << x << ", " << y;
                    continue;
                }
                // The centre in the shape's own frame, and how far inside it lies.
                const float dx = x + 0.5f - c.x, dy = y + 0.5f - c.y;
                const float lx = dx * cs + dy * sn, ly = -dx * sn + dy * cs;
                const float inside = std::min(halfW - std::fabs(lx), halfH - std::fabs(ly));
                if (inside > 0.01f) {
                    ASSERT_EQ(got >> 24, 0xFFu) << "a gap at " << x << ", " << y;
                    ++covered;
                } else if (inside < -0.01f) {
                    ASSERT_EQ(got, 0u) << "drawn outside at " << x << ", " << y;
                }
            }
        }
        EXPECT_GT(covered, 0);
    }
}

const TurnCase TurnCases[] = {
    {"Upright", 0, 1, 32, 24},          {"SlightlyTurned", 3, 1, 31.3f, 24.7f}, {"Turned30", 30, 1, 30.6f, 22.2f},
    {"Turned45", 45, 1, 32, 24},        {"TurnedBack", -27, 1.2f, 33.1f, 25.4f}, {"PastTheEdges", 20, 2.5f, 10, 40},
    {"Small", 60, 0.1f, 12.25f, 9.75f},
};

INSTANTIATE_TEST_SUITE_P(Turns, SoftwareFillCoverage, ::testing::ValuesIn(TurnCases),
                         [](const ::testing::TestParamInfo<TurnCase>& info) { return std::string(info.param.name); });

TEST(SoftwareFill, APieceCutOffByTheEdgeLooksAsItWouldWhole) {
    // The renderer fills only the part of a shape on the screen: the pixels it keeps must be
    // those of the whole shape (give or take a rounding step of the picture's places).
    Pixels picture = Picture(8, 6);
    auto turned = [](float shift) {
        Quad q{{Corner(4 - shift, 1, 0, 0), Corner(30 - shift, 8, 1, 0), Corner(25 - shift, 26, 1, 1), Corner(-1 - shift, 19, 0, 1)}};
        return q;
    };
    Pixels whole(40, 30), cut(20, 30);
    ASSERT_TRUE(Fill(whole, &picture, turned(0)));
    ASSERT_TRUE(Fill(cut, &picture, turned(12)));
    for (int y = 0; y < 30; ++y) {
        for (int x = 0; x < 20; ++x) {
            const std::uint32_t a = cut.At(x, y), b = whole.At(x + 12, y);
            ASSERT_EQ(a == Untouched, b == Untouched) << x << ", " << y;
            for (int shift = 0; shift < 32; shift += 8) {
                ASSERT_NEAR(Channel(a, shift), Channel(b, shift), 1) << x << ", " << y << ": " << Hex(a) << " " << Hex(b);
            }
        }
    }
}

TEST(SoftwareFill, ABatchItCannotDrawLeavesThePixelsAlone) {
    Pixels picture = Picture(8, 6);
    Quad badIndex = Upright(0, 0, 8, 6);
    badIndex.indices[4] = 9;
    Quad farAway = Upright(0, 0, 8, 6);
    farAway.corners[2].position.x = 3.0e7f;
    Quad notANumber = Upright(0, 0, 8, 6);
    notANumber.corners[1].position.y = std::nanf("");
    Pixels huge(1, SoftwareFill::MostPictureSide + 1);
    const struct {
        const char* name;
        Quad quad;
        Pixels* picture;
    } cases[] = {{"an index past the corners", badIndex, &picture},
                 {"a corner far off", farAway, &picture},
                 {"a corner not a number", notANumber, &picture},
                 {"a picture too tall", Upright(0, 0, 8, 6), &huge}};
    for (const auto& c : cases) {
        Pixels target(10, 8);
        EXPECT_FALSE(Fill(target, c.picture, c.quad)) << c.name;
        for (std::uint32_t p : target.data) ASSERT_EQ(p, Untouched) << c.name;
    }
}
} // namespace

namespace {
TEST(SoftwareFill, BlendedAShapeLiesOverWhatIsThereByItsAlpha) {
    const struct {
        const char* name;
        SDL_Color colour;
        std::uint32_t under, expected;
    } cases[] = {
        {"opaque", {10, 20, 30, 255}, 0xFF808080u, 0xFF0A141Eu},
        {"invisible", {10, 20, 30, 0}, 0xFF808080u, 0xFF808080u},
        {"half", {255, 0, 0, 128}, 0xFF0000FFu, 0xFF80007Fu},
        {"over a clear pixel", {255, 255, 255, 51}, 0x00000000u, 0x33333333u},
    };
    for (const auto& c : cases) {
        Pixels target(6, 4, c.under);
        ASSERT_TRUE(SoftwareFill::Fill(target.View(), nullptr, Upright(0, 0, 6, 4, c.colour).corners.data(), 4,
                                       Upright(0, 0, 6, 4).indices.data(), 6, {255, 255, 255, 255}, 255, true));
        for (int shift = 0; shift < 32; shift += 8) {
            EXPECT_NEAR(Channel(target.At(2, 2), shift), Channel(c.expected, shift), 1) << c.name << ": " << Hex(target.At(2, 2));
        }
    }
    // From a picture: its pixels' own alpha.
    Pixels picture(2, 1);
    picture.At(0, 0) = 0x80FF0000u;
    picture.At(1, 0) = 0x80FF0000u;
    Pixels target(2, 1, 0xFF0000FFu);
    const FillPixels source = picture.View();
    ASSERT_TRUE(SoftwareFill::Fill(target.View(), &source, Upright(0, 0, 2, 1).corners.data(), 4,
                                   Upright(0, 0, 2, 1).indices.data(), 6, {255, 255, 255, 255}, 255, true));
    EXPECT_NEAR(Channel(target.At(0, 0), 16), 128, 1) << Hex(target.At(0, 0));
    EXPECT_NEAR(Channel(target.At(0, 0), 0), 127, 1) << Hex(target.At(0, 0));
}

// A small soft picture drawn upright and blended (a glow's or a shadow's nine slices) is laid over
// by pixman; the same picture inside a larger one, too large for that, by our own fill. Both
// must give the same pixels, within the rounding of blending premultiplied or not.
TEST(SoftwareFill, ASmallSoftPictureUprightComesOutAsTheFillDrawsIt) {
    constexpr int Side = 40;
    Pixels soft(Side, Side), large(2 * Side, 2 * Side);
    for (int y = 0; y < 2 * Side; ++y) {
        for (int x = 0; x < 2 * Side; ++x) {
            // Past the small picture's edge the large one carries its last pixels on.
            const int sx = std::min(x, Side - 1), sy = std::min(y, Side - 1);
            const std::uint32_t a = static_cast<std::uint32_t>(std::min({sx, sy, Side - 1 - sx, Side - 1 - sy}) * 20 + 15);
            const std::uint32_t p = std::min(a, 255u) << 24 | static_cast<std::uint32_t>(sx * 6) << 16 |
                                    static_cast<std::uint32_t>(sy * 6) << 8 | 0x40u;
            large.At(x, y) = p;
            if (x < Side && y < Side) soft.At(x, y) = p;
        }
    }
    const auto nineSliced = [](float x, float y, float w, float h, float border, Uint8 fade) {
        Quad q;
        q.corners.clear();
        q.indices.clear();
        const float xs[4] = {x, x + border, x + w - border, x + w}, ys[4] = {y, y + border, y + h - border, y + h};
        const float us[4] = {0, 0.25f, 0.75f, 1};
        for (int j = 0; j < 4; ++j) {
            for (int i = 0; i < 4; ++i) q.corners.push_back(Corner(xs[i], ys[j], us[i], us[j], {255, 255, 255, fade}));
        }
        for (int j = 0; j < 3; ++j) {
            for (int i = 0; i < 3; ++i) {
                const int a = j * 4 + i;
                q.indices.insert(q.indices.end(), {a, a + 1, a + 5, a, a + 5, a + 4});
            }
        }
        return q;
    };
    Quad faded = Upright(3.3f, 5.6f, 91.2f, 67.5f);
    for (SDL_Vertex& v : faded.corners) v.color.a = 160;
    const struct {
        const char* name;
        Quad quad;
    } cases[] = {{"at its size", Upright(10, 12, Side, Side)},
                 {"stretched, faded, off the pixel grid", faded},
                 {"nine-sliced, faint", nineSliced(4.5f, 3, 92, 70, 12, 9)},
                 {"nine-sliced, half faded", nineSliced(2, 2.25f, 96, 74, 20, 128)}};
    for (const auto& c : cases) {
        Quad fromLarge = c.quad;
        for (SDL_Vertex& v : fromLarge.corners) v.tex_coord = {v.tex_coord.x / 2, v.tex_coord.y / 2};
        Pixels byPixman(100, 80, 0xFF2050A0u), byFill(100, 80, 0xFF2050A0u);
        const FillPixels small = soft.View(), big = large.View();
        ASSERT_TRUE(SoftwareFill::Fill(byPixman.View(), &small, c.quad.corners.data(), static_cast<int>(c.quad.corners.size()),
                                       c.quad.indices.data(), static_cast<int>(c.quad.indices.size()), {255, 255, 255, 255}, 255,
                                       true));
        ASSERT_TRUE(SoftwareFill::Fill(byFill.View(), &big, fromLarge.corners.data(), static_cast<int>(fromLarge.corners.size()),
                                       fromLarge.indices.data(), static_cast<int>(fromLarge.indices.size()), {255, 255, 255, 255},
                                       255, true));
        int worst = 0;
        for (int y = 0; y < 80; ++y) {
            for (int x = 0; x < 100; ++x) {
                for (int shift = 0; shift < 32; shift += 8) {
                    worst = std::max(worst, std::abs(Channel(byPixman.At(x, y), shift) - Channel(byFill.At(x, y), shift)));
                }
            }
        }
        EXPECT_LE(worst, 3) << c.name;
    }
}

TEST(SoftwareFill, DrawnAgainPieceByPieceWithinClipsAShapeComesOutTheSame) {
    // A part of the screen drawn afresh must meet the rest without a seam.
    Pixels picture = Picture(8, 6);
    Quad quad{{Corner(4.3f, 1.2f, 0, 0), Corner(30.7f, 8.1f, 1, 0), Corner(25.2f, 26.9f, 1, 1), Corner(-1.4f, 19.5f, 0, 1)}};
    quad.corners[2].color = {200, 100, 50, 180}; // a gradient as well
    Pixels whole(32, 28, 0xFF204060u), pieces(32, 28, 0xFF204060u);
    FillPixels source = picture.View();
    ASSERT_TRUE(SoftwareFill::Fill(whole.View(), &source, quad.corners.data(), 4, quad.indices.data(), 6, {255, 255, 255, 255}, 255, true));
    const SDL_Rect clips[] = {{0, 0, 13, 11}, {13, 0, 19, 11}, {0, 11, 7, 17}, {7, 11, 25, 17}};
    for (const SDL_Rect& clip : clips) {
        ASSERT_TRUE(SoftwareFill::Fill(pieces.View(), &source, quad.corners.data(), 4, quad.indices.data(), 6,
                                       {255, 255, 255, 255}, 255, true, &clip));
    }
    for (int y = 0; y < 28; ++y) {
        for (int x = 0; x < 32; ++x) ASSERT_EQ(Hex(pieces.At(x, y)), Hex(whole.At(x, y))) << x << ", " << y;
    }
    // Nothing outside a clip changes.
    Pixels clipped(32, 28, 0xFF204060u);
    const SDL_Rect corner{20, 20, 12, 8};
    ASSERT_TRUE(SoftwareFill::Fill(clipped.View(), &source, quad.corners.data(), 4, quad.indices.data(), 6,
                                   {255, 255, 255, 255}, 255, true, &corner));
    for (int y = 0; y < 28; ++y) {
        for (int x = 0; x < 32; ++x) {
            const bool inside = x >= 20 && y >= 20;
            ASSERT_EQ(Hex(clipped.At(x, y)), Hex(inside ? whole.At(x, y) : 0xFF204060u)) << x << ", " << y;
        }
    }
}
} // namespace
