/*
 * Scrolls a column of rows by moving a single content node up inside a clipped box. Pointer events
 * change the offset and the velocity, and Update carries a fling on while no drag is under way.
 * Arrange then stacks the rows, clamps the offset and writes it to the content's position; it runs
 * on each Update, so changed rows are picked up there.
 */
#include "platform/ScrollList.h"

#include <algorithm>
#include <cmath>

#include "platform/Time.h"

ScrollList::ScrollList(std::string name) : Node(name) {
    clipsChildren = true;
    content_ = &Add<Node>(name + ".content");
    content_->anchorMin = {0.0f, 0.0f};
    // Stretched across the list's width and pinned to its top, so the y offsets alone give the
    // content's height.
    content_->anchorMax = {1.0f, 0.0f};
    content_->pivot = {0.5f, 0.0f};
    content_->offsetMin = {0.0f, 0.0f};
    content_->offsetMax = {0.0f, 0.0f};
}

float ScrollList::ContentHeight() const {
    if (!autoLayout) return content_->LocalSize().y;
    float height = padding;
    bool any = false;
    for (const auto& row : content_->Children()) {
        // Must skip the same rows as Arrange, or the height would not match the stack.
        if (!row->visible || row->IsDestroyed()) continue;
        height += (row->offsetMax.y - row->offsetMin.y) + spacing;
        any = true;
    }
    // Takes back the spacing after the last row: rows of 100 and 50 with padding and spacing 16
    // give 198.
    return any ? height - spacing + padding : 2.0f * padding;
}

float ScrollList::MaxScroll() const { return std::max(0.0f, ContentHeight() - LocalSize().y); }

void ScrollList::SetScrollOffset(float offset) {
    offset_ = std::clamp(offset, 0.0f, MaxScroll());
    velocity_ = 0.0f;
    Arrange();
}

void ScrollList::ScrollIntoView(const Node& descendant) {
    const Node* row = &descendant;
    while (row != nullptr && row->Parent() != content_) row = row->Parent();
    if (row == nullptr) return;
    // Row offsets are current only after stacking, and the tests below read them.
    Arrange();
    const float height = LocalSize().y;
    float offset = offset_;
    if (row->offsetMin.y - padding < offset) offset = row->offsetMin.y - padding;
    if (row->offsetMax.y + padding > offset + height) offset = row->offsetMax.y + padding - height;
    SetScrollOffset(offset);
}

void ScrollList::Arrange() {
    if (autoLayout) {
        float y = padding;
        for (const auto& row : content_->Children()) {
            if (!row->visible || row->IsDestroyed()) continue;
            // Read before the offsets are overwritten; the new ones keep the same difference, so
            // repeated calls do not change a row's height.
            const float h = row->offsetMax.y - row->offsetMin.y;
            row->anchorMin = {0.0f, 0.0f};
            row->anchorMax = {1.0f, 0.0f};
            row->offsetMin = {padding, y};
            row->offsetMax = {-padding, y + h};
            y += h + spacing;
        }
        content_->offsetMin = {0.0f, 0.0f};
        content_->offsetMax = {0.0f, ContentHeight()};
    }
    // The content may have become shorter since the offset was set.
    offset_ = std::clamp(offset_, 0.0f, MaxScroll());
    content_->position = {0.0f, -offset_};
}

bool ScrollList::Handles(PointerEventType type) const {
    switch (type) {
    case PointerEventType::Press:
    case PointerEventType::BeginDrag:
    case PointerEventType::Drag:
    case PointerEventType::EndDrag: return true;
    default: return Node::Handles(type);
    }
}

void ScrollList::Deliver(const PointerEvent& event) {
    if (interactable) {
        switch (event.type) {
        case PointerEventType::Press: velocity_ = 0.0f; break;
        case PointerEventType::BeginDrag: dragging_ = true; velocity_ = 0.0f; break;
        case PointerEventType::Drag: {
            // The finger's movement in the list's own units (the screen may be scaled).
            const float moved = WorldTransform().Inverse().ApplyVector(event.delta).y;
            const float before = offset_;
            // Moving the finger down lowers the offset, which brings earlier rows into view.
            offset_ = std::clamp(offset_ - moved, 0.0f, MaxScroll());
            const float dt = Time::Delta();
            // Smooths the speed over several events: 10 units in 0.02 s from rest gives 150, not
            // 500. It uses the distance really scrolled, so pulling against an end adds no speed.
            if (dt > 0.0f) velocity_ = 0.7f * velocity_ + 0.3f * ((offset_ - before) / dt);
            content_->position = {0.0f, -offset_};
            break;
        }
        case PointerEventType::EndDrag: dragging_ = false; break;
        default: break;
        }
    }
    Node::Deliver(event);
}

void ScrollList::Update(float dt) {
    if (!dragging_ && velocity_ != 0.0f && dt > 0.0f) {
        offset_ += velocity_ * dt;
        velocity_ *= std::exp(-5.0f * dt); // a fling slows to a stop in about a second
        // Reaching either end stops the fling; Arrange below clamps any overshoot.
        if (std::fabs(velocity_) < 5.0f || offset_ <= 0.0f || offset_ >= MaxScroll()) velocity_ = 0.0f;
    }
    Arrange();
}
