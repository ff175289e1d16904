#pragma once
#include <string>

#include "platform/Node.h"

// A vertical list that the finger drags, clipped to its box. Rows go under `Content()`;
// with `autoLayout` (the default) the rows are stacked top to bottom, each keeping its own
// height (offsetMax.y - offsetMin.y with equal vertical anchors) and stretched to the width,
// `spacing` apart, inside `padding`. A fling keeps moving and slows down.
//
// Presses on a row's button still click; once the finger drags, the list scrolls instead.
class ScrollList : public Node {
public:
    explicit ScrollList(std::string name);
    NodeKind Kind() const override { return NodeKind::ScrollList; }

    Node& Content() { return *content_; }
    const Node& Content() const { return *content_; }

    bool autoLayout = true;
    float spacing = 16.0f; // reference units between rows
    float padding = 16.0f; // reference units around the rows

    // How far the content is scrolled down, reference units, 0 ... MaxScroll().
    float ScrollOffset() const { return offset_; }
    void SetScrollOffset(float offset); // clamped
    void ScrollToTop() { SetScrollOffset(0.0f); }
    // Scrolls the least distance that shows the whole row holding `descendant` (a row, or a part
    // of one); nothing happens for a node outside the list.
    void ScrollIntoView(const Node& descendant);
    float MaxScroll() const;
    // Height of the content: the stacked rows (with autoLayout) or the content node's own box.
    float ContentHeight() const;

    bool CatchesPointer() const override { return true; }
    bool Handles(PointerEventType type) const override;
    void Deliver(const PointerEvent& event) override;
    void Update(float dt) override;

private:
    void Arrange();
    Node* content_;
    float offset_ = 0.0f;
    float velocity_ = 0.0f; // reference units per second
    bool dragging_ = false;
};
