#pragma once
// A tiny deterministic random source for the art generator. Every picture seeds one from its
// own name and number, so a picture never changes when others are added or removed.
#include <cstddef>
#include <cstdint>
#include <string_view>

namespace artgen {

class ArtRandom {
public:
    explicit ArtRandom(std::uint64_t seed) : state_(seed) {}

    // Seeds from a name and a number, e.g. ("male", 12).
    static ArtRandom For(std::string_view name, std::uint64_t number) {
        std::uint64_t h = 1469598103934665603ull;  // FNV-1a over the name
        for (char c : name) {
            h ^= static_cast<unsigned char>(c);
            h *= 1099511628211ull;
        }
        return ArtRandom(Mix(h ^ Mix(number + 0x9E3779B97F4A7C15ull)));
    }

    std::uint64_t Next() {
        state_ += 0x9E3779B97F4A7C15ull;
        return Mix(state_);
    }

    // Whole number in [low, high] (both included).
    int Range(int low, int high) {
        const auto span = static_cast<std::uint64_t>(high - low + 1);
        return low + static_cast<int>(Next() % span);
    }

    // Decimal in [0, 1).
    double Unit() { return static_cast<double>(Next() >> 11) * (1.0 / 9007199254740992.0); }

    double Between(double low, double high) { return low + (high - low) * Unit(); }

    bool Chance(double probability) { return Unit() < probability; }

    template <typename T, std::size_t N>
    const T& Pick(const T (&items)[N]) {
        return items[static_cast<std::size_t>(Range(0, static_cast<int>(N) - 1))];
    }

    // Index drawn with the given relative weights.
    template <std::size_t N>
    int Weighted(const double (&weights)[N]) {
        double total = 0.0;
        for (double w : weights) total += w;
        double r = Unit() * total;
        for (std::size_t i = 0; i < N; ++i) {
            if (r < weights[i]) return static_cast<int>(i);
            r -= weights[i];
        }
        return static_cast<int>(N) - 1;
    }

    static std::uint64_t Mix(std::uint64_t z) {
        z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ull;
        z = (z ^ (z >> 27)) * 0x94D049BB133111EBull;
        return z ^ (z >> 31);
    }

private:
    std::uint64_t state_;
};

}  // namespace artgen
