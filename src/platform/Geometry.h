#pragma once
#include <algorithm>
#include <cmath>

// Plain 2D geometry for the scene. Screen and reference coordinates both have their origin at
// the top-left corner with y growing downwards.
struct Vec2 {
    float x = 0.0f;
    float y = 0.0f;

    friend constexpr Vec2 operator+(Vec2 a, Vec2 b) { return {a.x + b.x, a.y + b.y}; }
    friend constexpr Vec2 operator-(Vec2 a, Vec2 b) { return {a.x - b.x, a.y - b.y}; }
    friend constexpr Vec2 operator*(Vec2 a, float s) { return {a.x * s, a.y * s}; }
    friend constexpr Vec2 operator*(Vec2 a, Vec2 b) { return {a.x * b.x, a.y * b.y}; }
    friend constexpr bool operator==(Vec2 a, Vec2 b) { return a.x == b.x && a.y == b.y; }
    constexpr Vec2& operator+=(Vec2 b) { x += b.x; y += b.y; return *this; }
    constexpr Vec2& operator-=(Vec2 b) { x -= b.x; y -= b.y; return *this; }
    float Length() const { return std::sqrt(x * x + y * y); }
};

// An axis-aligned rectangle: top-left corner and size.
struct Rect {
    float x = 0.0f;
    float y = 0.0f;
    float w = 0.0f;
    float h = 0.0f;

    constexpr float Right() const { return x + w; }
    constexpr float Bottom() const { return y + h; }
    constexpr Vec2 Centre() const { return {x + w * 0.5f, y + h * 0.5f}; }
    constexpr bool Contains(Vec2 p) const { return p.x >= x && p.x < x + w && p.y >= y && p.y < y + h; }
    // The overlap of two rectangles (zero size when they do not meet).
    static Rect Intersect(const Rect& a, const Rect& b) {
        const float l = std::max(a.x, b.x), t = std::max(a.y, b.y);
        const float r = std::min(a.Right(), b.Right()), bo = std::min(a.Bottom(), b.Bottom());
        return {l, t, std::max(0.0f, r - l), std::max(0.0f, bo - t)};
    }
    friend constexpr bool operator==(const Rect&, const Rect&) = default;
};

// A 2D affine transform: p' = (a*x + c*y + tx, b*x + d*y + ty).
struct Affine {
    float a = 1.0f, b = 0.0f, c = 0.0f, d = 1.0f, tx = 0.0f, ty = 0.0f;

    static constexpr Affine Translate(Vec2 t) { return {1, 0, 0, 1, t.x, t.y}; }
    static constexpr Affine Scale(Vec2 s) { return {s.x, 0, 0, s.y, 0, 0}; }
    // Positive degrees turn counter-clockwise as seen on the screen (the game's convention:
    // a card dragged left tilts by +30 degrees).
    static Affine Rotate(float degrees) {
        const float r = -degrees * 3.14159265358979f / 180.0f;
        const float cs = std::cos(r), sn = std::sin(r);
        return {cs, sn, -sn, cs, 0, 0};
    }
    // (*this) after `rhs`: first rhs, then this.
    constexpr Affine operator*(const Affine& m) const {
        return {a * m.a + c * m.b, b * m.a + d * m.b, a * m.c + c * m.d, b * m.c + d * m.d,
                a * m.tx + c * m.ty + tx, b * m.tx + d * m.ty + ty};
    }
    constexpr Vec2 Apply(Vec2 p) const { return {a * p.x + c * p.y + tx, b * p.x + d * p.y + ty}; }
    // Maps a vector (no translation).
    constexpr Vec2 ApplyVector(Vec2 v) const { return {a * v.x + c * v.y, b * v.x + d * v.y}; }
    constexpr float Determinant() const { return a * d - b * c; }
    // The inverse; a degenerate transform (zero scale) inverts to one that maps everything far away.
    Affine Inverse() const {
        const float det = Determinant();
        if (std::fabs(det) < 1e-12f) return {0, 0, 0, 0, -1e30f, -1e30f};
        const float inv = 1.0f / det;
        const float ia = d * inv, ib = -b * inv, ic = -c * inv, id = a * inv;
        return {ia, ib, ic, id, -(ia * tx + ic * ty), -(ib * tx + id * ty)};
    }
};
