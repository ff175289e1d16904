/*
 * Turns a card's sideways offset into its tilt, darkness and stamp strength and into the look of
 * the card behind it, and sets the target, tilt and time of the flight after a decision. No state
 * is kept, so equal arguments give equal results. Tilt and both cards' tints measure the offset
 * against half the width through Reach, while the decision and the stamp share one threshold on
 * the full width.
 */
#include "cards/FrontPaperMotion.h"

#include <algorithm>
#include <cmath>

namespace FrontPaperMotion {

int HalfWidth(int screenWidth) { return screenWidth / 2; }

float SmoothStep(float t) {
    t = std::clamp(t, 0.0f, 1.0f);
    return t * t * (3.0f - 2.0f * t);
}

namespace {
// How far towards the edge the card is: |offset| / half width (unclamped). A degenerate
// screen counts every offset as all the way.
float Reach(float offsetPixels, int screenWidth) {
    const int half = HalfWidth(screenWidth);
    if (half <= 0) return offsetPixels == 0.0f ? 0.0f : 1.0f;
    return std::fabs(offsetPixels) / static_cast<float>(half);
}
} // namespace

float TiltAngle(float offsetPixels, int screenWidth) {
    const float angle = std::clamp(Reach(offsetPixels, screenWidth), 0.0f, 1.0f) * MAX_TILT;
    // The sign opposes the offset: at width 1080, 270 pixels right is half the reach and gives -15
    // degrees.
    return offsetPixels <= 0.0f ? angle : -angle;
}

float DragTintAlpha(float offsetPixels, int screenWidth) {
    return MAX_DRAG_TINT * SmoothStep(Reach(offsetPixels, screenWidth));
}

bool IsDecisiveRelease(float distancePixels, int screenWidth) {
    // A release exactly on the threshold decides: 216 pixels at width 1080.
    return !(distancePixels < DECISION_FRACTION * static_cast<float>(screenWidth));
}

float StampAlpha(float offsetPixels, int screenWidth) {
    if (offsetPixels == 0.0f) return 0.0f;
    const float distance = std::fabs(offsetPixels);
    // A width of zero also ends here, which keeps the division below from a zero divisor. At width
    // 1080, 108 pixels falls through and gives 0.3.
    if (IsDecisiveRelease(distance, screenWidth)) return 1.0f;
    const float deciding = DECISION_FRACTION * static_cast<float>(screenWidth);
    return STAMP_UNDECIDED_ALPHA * distance / deciding;
}

float SecondPaperScale(float frontOffsetPixels, int screenWidth) {
    const float t = SmoothStep(Reach(frontOffsetPixels, screenWidth));
    // At half reach the smooth step is 0.5, so the scale is 0.8; from full reach on it stays 1.
    return SECOND_INITIAL_SCALE + (1.0f - SECOND_INITIAL_SCALE) * t;
}

float SecondPaperTintAlpha(float frontOffsetPixels, int screenWidth) {
    const float t = SmoothStep(Reach(frontOffsetPixels, screenWidth));
    return (1.0f - t) * 215.0f / 255.0f;
}

float SwipeAwayTarget(bool swipeLeft, int screenWidth, float cardScaleX) {
    const float distance = SWIPE_AWAY_DISTANCE_FACTOR * (static_cast<float>(screenWidth) + cardScaleX);
    return swipeLeft ? -distance : distance;
}

float SwipeAwayRotation(bool swipeLeft) { return swipeLeft ? SWIPE_AWAY_TILT : -SWIPE_AWAY_TILT; }

float SwipeAwayDuration(float currentRotation) {
    return currentRotation != 0.0f ? SWIPE_AWAY_DURATION_TILTED : SWIPE_AWAY_DURATION;
}

} // namespace FrontPaperMotion
