#pragma once
#include <string>

#include "platform/Geometry.h"
#include "platform/Node.h"
#include "platform/Routine.h"

// Where a pointing hand goes and how fast: the corners of its rectangle at the start and at the
// end of one loop, as fractions of its parent measured from the parent's lower-left corner (x to
// the right, y upwards), the seconds from start to end, and the rest before the next loop.
struct PointerPath {
    Vec2 startMinAnchor;
    Vec2 startMaxAnchor;
    Vec2 endMinAnchor;
    Vec2 endMaxAnchor;
    float duration = 0.75f;
    float loopDelay = 0.35f;
};

// The four hands of the first day: over the practice cards (swipe), the party slot of the
// practice quest, the start button of the practice party screen and the tutorial adventurer's row.
namespace PointerPaths {
inline constexpr PointerPath HandLRAnim{{0.05f, 0.15f}, {0.3f, 0.4f}, {0.7f, 0.15f}, {0.95f, 0.4f}, 0.75f, 0.35f};
inline constexpr PointerPath HandQuestAnim{{0.35f, 0.34f}, {0.6f, 0.58f}, {0.25f, 0.34f}, {0.5f, 0.58f}, 0.75f, 0.35f};
inline constexpr PointerPath HandQuestStartAnim{{0.5f, 0.15f}, {0.9f, 0.35f}, {0.5f, 0.1f}, {0.9f, 0.3f}, 0.5f, 0.35f};
inline constexpr PointerPath HandQuestUnitListAnim{{0.3f, 0.2f}, {0.7f, 0.4f}, {0.3f, 0.25f}, {0.7f, 0.45f}, 0.5f, 0.35f};
} // namespace PointerPaths

// A looping pointing hand: it jumps to the start rectangle, glides linearly to the end one over
// the path's duration, rests, and goes again until stopped; stopped, it stays where it was.
//
// A hand that only shows where to tap inside a screen (`runsHidden` false) does not start while
// it is hidden, so a hand never moves unseen under a closed screen; the swipe hand starts
// regardless, as the script shows it only afterwards.
class TutorialPointer {
public:
    TutorialPointer(Node& hand, PointerPath path, bool runsHidden) : hand_(hand), path_(path), runsHidden_(runsHidden) {}
    ~TutorialPointer() { loop_.Stop(); }
    TutorialPointer(const TutorialPointer&) = delete;
    TutorialPointer& operator=(const TutorialPointer&) = delete;

    void StartAnim();
    void StopAllAnim() { loop_.Stop(); }
    bool IsRunning() const { return loop_.IsRunning(); }

    // Puts the hand's rectangle at t (0 at the start, 1 at the end; clamped) along the path.
    void PlaceAt(float t);
    const PointerPath& Path() const { return path_; }
    Node& Hand() const { return hand_; }

private:
    Routine Loop();

    Node& hand_;
    PointerPath path_;
    bool runsHidden_;
    RoutineHandle loop_;
};
