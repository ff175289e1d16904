#pragma once
#include "cards/PaperCard.h"
#include "platform/Image.h"
#include "platform/Node.h"
#include "platform/Routine.h"

// The behaviour of the card behind the front card: it rests small and dark, and grows and
// brightens as the front card is pulled away, following it every frame. When the front card
// flies off from rest, the deck animates the second card instead and switches the following
// off.
class SecondPaper {
public:
    // Shrinks the card to its resting scale under its dark tint and starts following.
    explicit SecondPaper(PaperCard& card);
    ~SecondPaper();
    SecondPaper(const SecondPaper&) = delete;
    SecondPaper& operator=(const SecondPaper&) = delete;

    // Follow that card (nullptr: follow none).
    void SetFrontPaper(const Node* front);
    // The card is still at (about) its resting scale.
    bool IsScaleStillInitial() const;
    void SetAutoScaling(bool value) { autoScalingEnabled = value; }

    // One frame of following: sized and tinted by how far the front card stands from the
    // middle. A front card at rest changes nothing.
    void Follow();

    PaperCard& Card() const { return card_; }

    Image* tint = nullptr;
    float initialScale;
    bool autoScalingEnabled = true;

private:
    Routine EveryFrame();

    PaperCard& card_;
    const Node* front_ = nullptr;
    RoutineHandle follow_;
};
