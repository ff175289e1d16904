#include "tutorial/TutorialPointer.h"

#include <gtest/gtest.h>

#include <array>
#include <cmath>

#include "../TestFrames.h"
#include "platform/Routine.h"
#include "platform/Time.h"

namespace {

// A hand under a parent on a scheduler of its own, driven frame by frame on the simulated clock.
class TutorialPointerTest : public ::testing::Test {
protected:
    void SetUp() override {
        Time::Reset();
        Routines::Install(&scheduler);
    }
    void TearDown() override {
        scheduler.StopAll();
        Routines::Install(nullptr);
        Time::Reset();
    }
    // The hand's rectangle in the path's terms: (min x, min y, max x, max y), y measured upwards.
    std::array<float, 4> Corners() const {
        return {hand.anchorMin.x, 1.0f - hand.anchorMax.y, hand.anchorMax.x, 1.0f - hand.anchorMin.y};
    }

    RoutineScheduler scheduler;
    Node parent{"Test.parent"};
    Node& hand = parent.Add<Node>("Test.hand");
};

void ExpectCorners(const std::array<float, 4>& actual, Vec2 min, Vec2 max, float tolerance = 1e-4f) {
    EXPECT_NEAR(actual[0], min.x, tolerance);
    EXPECT_NEAR(actual[1], min.y, tolerance);
    EXPECT_NEAR(actual[2], max.x, tolerance);
    EXPECT_NEAR(actual[3], max.y, tolerance);
}

int FramesOf(float seconds) { return static_cast<int>(std::lround(seconds / TestFrames::Step)); }

TEST_F(TutorialPointerTest, EachHandGlidesFromItsStartToItsEndRestsAndLoops) {
    struct Case {
        const char* name;
        PointerPath path;
    };
    for (const Case& c : {Case{"HandLRAnim", PointerPaths::HandLRAnim}, Case{"HandQuestAnim", PointerPaths::HandQuestAnim},
                          Case{"HandQuestStartAnim", PointerPaths::HandQuestStartAnim},
                          Case{"HandQuestUnitListAnim", PointerPaths::HandQuestUnitListAnim}}) {
        SCOPED_TRACE(c.name);
        Time::Reset();
        TutorialPointer pointer(hand, c.path, true);
        pointer.StartAnim();
        ExpectCorners(Corners(), c.path.startMinAnchor, c.path.startMaxAnchor);

        // A quarter of a second in, the corners have moved that share of the way, linearly.
        TestFrames::RunFrames(15);
        const float t = 0.25f / c.path.duration;
        const Vec2 min = c.path.startMinAnchor + (c.path.endMinAnchor - c.path.startMinAnchor) * t;
        const Vec2 max = c.path.startMaxAnchor + (c.path.endMaxAnchor - c.path.startMaxAnchor) * t;
        ExpectCorners(Corners(), min, max);

        // At the end it rests there for the loop delay, then starts over.
        const int rest = FramesOf(c.path.loopDelay);
        TestFrames::RunFrames(FramesOf(c.path.duration) - 15 + rest / 2);
        ExpectCorners(Corners(), c.path.endMinAnchor, c.path.endMaxAnchor);
        TestFrames::RunFrames(rest - rest / 2 + 1);
        const float oneFrame = TestFrames::Step / c.path.duration * 0.7f;
        ExpectCorners(Corners(), c.path.startMinAnchor, c.path.startMaxAnchor, oneFrame);
        pointer.StopAllAnim();
    }
}

TEST_F(TutorialPointerTest, StoppingLeavesTheHandWhereItWasAndCancelsTheRest) {
    TutorialPointer pointer(hand, PointerPaths::HandLRAnim, true);
    pointer.StartAnim();
    TestFrames::RunSeconds(0.3);
    pointer.StopAllAnim();
    const auto stoppedAt = Corners();
    TestFrames::RunSeconds(2.0);
    EXPECT_EQ(Corners(), stoppedAt);
    EXPECT_FALSE(pointer.IsRunning());
}

TEST_F(TutorialPointerTest, AHiddenScreenHandStaysStillWhileTheSwipeHandRunsHidden) {
    hand.visible = false;
    TutorialPointer screenHand(hand, PointerPaths::HandQuestStartAnim, false);
    screenHand.StartAnim();
    EXPECT_FALSE(screenHand.IsRunning());

    TutorialPointer swipeHand(hand, PointerPaths::HandLRAnim, true);
    swipeHand.StartAnim();
    EXPECT_TRUE(swipeHand.IsRunning());
}

} // namespace
