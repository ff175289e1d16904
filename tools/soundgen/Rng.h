#pragma once
// A small seeded random source so that every build writes the very same sounds.
#include <cstdint>

namespace soundgen {

class Rng {
public:
    explicit Rng(std::uint64_t seed) : state_(seed) {}

    // splitmix64: tiny, fast and good enough for noise.
    std::uint64_t Next() {
        std::uint64_t z = (state_ += 0x9E3779B97F4A7C15ull);
        z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ull;
        z = (z ^ (z >> 27)) * 0x94D049BB133111EBull;
        return z ^ (z >> 31);
    }

    // Uniform in [0, 1).
    float Uniform() { return static_cast<float>(Next() >> 40) / static_cast<float>(1u << 24); }

    // Uniform in [-1, 1).
    float Bipolar() { return Uniform() * 2.0f - 1.0f; }

private:
    std::uint64_t state_;
};

}  // namespace soundgen
