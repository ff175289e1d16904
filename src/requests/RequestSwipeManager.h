#pragma once
#include "day/SwipeManager.h"
#include "platform/Manager.h"

// The request card's swipe handler: accepting or rejecting a request applies its outcome.
class RequestSwipeManager : public SwipeManager, public Manager<RequestSwipeManager> {
public:
    void AcceptSwipe() override;
    void RejectSwipe() override;
};
