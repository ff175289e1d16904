#pragma once
// Colours for the painter: plain RGB in [0, 1] with the few blends the pictures need.
#include <algorithm>
#include <cstdint>

namespace artgen {

struct Colour {
    double R = 0.0, G = 0.0, B = 0.0;

    static constexpr Colour Hex(std::uint32_t rgb) {
        return {static_cast<double>((rgb >> 16) & 0xFF) / 255.0, static_cast<double>((rgb >> 8) & 0xFF) / 255.0,
                static_cast<double>(rgb & 0xFF) / 255.0};
    }

    // Towards `other` by t (0 keeps this colour, 1 gives `other`).
    Colour Mix(const Colour& other, double t) const {
        return {R + (other.R - R) * t, G + (other.G - G) * t, B + (other.B - B) * t};
    }
    Colour Darker(double t) const { return Mix(Colour{0.12, 0.06, 0.04}, t); }  // warm shadows
    Colour Lighter(double t) const { return Mix(Colour{1.0, 0.98, 0.92}, t); }   // warm light
    Colour Clamped() const {
        return {std::clamp(R, 0.0, 1.0), std::clamp(G, 0.0, 1.0), std::clamp(B, 0.0, 1.0)};
    }
};

}  // namespace artgen
