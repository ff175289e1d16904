/*
 * Holds the portrait at the card's screen rotation, once on construction and then every frame
 * until destruction.
 */
#include "ui/UnitImageCorrection.h"

UnitImageCorrection::UnitImageCorrection(const Node& card, Node& portrait) : card_(card), portrait_(portrait) {
    Correct();
    frame_ = Routines::Start(EveryFrame());
}

UnitImageCorrection::~UnitImageCorrection() { frame_.Stop(); }

float UnitImageCorrection::ScreenRotation(const Node& node) {
    float degrees = 0.0f;
    for (const Node* n = &node; n != nullptr; n = n->Parent()) degrees += n->rotation;
    return degrees;
}

void UnitImageCorrection::Correct() {
    // Parents already turn the portrait, so only the difference is set: card at 10, parents adding
    // 4, own rotation 6.
    const float inherited = portrait_.Parent() != nullptr ? ScreenRotation(*portrait_.Parent()) : 0.0f;
    portrait_.rotation = ScreenRotation(card_) - inherited;
}

Routine UnitImageCorrection::EveryFrame() {
    for (;;) {
        Correct();
        co_await NextFrame();
    }
}
