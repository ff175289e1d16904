/*
 * Checks one generator shared by the whole process, from its raw 32-bit numbers to the integer
 * range, the unit value and the decimal range built on them. Every draw moves the shared state on,
 * so a result depends on the seed and on all draws since. The tests pin exact values first and
 * then check bounds, spread and odd ranges.
 */
#include "platform/Random.h"

#include <gtest/gtest.h>

#include <climits>
#include <set>
#include <vector>

namespace {
// Seeds before each test, so the checks on spread and coverage see the same numbers at every run,
// whatever ran before.
class RandomTest : public ::testing::Test {
protected:
    void SetUp() override { Random::Seed(42); }
};
}  // namespace

// These numbers pin the generator and its range mapping: a replay of a recorded run depends
// on them, so a change here must be a deliberate one.
TEST_F(RandomTest, FixedSeedGivesTheRecordedFirstValues) {
    const std::vector<std::uint32_t> raw = {Random::NextUInt(), Random::NextUInt(), Random::NextUInt(),
                                            Random::NextUInt()};
    EXPECT_EQ(raw, (std::vector<std::uint32_t>{3270867926u, 1795671209u, 1924641435u, 1143034755u}));

    // The same raw numbers again, now mapped: 3270867926 gives 26 and 1795671209 gives 9, the
    // remainders by 100.
    Random::Seed(42);
    std::vector<int> dice;
    for (int i = 0; i < 6; ++i) dice.push_back(Random::Range(0, 100));
    EXPECT_EQ(dice, (std::vector<int>{26, 9, 35, 55, 57, 46}));

    Random::Seed(7);
    EXPECT_FLOAT_EQ(Random::Value(), 0.296501666f);
    EXPECT_FLOAT_EQ(Random::Value(), 0.978191972f);
    // Starts from the same first value: -2.5 + 0.2965 * 12.5 is about 1.206.
    Random::Seed(7);
    EXPECT_FLOAT_EQ(Random::Range(-2.5f, 10.0f), 1.20627093f);
}

TEST_F(RandomTest, SameSeedReplaysAMixOfDrawsAndAnotherSeedDoesNot) {
    auto draw = [](std::uint64_t seed) {
        Random::Seed(seed);
        std::vector<float> out;
        for (int i = 0; i < 50; ++i) {
            // The upper bound grows with each step, so the replay covers many spans, not just one.
            out.push_back(static_cast<float>(Random::Range(0, 7 + i)));
            out.push_back(Random::Value());
            out.push_back(Random::Range(1.0f, 2.0f));
        }
        return out;
    };
    EXPECT_EQ(draw(123456789), draw(123456789));
    EXPECT_NE(draw(123456789), draw(123456790));
}

TEST_F(RandomTest, IntegerRangeIncludesLowerBoundAndExcludesUpperBound) {
    struct Case {
        int lo, hi;
    };
    for (const Case c : {Case{0, 3}, Case{-3, 3}, Case{10, 11}, Case{-100, -95}}) {
        std::set<int> seen;
        for (int i = 0; i < 2000; ++i) {
            const int v = Random::Range(c.lo, c.hi);
            ASSERT_GE(v, c.lo);
            ASSERT_LT(v, c.hi);
            seen.insert(v);
        }
        // With the bounds held above, a full count means each value came up: -3 to 3 gives the six
        // values -3 to 2.
        EXPECT_EQ(static_cast<int>(seen.size()), c.hi - c.lo) << c.lo << ".." << c.hi;
    }
}

TEST_F(RandomTest, EmptyOrReversedIntegerRangeGivesTheLowerBound) {
    EXPECT_EQ(Random::Range(5, 5), 5);
    EXPECT_EQ(Random::Range(5, 2), 5);
    // Here the distance between the bounds does not fit an int, so the order has to be settled
    // without a plain signed subtraction.
    EXPECT_EQ(Random::Range(INT_MAX, INT_MIN), INT_MAX);
}

TEST_F(RandomTest, WidestIntegerRangeStaysInBounds) {
    for (int i = 0; i < 1000; ++i) {
        // The span is 4294967295, which fits 32 bits only unsigned. The lower bound needs no
        // check, as no int lies below it.
        const int v = Random::Range(INT_MIN, INT_MAX);
        ASSERT_LT(v, INT_MAX);
    }
    EXPECT_EQ(Random::Range(INT_MAX - 1, INT_MAX), INT_MAX - 1);
}

TEST_F(RandomTest, IntegerRangeIsEvenlySpread) {
    // A mapping that favoured low remainders would show here.
    constexpr int kDraws = 60000;
    int counts[6] = {};
    for (int i = 0; i < kDraws; ++i) ++counts[Random::Range(0, 6)];
    for (int count : counts) {
        // 10000 of each are expected, give or take 1000; chance alone strays by roughly 91.
        EXPECT_NEAR(count, kDraws / 6, kDraws / 60);
    }
}

TEST_F(RandomTest, UnitValueIncludesBothEnds) {
    EXPECT_EQ(Random::UnitFromBits(0u), 0.0f);
    EXPECT_EQ(Random::UnitFromBits(0xFFFFFFFFu), 1.0f);
    // The top 24 bits, 0x800000, over 2^24 - 1. Dividing by the largest 24-bit number is what lets
    // all ones reach exactly 1, and a float holds both numbers exactly.
    EXPECT_EQ(Random::UnitFromBits(0x80000000u), 8388608.0f / 16777215.0f);
    float lowest = 1.0f, highest = 0.0f;
    for (int i = 0; i < 10000; ++i) {
        const float v = Random::Value();
        lowest = std::min(lowest, v);
        highest = std::max(highest, v);
    }
    EXPECT_GE(lowest, 0.0f);
    EXPECT_LE(highest, 1.0f);
    EXPECT_LT(lowest, 0.01f);
    EXPECT_GT(highest, 0.99f);
}

TEST_F(RandomTest, DecimalRangeStaysWithinBothBoundsInEitherOrder) {
    struct Case {
        float lo, hi;
    };
    // Reversed bounds are valid for decimals: 10 to 2 draws from between them, where the integer
    // range would give its first bound.
    for (const Case c : {Case{0.8f, 1.2f}, Case{-1.0f, 1.0f}, Case{10.0f, 2.0f}, Case{3.0f, 3.0f}}) {
        const float low = std::min(c.lo, c.hi), high = std::max(c.lo, c.hi);
        for (int i = 0; i < 2000; ++i) {
            const float v = Random::Range(c.lo, c.hi);
            ASSERT_GE(v, low);
            ASSERT_LE(v, high);
        }
    }
    EXPECT_EQ(Random::Range(3.0f, 3.0f), 3.0f);
}
