#include "requests/RequestForm.h"

#include "platform/Image.h"
#include "platform/Label.h"
#include "requests/RequestSwipeManager.h"
#include "ui/Style.h"

// A plain request card: the request's text. The full card (requester, cost, typing) is built
// on this.
RequestForm& RequestForm::Create(Node& parent, const RequestData& data) {
    auto& card = parent.Add<RequestForm>("RequestForm.card");
    card.Stretch();
    auto& paper = card.Add<Image>("RequestForm.paper");
    paper.Stretch();
    paper.SetFill(Style::Parchment, Style::RadiusCard);
    auto& text = card.Add<Label>("RequestForm.requestText");
    text.Stretch(80.0f, 200.0f, 80.0f, 200.0f);
    text.fontSize = Style::FontBody;
    text.color = Style::Ink;
    auto& tint = card.Add<Image>("RequestForm.tint");
    tint.Stretch();
    tint.SetFill(Style::CardTint, Style::RadiusCard);
    tint.alpha = 0.0f;
    card.tint = &tint;
    card.SetRequestData(data);
    return card;
}

void RequestForm::SetRequestData(const RequestData& data) {
    requestData = data;
    Node::As<Label>(GetChild("RequestForm.requestText")).SetText(requestData.Text);
}

SwipeManager& RequestForm::GetSwipeManager() const { return *RequestSwipeManager::current; }

void RequestForm::OnBecameFront() {}
