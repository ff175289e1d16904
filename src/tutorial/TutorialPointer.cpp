/*
 * Slides a hand between two rectangles by a repeating routine that adds up frame times and passes
 * the elapsed share of the duration to PlaceAt.
 */
#include "tutorial/TutorialPointer.h"

#include <algorithm>

#include "platform/Time.h"

void TutorialPointer::StartAnim() {
    if (!runsHidden_ && !hand_.IsVisibleInHierarchy()) return;
    loop_.Stop();
    loop_ = Routines::Start(Loop());
}

void TutorialPointer::PlaceAt(float t) {
    t = std::clamp(t, 0.0f, 1.0f);
    const Vec2 min = path_.startMinAnchor + (path_.endMinAnchor - path_.startMinAnchor) * t;
    const Vec2 max = path_.startMaxAnchor + (path_.endMaxAnchor - path_.startMaxAnchor) * t;
    // The path is measured upwards from the parent's foot; the screen's y runs down.
    hand_.anchorMin = {min.x, 1.0f - max.y};
    hand_.anchorMax = {max.x, 1.0f - min.y};
    hand_.offsetMin = {0.0f, 0.0f};
    hand_.offsetMax = {0.0f, 0.0f};
}

Routine TutorialPointer::Loop() {
    while (true) {
        PlaceAt(0.0f);
        float elapsed = 0.0f;
        while (elapsed < path_.duration) {
            co_await NextFrame();
            elapsed += Time::Delta();
            PlaceAt(path_.duration > 0.0f ? elapsed / path_.duration : 1.0f);
        }
        co_await Seconds(path_.loopDelay);
    }
}
