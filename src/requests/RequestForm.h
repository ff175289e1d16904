#pragma once
#include "day/PaperCard.h"
#include "requests/RequestData.h"

// The request card: the requester's portrait, name and motivation, the cost, the luck label
// and the request text, typed word by word when the card comes to the front.
class RequestForm : public PaperCard {
public:
    // Builds a request card for `data` under `parent` (the deck area) and returns it.
    static RequestForm& Create(Node& parent, const RequestData& data);

    explicit RequestForm(std::string name) : PaperCard(std::move(name)) {}

    void SetRequestData(const RequestData& data);
    PaperDecision GetPaperData() const override { return requestData; }
    SwipeManager& GetSwipeManager() const override;
    void OnBecameFront() override;

    RequestData requestData;
};
