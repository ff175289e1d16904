#pragma once
#include <cstdint>
#include <limits>

// A running amount of gold changed by another: the sum stops at the ends of a whole number
// instead of wrapping round, so that a damaged save holding an amount near them can never turn
// a gain into a loss (or a loss into a gain). Costs are passed negated, as 64-bit numbers.
constexpr int GoldSum(int amount, std::int64_t change) {
    constexpr std::int64_t lowest = std::numeric_limits<int>::min();
    constexpr std::int64_t highest = std::numeric_limits<int>::max();
    const std::int64_t sum = std::int64_t{amount} + change;
    return static_cast<int>(sum < lowest ? lowest : sum > highest ? highest : sum);
}
