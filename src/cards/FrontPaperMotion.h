#pragma once

// The numbers behind a swiped card, as pure functions of the card's offset in screen pixels
// and the screen width in pixels. The half width is the screen width halved in whole pixels.
// The "screen" of a swipe is the game's portrait frame (SwipeScreenWidth): on a wide window
// the finger travels as far as on a phone to decide.
namespace FrontPaperMotion {

// The front card tilts up to this many degrees as it is dragged towards a screen edge.
inline constexpr float MAX_TILT = 30.0f;
// The front card darkens up to this alpha of its black tint while dragged.
inline constexpr float MAX_DRAG_TINT = 0.5f;
// A release at least this fraction of the screen width from where the drag began decides.
inline constexpr float DECISION_FRACTION = 0.2f;
// The card behind rests at this scale, under a tint of 215 / 255.
inline constexpr float SECOND_INITIAL_SCALE = 0.6f;
inline constexpr float SECOND_INITIAL_TINT = 215.0f / 255.0f;
// The second card counts as resting while its scale is this close to its resting scale.
inline constexpr float SECOND_SCALE_TOLERANCE = 0.025f;

// The fly-away after a decision: slower from rest, quicker once the card is already tilted.
inline constexpr float SWIPE_AWAY_DURATION = 0.4f;
inline constexpr float SWIPE_AWAY_DURATION_TILTED = 0.3f;
inline constexpr float SWIPE_AWAY_TILT = 30.0f;
inline constexpr float SWIPE_AWAY_TINT = 0.85f;
inline constexpr float SWIPE_AWAY_DISTANCE_FACTOR = 1.2f;

// A short drag lets the card spring back to the middle this quickly, easing out.
inline constexpr float SPRING_BACK_DURATION = 0.15f;

// The stamp a drag shows on the card (what a release will do) grows to this strength until
// the drag reaches the deciding distance, then snaps to full strength.
inline constexpr float STAMP_UNDECIDED_ALPHA = 0.6f;
// The snap: the stamp lands from this scale, over this time.
inline constexpr float STAMP_SNAP_SCALE = 1.18f;
inline constexpr float STAMP_SNAP_DURATION = 0.1f;

// The shake of a refused card.
inline constexpr float SHAKE_DURATION = 0.2f;
inline constexpr float SHAKE_MAGNITUDE = 0.05f;
// The shake's world unit, in reference units: a tenth of the frame's height, so that 0.05 of
// it is a small but plain jolt (about ten pixels on a phone).
inline constexpr float SHAKE_WORLD_UNIT = 192.0f;

int HalfWidth(int screenWidth);

// 3t^2 - 2t^3 for t clamped to [0, 1].
float SmoothStep(float t);

// Degrees, counter-clockwise positive: a card pulled left (or not at all) leans left.
float TiltAngle(float offsetPixels, int screenWidth);
// Alpha of the front card's tint; unchanged (the caller keeps the old value) at offset 0.
float DragTintAlpha(float offsetPixels, int screenWidth);
// Whether a release this far (pixels, either way) from the drag's start decides the card.
bool IsDecisiveRelease(float distancePixels, int screenWidth);
// The strength of the drag's stamp at this offset: growing with the drag, full once a release
// there would decide; 0 at rest.
float StampAlpha(float offsetPixels, int screenWidth);

// The second card while the front card stands at frontOffsetPixels (not 0).
float SecondPaperScale(float frontOffsetPixels, int screenWidth);
float SecondPaperTintAlpha(float frontOffsetPixels, int screenWidth);

// Where the decided card flies to, in screen pixels from the deck's centre: beyond the edge
// on its side, 1.2 x (screen width + its horizontal scale).
float SwipeAwayTarget(bool swipeLeft, int screenWidth, float cardScaleX);
// Its final tilt: leaning outwards, +30 degrees to the left, -30 to the right.
float SwipeAwayRotation(bool swipeLeft);
float SwipeAwayDuration(float currentRotation);

} // namespace FrontPaperMotion
