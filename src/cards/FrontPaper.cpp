#include "cards/FrontPaper.h"

#include <algorithm>
#include <cmath>

#include "cards/FrontPaperMotion.h"
#include "cards/PaperDecisionManager.h"
#include "cards/SwipeManager.h"
#include "platform/GameError.h"
#include "platform/Image.h"
#include "platform/NodeTween.h"
#include "platform/Random.h"
#include "platform/Scene.h"
#include "platform/Time.h"
#include "platform/Tween.h"
#include "ui/SoundEffect.h"
#include "ui/ToastMessage.h"

float SwipeScreenScale() { return Scene::current != nullptr ? Scene::current->Scale() : 1.0f; }

int SwipeScreenWidth() {
    if (Scene::current == nullptr) return static_cast<int>(Scene::ReferenceWidth);
    // The portrait frame's width: on a wide window the frame is narrower than the window.
    const int frame = static_cast<int>(std::lround(Scene::ReferenceWidth * Scene::current->Scale()));
    return std::min(frame, Scene::current->ScreenWidth());
}

int SwipeWindowWidth() {
    return Scene::current != nullptr ? Scene::current->ScreenWidth() : static_cast<int>(Scene::ReferenceWidth);
}

FrontPaper::FrontPaper(PaperCard& card) : card_(card) {
    card_.onPress = [this](const PointerEvent& event) { OnPointerDown(event); };
    card_.onBeginDrag = [this](const PointerEvent& event) { OnBeginDrag(event); };
    card_.onDrag = [this](const PointerEvent& event) { OnDrag(event); };
    card_.onEndDrag = [this](const PointerEvent& event) { OnEndDrag(event); };
    card_.onSideKey = [this](bool right) { OnSideKey(right); };
}

FrontPaper::~FrontPaper() {
    shake_.Stop();
    StopSpringBack();
    card_.onPress = nullptr;
    card_.onBeginDrag = nullptr;
    card_.onDrag = nullptr;
    card_.onEndDrag = nullptr;
    card_.onSideKey = nullptr;
}

void FrontPaper::OnPointerDown(const PointerEvent&) { ToastMessage::CloseAllToasts(); }

void FrontPaper::OnBeginDrag(const PointerEvent&) {
    // The finger has taken the card: a shake still running would pull it away from under it.
    if (shake_.IsRunning()) {
        shake_.Stop();
        card_.position = {0.0f, 0.0f};
    }
    // Caught on its way back: the card stays under the finger from where it is.
    StopSpringBack();
    initialPosition = card_.position;
    stampDecided_ = false;
}

float FrontPaper::OffsetPixels() const { return (card_.position.x - initialPosition.x) * SwipeScreenScale(); }

void FrontPaper::OnDrag(const PointerEvent& event) {
    ToastMessage::CloseAllToasts();
    card_.position.x += event.delta.x / SwipeScreenScale();
    const float offset = OffsetPixels();
    const int width = SwipeScreenWidth();
    card_.rotation = FrontPaperMotion::TiltAngle(offset, width);
    if (offset != 0.0f && card_.tint != nullptr) card_.tint->alpha = FrontPaperMotion::DragTintAlpha(offset, width);
    ShowStamp(offset);
}

void FrontPaper::ShowStamp(float offsetPixels) {
    const int width = SwipeScreenWidth();
    const float strength = FrontPaperMotion::StampAlpha(offsetPixels, width);
    card_.ShowSwipeStamp(offsetPixels > 0.0f, strength);
    const bool decided = strength >= 1.0f;
    if (decided && !stampDecided_ && card_.swipeStamp != nullptr) {
        // Far enough to decide: the stamp comes down with a short knock.
        SoundEffect::PlaySound("button");
        card_.swipeStamp->scale = {FrontPaperMotion::STAMP_SNAP_SCALE, FrontPaperMotion::STAMP_SNAP_SCALE};
        NodeTween::Scale(*card_.swipeStamp, 1.0f, FrontPaperMotion::STAMP_SNAP_DURATION, Ease::OutQuad);
    } else if (!decided && stampDecided_ && card_.swipeStamp != nullptr) {
        // The finger came back: the stamp lifts again.
        Tween::Cancel(card_.swipeStamp);
        card_.swipeStamp->scale = {1.0f, 1.0f};
    }
    stampDecided_ = decided;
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

void FrontPaper::OnSideKey(bool right) {
    // A card already on its way out takes no second decision (a drag would spring back).
    if (PaperDecisionManager::IsSwipeEndAnimationInProgress()) return;
    ToastMessage::CloseAllToasts();
    if (shake_.IsRunning()) {
        shake_.Stop();
        card_.position = {0.0f, 0.0f};
    }
    StopSpringBack();
    initialPosition = card_.position;
    stampDecided_ = false;
    // Just past the deciding distance, as a drag that has crossed it.
    const int width = SwipeScreenWidth();
    const float offset = (right ? 1.0f : -1.0f) * (FrontPaperMotion::DECISION_FRACTION * static_cast<float>(width) + 1.0f);
    card_.position.x += offset / SwipeScreenScale();
    card_.rotation = FrontPaperMotion::TiltAngle(offset, width);
    if (card_.tint != nullptr) card_.tint->alpha = FrontPaperMotion::DragTintAlpha(offset, width);
    ShowStamp(offset);
    distanceMoved = std::fabs(OffsetPixels());
    swipeLeft = !right;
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
        throw;
    }
}

void FrontPaper::SwipeUnsuccessful(bool shake) {
    shake_.Stop();
    StopSpringBack();
    stampDecided_ = false;
    if (card_.swipeStamp != nullptr) Tween::Cancel(card_.swipeStamp);
    if (!shake && card_.position.x != 0.0f) {
        SpringBack();
        return;
    }
    card_.position = {0.0f, 0.0f};
    card_.rotation = 0.0f;
    if (card_.tint != nullptr) card_.tint->alpha = 0.0f;
    card_.ShowSwipeStamp(false, 0.0f);
    if (shake) {
        shake_ = Routines::Start(
            ShakeObject(card_, FrontPaperMotion::SHAKE_DURATION, FrontPaperMotion::SHAKE_MAGNITUDE));
    }
}

void FrontPaper::SpringBack() {
    // A quick ease-out back to the middle, upright and clear; the stamp fades with it.
    const float from = card_.position.x;
    const float fromRotation = card_.rotation;
    const float fromTint = card_.tint != nullptr ? card_.tint->alpha : 0.0f;
    const float fromStamp = card_.swipeStamp != nullptr && card_.swipeStamp->visible ? card_.swipeStamp->alpha : 0.0f;
    card_.springingBack = true;
    springBack_ = Tween::Value(
        &card_, 1.0f, 0.0f, FrontPaperMotion::SPRING_BACK_DURATION, Ease::OutQuad,
        [this, from, fromRotation, fromTint, fromStamp](float left) {
            card_.position = {from * left, 0.0f};
            card_.rotation = fromRotation * left;
            if (card_.tint != nullptr) card_.tint->alpha = fromTint * left;
            if (card_.swipeStamp != nullptr) card_.swipeStamp->alpha = fromStamp * left;
        },
        [this] {
            card_.springingBack = false;
            card_.position = {0.0f, 0.0f};
            card_.ShowSwipeStamp(false, 0.0f);
        });
}

void FrontPaper::StopSpringBack() {
    springBack_.Cancel();
    card_.springingBack = false;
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
        object.position = rest + Vec2{rx * reach, ry * reach};
        elapsed += Time::Delta();
        co_await NextFrame();
    }
    object.position = rest;
}
