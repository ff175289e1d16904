#pragma once

// How a decision reaches the logic of a card's kind. The swipe cards call AcceptSwipe on a
// right swipe and RejectSwipe on a left one; each implementation applies or refuses the
// decision for the front card and then calls exactly one of PaperDecisionManager::SwipeSuccessful
// (the card flies away, the deck advances) or PaperDecisionManager::SwipeUnsuccessful (the card
// springs back with a shake).
class SwipeManager {
public:
    virtual ~SwipeManager() = default;
    virtual void AcceptSwipe() = 0;
    virtual void RejectSwipe() = 0;
};
