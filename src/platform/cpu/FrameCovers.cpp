/*
 * Gathers the opaque quads of a frame and tells, for a shape, which quads drawn later hide part of
 * it. Add pairs triangles into quads and keeps those whose picture pixels prove opaque, or else
 * their opaque middle, with a clipped box and its area. Over sieves the kept entries by draw
 * number and box. It sees only what has been added so far, so later draws must be added before it
 * is asked. Its result lives in a member that the next call refills.
 */
#include "platform/cpu/FrameCovers.h"

#include <algorithm>
#include <cmath>

// Each pixel that is not opaque pushes the inset one past its distance from the nearest edge. In a
// 10 by 10 picture, one at (2, 5) lies 2 from the left, so the inset becomes 3.
int FrameCovers::OpaqueInset(const FillPixels& picture) {
    if (picture.opaque) return 0;
    // The deepest pixel that is not opaque, counted from the nearest edge.
    int inset = 0;
    for (int y = 0; y < picture.height; ++y) {
        const std::uint32_t* row = picture.pixels + static_cast<std::ptrdiff_t>(y) * picture.pitch;
        const int fromEdgeY = std::min(y, picture.height - 1 - y);
        for (int x = 0; x < picture.width; ++x) {
            if ((row[x] >> 24) != 255) inset = std::max(inset, std::min({x, picture.width - 1 - x, fromEdgeY}) + 1);
        }
    }
    // When the insets from both sides meet, no middle is left: 5 in a picture 10 wide gives -1. An
    // empty picture not flagged opaque ends here too.
    return 2 * inset >= std::min(picture.width, picture.height) ? -1 : inset;
}

namespace {
// Whether the picture pixels a quad takes from (with its corners' places) are all opaque.
bool OpaqueWhere(const FillPixels& picture, int inset, const float (&u)[4], const float (&v)[4]) {
    const float u0 = std::min({u[0], u[1], u[2], u[3]}), u1 = std::max({u[0], u[1], u[2], u[3]});
    const float v0 = std::min({v[0], v[1], v[2], v[3]}), v1 = std::max({v[0], v[1], v[2], v[3]});
    // Sampling reaches the picture pixels around a place.
    const int x0 = std::max(0, static_cast<int>(std::floor(u0 - 0.5f))), x1 = std::min(picture.width - 1, static_cast<int>(std::ceil(u1 - 0.5f)));
    // Pixel centres lie at halves, so places 2.0 to 5.0 reach rows 1 to 5, cut to the picture.
    const int y0 = std::max(0, static_cast<int>(std::floor(v0 - 0.5f))), y1 = std::min(picture.height - 1, static_cast<int>(std::ceil(v1 - 0.5f)));
    // A quad taking from wholly outside leaves an empty range, which the loops below would pass as
    // opaque without reading a pixel.
    if (x0 > x1 || y0 > y1) return false;
    if (picture.opaque) return true;
    if (inset >= 0 && x0 >= inset && y0 >= inset && x1 < picture.width - inset && y1 < picture.height - inset) return true;
    constexpr long long MostLooked = 4096;
    // Giving up here only loses a cover, it never makes a false one. A part of 64 by 64 is still
    // looked at.
    if (static_cast<long long>(x1 - x0 + 1) * (y1 - y0 + 1) > MostLooked) return false;
    for (int y = y0; y <= y1; ++y) {
        const std::uint32_t* row = picture.pixels + static_cast<std::ptrdiff_t>(y) * picture.pitch;
        for (int x = x0; x <= x1; ++x) {
            if ((row[x] >> 24) != 255) return false;
        }
    }
    return true;
}
// The part of a quad that takes from the picture's opaque middle (`inset` in from its edges,
// and a pixel more for sampling), as a cover: the quad must take from an upright box of the
// picture, corner for corner.
bool Inner(const SDL_Vertex* vertices, const int (&corners)[4], const FillPixels& picture, int inset, FillCover& cover) {
    // On failure the cover is left untouched; its corners are written only once all checks have
    // passed.
    if (inset < 0) return false;
    const float width = static_cast<float>(picture.width), height = static_cast<float>(picture.height);
    float u0 = 1e30f, u1 = -1e30f, v0 = 1e30f, v1 = -1e30f;
    for (int c : corners) {
        u0 = std::min(u0, vertices[c].tex_coord.x * width), u1 = std::max(u1, vertices[c].tex_coord.x * width);
        v0 = std::min(v0, vertices[c].tex_coord.y * height), v1 = std::max(v1, vertices[c].tex_coord.y * height);
    }
    // Also keeps the divisions below away from zero, and the two sides too far apart for one
    // corner to match both.
    if (!(u1 - u0 > 1.0f && v1 - v0 > 1.0f)) return false;
    // Which corner takes from which corner of the box.
    const SDL_FPoint* at[2][2] = {{nullptr, nullptr}, {nullptr, nullptr}};
    for (int c : corners) {
        const float cu = vertices[c].tex_coord.x * width, cv = vertices[c].tex_coord.y * height;
        const int i = std::fabs(cu - u0) < 1e-3f ? 0 : (std::fabs(cu - u1) < 1e-3f ? 1 : -1);
        const int j = std::fabs(cv - v0) < 1e-3f ? 0 : (std::fabs(cv - v1) < 1e-3f ? 1 : -1);
        // Four corners, four places and none taken twice: past this loop no pointer in the table
        // is null.
        if (i < 0 || j < 0 || at[i][j] != nullptr) return false;
        at[i][j] = &vertices[c].position;
    }
    const float margin = static_cast<float>(inset) + 1.0f;
    // These are shares of the quad's own span. With a width of 100, an inset of 9 and a quad
    // taking 0 to 100, the margin is 10 and the shares are 0.1 and 0.9.
    const float s0 = (std::max(u0, margin) - u0) / (u1 - u0), s1 = (std::min(u1, width - margin) - u0) / (u1 - u0);
    const float t0 = (std::max(v0, margin) - v0) / (v1 - v0), t1 = (std::min(v1, height - margin) - v0) / (v1 - v0);
    // A quad taking only from the border has no middle: 0 to 8 with a margin of 10 gives 1.25 and
    // 1.
    if (!(s0 < s1 && t0 < t1)) return false;
    // A quad drawn from a box is its picture under one affine map.
    const SDL_FPoint origin = *at[0][0];
    // Corners were matched by what they take, not by where they stand, so turned and mirrored
    // quads work as well.
    const SDL_FPoint across{at[1][0]->x - origin.x, at[1][0]->y - origin.y}, down{at[0][1]->x - origin.x, at[0][1]->y - origin.y};
    const auto place = [&](float s, float t) { return SDL_FPoint{origin.x + across.x * s + down.x * t, origin.y + across.y * s + down.y * t}; };
    cover.corners[0] = place(s0, t0);
    cover.corners[1] = place(s1, t0);
    cover.corners[2] = place(s1, t1);
    cover.corners[3] = place(s0, t1);
    return true;
}
} // namespace

void FrameCovers::Add(int order, const SDL_Vertex* vertices, const int* indices, int indexCount, const FillPixels* picture,
                      int inset, const SDL_Rect& clip) {
    if (clip.w <= 0 || clip.h <= 0) return;
    // Two triangles in a row that share an edge make a quad: its corners go round from the
    // first triangle's lone corner.
    for (int t = 0; t + 5 < indexCount; t += 6) {
        const int* p = indices + t;
        const int* q = indices + t + 3;
        int lone = -1, shared[2] = {-1, -1}, count = 0;
        for (int i = 0; i < 3; ++i) {
            // Corners are compared by index, so triangles that repeat a vertex under another index
            // do not pair up.
            const bool inBoth = p[i] == q[0] || p[i] == q[1] || p[i] == q[2];
            if (inBoth && count < 2) {
                shared[count++] = p[i];
            } else if (!inBoth) {
                lone = p[i];
            }
        }
        // Also drops a triangle given twice, which shares all its corners and has no lone one.
        if (count != 2 || lone < 0) continue;
        int other = -1;
        for (int i = 0; i < 3; ++i) {
            if (q[i] != shared[0] && q[i] != shared[1]) other = q[i];
        }
        if (other < 0) continue;
        // Indices 0, 1, 2 and 0, 2, 3 share 0 and 2, giving 1, 0, 3, 2: round the outline, never
        // across it.
        const int corners[4] = {lone, shared[0], other, shared[1]};
        bool opaque = true;
        float u[4], v[4];
        for (int k = 0; k < 4; ++k) {
            const SDL_Vertex& corner = vertices[corners[k]];
            // One corner that is see-through would fade part of the quad, so all four must be
            // solid.
            opaque = opaque && corner.color.a == 255;
            u[k] = picture ? corner.tex_coord.x * static_cast<float>(picture->width) : 0.0f;
            v[k] = picture ? corner.tex_coord.y * static_cast<float>(picture->height) : 0.0f;
        }
        if (!opaque) continue;
        Entry entry;
        entry.order = order;
        for (int k = 0; k < 4; ++k) entry.cover.corners[k] = vertices[corners[k]].position;
        // The whole quad is tried first, as it hides more; Inner replaces the corners with those
        // of the smaller middle.
        if (picture && !OpaqueWhere(*picture, inset, u, v) && !Inner(vertices, corners, *picture, inset, entry.cover)) continue;
        float left = 1e30f, top = 1e30f, right = -1e30f, bottom = -1e30f;
        for (const SDL_FPoint& at : entry.cover.corners) {
            left = std::min(left, at.x), right = std::max(right, at.x), top = std::min(top, at.y), bottom = std::max(bottom, at.y);
        }
        if (!(right - left >= 8.0f && bottom - top >= 8.0f)) continue;  // too small to be worth it
        entry.cover.clip = clip;
        // The extra pixel makes up for rounding the start down: 10.9 to 20.1 starts at 10 and is
        // 10 wide, which would stop short of 20.1.
        const SDL_Rect box{static_cast<int>(std::floor(left)), static_cast<int>(std::floor(top)),
                           static_cast<int>(std::ceil(right - left)) + 1, static_cast<int>(std::ceil(bottom - top)) + 1};
        // The kept box is cut to the clip, so the area ranks a cover by what can show of it.
        if (SDL_IntersectRect(&box, &clip, &entry.box) == SDL_FALSE) continue;
        entry.area = static_cast<long long>(entry.box.w) * entry.box.h;
        covers_.push_back(entry);
    }
}

const std::vector<FillCover>& FrameCovers::Over(int order, const SDL_Rect& box) {
    // These pointers lead into the list that Add grows, and growing may move it, so they are
    // gathered afresh on each call.
    found_.clear();
    for (const Entry& entry : covers_) {
        // Strictly later: a draw is not hidden by its own quads.
        if (entry.order > order && SDL_HasIntersection(&entry.box, &box) == SDL_TRUE) found_.push_back(&entry);
    }
    // Only a surplus is sorted; up to the limit the covers stay in the order they were added.
    if (found_.size() > static_cast<std::size_t>(MostCovers)) {
        std::partial_sort(found_.begin(), found_.begin() + MostCovers, found_.end(),
                          [](const Entry* a, const Entry* b) { return a->area > b->area; });
        found_.resize(MostCovers);
    }
    over_.clear();
    for (const Entry* entry : found_) over_.push_back(entry->cover);
    return over_;
}
