#include "platform/cpu/SoftwareFill.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <utility>
#include <vector>

#include <pixman.h>

#if defined(__SSE2__) && defined(__x86_64__)
#include <emmintrin.h>
#endif

namespace {
// Corners are put on a grid of 1/256 pixel and the edges tested in whole numbers, so that
// two triangles sharing an edge agree exactly on which pixels are whose.
constexpr std::int64_t Sub = 256;
constexpr float MostPosition = 1048576.0f; // 2^20 pixels: the products stay far inside 64 bits
constexpr double Fraction = 65536.0;       // picture places stepped in 16.16

std::int64_t FloorDiv(std::int64_t a, std::int64_t b) {
    std::int64_t q = a / b;
    if (a % b != 0 && ((a < 0) != (b < 0))) --q;
    return q;
}

std::int64_t CeilDiv(std::int64_t a, std::int64_t b) { return -FloorDiv(-a, b); }

// The nearest whole number, halves away from zero (as std::llround, without the call: it is
// worked out for every row of every shape). Values are far inside 64 bits here.
[[gnu::always_inline]] inline std::int64_t Nearest(double x) {
    return x >= 0 ? static_cast<std::int64_t>(x + 0.5) : -static_cast<std::int64_t>(0.5 - x);
}

struct Edge {
    std::int64_t a, b, c; // E(p) = a·x + b·y + c, positive inside
    std::int64_t bias;    // 1 on the edges that own the pixels lying exactly on them
};

Edge MakeEdge(std::int64_t x0, std::int64_t y0, std::int64_t x1, std::int64_t y1) {
    Edge e;
    e.a = -(y1 - y0);
    e.b = x1 - x0;
    e.c = (y1 - y0) * x0 - (x1 - x0) * y0;
    // Of two triangles sharing this edge the other runs it backwards: exactly one owns it.
    e.bias = (e.a > 0 || (e.a == 0 && e.b < 0)) ? 1 : 0;
    return e;
}

// A value across the triangle: f(x, y) = at + dx·(x - x0) + dy·(y - y0).
struct Plane {
    double at = 0, dx = 0, dy = 0;
    double At(double x, double y, double x0, double y0) const { return at + dx * (x - x0) + dy * (y - y0); }
};

Plane MakePlane(double f0, double f1, double f2, double e1x, double e1y, double e2x, double e2y, double det) {
    Plane p;
    p.at = f0;
    p.dx = ((f1 - f0) * e2y - (f2 - f0) * e1y) / det;
    p.dy = ((f2 - f0) * e1x - (f1 - f0) * e2x) / det;
    return p;
}

// Between two pixels by `f` / 256 of the way, all four channels at once.
[[gnu::always_inline]] inline std::uint32_t Lerp(std::uint32_t p, std::uint32_t q, std::uint32_t f) {
    const std::uint32_t g = 256 - f;
    const std::uint32_t rb = (((p & 0x00FF00FFu) * g + (q & 0x00FF00FFu) * f) >> 8) & 0x00FF00FFu;
    const std::uint32_t ag = (((p >> 8) & 0x00FF00FFu) * g + ((q >> 8) & 0x00FF00FFu) * f) & 0xFF00FF00u;
    return rb | ag;
}

// A channel times a factor of 0 ... 256.
[[gnu::always_inline]] inline std::uint32_t Scale(std::uint32_t pixel, int shift, std::uint32_t factor) {
    return ((((pixel >> shift) & 0xFFu) * factor) >> 8) << shift;
}

// `source` laid over `under` by its alpha (the picture's alpha over a screen's): each colour
// channel source·a + under·(1 - a), the alpha a + under's alpha·(1 - a).
[[gnu::always_inline]] inline std::uint32_t Over(std::uint32_t source, std::uint32_t under) {
    const std::uint32_t a = source >> 24;
    if (a == 255) return source;
    if (a == 0) return under;
    const auto divide = [](std::uint32_t x) {  // x / 255, rounded, for x up to 255 * 255
        x += 128;
        return (x + (x >> 8)) >> 8;
    };
    std::uint32_t result = divide(a * 255 + (under >> 24) * (255 - a)) << 24;
    for (int shift = 0; shift < 24; shift += 8) {
        result |= divide(((source >> shift) & 0xFFu) * a + ((under >> shift) & 0xFFu) * (255 - a)) << shift;
    }
    return result;
}

struct Sampler {
    const std::uint32_t* pixels;
    std::int32_t pitch;
    std::int32_t lastX, lastY;
    std::uint32_t opaque;

    // The picture at (u, v) in 16.16 picture pixels, measured from the first pixel's centre.
    // `Inside`: the caller knows the four pixels around (u, v) all lie in the picture.
    template <bool Inside>
    [[gnu::always_inline]] inline std::uint32_t At(std::int32_t u, std::int32_t v) const {
        const std::int32_t ix = u >> 16, iy = v >> 16;
        const std::uint32_t fx = static_cast<std::uint32_t>(u >> 8) & 0xFFu;
        const std::uint32_t fy = static_cast<std::uint32_t>(v >> 8) & 0xFFu;
        std::uint32_t p00, p10, p01, p11;
        if constexpr (Inside) {
            const std::uint32_t* top = pixels + iy * pitch + ix;
            p00 = top[0];
            p10 = top[1];
            p01 = top[pitch];
            p11 = top[pitch + 1];
        } else {
            const std::int32_t x0 = std::clamp(ix, 0, lastX), x1 = std::clamp(ix + 1, 0, lastX);
            const std::int32_t y0 = std::clamp(iy, 0, lastY), y1 = std::clamp(iy + 1, 0, lastY);
            const std::uint32_t* top = pixels + y0 * pitch;
            const std::uint32_t* bottom = pixels + y1 * pitch;
            p00 = top[x0];
            p10 = top[x1];
            p01 = bottom[x0];
            p11 = bottom[x1];
        }
        return Lerp(Lerp(p00, p10, fx), Lerp(p01, p11, fx), fy) | opaque;
    }

    // The steps [first, last) from (u, v) by (du, dv), within [0, count), whose four pixels
    // all lie in the picture.
    void Inside(std::int64_t u, std::int64_t v, std::int64_t du, std::int64_t dv, std::int64_t count,
                std::int64_t& first, std::int64_t& last) const {
        first = 0;
        last = count;
        const auto keep = [&](std::int64_t at, std::int64_t step, std::int64_t high) {
            // at + step * i within [0, high]
            if (step > 0) {
                first = std::max(first, CeilDiv(-at, step));
                last = std::min(last, FloorDiv(high - at, step) + 1);
            } else if (step < 0) {
                first = std::max(first, CeilDiv(high - at, step));
                last = std::min(last, FloorDiv(-at, step) + 1);
            } else if (at < 0 || at > high) {
                last = first;
            }
        };
        keep(u, du, (static_cast<std::int64_t>(lastX) << 16) - 1);
        keep(v, dv, (static_cast<std::int64_t>(lastY) << 16) - 1);
        first = std::min(first, count);
        last = std::clamp(last, first, count);
    }
};

// Whether the picture is one colour (`texel`) all over the part the triangle samples, whose
// places (from the first pixel's centre) span [u0, u1] x [v0, v1].
bool OneColour(const Sampler& sampler, double u0, double u1, double v0, double v1, std::uint32_t& texel) {
    constexpr int MostChecked = 1024;
    const auto low = [](double t, std::int32_t last) { return std::clamp(static_cast<std::int32_t>(std::floor(t)), 0, last); };
    const auto high = [](double t, std::int32_t last) { return std::clamp(static_cast<std::int32_t>(std::floor(t)) + 1, 0, last); };
    if (!(u1 - u0 < MostChecked && v1 - v0 < MostChecked)) return false;
    const std::int32_t x0 = low(u0, sampler.lastX), x1 = high(u1, sampler.lastX);
    const std::int32_t y0 = low(v0, sampler.lastY), y1 = high(v1, sampler.lastY);
    if ((x1 - x0 + 1) * (y1 - y0 + 1) > MostChecked) return false;
    const std::uint32_t first = sampler.pixels[y0 * sampler.pitch + x0] | sampler.opaque;
    for (std::int32_t y = y0; y <= y1; ++y) {
        const std::uint32_t* row = sampler.pixels + y * sampler.pitch;
        for (std::int32_t x = x0; x <= x1; ++x) {
            if ((row[x] | sampler.opaque) != first) return false;
        }
    }
    texel = first;
    return true;
}

// Fills pixels [0, count) of `out` from the picture, times the factors (0 ... 256).
template <bool Inside, bool Plain>
void Span(std::uint32_t* out, std::int64_t count, const Sampler* sampler, std::int64_t u, std::int64_t v,
          std::int64_t du, std::int64_t dv, std::uint32_t fr, std::uint32_t fg, std::uint32_t fb, std::uint32_t fa) {
    std::int32_t su = static_cast<std::int32_t>(u), sv = static_cast<std::int32_t>(v);
    const std::int32_t stepU = static_cast<std::int32_t>(du), stepV = static_cast<std::int32_t>(dv);
#if defined(__SSE2__) && defined(__x86_64__)
    // The four channels of two neighbouring pixels side by side in 16-bit lanes.
    const __m128i zero = _mm_setzero_si128();
    const __m128i factors = _mm_setr_epi16(static_cast<short>(fb), static_cast<short>(fg), static_cast<short>(fr),
                                           static_cast<short>(fa), 0, 0, 0, 0);
    const std::uint32_t* pixels = sampler->pixels;
    const std::int32_t pitch = sampler->pitch;
    const __m128i opaque = _mm_unpacklo_epi8(_mm_cvtsi32_si128(static_cast<int>(sampler->opaque)), zero);
    for (std::int64_t i = 0; i < count; ++i) {
        const std::int32_t ix = su >> 16, iy = sv >> 16;
        const auto fx = static_cast<short>((su >> 8) & 0xFF), fy = static_cast<short>((sv >> 8) & 0xFF);
        su += stepU;
        sv += stepV;
        std::uint64_t top, bottom;
        if constexpr (Inside) {
            const std::uint32_t* at = pixels + iy * pitch + ix;
            std::memcpy(&top, at, sizeof top);
            std::memcpy(&bottom, at + pitch, sizeof bottom);
        } else {
            const std::int32_t x0 = std::clamp(ix, 0, sampler->lastX), x1 = std::clamp(ix + 1, 0, sampler->lastX);
            const std::int32_t y0 = std::clamp(iy, 0, sampler->lastY), y1 = std::clamp(iy + 1, 0, sampler->lastY);
            const std::uint32_t* upper = pixels + y0 * pitch;
            const std::uint32_t* lower = pixels + y1 * pitch;
            top = upper[x0] | static_cast<std::uint64_t>(upper[x1]) << 32;
            bottom = lower[x0] | static_cast<std::uint64_t>(lower[x1]) << 32;
        }
        const __m128i t = _mm_unpacklo_epi8(_mm_cvtsi64_si128(static_cast<long long>(top)), zero);
        const __m128i b = _mm_unpacklo_epi8(_mm_cvtsi64_si128(static_cast<long long>(bottom)), zero);
        const __m128i column = _mm_srli_epi16(
            _mm_add_epi16(_mm_mullo_epi16(t, _mm_set1_epi16(static_cast<short>(256 - fy))), _mm_mullo_epi16(b, _mm_set1_epi16(fy))), 8);
        const short gx = static_cast<short>(256 - fx);
        const __m128i across = _mm_mullo_epi16(column, _mm_setr_epi16(gx, gx, gx, gx, fx, fx, fx, fx));
        // Without alpha in the picture, alpha is full (before the fade).
        __m128i texel = _mm_or_si128(_mm_srli_epi16(_mm_add_epi16(across, _mm_srli_si128(across, 8)), 8), opaque);
        if constexpr (!Plain) texel = _mm_srli_epi16(_mm_mullo_epi16(texel, factors), 8);
        out[i] = static_cast<std::uint32_t>(_mm_cvtsi128_si32(_mm_packus_epi16(texel, zero)));
    }
#else
    for (std::int64_t i = 0; i < count; ++i) {
        std::uint32_t texel = sampler->At<Inside>(su, sv);
        su += stepU;
        sv += stepV;
        if constexpr (!Plain) {
            texel = Scale(texel, 24, fa) | Scale(texel, 16, fr) | Scale(texel, 8, fg) | Scale(texel, 0, fb);
        }
        out[i] = texel;
    }
#endif
}

// Pixels [0, count) of `out` from `from` as they are (a picture drawn at its own size on whole
// pixels), times the factors.
template <bool Plain>
void Copy(std::uint32_t* out, std::int64_t count, const std::uint32_t* from, std::uint32_t opaque, std::uint32_t fr,
          std::uint32_t fg, std::uint32_t fb, std::uint32_t fa) {
    for (std::int64_t i = 0; i < count; ++i) {
        std::uint32_t texel = from[i] | opaque;
        if constexpr (!Plain) {
            texel = Scale(texel, 24, fa) | Scale(texel, 16, fr) | Scale(texel, 8, fg) | Scale(texel, 0, fb);
        }
        out[i] = texel;
    }
}

// `source` [0, count) laid over `out` (see Over), four pixels at a time where it can.
void BlendRow(std::uint32_t* out, const std::uint32_t* source, std::int64_t count) {
    std::int64_t i = 0;
#if defined(__SSE2__) && defined(__x86_64__)
    const __m128i zero = _mm_setzero_si128();
    const __m128i alphaMask = _mm_set1_epi32(static_cast<int>(0xFF000000u));
    const __m128i colourLanes = _mm_setr_epi16(-1, -1, -1, 0, -1, -1, -1, 0);
    const __m128i alphaLane = _mm_setr_epi16(0, 0, 0, 255, 0, 0, 0, 255);
    const __m128i full = _mm_set1_epi16(255), half = _mm_set1_epi16(128);
    // Two pixels in 16-bit lanes: source·a + under·(255 - a), the alpha lane a·255 + ..., / 255.
    const auto two = [&](__m128i s, __m128i d) {
        const __m128i a = _mm_shufflehi_epi16(_mm_shufflelo_epi16(s, _MM_SHUFFLE(3, 3, 3, 3)), _MM_SHUFFLE(3, 3, 3, 3));
        const __m128i sourceFactor = _mm_or_si128(_mm_and_si128(a, colourLanes), alphaLane);
        __m128i sum = _mm_add_epi16(_mm_mullo_epi16(s, sourceFactor), _mm_mullo_epi16(d, _mm_sub_epi16(full, a)));
        sum = _mm_add_epi16(sum, half);
        return _mm_srli_epi16(_mm_add_epi16(sum, _mm_srli_epi16(sum, 8)), 8);
    };
    for (; i + 4 <= count; i += 4) {
        const __m128i s = _mm_loadu_si128(reinterpret_cast<const __m128i*>(source + i));
        const __m128i alphas = _mm_and_si128(s, alphaMask);
        if (_mm_movemask_epi8(_mm_cmpeq_epi32(alphas, alphaMask)) == 0xFFFF) {
            _mm_storeu_si128(reinterpret_cast<__m128i*>(out + i), s);
            continue;
        }
        if (_mm_movemask_epi8(_mm_cmpeq_epi32(alphas, zero)) == 0xFFFF) continue;
        const __m128i d = _mm_loadu_si128(reinterpret_cast<const __m128i*>(out + i));
        const __m128i low = two(_mm_unpacklo_epi8(s, zero), _mm_unpacklo_epi8(d, zero));
        const __m128i high = two(_mm_unpackhi_epi8(s, zero), _mm_unpackhi_epi8(d, zero));
        _mm_storeu_si128(reinterpret_cast<__m128i*>(out + i), _mm_packus_epi16(low, high));
    }
#endif
    for (; i < count; ++i) out[i] = Over(source[i], out[i]);
}

// A later shape over the target, as the part of each row it hides.
struct Cover {
    // Pixels whose centre lies this far inside the shape are hidden; nearer its edges they may
    // show through (the shape's edge pixels blend with what is under them).
    static constexpr double Margin = 1.0;
    double a[4], b[4], c[4];  // a·x + b·y + c: how far inside each edge
    std::int64_t left, top, right, bottom;  // the clip it is drawn within and its corners' box

    bool Make(const FillCover& from) {
        double cx = 0, cy = 0;
        for (const SDL_FPoint& p : from.corners) {
            if (!(std::isfinite(p.x) && std::isfinite(p.y))) return false;
            cx += p.x / 4.0;
            cy += p.y / 4.0;
        }
        for (int k = 0; k < 4; ++k) {
            const SDL_FPoint& p = from.corners[k];
            const SDL_FPoint& q = from.corners[(k + 1) % 4];
            const double dx = q.x - p.x, dy = q.y - p.y, length = std::sqrt(dx * dx + dy * dy);
            if (length < 1e-3) return false;
            a[k] = -dy / length;
            b[k] = dx / length;
            c[k] = -(a[k] * p.x + b[k] * p.y);
            if (a[k] * cx + b[k] * cy + c[k] < 0) a[k] = -a[k], b[k] = -b[k], c[k] = -c[k];
        }
        double x0 = from.corners[0].x, x1 = x0, y0 = from.corners[0].y, y1 = y0;
        for (const SDL_FPoint& p : from.corners) {
            x0 = std::min<double>(x0, p.x), x1 = std::max<double>(x1, p.x), y0 = std::min<double>(y0, p.y), y1 = std::max<double>(y1, p.y);
        }
        // Only pixels whose centre lies inside are hidden.
        const auto whole = [](double t) { return static_cast<std::int64_t>(std::clamp(t, -1e12, 1e12)); };
        left = std::max<std::int64_t>(from.clip.x, whole(std::floor(x0)));
        top = std::max<std::int64_t>(from.clip.y, whole(std::floor(y0)));
        right = std::min<std::int64_t>(static_cast<std::int64_t>(from.clip.x) + from.clip.w, whole(std::ceil(x1)) + 1);
        bottom = std::min<std::int64_t>(static_cast<std::int64_t>(from.clip.y) + from.clip.h, whole(std::ceil(y1)) + 1);
        return left < right && top < bottom;
    }

    // The pixels [from, to) of row `py` it hides; false for none.
    bool Row(std::int64_t py, std::int64_t& from, std::int64_t& to) const {
        if (py < top || py >= bottom) return false;
        const double y = static_cast<double>(py) + 0.5;
        double low = -1e18, high = 1e18;
        for (int k = 0; k < 4; ++k) {
            const double rest = Margin - b[k] * y - c[k];  // a·x must reach it
            if (a[k] > 1e-9) {
                low = std::max(low, rest / a[k]);
            } else if (a[k] < -1e-9) {
                high = std::min(high, rest / a[k]);
            } else if (rest > 0) {
                return false;
            }
        }
        if (!(low <= high)) return false;
        from = std::max(left, static_cast<std::int64_t>(std::ceil(low - 0.5)));
        to = std::min(right, static_cast<std::int64_t>(std::floor(high - 0.5)) + 1);
        return from < to;
    }
};

// Pixels are worked out into this many at a time before being laid over the target.
constexpr std::int64_t Chunk = 256;

// Soft pictures at most this many pixels (a glow's or a shadow's mask, a corner) are laid over
// by pixman from a premultiplied copy made for the call.
constexpr int MostSoftPixels = 64 * 64;

// A picture drawn upright, at its size or stretched, in untinted rectangles of one fade: an
// opaque one (a table, a backdrop, a nine-sliced opaque box), or, blended, a small soft one (a
// nine-sliced glow or shadow). Pixman draws them with bilinear scaling for a third to a half of
// our fill's time a pixel (bench/SoftwareFillBench). Each pair of triangles must make one
// rectangle whose picture places follow its sides; false, having drawn nothing, for any other
// batch. Pixels whose centre lies inside a rectangle are drawn, as the fill does.
bool UprightRectangles(const FillPixels& target, const FillPixels& picture, const SDL_Vertex* vertices, const int* indices,
                       int indexCount, bool blend, int clipLeft, int clipTop, int clipRight, int clipBottom) {
    if (indexCount == 0 || indexCount % 6 != 0) return false;
    if (!picture.opaque && (!blend || picture.width * picture.height > MostSoftPixels)) return false;
    const Uint8 fade = vertices[indices[0]].color.a;
    // Unblended, a faded pixel keeps its colour and takes the fade as its alpha: the fill's work.
    if (!blend && fade != 255) return false;
    struct Rectangle {
        double left, top, right, bottom;  // on the fill's grid
        double uLeft, uRight, vTop, vBottom;  // in picture pixels
    };
    thread_local std::vector<Rectangle> rectangles;
    rectangles.clear();
    const auto snap = [](float value) { return static_cast<double>(Nearest(static_cast<double>(value) * Sub)) / Sub; };
    for (int t = 0; t < indexCount; t += 6) {
        const SDL_Vertex* corner[6];
        for (int k = 0; k < 6; ++k) {
            corner[k] = &vertices[indices[t + k]];
            const SDL_Color& c = corner[k]->color;
            if (c.r != 255 || c.g != 255 || c.b != 255 || c.a != fade) return false;
        }
        Rectangle r{};
        r.left = r.right = snap(corner[0]->position.x);
        r.top = r.bottom = snap(corner[0]->position.y);
        for (const SDL_Vertex* c : corner) {
            r.left = std::min(r.left, snap(c->position.x)), r.right = std::max(r.right, snap(c->position.x));
            r.top = std::min(r.top, snap(c->position.y)), r.bottom = std::max(r.bottom, snap(c->position.y));
        }
        if (r.left == r.right || r.top == r.bottom) return false;
        // Every corner on a corner of the rectangle, its picture place the one of that side.
        bool placed[4] = {false, false, false, false};
        for (const SDL_Vertex* c : corner) {
            const double x = snap(c->position.x), y = snap(c->position.y);
            if ((x != r.left && x != r.right) || (y != r.top && y != r.bottom)) return false;
            const double u = static_cast<double>(c->tex_coord.x) * picture.width, v = static_cast<double>(c->tex_coord.y) * picture.height;
            double& side = x == r.left ? r.uLeft : r.uRight;
            double& edge = y == r.top ? r.vTop : r.vBottom;
            bool& sideSet = placed[x == r.left ? 0 : 1];
            bool& edgeSet = placed[y == r.top ? 2 : 3];
            if ((sideSet && side != u) || (edgeSet && edge != v)) return false;
            side = u, edge = v, sideSet = edgeSet = true;
        }
        // The two triangles halve the rectangle along one diagonal: the corner each leaves out
        // lies opposite the other's.
        const auto area = [&](int a, int b, int c) {
            const double px = snap(corner[a]->position.x), py = snap(corner[a]->position.y);
            const double qx = snap(corner[b]->position.x) - px, qy = snap(corner[b]->position.y) - py;
            const double wx = snap(corner[c]->position.x) - px, wy = snap(corner[c]->position.y) - py;
            return std::fabs(qx * wy - qy * wx) / 2;
        };
        const double whole = (r.right - r.left) * (r.bottom - r.top);
        const double halves = area(0, 1, 2) + area(3, 4, 5);
        if (std::fabs(halves - whole) > whole * 1e-6 || std::fabs(area(0, 1, 2) - whole / 2) > whole * 1e-6) return false;
        const auto same = [&](int a, int b) {
            return snap(corner[a]->position.x) == snap(corner[b]->position.x) &&
                   snap(corner[a]->position.y) == snap(corner[b]->position.y);
        };
        int distinct = 0;
        for (int k = 0; k < 6; ++k) {
            bool seen = false;
            for (int j = 0; j < k && !seen; ++j) seen = same(j, k);
            distinct += seen ? 0 : 1;
        }
        if (same(0, 1) || same(1, 2) || same(0, 2) || distinct != 4) return false;
        rectangles.push_back(r);
    }
    if (fade == 0) return true;  // blended, an invisible shape changes nothing
    // An opaque picture's top byte is not read, and the target's is written as opaque. A soft
    // picture's colours are multiplied by its alpha for pixman, which blends such pixels.
    thread_local std::vector<std::uint32_t> premultiplied;
    std::uint32_t* pixels = picture.pixels;
    int pitch = picture.pitch;
    if (!picture.opaque) {
        premultiplied.resize(static_cast<std::size_t>(picture.width) * picture.height);
        for (int y = 0; y < picture.height; ++y) {
            for (int x = 0; x < picture.width; ++x) {
                const std::uint32_t p = picture.pixels[static_cast<std::ptrdiff_t>(y) * picture.pitch + x], a = p >> 24;
                const auto times = [a](std::uint32_t c) { return (c * a + 127) / 255; };
                premultiplied[static_cast<std::size_t>(y) * picture.width + x] =
                    a << 24 | times(p >> 16 & 0xFF) << 16 | times(p >> 8 & 0xFF) << 8 | times(p & 0xFF);
            }
        }
        pixels = premultiplied.data();
        pitch = picture.width;
    }
    pixman_image_t* into = pixman_image_create_bits(PIXMAN_a8r8g8b8, target.width, target.height, target.pixels, target.pitch * 4);
    pixman_image_t* from = pixman_image_create_bits(picture.opaque ? PIXMAN_x8r8g8b8 : PIXMAN_a8r8g8b8, picture.width,
                                                    picture.height, pixels, pitch * 4);
    const pixman_color_t fadeColour{0, 0, 0, static_cast<std::uint16_t>(fade * 257)};
    pixman_image_t* mask = fade != 255 ? pixman_image_create_solid_fill(&fadeColour) : nullptr;
    if (!into || !from || (fade != 255 && !mask)) {
        for (pixman_image_t* image : {into, from, mask}) {
            if (image) pixman_image_unref(image);
        }
        return false;
    }
    const pixman_op_t op = picture.opaque && fade == 255 ? PIXMAN_OP_SRC : PIXMAN_OP_OVER;
    pixman_image_set_filter(from, PIXMAN_FILTER_BILINEAR, nullptr, 0);
    pixman_image_set_repeat(from, PIXMAN_REPEAT_PAD);  // the edge pixels carry on, as the fill samples
    for (const Rectangle& r : rectangles) {
        // Pixel px is drawn when left <= px + 1/2 < right.
        const int x0 = std::max(clipLeft, static_cast<int>(std::ceil(r.left - 0.5)));
        const int x1 = std::min(clipRight, static_cast<int>(std::ceil(r.right - 0.5)));
        const int y0 = std::max(clipTop, static_cast<int>(std::ceil(r.top - 0.5)));
        const int y1 = std::min(clipBottom, static_cast<int>(std::ceil(r.bottom - 0.5)));
        if (x0 >= x1 || y0 >= y1) continue;
        // A target place (x, y) takes the picture at u = uLeft + (x - left) * su, likewise v.
        const double su = (r.uRight - r.uLeft) / (r.right - r.left), sv = (r.vBottom - r.vTop) / (r.bottom - r.top);
        pixman_transform_t transform{};
        transform.matrix[0][0] = pixman_double_to_fixed(su);
        transform.matrix[0][2] = pixman_double_to_fixed(r.uLeft - su * r.left);
        transform.matrix[1][1] = pixman_double_to_fixed(sv);
        transform.matrix[1][2] = pixman_double_to_fixed(r.vTop - sv * r.top);
        transform.matrix[2][2] = pixman_fixed_1;
        pixman_image_set_transform(from, &transform);
        pixman_image_composite32(op, from, mask, into, x0, y0, 0, 0, x0, y0, x1 - x0, y1 - y0);
    }
    if (mask) pixman_image_unref(mask);
    pixman_image_unref(from);
    pixman_image_unref(into);
    return true;
}
} // namespace

bool SoftwareFill::Fill(const FillPixels& target, const FillPixels* picture, const SDL_Vertex* vertices,
                        int vertexCount, const int* indices, int indexCount, SDL_Color tint, Uint8 alpha, bool blend,
                        const SDL_Rect* clip, const FillCover* covering, int coverCount) {
    if (target.pixels == nullptr || vertices == nullptr || indices == nullptr || indexCount % 3 != 0) return false;
    if (picture != nullptr &&
        (picture->pixels == nullptr || picture->width <= 0 || picture->height <= 0 ||
         picture->width > MostPictureSide || picture->height > MostPictureSide)) {
        return false;
    }
    for (int i = 0; i < indexCount; ++i) {
        if (indices[i] < 0 || indices[i] >= vertexCount) return false;
    }
    for (int i = 0; i < vertexCount; ++i) {
        const SDL_FPoint& p = vertices[i].position;
        if (!(std::fabs(p.x) <= MostPosition && std::fabs(p.y) <= MostPosition)) return false;
        const SDL_FPoint& t = vertices[i].tex_coord;
        if (picture != nullptr && !(std::isfinite(t.x) && std::isfinite(t.y))) return false;
    }
    const double pictureWidth = picture ? picture->width : 1, pictureHeight = picture ? picture->height : 1;
    Sampler sampler{};
    if (picture) {
        sampler = Sampler{picture->pixels, picture->pitch, picture->width - 1, picture->height - 1,
                          picture->opaque ? 0xFF000000u : 0u};
    }

    // Kept per thread: the drawing threads fill bands of one frame at once.
    thread_local std::vector<Cover> covers;
    thread_local std::vector<std::pair<std::int64_t, std::int64_t>> gaps;
    covers.clear();
    for (int i = 0; i < coverCount && covering != nullptr; ++i) {
        Cover cover;
        if (cover.Make(covering[i])) covers.push_back(cover);
    }

    // The pixels that may change.
    int clipLeft = 0, clipTop = 0, clipRight = target.width, clipBottom = target.height;
    if (clip != nullptr) {
        clipLeft = std::max(clipLeft, clip->x);
        clipTop = std::max(clipTop, clip->y);
        clipRight = std::min(clipRight, clip->x + clip->w);
        clipBottom = std::min(clipBottom, clip->y + clip->h);
        if (clipLeft >= clipRight || clipTop >= clipBottom) return true;
    }
    if (picture != nullptr && tint.r == 255 && tint.g == 255 && tint.b == 255 && alpha == 255 &&
        UprightRectangles(target, *picture, vertices, indices, indexCount, blend, clipLeft, clipTop, clipRight, clipBottom)) {
        return true;
    }

    for (int t = 0; t < indexCount; t += 3) {
        const SDL_Vertex* corner[3] = {&vertices[indices[t]], &vertices[indices[t + 1]], &vertices[indices[t + 2]]};
        std::int64_t x[3], y[3];
        for (int k = 0; k < 3; ++k) {
            x[k] = Nearest(static_cast<double>(corner[k]->position.x) * Sub);
            y[k] = Nearest(static_cast<double>(corner[k]->position.y) * Sub);
        }
        std::int64_t area = (x[1] - x[0]) * (y[2] - y[0]) - (y[1] - y[0]) * (x[2] - x[0]);
        if (area == 0) continue;
        if (area < 0) {
            std::swap(corner[1], corner[2]);
            std::swap(x[1], x[2]);
            std::swap(y[1], y[2]);
            area = -area;
        }
        const Edge edges[3] = {MakeEdge(x[0], y[0], x[1], y[1]), MakeEdge(x[1], y[1], x[2], y[2]),
                               MakeEdge(x[2], y[2], x[0], y[0])};
        // Pixel (px, py) has its centre at (px·256 + 128, py·256 + 128).
        const std::int64_t left = std::max<std::int64_t>(0, FloorDiv(std::min({x[0], x[1], x[2]}) - Sub / 2, Sub));
        const std::int64_t right = std::min<std::int64_t>(target.width - 1, FloorDiv(std::max({x[0], x[1], x[2]}), Sub));
        const std::int64_t top = std::max<std::int64_t>(clipTop, FloorDiv(std::min({y[0], y[1], y[2]}) - Sub / 2, Sub));
        const std::int64_t bottom = std::min<std::int64_t>(clipBottom - 1, FloorDiv(std::max({y[0], y[1], y[2]}), Sub));
        if (left > right || top > bottom || right < clipLeft || left >= clipRight) continue;

        // The values across the triangle, from the corners as placed on the grid.
        const double x0 = static_cast<double>(x[0]) / Sub, y0 = static_cast<double>(y[0]) / Sub;
        const double e1x = static_cast<double>(x[1] - x[0]) / Sub, e1y = static_cast<double>(y[1] - y[0]) / Sub;
        const double e2x = static_cast<double>(x[2] - x[0]) / Sub, e2y = static_cast<double>(y[2] - y[0]) / Sub;
        const double det = e1x * e2y - e1y * e2x;
        auto plane = [&](auto value) {
            return MakePlane(value(*corner[0]), value(*corner[1]), value(*corner[2]), e1x, e1y, e2x, e2y, det);
        };
        // Measured from the first picture pixel's centre, so that a place between two centres
        // takes from both.
        const Plane u = plane([&](const SDL_Vertex& c) { return c.tex_coord.x * pictureWidth - 0.5; });
        const Plane v = plane([&](const SDL_Vertex& c) { return c.tex_coord.y * pictureHeight - 0.5; });
        // Colour factors of 0 ... 256 (the corner's colour, the tint, the fade).
        auto factor = [](Uint8 c, Uint8 k) { return c * k * 256.0 / (255.0 * 255.0); };
        const Plane r = plane([&](const SDL_Vertex& c) { return factor(c.color.r, tint.r); });
        const Plane g = plane([&](const SDL_Vertex& c) { return factor(c.color.g, tint.g); });
        const Plane b = plane([&](const SDL_Vertex& c) { return factor(c.color.b, tint.b); });
        const Plane a = plane([&](const SDL_Vertex& c) { return factor(c.color.a, alpha); });
        const bool sameColor = [&] {
            for (int k = 1; k < 3; ++k) {
                const SDL_Color& p = corner[k]->color;
                const SDL_Color& q = corner[0]->color;
                if (p.r != q.r || p.g != q.g || p.b != q.b || p.a != q.a) return false;
            }
            return true;
        }();
        const std::uint32_t fr = static_cast<std::uint32_t>(std::lround(r.at)), fg = static_cast<std::uint32_t>(std::lround(g.at));
        const std::uint32_t fb = static_cast<std::uint32_t>(std::lround(b.at)), fa = static_cast<std::uint32_t>(std::lround(a.at));
        const bool plain = sameColor && fr == 256 && fg == 256 && fb == 256 && fa == 256;
        // A triangle that reaches into one colour of its picture only (the plain middle of a
        // soft shadow's mask) is filled with that colour, without sampling.
        std::uint32_t flatTexel = 0xFFFFFFFFu;
        bool flat = picture == nullptr;
        if (picture) {
            double u0 = 1e18, u1 = -1e18, v0 = 1e18, v1 = -1e18;
            for (const SDL_Vertex* c : corner) {
                const double cu = c->tex_coord.x * pictureWidth - 0.5, cv = c->tex_coord.y * pictureHeight - 0.5;
                u0 = std::min(u0, cu), u1 = std::max(u1, cu), v0 = std::min(v0, cv), v1 = std::max(v1, cv);
            }
            flat = OneColour(sampler, u0, u1, v0, v1, flatTexel);
        }

        for (std::int64_t py = top; py <= bottom; ++py) {
            const std::int64_t centreY = py * Sub + Sub / 2;
            const std::int64_t firstX = left * Sub + Sub / 2;
            std::int64_t from = left, to = right + 1;
            for (const Edge& e : edges) {
                // The edge holds pixel k of the row when value + k·step ≥ 1.
                const std::int64_t value = e.a * firstX + e.b * centreY + e.c + e.bias;
                const std::int64_t step = e.a * Sub;
                if (step > 0) {
                    from = std::max(from, left + CeilDiv(1 - value, step));
                } else if (step < 0) {
                    to = std::min(to, left + FloorDiv(1 - value, step) + 1);
                } else if (value < 1) {
                    to = from;
                }
            }
            if (from >= to) continue;
            std::uint32_t* out = target.pixels + py * target.pitch;
            // Places are worked out where the triangle's row begins and stepped from there,
            // whatever the clip: a part drawn again within a clip comes out the same.
            const double cx = static_cast<double>(from) + 0.5, cy = static_cast<double>(py) + 0.5;
            std::int64_t su = 0, sv = 0, du = 0, dv = 0;
            if (picture) {
                su = Nearest(u.At(cx, cy, x0, y0) * Fraction);
                sv = Nearest(v.At(cx, cy, x0, y0) * Fraction);
                du = Nearest(u.dx * Fraction);
                dv = Nearest(v.dx * Fraction);
            }
            const std::int64_t skip = std::max<std::int64_t>(0, clipLeft - from);
            from += skip;
            to = std::min<std::int64_t>(to, clipRight);
            if (from >= to) continue;
            su += du * skip;
            sv += dv * skip;
            // Laid over the target: worked out a chunk at a time, then blended.
            std::uint32_t chunk[Chunk];
            const auto emit = [&](std::uint32_t* into, std::int64_t count, auto work) {
                if (!blend) {
                    work(into, count, 0);
                    return;
                }
                for (std::int64_t done = 0; done < count; done += Chunk) {
                    const std::int64_t n = std::min(Chunk, count - done);
                    work(chunk, n, done);
                    BlendRow(into + done, chunk, n);
                }
            };
            // Drawn but for what later shapes cover (their part of the row is left out).
            const std::int64_t rowFrom = from, rowU = su, rowV = sv;
            const auto piece = [&](std::int64_t from, std::int64_t to) {
                const std::int64_t extra = from - rowFrom;
                std::int64_t su = rowU + du * extra, sv = rowV + dv * extra;
                // The corners' colours, worked out along the row. A box whose colour changes only
                // from top to bottom (a gradient) is one colour along each row.
                std::int64_t cr = 0, dr = 0, cg = 0, dg = 0, cb = 0, db = 0, ca = 0, da = 0;
                std::uint32_t rowR = fr, rowG = fg, rowB = fb, rowA = fa;
                bool oneColour = sameColor, rowPlain = plain;
                const auto clamp256 = [](std::int64_t f) {
                    return static_cast<std::uint32_t>(std::clamp<std::int64_t>((f + 32768) >> 16, 0, 256));
                };
                if (!sameColor) {
                    const auto start = [&](const Plane& plane, std::int64_t& at, std::int64_t& step) {
                        step = Nearest(plane.dx * Fraction);
                        at = Nearest(plane.At(cx, cy, x0, y0) * Fraction) + step * (skip + extra);
                    };
                    start(r, cr, dr);
                    start(g, cg, dg);
                    start(b, cb, db);
                    start(a, ca, da);
                    if (dr == 0 && dg == 0 && db == 0 && da == 0) {
                        oneColour = true;
                        rowR = clamp256(cr), rowG = clamp256(cg), rowB = clamp256(cb), rowA = clamp256(ca);
                        rowPlain = rowR == 256 && rowG == 256 && rowB == 256 && rowA == 256;
                    }
                }
                const std::uint32_t flatColour =
                    rowPlain ? flatTexel
                             : Scale(flatTexel, 24, rowA) | Scale(flatTexel, 16, rowR) | Scale(flatTexel, 8, rowG) | Scale(flatTexel, 0, rowB);
                if (oneColour && flat) {
                    if (!blend || (flatColour >> 24) == 255) {
                        std::fill(out + from, out + to, flatColour);
                    } else if ((flatColour >> 24) != 0) {
                        emit(out + from, to - from, [&](std::uint32_t* into, std::int64_t n, std::int64_t) { std::fill_n(into, n, flatColour); });
                    }
                } else if (oneColour && du == 65536 && dv == 0 && (su & 0xFFFF) == 0 && (sv & 0xFFFF) == 0 &&
                           su >= 0 && (su >> 16) + (to - from) - 1 <= sampler.lastX && sv >= 0 && (sv >> 16) <= sampler.lastY) {
                    // At the picture's own size on whole pixels: every pixel is one picture pixel.
                    const std::uint32_t* source = sampler.pixels + (sv >> 16) * sampler.pitch + (su >> 16);
                    if (rowPlain && blend && sampler.opaque == 0) {
                        BlendRow(out + from, source, to - from);
                    } else {
                        emit(out + from, to - from, [&](std::uint32_t* into, std::int64_t n, std::int64_t at) {
                            if (rowPlain) {
                                Copy<true>(into, n, source + at, sampler.opaque, rowR, rowG, rowB, rowA);
                            } else {
                                Copy<false>(into, n, source + at, sampler.opaque, rowR, rowG, rowB, rowA);
                            }
                        });
                    }
                } else if (oneColour) {
                    // Clamped at the picture's edges only where a place reaches them.
                    const std::int64_t count = to - from;
                    std::int64_t first = count, last = count;
                    sampler.Inside(su, sv, du, dv, count, first, last);
                    std::uint32_t* row = out + from;
                    const auto part = [&](auto span, std::int64_t begin, std::int64_t end) {
                        if (end <= begin) return;
                        emit(row + begin, end - begin, [&](std::uint32_t* into, std::int64_t n, std::int64_t at) {
                            const std::int64_t k = begin + at;
                            span(into, n, &sampler, su + du * k, sv + dv * k, du, dv, rowR, rowG, rowB, rowA);
                        });
                    };
                    const auto three = [&](auto clamped, auto inside) {
                        part(clamped, 0, first);
                        part(inside, first, last);
                        part(clamped, last, count);
                    };
                    if (rowPlain) {
                        three(Span<false, true>, Span<true, true>);
                    } else {
                        three(Span<false, false>, Span<true, false>);
                    }
                } else {
                    // A gradient along the row: the factors step across it in 16.16 as well.
                    emit(out + from, to - from, [&](std::uint32_t* into, std::int64_t n, std::int64_t) {
                        for (std::int64_t i = 0; i < n; ++i) {
                            const std::uint32_t texel =
                                picture ? sampler.At<false>(static_cast<std::int32_t>(su), static_cast<std::int32_t>(sv)) : 0xFFFFFFFFu;
                            into[i] = Scale(texel, 24, clamp256(ca)) | Scale(texel, 16, clamp256(cr)) |
                                      Scale(texel, 8, clamp256(cg)) | Scale(texel, 0, clamp256(cb));
                            su += du;
                            sv += dv;
                            cr += dr;
                            cg += dg;
                            cb += db;
                            ca += da;
                        }
                    });
                }
            };
            if (covers.empty()) {
                piece(from, to);
                continue;
            }
            gaps.clear();
            for (const Cover& cover : covers) {
                std::int64_t coverFrom = 0, coverTo = 0;
                if (cover.right <= from || cover.left >= to) continue;
                if (cover.Row(py, coverFrom, coverTo) && coverFrom < to && coverTo > from) gaps.emplace_back(coverFrom, coverTo);
            }
            std::sort(gaps.begin(), gaps.end());
            std::int64_t at = from;
            for (const auto& [gapFrom, gapTo] : gaps) {
                if (gapFrom > at) piece(at, std::min(gapFrom, to));
                at = std::max(at, gapTo);
                if (at >= to) break;
            }
            if (at < to) piece(at, to);
        }
    }
    return true;
}
