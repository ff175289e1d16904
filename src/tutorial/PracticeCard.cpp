/*
 * Turns sideways drags on a practice card into one of two callbacks. The drag handlers move and
 * tilt the sheet and feed the same offset to the tint and the stamp; the release then either
 * returns the card to rest or picks a side. Every release ends in SnapBack, so the card is at rest
 * again before a callback runs. Side keys go through the same three drag steps as a finger.
 */
#include "tutorial/PracticeCard.h"

#include <cmath>

#include "cards/FrontPaper.h"
#include "cards/FrontPaperMotion.h"
#include "cards/PaperDecisionManager.h"
#include "platform/NodeTween.h"
#include "platform/Tween.h"
#include "ui/SoundEffect.h"
#include "ui/Style.h"

namespace {
// The width of the sheet picture's border, in picture pixels (as on the deck's cards).
constexpr float SheetBorder = 72.0f;
} // namespace

PracticeCard::PracticeCard(const std::string& kind)
    : Node(kind + ".card"), background(Add<Image>(kind + ".background")), kind_(kind) {
    background.Stretch();
    background.SetImage("ui/card.png");
    background.sliceLeft = background.sliceTop = background.sliceRight = background.sliceBottom = SheetBorder;
    background.shadowColor = Style::Shadow;
    background.shadowOffset = Style::ShadowOffset;
    background.shadowBlur = Style::ShadowBlur;
    onPress = [](const PointerEvent&) {};
    onBeginDrag = [this](const PointerEvent&) { OnBeginDrag(); };
    onDrag = [this](const PointerEvent& event) { OnDrag(event); };
    onEndDrag = [this](const PointerEvent&) { OnEndDrag(); };
    // The ← / → key: a drag just past the deciding distance, let go.
    onSideKey = [this](bool right) {
        OnBeginDrag();
        // The offset is in screen pixels, like a pointer's delta; the extra pixel puts it past the
        // threshold rather than on it.
        const float offset =
            (right ? 1.0f : -1.0f) * (FrontPaperMotion::DECISION_FRACTION * static_cast<float>(SwipeScreenWidth()) + 1.0f);
        OnDrag(PointerEvent{PointerEventType::Drag, {}, {}, {offset, 0.0f}});
        OnEndDrag();
    };
}

// Until this has run, tint and swipeStamp are null, which is why the drag code tests them before
// use.
void PracticeCard::FinishParts() {
    tint = &Add<Image>(kind_ + ".tint");
    tint->Stretch();
    tint->SetFill(Style::CardTint, Style::RadiusCard);
    tint->alpha = 0.0f;
    swipeStamp = &PaperCard::AddStamp(*this, kind_, swipeStampText);
}

void PracticeCard::ShowStamp(float offsetPixels) {
    if (swipeStamp == nullptr) return;
    const float strength = FrontPaperMotion::StampAlpha(offsetPixels, SwipeScreenWidth());
    // A side that springs back has nothing to stamp.
    const bool accept = offsetPixels > 0.0f;
    // A side counts as deciding only while its callback is set, so assigning or clearing onAccept
    // or onReject also changes what the stamp shows.
    const bool decides = accept ? static_cast<bool>(onAccept) : static_cast<bool>(onReject);
    PaperCard::PaintStamp(*swipeStamp, *swipeStampText, accept, decides ? strength : 0.0f, words);
    const bool decided = swipeStamp->visible && strength >= 1.0f;
    // Only the change from undecided to decided knocks, so holding the card past the distance
    // stays silent; dragging back rearms it.
    if (decided && !stampDecided_) {
        SoundEffect::PlaySound("button");
        swipeStamp->scale = {FrontPaperMotion::STAMP_SNAP_SCALE, FrontPaperMotion::STAMP_SNAP_SCALE};
        NodeTween::Scale(*swipeStamp, 1.0f, FrontPaperMotion::STAMP_SNAP_DURATION, Ease::OutQuad);
    } else if (!decided && stampDecided_) {
        Tween::Cancel(swipeStamp);
        swipeStamp->scale = {1.0f, 1.0f};
    }
    stampDecided_ = decided;
}

void PracticeCard::OnBeginDrag() { initialPosition = position; }

void PracticeCard::OnDrag(const PointerEvent& event) {
    const float scale = SwipeScreenScale();
    // Deltas are screen pixels and position is in layout units: at scale 2, a delta of 30 moves
    // the card 15, and the offset below comes out as 30 again.
    position.x += event.delta.x / scale;
    const float offset = (position.x - initialPosition.x) * scale;
    const int width = SwipeScreenWidth();
    rotation = FrontPaperMotion::TiltAngle(offset, width);
    if (offset != 0.0f && tint != nullptr) tint->alpha = FrontPaperMotion::DragTintAlpha(offset, width);
    ShowStamp(offset);
}

void PracticeCard::OnEndDrag() {
    distanceMoved = std::fabs(position.x - initialPosition.x) * SwipeScreenScale();
    // Even a long enough drag is dropped while a deck card's end animation is in progress.
    if (!FrontPaperMotion::IsDecisiveRelease(distanceMoved, SwipeScreenWidth()) ||
        PaperDecisionManager::IsSwipeEndAnimationInProgress()) {
        SnapBack();
        return;
    }
    swipeLeft = position.x <= initialPosition.x;
    if (swipeLeft) {
        SwipeReject();
    } else {
        SwipeAccept();
    }
}

void PracticeCard::SnapBack() {
    position = {0.0f, 0.0f};
    rotation = 0.0f;
    if (tint != nullptr) tint->alpha = 0.0f;
    if (swipeStamp != nullptr) {
        // The tween must stop first, or it would go on changing the scale reset below.
        Tween::Cancel(swipeStamp);
        swipeStamp->scale = {1.0f, 1.0f};
        swipeStamp->visible = false;
    }
    stampDecided_ = false;
}

void PracticeCard::SwipeAccept() {
    SnapBack();
    if (onAccept) onAccept();
}

void PracticeCard::SwipeReject() {
    SnapBack();
    if (onReject) onReject();
}
