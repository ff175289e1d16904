/*
 * Turns pointer drags on a paper card into an accept or reject decision. The constructor hooks the
 * card's callbacks; a drag moves, tilts and tints the card, and the release either springs it back
 * or passes through Decide to the card's swipe manager. Forced swipes join at Decide, without the
 * distance test. Distances are measured from initialPosition, so a begin-drag must come before the
 * drag and release events that use it.
 */
#include "day/FrontPaper.h"

#include <cmath>

#include "day/FrontPaperMotion.h"
#include "day/PaperDecisionManager.h"
#include "day/SwipeManager.h"
#include "platform/GameError.h"
#include "platform/Image.h"
#include "platform/Random.h"
#include "platform/Scene.h"
#include "platform/Time.h"
#include "units/UtilGeneral.h"

float SwipeScreenScale() { return Scene::current != nullptr ? Scene::current->Scale() : 1.0f; }

int SwipeScreenWidth() {
    return Scene::current != nullptr ? Scene::current->ScreenWidth() : static_cast<int>(Scene::ReferenceWidth);
}

FrontPaper::FrontPaper(PaperCard& card) : card_(card) {
    card_.onPress = [this](const PointerEvent& event) { OnPointerDown(event); };
    card_.onBeginDrag = [this](const PointerEvent& event) { OnBeginDrag(event); };
    card_.onDrag = [this](const PointerEvent& event) { OnDrag(event); };
    card_.onEndDrag = [this](const PointerEvent& event) { OnEndDrag(event); };
}

// The callbacks capture this, so they are cleared before the object goes.
FrontPaper::~FrontPaper() {
    shake_.Stop();
    card_.onPress = nullptr;
    card_.onBeginDrag = nullptr;
    card_.onDrag = nullptr;
    card_.onEndDrag = nullptr;
}

void FrontPaper::OnPointerDown(const PointerEvent&) { UtilGeneral::CloseAllToasts(); }

void FrontPaper::OnBeginDrag(const PointerEvent&) {
    // The finger has taken the card: a shake still running would pull it away from under it.
    if (shake_.IsRunning()) {
        shake_.Stop();
        // A stopped shake never reaches its own final reset, so the card is centred here before
        // its position is taken as the drag's start.
        card_.position = {0.0f, 0.0f};
    }
    initialPosition = card_.position;
}

// Signed distance in screen pixels, the unit of SwipeScreenWidth: at scale 0.5, a card 200 units
// right of its start gives 100.
float FrontPaper::OffsetPixels() const { return (card_.position.x - initialPosition.x) * SwipeScreenScale(); }

void FrontPaper::OnDrag(const PointerEvent& event) {
    UtilGeneral::CloseAllToasts();
    // Dividing by the scale keeps the card under the finger: at scale 0.5, a 10 pixel move shifts
    // it 20 units.
    card_.position.x += event.delta.x / SwipeScreenScale();
    const float offset = OffsetPixels();
    const int width = SwipeScreenWidth();
    card_.rotation = FrontPaperMotion::TiltAngle(offset, width);
    if (offset != 0.0f && card_.tint != nullptr) card_.tint->alpha = FrontPaperMotion::DragTintAlpha(offset, width);
}

void FrontPaper::OnEndDrag(const PointerEvent&) {
    distanceMoved = std::fabs(OffsetPixels());
    if (!FrontPaperMotion::IsDecisiveRelease(distanceMoved, SwipeScreenWidth()) ||
        PaperDecisionManager::IsSwipeEndAnimationInProgress()) {
        SwipeUnsuccessful(false);
        return;
    }
    swipeLeft = card_.position.x <= initialPosition.x;
    // The card stays where it was let go: it flies away from there, or springs back if the
    // decision is refused.
    Decide();
}

void FrontPaper::Decide() {
    try {
        if (swipeLeft) {
            card_.GetSwipeManager().RejectSwipe();
        } else {
            card_.GetSwipeManager().AcceptSwipe();
        }
    } catch (const GameError&) {
        // The decision was abandoned on an impossible state: nothing was decided, so the card
        // comes back as from a refusal (unless it is already on its way out).
        if (!PaperDecisionManager::IsSwipeEndAnimationInProgress()) SwipeUnsuccessful(true);
        // Rethrown so that the caller still learns of the failure once the card is back.
        throw;
    }
}

void FrontPaper::SwipeUnsuccessful(bool shake) {
    shake_.Stop();
    // Centred before the shake starts, because ShakeObject takes the position it finds as its
    // resting place.
    card_.position = {0.0f, 0.0f};
    card_.rotation = 0.0f;
    if (card_.tint != nullptr) card_.tint->alpha = 0.0f;
    if (shake) {
        shake_ = Routines::Start(
            ShakeObject(card_, FrontPaperMotion::SHAKE_DURATION, FrontPaperMotion::SHAKE_MAGNITUDE));
    }
}

void FrontPaper::ForceAcceptSwipe() {
    swipeLeft = false;
    Decide();
}

void FrontPaper::ForceRejectSwipe() {
    swipeLeft = true;
    Decide();
}

Routine FrontPaper::ShakeObject(Node& object, float duration, float magnitude) {
    const Vec2 rest = object.position;
    const float reach = magnitude * FrontPaperMotion::SHAKE_WORLD_UNIT;
    float elapsed = 0.0f;
    while (elapsed < duration) {
        const float rx = Random::Range(-1.0f, 1.0f);
        const float ry = Random::Range(-1.0f, 1.0f);
        // Each frame's offset is taken from rest, not from the last position, so the jitter cannot
        // drift.
        object.position = rest + Vec2{rx * reach, ry * reach};
        elapsed += Time::Delta();
        co_await NextFrame();
    }
    object.position = rest;
}
