/*
 * Checks the pure functions that turn a front card's horizontal drag offset and the screen width
 * into its release decision, tilt, tints, the scale of the card behind, and the fly-off. Tables
 * pair inputs with expected results, and a failing row prints its input. No state is shared, so
 * the tests can run in any order.
 */
#include <gtest/gtest.h>

#include "cards/FrontPaperMotion.h"

namespace {

using namespace FrontPaperMotion;

TEST(FrontPaperMotion, ReleaseDecidesFromAFifthOfTheScreenWidth) {
    // The limit is inclusive and scales with the width: 1080 / 5 = 216 decides, 215.99 does not.
    struct Case {
        float distance;
        int width;
        bool decides;
    } cases[] = {
        {215.0f, 1080, false}, {216.0f, 1080, true}, {215.99f, 1080, false}, {0.0f, 1080, false},
        {1080.0f, 1080, true}, {107.0f, 540, false}, {108.0f, 540, true},    {287.0f, 1440, false},
        {288.0f, 1440, true},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(IsDecisiveRelease(c.distance, c.width), c.decides) << c.distance << " px of " << c.width;
    }
}

TEST(FrontPaperMotion, TiltLeansTowardsTheSideAndStopsAtThirtyDegrees) {
    // The angle is the offset over the half width, held to -1 ... 1, times -30: 270 / 540 gives
    // -15, and 900 stays at -30.
    struct Case {
        float offset;
        float angle;
    } cases[] = {
        {0.0f, 0.0f},     {540.0f, -30.0f}, {-540.0f, 30.0f}, {270.0f, -15.0f},
        {-270.0f, 15.0f}, {900.0f, -30.0f}, {-5000.0f, 30.0f},
    };
    for (const auto& c : cases) EXPECT_FLOAT_EQ(TiltAngle(c.offset, 1080), c.angle) << c.offset;
}

TEST(FrontPaperMotion, TintAndSecondCardFollowTheSmoothStep) {
    // offset (pixels on a 1080 screen), front tint, second card scale, second card tint.
    struct Case {
        // With t = |offset| / 540 capped at 1, the step is t * t * (3 - 2t): 135 gives t = 0.25
        // and 0.0625 * 2.5 = 0.15625.
        float offset;
        float frontTint;
        float secondScale;
        float secondTint;
    } cases[] = {
        {540.0f, 0.5f, 1.0f, 0.0f},
        {-540.0f, 0.5f, 1.0f, 0.0f},
        {270.0f, 0.25f, 0.8f, 0.5f * 215.0f / 255.0f},
        {135.0f, 0.5f * 0.15625f, 0.6f + 0.4f * 0.15625f, (1.0f - 0.15625f) * 215.0f / 255.0f},
        {2000.0f, 0.5f, 1.0f, 0.0f},
    };
    for (const auto& c : cases) {
        EXPECT_NEAR(DragTintAlpha(c.offset, 1080), c.frontTint, 1e-6f) << c.offset;
        EXPECT_NEAR(SecondPaperScale(c.offset, 1080), c.secondScale, 1e-6f) << c.offset;
        EXPECT_NEAR(SecondPaperTintAlpha(c.offset, 1080), c.secondTint, 1e-6f) << c.offset;
    }
    // Inputs outside 0 ... 1 are clamped; the bare cubic would give 5 at -1.
    EXPECT_FLOAT_EQ(SmoothStep(-1.0f), 0.0f);
    EXPECT_FLOAT_EQ(SmoothStep(2.0f), 1.0f);
    // A tiny pull barely moves the card behind from its rest.
    EXPECT_NEAR(SecondPaperScale(1.0f, 1080), SECOND_INITIAL_SCALE, 1e-4f);
    EXPECT_NEAR(SecondPaperTintAlpha(1.0f, 1080), SECOND_INITIAL_TINT, 1e-4f);
}

TEST(FrontPaperMotion, HalfWidthIsWholePixels) {
    EXPECT_EQ(HalfWidth(1081), 540);
    // 270 of 540 is halfway; on a 1081 screen it is the same, as the half width is 540.
    EXPECT_FLOAT_EQ(TiltAngle(270.0f, 1081), -15.0f);
}

TEST(FrontPaperMotion, SwipeAwayFliesPastTheEdgeFasterWhenTilted) {
    // The target is 1.2 times the width plus one, negative when the flag is true.
    EXPECT_NEAR(SwipeAwayTarget(false, 1080, 1.0f), 1.2f * 1081.0f, 1e-3f);
    EXPECT_NEAR(SwipeAwayTarget(true, 1080, 1.0f), -1.2f * 1081.0f, 1e-3f);
    EXPECT_FLOAT_EQ(SwipeAwayRotation(true), 30.0f);
    EXPECT_FLOAT_EQ(SwipeAwayRotation(false), -30.0f);
    // Only a rotation of exactly zero takes 0.4; -0.0f compares equal to zero, while 0.001 already
    // takes 0.3.
    struct Case {
        float rotation;
        float duration;
    } cases[] = {{0.0f, 0.4f}, {-0.0f, 0.4f}, {0.001f, 0.3f}, {-15.0f, 0.3f}, {30.0f, 0.3f}};
    for (const auto& c : cases) EXPECT_FLOAT_EQ(SwipeAwayDuration(c.rotation), c.duration) << c.rotation;
}

} // namespace
