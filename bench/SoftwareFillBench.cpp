// What the window's CPU fill costs for the shapes a card flight is made of, at 540 x 960:
//   BM_Fill/glow_ring     a card's faint glow: a nine-sliced ring, tall thin strips;
//   BM_Fill/turned_card   the card picture (halved copy) turned and blended;
//   BM_Fill/table         the table under everything, a picture at its own size;
//   BM_Fill/shadow        a soft nine-sliced shadow with its plain middle;
//   BM_Fill/covered_card  the turned card under two opaque boxes that hide most of it.
// "ns/pixel" is per pixel of the shape's bounding box.
#include <SDL.h>
#include <benchmark/benchmark.h>

#include <cmath>
#include <cstdint>
#include <vector>

#include "platform/cpu/SoftwareFill.h"

namespace {
constexpr int Width = 540, Height = 960;

struct Pixels {
    int width, height;
    std::vector<std::uint32_t> data;
    Pixels(int w, int h, std::uint32_t fill) : width(w), height(h), data(static_cast<std::size_t>(w) * h, fill) {}
    FillPixels View(bool opaque = false) { return {data.data(), width, height, width, opaque}; }
};

// A picture with soft edges `band` pixels wide and a solid middle; `detailed`: its colour
// changes from pixel to pixel (a card's paper), or not (a shadow's or a glow's mask).
Pixels SoftPicture(int w, int h, int band, bool detailed) {
    Pixels p(w, h, 0);
    for (int y = 0; y < h; ++y) {
        for (int x = 0; x < w; ++x) {
            const int edge = std::min({x, y, w - 1 - x, h - 1 - y});
            const std::uint32_t a = edge >= band ? 255u : static_cast<std::uint32_t>(255 * (edge + 1) / (band + 1));
            const std::uint32_t red = detailed ? static_cast<std::uint32_t>((x * 7 + y * 3) & 0xFF) : 0x20u;
            p.data[static_cast<std::size_t>(y) * w + x] = a << 24 | red << 16 | 0x8040u;
        }
    }
    return p;
}

struct Shape {
    std::vector<SDL_Vertex> vertices;
    std::vector<int> indices;
    double area = 0;  // of its bounding box
};

// A nine-sliced box: corners `border` pixels on screen from `slice` picture pixels.
Shape NineSlice(float x, float y, float w, float h, float border, int pictureSide, int slice, Uint8 alpha, bool middle) {
    Shape s;
    const float xs[4] = {x, x + border, x + w - border, x + w}, ys[4] = {y, y + border, y + h - border, y + h};
    const float side = static_cast<float>(pictureSide), cut = static_cast<float>(slice);
    const float us[4] = {0, cut / side, 1 - cut / side, 1};
    for (int j = 0; j < 4; ++j) {
        for (int i = 0; i < 4; ++i) s.vertices.push_back(SDL_Vertex{{xs[i], ys[j]}, {255, 255, 255, alpha}, {us[i], us[j]}});
    }
    for (int j = 0; j < 3; ++j) {
        for (int i = 0; i < 3; ++i) {
            if (!middle && i == 1 && j == 1) continue;
            const int a = j * 4 + i;
            s.indices.insert(s.indices.end(), {a, a + 1, a + 5, a, a + 5, a + 4});
        }
    }
    s.area = static_cast<double>(w) * h;
    return s;
}

Shape Turned(float cx, float cy, float w, float h, float degrees) {
    Shape s;
    const float c = std::cos(degrees * 3.14159265f / 180), n = std::sin(degrees * 3.14159265f / 180);
    const float corner[4][2] = {{-w / 2, -h / 2}, {w / 2, -h / 2}, {w / 2, h / 2}, {-w / 2, h / 2}};
    const float uv[4][2] = {{0, 0}, {1, 0}, {1, 1}, {0, 1}};
    float left = 1e9f, right = -1e9f, top = 1e9f, bottom = -1e9f;
    for (int k = 0; k < 4; ++k) {
        const float px = cx + corner[k][0] * c - corner[k][1] * n, py = cy + corner[k][0] * n + corner[k][1] * c;
        left = std::min(left, px), right = std::max(right, px), top = std::min(top, py), bottom = std::max(bottom, py);
        s.vertices.push_back(SDL_Vertex{{px, py}, {255, 255, 255, 255}, {uv[k][0], uv[k][1]}});
    }
    s.indices = {0, 1, 2, 0, 2, 3};
    s.area = static_cast<double>(right - left) * (bottom - top);
    return s;
}

void BM_Fill(benchmark::State& state) {
    Pixels target(Width, Height, 0xFF203040u);
    Pixels ring = SoftPicture(35, 35, 17, false), card = SoftPicture(450, 650, 3, true), shadow = SoftPicture(15, 15, 7, false);
    Pixels table(Width, Height, 0xFF553311u);
    Shape shape;
    Pixels* picture = nullptr;
    bool opaque = false;
    std::vector<FillCover> covers;
    switch (state.range(0)) {
    case 0:
        shape = NineSlice(60, 159, 510, 682, 40, 35, 17, 9, false);
        picture = &ring;
        state.SetLabel("glow_ring");
        break;
    case 1:
        shape = Turned(300, 480, 480, 660, 12);
        picture = &card;
        state.SetLabel("turned_card");
        break;
    case 2:
        shape = Turned(Width / 2.0f, Height / 2.0f, Width, Height, 0);
        picture = &table;
        opaque = true;
        state.SetLabel("table");
        break;
    case 3:
        shape = NineSlice(100, 200, 360, 500, 14, 15, 7, 110, true);
        picture = &shadow;
        state.SetLabel("shadow");
        break;
    default:
        shape = Turned(300, 480, 480, 660, 12);
        picture = &card;
        covers.push_back(FillCover{{{80, 160}, {520, 160}, {520, 500}, {80, 500}}, {0, 0, Width, Height}});
        covers.push_back(FillCover{{{80, 500}, {520, 500}, {520, 800}, {80, 800}}, {0, 0, Width, Height}});
        state.SetLabel("covered_card");
        break;
    }
    const FillPixels view = target.View(), source = picture->View(opaque);
    for (auto _ : state) {
        SoftwareFill::Fill(view, &source, shape.vertices.data(), static_cast<int>(shape.vertices.size()), shape.indices.data(),
                           static_cast<int>(shape.indices.size()), {255, 255, 255, 255}, 255, true, nullptr, covers.data(),
                           static_cast<int>(covers.size()));
        benchmark::DoNotOptimize(target.data.data());
    }
    state.counters["ns/pixel"] = benchmark::Counter(shape.area * static_cast<double>(state.iterations()),
                                                    benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
}
BENCHMARK(BM_Fill)->DenseRange(0, 4)->Unit(benchmark::kMicrosecond);
} // namespace

BENCHMARK_MAIN();
