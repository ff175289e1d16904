#include "quests/UnitHoldButton.h"

#include <gtest/gtest.h>

// The long press of a party row, frame by frame on a simulated clock: the frame that brings the
// press counts, the hold is reached once, on the frame its time is up, and never by a finger
// lifted before.
TEST(UnitHoldButton, AHoldIsReachedOnTheFrameItsTimeIsUpAndOnlyOnce) {
    const struct {
        const char* name;
        float dt;
        float delay;
        int reachedAtFrame;
    } cases[] = {
        {"60 frames a second", 1.0f / 60.0f, 0.0f, 30},
        {"30 frames a second", 1.0f / 30.0f, 0.0f, 15},
        {"10 frames a second", 0.1f, 0.0f, 5},
        {"a frame longer than the hold", 0.75f, 0.0f, 1},
        {"after a delay of 0.2 s", 1.0f / 60.0f, 0.2f, 42},
    };
    for (const auto& c : cases) {
        UnitHoldButton hold;
        hold.delay = c.delay;
        hold.Press();
        int reached = 0;
        for (int frame = 1; frame <= 200; ++frame) {
            if (!hold.Tick(c.dt)) continue;
            EXPECT_EQ(frame, c.reachedAtFrame) << c.name;
            ++reached;
        }
        EXPECT_EQ(reached, 1) << c.name;
        EXPECT_TRUE(hold.Reached()) << c.name;
        EXPECT_FALSE(hold.IsHolding()) << c.name;
    }
}

TEST(UnitHoldButton, LiftingTheFingerBeforeTheTimeCancelsAndANewPressStartsAgain) {
    constexpr float dt = 1.0f / 60.0f;
    UnitHoldButton hold;
    EXPECT_EQ(hold.holdTime, 0.5f);
    EXPECT_EQ(hold.delay, 0.0f);
    EXPECT_FALSE(hold.Tick(dt)) << "nothing is held before a press";

    hold.Press();
    for (int frame = 1; frame <= 29; ++frame) EXPECT_FALSE(hold.Tick(dt)) << frame;
    hold.Release();
    for (int frame = 1; frame <= 60; ++frame) EXPECT_FALSE(hold.Tick(dt)) << "lifted, frame " << frame;
    EXPECT_FALSE(hold.Reached());

    // The 29 frames held before do not count towards the next press.
    hold.Press();
    for (int frame = 1; frame <= 29; ++frame) EXPECT_FALSE(hold.Tick(dt)) << frame;
    EXPECT_TRUE(hold.Tick(dt));
    EXPECT_TRUE(hold.Reached());
    hold.Forget();
    EXPECT_FALSE(hold.Reached());

    // A paused clock (a step of 0 or less) holds nothing.
    hold.Press();
    for (int frame = 1; frame <= 100; ++frame) EXPECT_FALSE(hold.Tick(frame % 2 == 0 ? 0.0f : -1.0f));
    EXPECT_TRUE(hold.IsHolding());
}
