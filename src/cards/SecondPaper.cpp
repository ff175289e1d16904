/*
 * Sizes and tints one card from the sideways offset of the card in front. The constructor sets the
 * resting look and starts a routine that calls Follow once a frame; the setters change what its
 * next call reads.
 */
#include "cards/SecondPaper.h"

#include <cmath>

#include "cards/FrontPaper.h"
#include "cards/FrontPaperMotion.h"

SecondPaper::SecondPaper(PaperCard& card)
    : tint(card.tint), initialScale(FrontPaperMotion::SECOND_INITIAL_SCALE), card_(card) {
    card_.scale = {initialScale, initialScale};
    if (tint != nullptr) tint->alpha = FrontPaperMotion::SECOND_INITIAL_TINT;
    follow_ = Routines::Start(EveryFrame());
}

// The routine works on this object's members, so it must not outlive them.
SecondPaper::~SecondPaper() { follow_.Stop(); }

// Only the pointer is kept and it is read every frame: replace or clear it before that card is
// destroyed.
void SecondPaper::SetFrontPaper(const Node* front) { front_ = front; }

bool SecondPaper::IsScaleStillInitial() const {
    // This class sets both axes alike, so x speaks for both.
    return std::fabs(card_.scale.x - initialScale) < FrontPaperMotion::SECOND_SCALE_TOLERANCE;
}

void SecondPaper::Follow() {
    if (front_ == nullptr || !autoScalingEnabled) return;
    // A card easing back after a short drag leaves this one at the size it reached.
    if (const auto* card = dynamic_cast<const PaperCard*>(front_); card != nullptr && card->springingBack) return;
    const float offset = front_->position.x * SwipeScreenScale();
    if (offset == 0.0f) return;
    const int width = SwipeScreenWidth();
    const float scale = FrontPaperMotion::SecondPaperScale(offset, width);
    card_.scale = {scale, scale};
    if (tint != nullptr) tint->alpha = FrontPaperMotion::SecondPaperTintAlpha(offset, width);
}

Routine SecondPaper::EveryFrame() {
    for (;;) {
        Follow();
        co_await NextFrame();
    }
}
