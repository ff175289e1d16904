#pragma once
#include "cards/SwipeManager.h"
#include "platform/Manager.h"
#include "records/RequestData.h"
#include "records/UnitData.h"

class RequestForm;

// Answering the request on the front card.
//
// A right swipe accepts: the cost is paid first, the requester's motivation or gold (a
// payment the gold cannot cover is refused with "Not enough gold" and the card springs back,
// nothing else changing), then the accept outcome applies. A left swipe rejects and applies
// the reject outcome; rejecting never costs anything. Either way the requester answers in the
// speech toast, and the card flies away.
//
// Gold paid and received goes into the day's breakdown (RequestGold). A request whose outcome
// cannot be applied (an outcome type the game does not know, a requester who is not on the
// roster) is refused before anything is paid: the card springs back and the error is raised.
class RequestSwipeManager : public Manager<RequestSwipeManager>, public SwipeManager {
public:
    // A Charismatic requester's gold gifts are this much larger (truncated).

    RequestSwipeManager() = default;

    void AcceptSwipe() override;
    void RejectSwipe() override;

    // Applies the accept or the reject outcome of the card's request, then shows the
    // requester's reply. The requester is the assistant, or the adventurer as the roster holds
    // them at this moment (a motivation cost just paid included).
    static void ApplyResultReward(bool isAcceptReward, const RequestForm& requestForm);

    // The gold a GoldUp outcome of `amount` pays when `requester` gives it.
    static int GoldUpAmount(int amount, const UnitData& requester);

private:
    // The request card at the front of the deck. Raises a GameError when the front card is
    // not a request.
    static RequestForm& FrontForm();
    // The requester now: the assistant, or the roster's record (raises "No unit with id: ").
    static UnitData CurrentRequester(const RequestData& request);
    // Raises before anything changes when the chosen outcome cannot be applied.
    static void CheckOutcome(const RequestData& request, bool isAcceptReward);
    // Adds `amount` to today's RequestGold and stores the breakdown.
    static void AddToRequestGold(int amount);
    // Runs the checks; when one raises, the card springs back and the error is raised again.
    template <class Checks>
    static void RefuseOnError(Checks&& checks);
};
