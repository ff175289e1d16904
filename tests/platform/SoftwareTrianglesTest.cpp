// The textured triangles handed to SDL's software renderer: the same picture on the same pixels,
// in triangles small enough for its whole-number arithmetic.
#include "platform/cpu/SoftwareTriangles.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <set>
#include <string>
#include <utility>
#include <vector>

namespace {
constexpr double IntRange = 2147483648.0; // 2^31

struct Batch {
    std::vector<SDL_Vertex> vertices;
    std::vector<int> indices;
};

// A quad of `size` pixels centred at `centre`, turned by `degrees`, showing the part `uv` of its
// picture, as the scene renderer sends it: corners clockwise from the top-left, two triangles.
Batch TurnedQuad(SDL_FPoint centre, SDL_FPoint size, float degrees, SDL_FRect uv) {
    const float r = degrees * 3.14159265f / 180.0f, cs = std::cos(r), sn = std::sin(r);
    Batch batch;
    const float corners[4][2] = {{-0.5f, -0.5f}, {0.5f, -0.5f}, {0.5f, 0.5f}, {-0.5f, 0.5f}};
    for (const auto& c : corners) {
        const float x = c[0] * size.x, y = c[1] * size.y;
        batch.vertices.push_back({{centre.x + x * cs - y * sn, centre.y + x * sn + y * cs},
                                  {255, 255, 255, 255},
                                  {uv.x + (c[0] + 0.5f) * uv.w, uv.y + (c[1] + 0.5f) * uv.h}});
    }
    batch.indices = {0, 1, 2, 0, 2, 3};
    return batch;
}

double Cross(const SDL_Vertex& a, const SDL_Vertex& b, const SDL_Vertex& c) {
    return (double(b.position.x) - a.position.x) * (double(c.position.y) - a.position.y) -
           (double(b.position.y) - a.position.y) * (double(c.position.x) - a.position.x);
}

struct FitCase {
    const char* name;
    Batch batch;
    int textureWidth, textureHeight;
    bool overflowsAsSent; // whether SDL's arithmetic would overflow on the triangles as sent
    bool cut;             // whether they must be cut into smaller ones
    bool onScreen;        // whether the shape lies wholly on the 1080 x 1920 surface
};

void PrintTo(const FitCase& fit, std::ostream* out) { *out << fit.name; }

std::vector<FitCase> FitCases() {
    return {
        {"CardSheetTilted", TurnedQuad({540, 960}, {900, 1300}, 20, {0, 0, 1, 1}), 900, 1300, true, false, true},
        {"CardSheetFlyingAway", TurnedQuad({80, 900}, {900, 1300}, -30, {0, 0, 1, 1}), 900, 1300, true, false, false},
        {"SmallIconTilted", TurnedQuad({300, 300}, {80, 80}, 15, {0, 0, 1, 1}), 64, 64, false, false, true},
        {"FarCornerOfAWidePicture", TurnedQuad({540, 960}, {800, 700}, 20, {0.75f, 0.1f, 0.25f, 0.8f}), 4096, 512,
         true, true, true},
        {"PictureMuchLargerThanTheScreen", TurnedQuad({540, 960}, {9000, 9000}, 10, {0.5f, 0.5f, 0.5f, 0.5f}),
         2048, 2048, true, true, false},
    };
}

class SoftwareTrianglesFit : public ::testing::TestWithParam<FitCase> {};

TEST_P(SoftwareTrianglesFit, EveryTriangleStaysInRangeWithItsWindingAndCoverage) {
    const FitCase& fit = GetParam();
    const Batch& in = fit.batch;
    // As sent, at least one triangle would overflow: the case is worth fitting.
    double sentWorst = 0.0;
    for (std::size_t t = 0; t < in.indices.size(); t += 3) {
        sentWorst = std::max(sentWorst, SoftwareTriangles::RasterProduct(in.vertices[in.indices[t]],
                                                                         in.vertices[in.indices[t + 1]],
                                                                         in.vertices[in.indices[t + 2]],
                                                                         fit.textureWidth, fit.textureHeight));
    }
    EXPECT_EQ(sentWorst >= IntRange, fit.overflowsAsSent);

    std::vector<SDL_Vertex> vertices = in.vertices;
    std::vector<int> fitted;
    SoftwareTriangles triangles;
    triangles.Fit(vertices, in.indices.data(), static_cast<int>(in.indices.size()), fit.textureWidth,
                  fit.textureHeight, 1080, 1920, fitted);
    ASSERT_EQ(fitted.size() % 3, 0u);
    ASSERT_FALSE(fitted.empty());
    if (fit.cut) {
        EXPECT_GT(fitted.size(), in.indices.size());
    } else {
        EXPECT_EQ(fitted.size(), in.indices.size()) << "a triangle in range is drawn as it is";
        EXPECT_EQ(vertices.size(), in.vertices.size());
    }

    const double sentSign = Cross(in.vertices[0], in.vertices[1], in.vertices[2]) > 0 ? 1.0 : -1.0;
    double fittedArea = 0.0;
    for (std::size_t t = 0; t < fitted.size(); t += 3) {
        const SDL_Vertex& a = vertices[static_cast<std::size_t>(fitted[t])];
        const SDL_Vertex& b = vertices[static_cast<std::size_t>(fitted[t + 1])];
        const SDL_Vertex& c = vertices[static_cast<std::size_t>(fitted[t + 2])];
        EXPECT_LT(SoftwareTriangles::RasterProduct(a, b, c, fit.textureWidth, fit.textureHeight), IntRange)
            << "triangle " << t / 3;
        const double cross = Cross(a, b, c);
        EXPECT_GT(cross * sentSign, 0.0) << "triangle " << t / 3 << " keeps the winding";
        fittedArea += std::fabs(cross) / 2.0;
        for (const SDL_Vertex* v : {&a, &b, &c}) {
            ASSERT_GE(v->tex_coord.x, 0.0f);
            ASSERT_LE(v->tex_coord.x, 1.0f);
            ASSERT_GE(v->tex_coord.y, 0.0f);
            ASSERT_LE(v->tex_coord.y, 1.0f);
        }
    }
    // A shape on the screen keeps every pixel; one reaching beyond it may lose pieces off it,
    // but never what is on it.
    const double sentArea = std::fabs(Cross(in.vertices[0], in.vertices[1], in.vertices[2])) / 2.0 +
                            std::fabs(Cross(in.vertices[0], in.vertices[2], in.vertices[3])) / 2.0;
    if (fit.onScreen) {
        EXPECT_NEAR(fittedArea, sentArea, sentArea * 1e-4);
    } else {
        EXPECT_LE(fittedArea, sentArea * (1 + 1e-4));
        if (fit.cut) {
            EXPECT_GT(fittedArea, 1080.0 * 1920.0);
        }
    }
}

INSTANTIATE_TEST_SUITE_P(Batches, SoftwareTrianglesFit, ::testing::ValuesIn(FitCases()),
                         [](const ::testing::TestParamInfo<FitCase>& info) { return std::string(info.param.name); });

TEST(SoftwareTriangles, WholePictureEndsEachTriangleOnItsOrigin) {
    const Batch quad = TurnedQuad({540, 960}, {900, 1300}, 20, {0, 0, 1, 1});
    std::vector<SDL_Vertex> vertices = quad.vertices;
    std::vector<int> fitted;
    SoftwareTriangles triangles;
    triangles.Fit(vertices, quad.indices.data(), 6, 900, 1300, 1080, 1920, fitted);
    ASSERT_EQ(fitted.size(), 6u);
    // The same corners, turned round: 0 1 2 ends on 0, and so does 0 2 3.
    EXPECT_EQ(std::vector<int>(fitted.begin(), fitted.begin() + 3), (std::vector<int>{1, 2, 0}));
    EXPECT_EQ(std::vector<int>(fitted.begin() + 3, fitted.end()), (std::vector<int>{2, 3, 0}));
}

TEST(SoftwareTriangles, CutTrianglesMeetAtTheSamePointsAlongTheirSharedEdge) {
    // The diagonal 0-2 is shared: both halves must cut it at identical points, or pixels along
    // it could fall between the pieces.
    const Batch quad = TurnedQuad({540, 960}, {800, 700}, 20, {0.75f, 0.1f, 0.25f, 0.8f});
    std::vector<SDL_Vertex> vertices = quad.vertices;
    std::vector<int> fitted;
    SoftwareTriangles triangles;
    triangles.Fit(vertices, quad.indices.data(), 6, 4096, 512, 1080, 1920, fitted);
    ASSERT_GT(fitted.size(), 6u);
    const std::size_t half = fitted.size() / 2; // each half came from one of the two triangles
    const SDL_FPoint p = quad.vertices[0].position, q = quad.vertices[2].position;
    auto onDiagonal = [&](const SDL_FPoint& v) {
        const double cross = (double(q.x) - p.x) * (double(v.y) - p.y) - (double(q.y) - p.y) * (double(v.x) - p.x);
        return std::fabs(cross) / std::hypot(double(q.x) - p.x, double(q.y) - p.y) < 0.01;
    };
    std::set<std::pair<float, float>> first, second;
    for (std::size_t i = 0; i < fitted.size(); ++i) {
        const SDL_FPoint v = vertices[static_cast<std::size_t>(fitted[i])].position;
        if (onDiagonal(v)) (i < half ? first : second).insert({v.x, v.y});
    }
    EXPECT_GT(first.size(), 2u);
    EXPECT_EQ(first, second);
}

TEST(SoftwareTriangles, TrianglesOffTheSurfaceAreDropped) {
    Batch batch = TurnedQuad({-2000, 500}, {900, 1300}, 20, {0, 0, 1, 1}); // wholly left of the screen
    const Batch visible = TurnedQuad({540, 960}, {200, 200}, 20, {0, 0, 1, 1});
    for (const SDL_Vertex& v : visible.vertices) batch.vertices.push_back(v);
    for (int i : visible.indices) batch.indices.push_back(i + 4);
    std::vector<SDL_Vertex> vertices = batch.vertices;
    std::vector<int> fitted;
    SoftwareTriangles triangles;
    triangles.Fit(vertices, batch.indices.data(), 12, 900, 1300, 1080, 1920, fitted);
    ASSERT_EQ(fitted.size(), 6u);
    for (int i : fitted) EXPECT_GE(i, 4);
}
} // namespace
