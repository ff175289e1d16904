/*
 * Draws on an in-memory Cairo image and turns the result into a PNG. Canvas owns the surface and
 * its context, the free shape functions add paths or paint on a given context, and AddGrain and
 * Wear edit finished pixels in place. Those two go through ShadeVisiblePixels, which asks a
 * ValueNoise for one number per visible pixel and lets the caller's function compute the new
 * pixel. Pixels are 32-bit ARGB with colours premultiplied by alpha, and code that changes them
 * has to keep that form.
 */
#include "Canvas.h"

#include <png.h>

#include <cmath>
#include <cstring>
#include <stdexcept>
#include <string>
#include <vector>

#include "ArtRandom.h"

namespace artgen {

Canvas::Canvas(int width, int height)
    : width_(width),
      height_(height),
      surface_(cairo_image_surface_create(CAIRO_FORMAT_ARGB32, width, height)),
      cr_(cairo_create(surface_)) {
    // Cairo reports a failed surface through the context made from it, so one check covers both.
    // The destructor does not run when a constructor throws, hence the release by hand.
    if (cairo_status(cr_) != CAIRO_STATUS_SUCCESS) {
        cairo_destroy(cr_);
        cairo_surface_destroy(surface_);
        throw std::runtime_error("Unable to create a drawing surface of " + std::to_string(width) + "x" +
                                 std::to_string(height));
    }
    cairo_set_line_join(cr_, CAIRO_LINE_JOIN_ROUND);
    cairo_set_line_cap(cr_, CAIRO_LINE_CAP_ROUND);
}

Canvas::~Canvas() {
    cairo_destroy(cr_);
    cairo_surface_destroy(surface_);
}

void Canvas::WritePng(const std::filesystem::path& file) const {
    // libpng's quick setting: the pictures are build output, so speed beats the last few bytes.
    cairo_surface_flush(surface_);
    const unsigned char* data = cairo_image_surface_get_data(surface_);
    const int stride = cairo_image_surface_get_stride(surface_);
    std::vector<unsigned char> rgba(static_cast<std::size_t>(width_) * static_cast<std::size_t>(height_) * 4);
    unsigned char* out = rgba.data();
    for (int y = 0; y < height_; ++y) {
        const unsigned char* row = data + static_cast<std::ptrdiff_t>(y) * stride;
        for (int x = 0; x < width_; ++x, out += 4) {
            std::uint32_t px = 0;
            std::memcpy(&px, row + static_cast<std::ptrdiff_t>(x) * 4, sizeof px);
            const std::uint32_t alpha = px >> 24;
            // Cairo keeps colours premultiplied by alpha; PNG wants them straight.
            auto straight = [alpha](std::uint32_t c) {
                // Half of alpha is added so that the division rounds to nearest: with alpha 128
                // and a stored 64 it gives (16320 + 64) / 128 = 128. Alpha 0 has no colour to
                // recover and would divide by zero.
                return static_cast<unsigned char>(alpha == 0 ? 0 : (c * 255 + alpha / 2) / alpha);
            };
            out[0] = straight((px >> 16) & 0xFF);
            out[1] = straight((px >> 8) & 0xFF);
            out[2] = straight(px & 0xFF);
            out[3] = static_cast<unsigned char>(alpha);
        }
    }
    png_image image;
    std::memset(&image, 0, sizeof image);
    image.version = PNG_IMAGE_VERSION;
    image.width = static_cast<png_uint_32>(width_);
    image.height = static_cast<png_uint_32>(height_);
    image.format = PNG_FORMAT_RGBA;
    image.flags = PNG_IMAGE_FLAG_FAST;
    const int written = png_image_write_to_file(&image, file.c_str(), 0, rgba.data(), width_ * 4, nullptr);
    const std::string message = image.message;
    png_image_free(&image);
    if (written == 0) throw std::runtime_error("Unable to write " + file.string() + ": " + message);
}

void SetColour(cairo_t* cr, const Colour& c, double alpha) {
    const Colour k = c.Clamped();
    cairo_set_source_rgba(cr, k.R, k.G, k.B, alpha);
}

void RoundedRect(cairo_t* cr, double x, double y, double w, double h, double radius) {
    // Opposite corners may not overlap, so a 10 by 22 box asked for radius 8 gets 5, and its short
    // sides become half circles.
    const double r = std::fmin(radius, std::fmin(w, h) / 2.0);
    // Without a new sub-path the first arc would be joined by a line to whatever point the path
    // ended at. Cairo itself adds the straight sides between the four arcs.
    cairo_new_sub_path(cr);
    cairo_arc(cr, x + w - r, y + r, r, -M_PI / 2.0, 0.0);
    cairo_arc(cr, x + w - r, y + h - r, r, 0.0, M_PI / 2.0);
    cairo_arc(cr, x + r, y + h - r, r, M_PI / 2.0, M_PI);
    cairo_arc(cr, x + r, y + r, r, M_PI, 1.5 * M_PI);
    cairo_close_path(cr);
}

void Ellipse(cairo_t* cr, double cx, double cy, double rx, double ry) {
    // The move and scale are undone at the end but the path stays, since it is not part of the
    // saved state. A later stroke thus keeps an even width. Neither radius may be 0, as Cairo
    // rejects a scale that cannot be inverted.
    SavedState saved(cr);
    cairo_translate(cr, cx, cy);
    cairo_scale(cr, rx, ry);
    cairo_new_sub_path(cr);
    cairo_arc(cr, 0.0, 0.0, 1.0, 0.0, 2.0 * M_PI);
    cairo_close_path(cr);
}

void FillAndOutline(cairo_t* cr, const Colour& fill, const Colour& outline, double width) {
    SetColour(cr, fill);
    cairo_fill_preserve(cr);
    SetColour(cr, outline);
    cairo_set_line_width(cr, width);
    cairo_set_line_join(cr, CAIRO_LINE_JOIN_ROUND);
    cairo_stroke(cr);
}

void StrokeRound(cairo_t* cr, const Colour& c, double width, double alpha) {
    SetColour(cr, c, alpha);
    cairo_set_line_width(cr, width);
    cairo_set_line_cap(cr, CAIRO_LINE_CAP_ROUND);
    cairo_set_line_join(cr, CAIRO_LINE_JOIN_ROUND);
    cairo_stroke(cr);
}

void StarPath(cairo_t* cr, double cx, double cy, double outer, double inner, double rotation) {
    cairo_new_sub_path(cr);
    for (int i = 0; i < 10; ++i) {
        const double radius = (i % 2 == 0) ? outer : inner;
        // Ten corners, 36 degrees apart, alternate between the two radii. Taking off a quarter
        // turn puts the first one straight up, at (cx, cy - outer), when rotation is 0.
        const double angle = rotation - M_PI / 2.0 + i * M_PI / 5.0;
        const double x = cx + radius * std::cos(angle);
        const double y = cy + radius * std::sin(angle);
        if (i == 0) {
            cairo_move_to(cr, x, y);
        } else {
            cairo_line_to(cr, x, y);
        }
    }
    cairo_close_path(cr);
}

namespace {

double Lattice(std::int64_t x, std::int64_t y, std::uint64_t seed) {
    const std::uint64_t h = ArtRandom::Mix(seed ^ ArtRandom::Mix(static_cast<std::uint64_t>(x) * 0x9E3779B1ull +
                                                                 static_cast<std::uint64_t>(y) * 0x85EBCA77ull));
    // The top 53 bits fit a double exactly; scaled they lie in [0, 2), and after the shift in [-1,
    // 1).
    return static_cast<double>(h >> 11) * (2.0 / 9007199254740992.0) - 1.0;
}

double Smooth(double t) { return t * t * (3.0 - 2.0 * t); }

// Smooth value noise in [-1, 1] over a picture: two octaves of interpolated lattice values,
// the lattices computed once per picture.
class ValueNoise {
public:
    ValueNoise(int width, int height, double scale, std::uint64_t seed) {
        double step = scale;
        double amplitude = 1.0;
        for (Octave& o : octaves_) {
            o.Step = step;
            o.Amplitude = amplitude;
            // Pixels read the lattice points on either side of them, so the grid must reach past
            // the edge: width 128 at step 20 gives 6 + 3 = 9 columns, and pixel 127 reads columns
            // 6 and 7.
            o.Columns = static_cast<int>(width / step) + 3;
            const int rows = static_cast<int>(height / step) + 3;
            o.Values.resize(static_cast<std::size_t>(o.Columns) * static_cast<std::size_t>(rows));
            for (int y = 0; y < rows; ++y) {
                for (int x = 0; x < o.Columns; ++x) {
                    o.Values[static_cast<std::size_t>(y) * static_cast<std::size_t>(o.Columns) +
                             static_cast<std::size_t>(x)] = Lattice(x, y, seed);
                }
            }
            norm_ += amplitude;
            amplitude *= 0.5;
            // The second octave has about half the step, half the weight and another seed. A ratio
            // just off 2 keeps most of its points away from those of the first.
            step /= 2.03;
            seed += 0x51ED27ull;
        }
    }

    double At(int px, int py) const {
        double sum = 0.0;
        for (const Octave& o : octaves_) {
            const double x = px / o.Step;
            const double y = py / o.Step;
            const auto ix = static_cast<std::size_t>(x);
            const auto iy = static_cast<std::size_t>(y);
            const double tx = Smooth(x - static_cast<double>(ix));
            const double ty = Smooth(y - static_cast<double>(iy));
            const std::size_t columns = static_cast<std::size_t>(o.Columns);
            const double* row0 = &o.Values[iy * columns + ix];
            const double* row1 = row0 + columns;
            const double a = row0[0] + (row0[1] - row0[0]) * tx;
            const double b = row1[0] + (row1[1] - row1[0]) * tx;
            sum += o.Amplitude * (a + (b - a) * ty);
        }
        return sum / norm_;
    }

private:
    struct Octave {
        double Step = 1.0;
        double Amplitude = 1.0;
        int Columns = 0;
        std::vector<double> Values;
    };
    Octave octaves_[2];
    double norm_ = 0.0;
};

// Replaces every pixel of `surface` that is not fully transparent by shade(pixel, noise), the
// noise being the surface's value noise of `scale` and `seed` at that pixel.
template <class Shade>
void ShadeVisiblePixels(cairo_surface_t* surface, double scale, std::uint64_t seed, Shade shade) {
    cairo_surface_flush(surface);
    unsigned char* data = cairo_image_surface_get_data(surface);
    const int width = cairo_image_surface_get_width(surface);
    const int height = cairo_image_surface_get_height(surface);
    const int stride = cairo_image_surface_get_stride(surface);
    const ValueNoise noise(width, height, scale, seed);
    for (int y = 0; y < height; ++y) {
        auto* row = reinterpret_cast<std::uint32_t*>(data + static_cast<std::ptrdiff_t>(y) * stride);
        for (int x = 0; x < width; ++x) {
            if ((row[x] >> 24) == 0) continue;
            row[x] = shade(row[x], noise.At(x, y));
        }
    }
    // Tells Cairo that the pixels were changed directly; the flush above is the counterpart,
    // finishing pending drawing before they are read.
    cairo_surface_mark_dirty(surface);
}

}  // namespace

void AddGrain(cairo_surface_t* surface, double strength, double scale, std::uint64_t seed) {
    ShadeVisiblePixels(surface, scale, seed, [strength](std::uint32_t px, double n) {
        const std::uint32_t alpha = px >> 24;
        // Noise -0.5 at strength 0.2 gives 0.9, a tenth darker. One factor serves all three
        // colours, and alpha is left alone so the shape keeps its coverage.
        const double f = 1.0 + strength * n;
        std::uint32_t out = alpha << 24;
        for (int shift = 0; shift <= 16; shift += 8) {
            const double channel = static_cast<double>((px >> shift) & 0xFF) * f;
            // Premultiplied: a channel may never exceed its alpha.
            const double limited = std::fmin(std::fmax(channel, 0.0), static_cast<double>(alpha));
            out |= static_cast<std::uint32_t>(std::lround(limited)) << shift;
        }
        return out;
    });
}

void Wear(cairo_surface_t* surface, double threshold, double scale, std::uint64_t seed) {
    ShadeVisiblePixels(surface, scale, seed, [threshold](std::uint32_t px, double n) {
        // Fades over a band of 0.12 below the threshold instead of cutting hard. With threshold
        // 0.5, noise 0.38 or less keeps the pixel whole, 0.44 keeps half of it and 0.5 or more
        // clears it.
        const double keep = std::fmin(std::fmax((threshold - n) / 0.12, 0.0), 1.0);
        std::uint32_t out = 0;
        // Shift 24 takes in alpha, so all four channels shrink together and the pixel stays
        // correctly premultiplied.
        for (int shift = 0; shift <= 24; shift += 8) {
            const double channel = static_cast<double>((px >> shift) & 0xFF) * keep;
            out |= static_cast<std::uint32_t>(std::lround(channel)) << shift;
        }
        return out;
    });
}

}  // namespace artgen
