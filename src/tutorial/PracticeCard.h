#pragma once
#include <functional>
#include <string>

#include "platform/Geometry.h"
#include "cards/PaperCard.h"
#include "platform/Image.h"
#include "platform/Label.h"
#include "platform/Node.h"

// A practice swipe card of the first day. It looks like a card of the deck and moves like the
// front card (it follows the finger sideways, tilts and darkens, and springs back from a short
// drag), but decides nothing of the game itself: a decisive swipe calls onAccept (right) or
// onReject (left), and a card without onReject springs back from a left swipe. The ← and → keys
// swipe it as a drag just past the deciding distance does. Unlike the deck's
// card, touching it leaves open toasts alone.
//
// Parts, below the card node "<Kind>.card": "<Kind>.background" (the sheet), the card's own
// parts, "<Kind>.tint" over them and the drag's stamp on top, "<Kind>.swipeStamp" with its word in
// "<Kind>.swipeStampText", as the deck's cards show it (words: what each side does here).
class PracticeCard : public Node {
public:
    explicit PracticeCard(const std::string& kind);

    void OnBeginDrag();
    void OnDrag(const PointerEvent& event);
    void OnEndDrag();
    // Back to rest: centred, upright, clear.
    void SnapBack();

    // What an accepting right swipe does.
    void SwipeAccept();
    void SwipeReject();
    bool IsSwipeLeft() const { return swipeLeft; }
    void ToggleVisibility(bool shown) { visible = shown; }

    std::function<void()> onAccept;
    std::function<void()> onReject;

    Vec2 initialPosition;
    float distanceMoved = 0.0f;
    bool swipeLeft = false;

    Image& background;
    // Made by FinishParts, after the card's own parts, so that it lies over them.
    Image* tint = nullptr;
    Image* swipeStamp = nullptr;
    Label* swipeStampText = nullptr;
    PaperCard::DecisionWords words{"Accept", "Decline"};

    // Adds the tint over everything made so far. Call once, when the card's parts are made.
    void FinishParts();

private:
    // The stamp for this offset, coming down with a knock as it crosses the deciding distance.
    void ShowStamp(float offsetPixels);

    std::string kind_;
    bool stampDecided_ = false;
};
