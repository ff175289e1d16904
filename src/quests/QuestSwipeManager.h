#pragma once
#include "day/SwipeManager.h"
#include "platform/Manager.h"

class Quest;

// The quest card's swipe handler. A left swipe discards the quest. A right swipe starts the
// quest with the party assigned on the card; without a usable party (nobody assigned, or no
// chance at all) it is refused with a hint, and the assistant explains parties after repeated
// refusals.
class QuestSwipeManager : public SwipeManager, public Manager<QuestSwipeManager> {
public:
    // The hint of a refused right swipe.
    static constexpr const char* NO_PARTY_TEXT = "Add atleast 1 adventurer to start a quest";
    // Refusals in a row after which the assistant explains how a party is made.
    static constexpr int HELP_AFTER_REFUSALS = 4;

    void AcceptSwipe() override;
    void RejectSwipe() override;

    // The quest card at the front of the deck. Raises a GameError when the front card is none.
    static Quest& GetCurrentQuest();

    // Refused right swipes since the last successful swipe or the last help (not saved).
    int swipeErrorCount = 0;

private:
    // Nobody assigned, or a party without any chance: the card goes back and the player is told
    // what to do. Nothing is saved.
    void RefuseWithoutParty();
};
