#include "platform/Random.h"

#include <algorithm>

namespace {
// PCG32, XSH-RR variant: 64-bit linear congruential state, 32-bit permuted output.
class Pcg32 {
public:
    explicit Pcg32(std::uint64_t seed) { Seed(seed); }

    void Seed(std::uint64_t seed) {
        state_ = 0;
        Next();
        state_ += seed;
        Next();
    }

    std::uint32_t Next() {
        const std::uint64_t old = state_;
        state_ = old * kMultiplier + kIncrement;
        const auto xorShifted = static_cast<std::uint32_t>(((old >> 18u) ^ old) >> 27u);
        const auto rotation = static_cast<std::uint32_t>(old >> 59u);
        return (xorShifted >> rotation) | (xorShifted << ((32u - rotation) & 31u));
    }

private:
    static constexpr std::uint64_t kMultiplier = 6364136223846793005ULL;
    static constexpr std::uint64_t kIncrement = 1442695040888963407ULL;  // odd: a full period
    std::uint64_t state_ = 0;
};

Pcg32& Generator() {
    static Pcg32 generator(0);
    return generator;
}

constexpr std::uint32_t kValueSteps = (1u << 24) - 1;  // 24 bits: every step exact in a float
}  // namespace

void Random::Seed(std::uint64_t seed) { Generator().Seed(seed); }

std::uint32_t Random::NextUInt() { return Generator().Next(); }

int Random::Range(int lo, int hi) {
    if (hi <= lo) return lo;
    const auto span = static_cast<std::uint32_t>(static_cast<std::int64_t>(hi) - static_cast<std::int64_t>(lo));
    // Rejecting the lowest (2^32 mod span) outputs leaves a whole number of copies of every
    // remainder, so each result in the range is equally likely.
    const std::uint32_t threshold = (0u - span) % span;
    std::uint32_t draw = Generator().Next();
    while (draw < threshold) draw = Generator().Next();
    return static_cast<int>(static_cast<std::int64_t>(lo) + static_cast<std::int64_t>(draw % span));
}

float Random::UnitFromBits(std::uint32_t bits) {
    // 2^24 evenly spaced values from 0 to 1, both ends included and exactly representable.
    return static_cast<float>(bits >> 8) / static_cast<float>(kValueSteps);
}

float Random::Value() { return UnitFromBits(Generator().Next()); }

float Random::Range(float lo, float hi) {
    const float fraction = Value();
    if (fraction == 1.0f) return hi;
    const float value = lo + (hi - lo) * fraction;
    // Rounding must not step outside the bounds.
    return std::clamp(value, std::min(lo, hi), std::max(lo, hi));
}
