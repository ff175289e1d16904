/*
 * Checks that GoldSum adds a 64-bit change to an int amount and holds the result within INT_MIN
 * and INT_MAX.
 */
#include "core/GoldSum.h"

#include <gtest/gtest.h>

#include <climits>
#include <cstdint>

TEST(GoldSumTest, AddsExactlyAndStopsAtTheEndsOfAWholeNumber) {
    // INT_MAX - 10 plus 298 would pass the top by 288, so INT_MAX is expected.
    const struct {
        int amount;
        std::int64_t change;
        int sum;
    } cases[] = {
        {120, 30, 150},
        {-249, -24, -273},
        {0, -std::int64_t{INT_MAX}, -INT_MAX},
        {INT_MAX - 10, 298, INT_MAX},
        {INT_MAX, INT_MAX, INT_MAX},
        {INT_MIN + 100, -249, INT_MIN},
        {INT_MIN, -std::int64_t{INT_MAX}, INT_MIN},
        {INT_MIN, INT_MAX, -1},
        {INT_MAX, -std::int64_t{INT_MAX}, 0},
    };
    for (const auto& c : cases) EXPECT_EQ(GoldSum(c.amount, c.change), c.sum) << c.amount << " + " << c.change;
}
