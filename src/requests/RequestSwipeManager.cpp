#include "requests/RequestSwipeManager.h"

#include "day/PaperDecisionManager.h"

// The outcomes of requests are applied here; for now a request is simply answered.
void RequestSwipeManager::AcceptSwipe() { PaperDecisionManager::SwipeSuccessful(); }
void RequestSwipeManager::RejectSwipe() { PaperDecisionManager::SwipeSuccessful(); }
