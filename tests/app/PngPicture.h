/*
 * Loads an image file into a 32-bit ARGB surface and measures rectangles of it: the share of a
 * colour, the average, the number of distinct colours. These measures walk the pixels through
 * ForEach, which cuts the rectangle to the picture. A failed load leaves no surface, so Ok has to
 * be checked before the size or a pixel is read.
 */
#pragma once
#include <SDL.h>
#include <SDL_image.h>

#include <cstdint>
#include <cstdlib>
#include <filesystem>

#include "platform/Color.h"
#include "platform/Geometry.h"

// A screenshot read back as ARGB pixels, for tests of a picture's structure.
class PngPicture {
public:
    explicit PngPicture(const std::filesystem::path& file) {
        if (SDL_Surface* loaded = IMG_Load(file.string().c_str())) {
            // The conversion makes a new surface, so the loaded one is freed here; if it fails,
            // surface_ is null just as when the file cannot be loaded.
            surface_ = SDL_ConvertSurfaceFormat(loaded, SDL_PIXELFORMAT_ARGB8888, 0);
            SDL_FreeSurface(loaded);
        }
    }
    ~PngPicture() {
        if (surface_) SDL_FreeSurface(surface_);
    }
    // The destructor frees the surface, so a copy would free it a second time.
    PngPicture(const PngPicture&) = delete;
    PngPicture& operator=(const PngPicture&) = delete;

    bool Ok() const { return surface_ != nullptr; }
    int Width() const { return surface_->w; }
    int Height() const { return surface_->h; }
    Color At(int x, int y) const {
        // Rows are pitch bytes apart, which can exceed four times the width, so the row is found
        // in bytes before it is read as pixels.
        const auto* row = reinterpret_cast<const std::uint32_t*>(static_cast<const std::uint8_t*>(surface_->pixels) +
                                                                 y * surface_->pitch);
        const std::uint32_t p = row[x];
        return {static_cast<std::uint8_t>(p >> 16), static_cast<std::uint8_t>(p >> 8), static_cast<std::uint8_t>(p),
                static_cast<std::uint8_t>(p >> 24)};
    }

    static int Distance(Color a, Color b) { return std::abs(a.r - b.r) + std::abs(a.g - b.g) + std::abs(a.b - b.b); }

    // The share of the rectangle's pixels within `tolerance` of the colour (0 ... 1).
    double ShareNear(Rect r, Color colour, int tolerance) const {
        long near = 0, all = 0;
        ForEach(r, [&](Color c) {
            ++all;
            if (Distance(c, colour) <= tolerance) ++near;
        });
        return all == 0 ? 0.0 : static_cast<double>(near) / static_cast<double>(all);
    }
    // The average colour of the rectangle.
    Color Average(Rect r) const {
        long sum[3] = {0, 0, 0}, all = 0;
        ForEach(r, [&](Color c) {
            sum[0] += c.r;
            sum[1] += c.g;
            sum[2] += c.b;
            ++all;
        });
        if (all == 0) return {};
        return {static_cast<std::uint8_t>(sum[0] / all), static_cast<std::uint8_t>(sum[1] / all),
                static_cast<std::uint8_t>(sum[2] / all), 255};
    }
    // How many distinct colours the rectangle holds (counted up to `most`).
    int DistinctColours(Rect r, int most = 64) const {
        // Room for 256 colours, so a larger `most` still stops at 256.
        std::uint32_t seen[256];
        int count = 0;
        ForEach(r, [&](Color c) {
            const std::uint32_t key = (std::uint32_t{c.r} << 16) | (std::uint32_t{c.g} << 8) | c.b;
            for (int i = 0; i < count; ++i) {
                // Ends the visit of this pixel only; the walk goes on.
                if (seen[i] == key) return;
            }
            if (count < most && count < 256) seen[count++] = key;
        });
        return count;
    }

private:
    template <class F>
    void ForEach(Rect r, F&& visit) const {
        // Edges are cut to whole pixels, right and bottom excluded: x from 10.7 to 20.2 visits
        // columns 10 to 19.
        const int x0 = std::max(0, static_cast<int>(r.x)), y0 = std::max(0, static_cast<int>(r.y));
        const int x1 = std::min(Width(), static_cast<int>(r.Right())), y1 = std::min(Height(), static_cast<int>(r.Bottom()));
        for (int y = y0; y < y1; ++y) {
            for (int x = x0; x < x1; ++x) visit(At(x, y));
        }
    }

    SDL_Surface* surface_ = nullptr;
};
