#pragma once
#include "day/SwipeManager.h"
#include "platform/Manager.h"

// The quest card's swipe handler. A left swipe discards the quest. A right swipe needs a
// party; parties are not assigned yet, so a right swipe is refused with the game's hint.
class QuestSwipeManager : public SwipeManager, public Manager<QuestSwipeManager> {
public:
    void AcceptSwipe() override;
    void RejectSwipe() override;

    // Refused right swipes since the last successful swipe (not saved).
    int swipeErrorCount = 0;
};
