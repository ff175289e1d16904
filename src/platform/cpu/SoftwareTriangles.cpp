#include "platform/cpu/SoftwareTriangles.h"

#include <algorithm>
#include <cmath>

namespace {
// SDL keeps the product in an int; a triangle is drawn as it is below this, and a cut one aims
// well below it, so that the rounding of the new corners to whole pixels cannot tip it over.
constexpr double Safe = 1073741824.0; // 2^30
constexpr double CutTarget = Safe / 4.0;
constexpr int MostCuts = 64;

// The larger of the corner's two picture coordinates, in picture pixels.
double Texel(const SDL_Vertex& v, int width, int height) {
    return std::max(static_cast<double>(v.tex_coord.x) * width, static_cast<double>(v.tex_coord.y) * height);
}

SDL_Vertex Mix(const SDL_Vertex& p, const SDL_Vertex& q, float t) {
    const float s = 1.0f - t;
    auto channel = [s, t](Uint8 a, Uint8 b) { return static_cast<Uint8>(std::lround(a * s + b * t)); };
    SDL_Vertex v;
    v.position = {p.position.x * s + q.position.x * t, p.position.y * s + q.position.y * t};
    v.color = {channel(p.color.r, q.color.r), channel(p.color.g, q.color.g), channel(p.color.b, q.color.b),
               channel(p.color.a, q.color.a)};
    // SDL refuses the whole batch for a coordinate a rounding step outside 0 ... 1.
    v.tex_coord = {std::clamp(p.tex_coord.x * s + q.tex_coord.x * t, 0.0f, 1.0f),
                   std::clamp(p.tex_coord.y * s + q.tex_coord.y * t, 0.0f, 1.0f)};
    return v;
}

// The point k / n of the way along the edge between corners `i` and `j`, worked out from the
// lower-numbered corner, so that both triangles on a shared edge cut it at the very same points.
SDL_Vertex AlongEdge(const std::vector<SDL_Vertex>& vertices, int i, int j, int k, int n) {
    if (i > j) {
        std::swap(i, j);
        k = n - k;
    }
    return Mix(vertices[static_cast<std::size_t>(i)], vertices[static_cast<std::size_t>(j)],
               static_cast<float>(k) / static_cast<float>(n));
}
} // namespace

double SoftwareTriangles::RasterProduct(const SDL_Vertex& a, const SDL_Vertex& b, const SDL_Vertex& c,
                                        int textureWidth, int textureHeight) {
    // SDL puts the corners on whole pixels and then counts in half pixels.
    auto fixed = [](float v) { return 2.0 * std::trunc(static_cast<double>(v)); };
    const double abx = fixed(b.position.x) - fixed(a.position.x), aby = fixed(b.position.y) - fixed(a.position.y);
    const double acx = fixed(c.position.x) - fixed(a.position.x), acy = fixed(c.position.y) - fixed(a.position.y);
    const double area = std::fabs(abx * acy - aby * acx);
    return std::max(1.0, Texel(c, textureWidth, textureHeight)) * area;
}

void SoftwareTriangles::Emit(const std::vector<SDL_Vertex>& vertices, int a, int b, int c, int textureWidth,
                             int textureHeight, std::vector<int>& fitted) const {
    const SDL_Vertex& va = vertices[static_cast<std::size_t>(a)];
    const SDL_Vertex& vb = vertices[static_cast<std::size_t>(b)];
    const SDL_Vertex& vc = vertices[static_cast<std::size_t>(c)];
    const float left = std::min({va.position.x, vb.position.x, vc.position.x});
    const float right = std::max({va.position.x, vb.position.x, vc.position.x});
    const float top = std::min({va.position.y, vb.position.y, vc.position.y});
    const float bottom = std::max({va.position.y, vb.position.y, vc.position.y});
    if (right < 0.0f || bottom < 0.0f || left > surfaceWidth_ || top > surfaceHeight_) return;
    // End on the corner nearest the picture's origin; turning the corners round keeps the winding.
    const double ta = Texel(va, textureWidth, textureHeight), tb = Texel(vb, textureWidth, textureHeight),
                 tc = Texel(vc, textureWidth, textureHeight);
    if (tc <= ta && tc <= tb) {
        fitted.insert(fitted.end(), {a, b, c});
    } else if (ta <= tb) {
        fitted.insert(fitted.end(), {b, c, a});
    } else {
        fitted.insert(fitted.end(), {c, a, b});
    }
}

void SoftwareTriangles::Fit(std::vector<SDL_Vertex>& vertices, const int* indices, int indexCount, int textureWidth,
                            int textureHeight, int surfaceWidth, int surfaceHeight, std::vector<int>& fitted) {
    surfaceWidth_ = static_cast<float>(surfaceWidth);
    surfaceHeight_ = static_cast<float>(surfaceHeight);
    fitted.clear();
    kept_.clear();
    for (int t = 0; t + 2 < indexCount; t += 3) Emit(vertices, indices[t], indices[t + 1], indices[t + 2],
                                                     textureWidth, textureHeight, kept_);
    double worst = 0.0;
    for (std::size_t t = 0; t < kept_.size(); t += 3) {
        worst = std::max(worst, RasterProduct(vertices[static_cast<std::size_t>(kept_[t])],
                                              vertices[static_cast<std::size_t>(kept_[t + 1])],
                                              vertices[static_cast<std::size_t>(kept_[t + 2])], textureWidth,
                                              textureHeight));
    }
    if (worst < Safe) {
        fitted.swap(kept_);
        return;
    }
    // Cutting each side into n cuts the area, and so the product, by n squared.
    const int n = std::clamp(static_cast<int>(std::ceil(std::sqrt(worst / CutTarget))), 2, MostCuts);
    for (std::size_t t = 0; t < kept_.size(); t += 3) {
        const int a = kept_[t], b = kept_[t + 1], c = kept_[t + 2];
        // Corner (i, j) of the grid lies i / n of the way towards b and j / n towards c.
        grid_.clear();
        for (int j = 0; j <= n; ++j) {
            for (int i = 0; i + j <= n; ++i) {
                SDL_Vertex v;
                if (j == 0) {
                    v = AlongEdge(vertices, a, b, i, n);
                } else if (i == 0) {
                    v = AlongEdge(vertices, a, c, j, n);
                } else if (i + j == n) {
                    v = AlongEdge(vertices, b, c, j, n);
                } else {
                    const SDL_Vertex onAb = Mix(vertices[static_cast<std::size_t>(a)], vertices[static_cast<std::size_t>(b)],
                                                static_cast<float>(i) / static_cast<float>(n - j));
                    v = Mix(onAb, vertices[static_cast<std::size_t>(c)], static_cast<float>(j) / static_cast<float>(n));
                }
                grid_.push_back(static_cast<int>(vertices.size()));
                vertices.push_back(v);
            }
        }
        // Row j of the grid starts after the rows before it, of n + 1, n, ... corners.
        auto at = [n, this](int i, int j) { return grid_[static_cast<std::size_t>(j * (n + 1) - j * (j - 1) / 2 + i)]; };
        for (int j = 0; j < n; ++j) {
            for (int i = 0; i + j < n; ++i) {
                Emit(vertices, at(i, j), at(i + 1, j), at(i, j + 1), textureWidth, textureHeight, fitted);
                if (i + j + 1 < n) Emit(vertices, at(i + 1, j), at(i + 1, j + 1), at(i, j + 1), textureWidth, textureHeight,
                                        fitted);
            }
        }
    }
}
