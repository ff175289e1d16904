#include "quests/QuestSwipeManager.h"

#include "day/PaperDecisionManager.h"
#include "ui/ToastMessage.h"

void QuestSwipeManager::AcceptSwipe() {
    // No adventurer can be assigned to a quest card yet, so every party is empty.
    ++swipeErrorCount;
    ToastMessage::ShowToast("Add atleast 1 adventurer to start a quest", ToastMessageType::Negative);
    PaperDecisionManager::SwipeUnsuccessful();
}

void QuestSwipeManager::RejectSwipe() {
    swipeErrorCount = 0;
    PaperDecisionManager::SwipeSuccessful();
}
