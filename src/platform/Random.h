#pragma once
#include <cstdint>

// The game's one random source. Every draw goes through it, so a seed replays a run
// identically on every machine: the generator is PCG32 (XSH-RR, 64-bit state) and every
// mapping to a range is our own, unbiased and independent of the standard library.
class Random {
public:
    // Restarts the sequence from this seed.
    static void Seed(std::uint64_t seed);
    // A whole number in [lo, hi): lower bound included, upper bound excluded.
    // Gives lo when hi <= lo.
    static int Range(int lo, int hi);
    // A number in [lo, hi], both ends included (the bounds may come in either order).
    static float Range(float lo, float hi);
    // A number in [0, 1], both ends included.
    static float Value();
    // The next raw 32-bit output.
    static std::uint32_t NextUInt();

    // How Value maps a raw output to [0, 1]: its top 24 bits over 2^24 - 1, so 0 gives 0 and
    // 0xFFFFFFFF gives exactly 1.
    static float UnitFromBits(std::uint32_t bits);
};
