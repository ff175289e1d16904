#pragma once
#include "cards/PaperCard.h"
#include "platform/Geometry.h"
#include "platform/Node.h"
#include "platform/Routine.h"
#include "platform/Tween.h"

// The front card's behaviour: the card follows the finger sideways, tilts and darkens as it
// goes, and on release either counts as a decision (right accepts, left rejects) or springs
// back. The behaviour takes the card's press and drag events while it lives and gives them
// back when it goes.
//
// Distances are measured in screen pixels, as the finger moves; the card's position is kept in
// the scene's reference units and converted with the scene's scale.
class FrontPaper {
public:
    explicit FrontPaper(PaperCard& card);
    ~FrontPaper();
    FrontPaper(const FrontPaper&) = delete;
    FrontPaper& operator=(const FrontPaper&) = delete;

    void OnPointerDown(const PointerEvent& event);
    void OnBeginDrag(const PointerEvent& event);
    void OnDrag(const PointerEvent& event);
    void OnEndDrag(const PointerEvent& event);
    // The ← / → key: the card is decided as by a drag past the deciding distance, with its tilt,
    // tint and stamp (and the stamp's knock), and flies from there.
    void OnSideKey(bool right);

    // Puts the card back in the middle, upright and clear: with a shake at once when a decision
    // was refused, or springing back with a quick ease-out after a short drag.
    void SwipeUnsuccessful(bool shake);
    // The card is on its way back after a short drag.
    bool IsSpringingBack() const { return springBack_.IsActive(); }
    // Decides the card as if swiped right / left.
    void ForceAcceptSwipe();
    void ForceRejectSwipe();
    bool IsSwipeLeft() const { return swipeLeft; }

    // Jiggles the object around where it stands for `duration` seconds, by up to `magnitude`
    // world units each way, then puts it back.
    static Routine ShakeObject(Node& object, float duration, float magnitude);
    // A shake is running.
    bool IsShaking() const { return shake_.IsRunning(); }

    PaperCard& Card() const { return card_; }

    // The card's local position when the current drag began (reference units).
    Vec2 initialPosition;
    // Pixels between the last release and initialPosition.
    float distanceMoved = 0.0f;
    // The last decision was a left swipe (reject).
    bool swipeLeft = false;

private:
    // Hands the decision (swipeLeft) to the card's handler. A decision abandoned with a game
    // error puts the card back before the error goes on.
    void Decide();
    // The card's horizontal offset from initialPosition, in screen pixels.
    float OffsetPixels() const;
    // The drag's stamp for this offset, snapping (with a knock) as it crosses the deciding
    // distance.
    void ShowStamp(float offsetPixels);
    void SpringBack();
    void StopSpringBack();

    PaperCard& card_;
    RoutineHandle shake_;
    TweenHandle springBack_;
    // The stamp is at full strength: the drag is past the deciding distance.
    bool stampDecided_ = false;
};

// Screen pixels per reference unit and the width in pixels of the game's portrait frame in the
// running scene (1 and 1080 without one): the drag's distances are measured on the frame, so a
// wide window does not ask for a longer swipe.
float SwipeScreenScale();
int SwipeScreenWidth();
// The whole window's width in pixels (where a decided card must fly to be out of sight).
int SwipeWindowWidth();
