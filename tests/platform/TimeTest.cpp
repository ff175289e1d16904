/*
 * Checks how Time adds up frame steps, and that a negative or non-finite step adds a frame but no
 * time.
 */
#include "platform/Time.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

namespace {
class TimeTest : public ::testing::Test {
protected:
    // The clock is static state shared by all tests, so it is cleared on both sides of each one.
    void SetUp() override { Time::Reset(); }
    void TearDown() override { Time::Reset(); }
};
}  // namespace

TEST_F(TimeTest, FramesAddUpToGameTime) {
    EXPECT_EQ(Time::Now(), 0.0);
    EXPECT_EQ(Time::Delta(), 0.0f);
    for (int i = 0; i < 60; ++i) Time::Advance(1.0f / 60.0f);
    EXPECT_NEAR(Time::Now(), 1.0, 1e-6);
    EXPECT_EQ(Time::Delta(), 1.0f / 60.0f);
    EXPECT_EQ(Time::FrameCount(), 60);
    Time::Reset();
    EXPECT_EQ(Time::Now(), 0.0);
    EXPECT_EQ(Time::FrameCount(), 0);
}

TEST_F(TimeTest, ABrokenStepCountsAsAFrameOfNoTime) {
    for (float broken : {-0.5f, std::numeric_limits<float>::quiet_NaN(), std::numeric_limits<float>::infinity()}) {
        Time::Advance(0.25f);
        Time::Advance(broken);
        EXPECT_EQ(Time::Delta(), 0.0f) << broken;
    }
    // Three good steps of 0.25 add up exactly in binary, so equality is safe here; the three
    // broken ones still count, making six frames.
    EXPECT_EQ(Time::Now(), 0.75);
    EXPECT_EQ(Time::FrameCount(), 6);
}
