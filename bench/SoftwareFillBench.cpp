// What the window's CPU fill costs for the shapes a card flight is made of, at 540 x 960:
//   BM_Fill/glow_ring     a card's faint glow: a nine-sliced ring, tall thin strips;
//   BM_Fill/turned_card   the card picture (halved copy) turned and blended;
//   BM_Fill/table         the table under everything, a picture at its own size;
//   BM_Fill/shadow        a soft nine-sliced shadow with its plain middle;
//   BM_Fill/covered_card  the turned card under two opaque boxes that hide most of it;
//   BM_Fill/table_by_our_fill  the table's pixels again, marked as having alpha: drawn by our
//                              own fill rather than by pixman, for the ratio.
// "ns/pixel" is per pixel of the shape's bounding box. BM_Pixman draws the same shapes with
// pixman (cairo's rasteriser: bilinear affine compositing with SIMD paths), one composite per
// quad with the picture's transform and the batch's opacity as a solid mask, for the ratio
// beside ours; it has no covers, so its covered_card draws the whole card.
#include <SDL.h>
#include <benchmark/benchmark.h>
#include <pixman.h>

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

// The shape of a case, its picture, whether that is opaque, and the covers over it.
struct Case {
    Shape shape;
    Pixels* picture = nullptr;
    bool opaque = false;
    std::vector<FillCover> covers;
    const char* label = "";
};

struct Pictures {
    Pixels ring = SoftPicture(35, 35, 17, false), card = SoftPicture(450, 650, 3, true), shadow = SoftPicture(15, 15, 7, false);
    Pixels table{Width, Height, 0xFF553311u};
};

Case CaseOf(int index, Pictures& p) {
    Case c;
    switch (index) {
    case 0:
        c.shape = NineSlice(60, 159, 510, 682, 40, 35, 17, 9, false);
        c.picture = &p.ring;
        c.label = "glow_ring";
        break;
    case 1:
        c.shape = Turned(300, 480, 480, 660, 12);
        c.picture = &p.card;
        c.label = "turned_card";
        break;
    case 2:
        c.shape = Turned(Width / 2.0f, Height / 2.0f, Width, Height, 0);
        c.picture = &p.table;
        c.opaque = true;
        c.label = "table";
        break;
    case 3:
        c.shape = NineSlice(100, 200, 360, 500, 14, 15, 7, 110, true);
        c.picture = &p.shadow;
        c.label = "shadow";
        break;
    case 5:
        c.shape = Turned(Width / 2.0f, Height / 2.0f, Width, Height, 0);
        c.picture = &p.table;
        c.label = "table_by_our_fill";
        break;
    default:
        c.shape = Turned(300, 480, 480, 660, 12);
        c.picture = &p.card;
        c.covers.push_back(FillCover{{{80, 160}, {520, 160}, {520, 500}, {80, 500}}, {0, 0, Width, Height}});
        c.covers.push_back(FillCover{{{80, 500}, {520, 500}, {520, 800}, {80, 800}}, {0, 0, Width, Height}});
        c.label = "covered_card";
        break;
    }
    return c;
}

// One quad (two triangles sharing the diagonal a-c) for pixman: the transform from the
// target's pixels to the picture's, from three of its corners, and its bounding box.
struct Quad {
    pixman_transform_t transform;
    int x0, y0, x1, y1;
    Uint8 alpha;
};

std::vector<Quad> QuadsOf(const Shape& shape, int pictureWidth, int pictureHeight) {
    std::vector<Quad> quads;
    for (std::size_t t = 0; t + 5 < shape.indices.size(); t += 6) {
        // Triangles (a, b, c) and (a, c, d): a, b and d span the quad.
        const SDL_Vertex& a = shape.vertices[static_cast<std::size_t>(shape.indices[t])];
        const SDL_Vertex& b = shape.vertices[static_cast<std::size_t>(shape.indices[t + 1])];
        const SDL_Vertex& c = shape.vertices[static_cast<std::size_t>(shape.indices[t + 2])];
        const SDL_Vertex& d = shape.vertices[static_cast<std::size_t>(shape.indices[t + 5])];
        // Screen = a + (u - ua) * U + (v - va) * V, in picture pixels u, v.
        const double ux = (b.tex_coord.x - a.tex_coord.x) * pictureWidth, vy = (d.tex_coord.y - a.tex_coord.y) * pictureHeight;
        const double Ux = (b.position.x - a.position.x) / ux, Uy = (b.position.y - a.position.y) / ux;
        const double Vx = (d.position.x - a.position.x) / vy, Vy = (d.position.y - a.position.y) / vy;
        const double det = Ux * Vy - Vx * Uy;
        const double ix[2] = {Vy / det, -Vx / det}, iy[2] = {-Uy / det, Ux / det};
        const double ua = a.tex_coord.x * pictureWidth, va = a.tex_coord.y * pictureHeight;
        Quad q{};
        q.transform.matrix[0][0] = pixman_double_to_fixed(ix[0]);
        q.transform.matrix[0][1] = pixman_double_to_fixed(ix[1]);
        q.transform.matrix[0][2] = pixman_double_to_fixed(ua - ix[0] * a.position.x - ix[1] * a.position.y);
        q.transform.matrix[1][0] = pixman_double_to_fixed(iy[0]);
        q.transform.matrix[1][1] = pixman_double_to_fixed(iy[1]);
        q.transform.matrix[1][2] = pixman_double_to_fixed(va - iy[0] * a.position.x - iy[1] * a.position.y);
        q.transform.matrix[2][2] = pixman_fixed_1;
        float left = a.position.x, right = left, top = a.position.y, bottom = top;
        for (const SDL_Vertex* v : {&b, &c, &d}) {
            left = std::min(left, v->position.x), right = std::max(right, v->position.x);
            top = std::min(top, v->position.y), bottom = std::max(bottom, v->position.y);
        }
        q.x0 = static_cast<int>(std::floor(left)), q.y0 = static_cast<int>(std::floor(top));
        q.x1 = static_cast<int>(std::ceil(right)), q.y1 = static_cast<int>(std::ceil(bottom));
        q.alpha = a.color.a;
        quads.push_back(q);
    }
    return quads;
}

void BM_Pixman(benchmark::State& state) {
    Pictures pictures;
    Case c = CaseOf(static_cast<int>(state.range(0)), pictures);
    state.SetLabel(c.label);
    Pixels target(Width, Height, 0xFF203040u);
    pixman_image_t* dest = pixman_image_create_bits(PIXMAN_x8r8g8b8, Width, Height, target.data.data(), Width * 4);
    pixman_image_t* source = pixman_image_create_bits(c.opaque ? PIXMAN_x8r8g8b8 : PIXMAN_a8r8g8b8, c.picture->width,
                                                      c.picture->height, c.picture->data.data(), c.picture->width * 4);
    pixman_image_set_filter(source, PIXMAN_FILTER_BILINEAR, nullptr, 0);
    const std::vector<Quad> quads = QuadsOf(c.shape, c.picture->width, c.picture->height);
    std::vector<pixman_image_t*> masks;
    for (const Quad& q : quads) {
        const pixman_color_t alpha{0, 0, 0, static_cast<std::uint16_t>(q.alpha * 257)};
        masks.push_back(q.alpha == 255 ? nullptr : pixman_image_create_solid_fill(&alpha));
    }
    for (auto _ : state) {
        for (std::size_t i = 0; i < quads.size(); ++i) {
            const Quad& q = quads[i];
            pixman_image_set_transform(source, &q.transform);
            pixman_image_composite32(PIXMAN_OP_OVER, source, masks[i], dest, q.x0, q.y0, 0, 0, q.x0, q.y0, q.x1 - q.x0,
                                     q.y1 - q.y0);
        }
        benchmark::DoNotOptimize(target.data.data());
    }
    for (pixman_image_t* mask : masks) {
        if (mask) pixman_image_unref(mask);
    }
    pixman_image_unref(source);
    pixman_image_unref(dest);
    state.counters["ns/pixel"] = benchmark::Counter(c.shape.area * static_cast<double>(state.iterations()),
                                                    benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
}
BENCHMARK(BM_Pixman)->DenseRange(0, 5)->Unit(benchmark::kMicrosecond);

void BM_Fill(benchmark::State& state) {
    Pictures pictures;
    const Case c = CaseOf(static_cast<int>(state.range(0)), pictures);
    state.SetLabel(c.label);
    Pixels target(Width, Height, 0xFF203040u);
    const FillPixels view = target.View(), source = c.picture->View(c.opaque);
    for (auto _ : state) {
        SoftwareFill::Fill(view, &source, c.shape.vertices.data(), static_cast<int>(c.shape.vertices.size()),
                           c.shape.indices.data(), static_cast<int>(c.shape.indices.size()), {255, 255, 255, 255}, 255, true,
                           nullptr, c.covers.data(), static_cast<int>(c.covers.size()));
        benchmark::DoNotOptimize(target.data.data());
    }
    state.counters["ns/pixel"] = benchmark::Counter(c.shape.area * static_cast<double>(state.iterations()),
                                                    benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
}
BENCHMARK(BM_Fill)->DenseRange(0, 5)->Unit(benchmark::kMicrosecond);
} // namespace

BENCHMARK_MAIN();
