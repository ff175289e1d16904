/*
 * Makes and keeps halved copies of pictures and works out which of them a batch should be drawn
 * from. LevelFor turns the triangles' texture coordinates into a level; Level hands out that copy,
 * making missing ones each from the one before. HalveAhead touches no member, so its copies can be
 * made elsewhere and handed in through Adopt. Each use stamps a picture's copies with the frame
 * count, by which EndFrame drops them. Lock and Pixels only describe memory that SDL holds.
 */
#include "platform/cpu/PictureLevels.h"

#include <algorithm>
#include <cmath>
#include <utility>

void PictureLevels::Halve(const FillPixels& from, std::vector<std::uint32_t>& into, int& width, int& height) {
    // Odd sizes round down, so 5 becomes 2 and the last column is left out; a side of 1 stays 1.
    width = std::max(1, from.width / 2);
    height = std::max(1, from.height / 2);
    into.resize(static_cast<std::size_t>(width) * static_cast<std::size_t>(height));
    for (int y = 0; y < height; ++y) {
        // The limits matter only for a picture one row high, whose single row then counts twice.
        const std::uint32_t* upper = from.pixels + static_cast<std::ptrdiff_t>(std::min(2 * y, from.height - 1)) * from.pitch;
        const std::uint32_t* lower = from.pixels + static_cast<std::ptrdiff_t>(std::min(2 * y + 1, from.height - 1)) * from.pitch;
        std::uint32_t* out = into.data() + static_cast<std::ptrdiff_t>(y) * width;
        for (int x = 0; x < width; ++x) {
            const int x0 = std::min(2 * x, from.width - 1), x1 = std::min(2 * x + 1, from.width - 1);
            const std::uint32_t p[4] = {upper[x0], upper[x1], lower[x0], lower[x1]};
            // Two channels at a time in 16-bit lanes: four of 255 and the rounding fit.
            std::uint32_t rb = 0x00020002u, ag = 0x00020002u;
            for (std::uint32_t q : p) {
                rb += q & 0x00FF00FFu;
                ag += (q >> 8) & 0x00FF00FFu;
            }
            // The shift pushes two bits of the upper lane into the top of the lower one; the mask
            // clears them. Four of 255 plus 2 make 1022, which gives 255 again.
            out[x] = ((rb >> 2) & 0x00FF00FFu) | (((ag >> 2) & 0x00FF00FFu) << 8);
        }
    }
}

void PictureLevels::Halves::Add(const FillPixels& from) {
    // Growing the outer list moves the inner vectors but not their buffers, so earlier views stay
    // valid.
    pixels.emplace_back();
    FillPixels view;
    Halve(from, pixels.back(), view.width, view.height);
    view.pixels = pixels.back().data();
    view.pitch = view.width;
    view.opaque = from.opaque;
    // Comes last because `from` may itself lie in this list, and growing it may move that view.
    views.push_back(view);
}

PictureLevels::Halves PictureLevels::HalveAhead(const FillPixels& picture) {
    Halves halves;
    // 2048 by 1024 gives 1024 by 512, 512 by 256 and 256 by 128, then stops. The pointer is taken
    // anew after each Add, which may have moved the views.
    for (const FillPixels* from = &picture; std::max(from->width, from->height) >= AheadSide && static_cast<int>(halves.views.size()) < MostLevels;
         from = &halves.views.back()) {
        halves.Add(*from);
    }
    return halves;
}

void PictureLevels::Adopt(std::uint64_t generation, Halves halves) {
    Copies& copies = copies_[generation];
    // Must be a move: a copy would have its own pixels while its views still pointed into the old
    // ones.
    copies.halves = std::move(halves);
    // Without this stamp, copies not yet drawn could be dropped at the next sweep.
    copies.lastFrame = frame_;
}

FillPixels PictureLevels::Level(std::uint64_t generation, const FillPixels& picture, int level) {
    level = std::clamp(level, 0, MostLevels);
    if (level == 0) return picture;
    Copies& copies = copies_[generation];
    copies.lastFrame = frame_;
    Halves& halves = copies.halves;
    while (static_cast<int>(halves.views.size()) < level) {
        const FillPixels& from = halves.views.empty() ? picture : halves.views.back();
        // A single pixel halves to itself, so going on would only pile up equal copies.
        if (from.width == 1 && from.height == 1) break;
        halves.Add(from);
    }
    if (halves.views.empty()) return picture;
    // Level 1 sits at index 0. A 4 by 4 picture has two copies, so level 4 yields the 1 by 1. The
    // view is only lent: it ends when the copies are dropped or replaced.
    return halves.views[static_cast<std::size_t>(std::min<int>(level, static_cast<int>(halves.views.size())) - 1)];
}

int PictureLevels::LevelFor(const SDL_Vertex* vertices, const int* indices, int indexCount, int pictureWidth,
                            int pictureHeight) {
    // Picture pixels per screen pixel along the way the triangle is squeezed most; the least
    // squeezed triangle decides, so that none is drawn blurred.
    double least = 1e30;
    for (int t = 0; t + 2 < indexCount; t += 3) {
        const SDL_Vertex& a = vertices[indices[t]];
        const SDL_Vertex& b = vertices[indices[t + 1]];
        const SDL_Vertex& c = vertices[indices[t + 2]];
        const double e1x = b.position.x - a.position.x, e1y = b.position.y - a.position.y;
        const double e2x = c.position.x - a.position.x, e2y = c.position.y - a.position.y;
        // Twice the triangle's signed area; it divides the gradients below, so it must not be near
        // zero.
        const double det = e1x * e2y - e1y * e2x;
        if (std::fabs(det) < 1.0) continue; // slivers say nothing
        const double u1 = (b.tex_coord.x - a.tex_coord.x) * pictureWidth, u2 = (c.tex_coord.x - a.tex_coord.x) * pictureWidth;
        const double v1 = (b.tex_coord.y - a.tex_coord.y) * pictureHeight, v2 = (c.tex_coord.y - a.tex_coord.y) * pictureHeight;
        const double dudx = (u1 * e2y - u2 * e1y) / det, dudy = (u2 * e1x - u1 * e2x) / det;
        const double dvdx = (v1 * e2y - v2 * e1y) / det, dvdy = (v2 * e1x - v1 * e2x) / det;
        // The longer of the steps across and down: 400 by 200 drawn at 100 by 200 gives 4 and 1,
        // so 4, which is level 2.
        const double step = std::sqrt(std::max(dudx * dudx + dvdx * dvdx, dudy * dudy + dvdy * dvdy));
        least = std::min(least, step);
    }
    // The nearest level, as a graphics card picks it: halved from about 1.4 picture pixels
    // (the square root of two) to a screen pixel on.
    if (least >= 1e30 || least < std::sqrt(2.0)) return 0;
    return std::min(MostLevels, static_cast<int>(std::lround(std::log2(least))));
}

bool PictureLevels::Lock(SDL_Texture* texture, FillPixels& pixels) {
    Uint32 format = 0;
    int access = 0;
    if (SDL_QueryTexture(texture, &format, &access, &pixels.width, &pixels.height) != 0 ||
        access != SDL_TEXTUREACCESS_STREAMING || (format != SDL_PIXELFORMAT_ARGB8888 && format != SDL_PIXELFORMAT_RGB888)) {
        return false;
    }
    void* data = nullptr;
    int pitch = 0;
    // The last step that can fail, so after false there is nothing to unlock.
    if (SDL_LockTexture(texture, nullptr, &data, &pitch) != 0) return false;
    pixels.pixels = static_cast<std::uint32_t*>(data);
    // SDL counts the pitch in bytes, the fill in 32-bit pixels.
    pixels.pitch = pitch / 4;
    // This format has no alpha, so its top byte must not be read as one; the flag tells readers
    // so.
    pixels.opaque = format == SDL_PIXELFORMAT_RGB888;
    return true;
}

FillPixels PictureLevels::Pixels(const SDL_Surface* surface) {
    // The surface keeps owning the pixels and must outlive the view.
    return FillPixels{static_cast<std::uint32_t*>(surface->pixels), surface->w, surface->h, surface->pitch / 4,
                      surface->format->format == SDL_PIXELFORMAT_RGB888};
}

void PictureLevels::EndFrame() {
    ++frame_;
    if (frame_ % 60 != 0) return;
    // Sweeping every 60th frame, copies last used in frame 5 survive frame 600 (595 old) and go at
    // 660.
    std::erase_if(copies_, [this](const auto& entry) { return frame_ - entry.second.lastFrame > KeepFrames; });
}

long long PictureLevels::HeldPixels() const {
    long long pixels = 0;
    for (const auto& [generation, copies] : copies_) {
        for (const auto& level : copies.halves.pixels) pixels += static_cast<long long>(level.size());
    }
    return pixels;
}
