/*
 * Buffers raw pointer and key input and, once per frame, turns it into events and handler calls on
 * scene nodes. The static feeders append to the current instance's queue; Dispatch drains that
 * queue in order and hands each entry to its handler. A press picks its target nodes once, and the
 * later moves and the release reuse them until the release clears them. Pointer events and
 * keyboard clicks go through Send, which builds the event from the stored pointer and press
 * positions, so those must be updated before it is called.
 */
#include "platform/Input.h"

#include <algorithm>
#include <exception>
#include <string>

#include "platform/Button.h"
#include "platform/GameError.h"
#include "platform/Log.h"
#include "platform/Preferences.h"
#include "platform/WindowPlace.h"
#include "platform/Scene.h"

namespace {
// Handling one of the three is enough to become the drag target, and that node is then sent all
// three kinds.
bool HandlesDrag(const Node& node) {
    return node.Handles(PointerEventType::BeginDrag) || node.Handles(PointerEventType::Drag) ||
           node.Handles(PointerEventType::EndDrag);
}

// Starts with the node itself and yields null when neither it nor an ancestor qualifies, or when
// it starts from null.
template <class Pred>
Node* Bubble(Node* node, Pred handles) {
    while (node && !handles(*node)) node = node->Parent();
    return node;
}

Node* Bubble(Node* node, PointerEventType type) {
    return Bubble(node, [type](const Node& n) { return n.Handles(type); });
}

bool IsInside(const Node& node, Vec2 screenPoint) {
    // The point is taken into the node's own space, so the test follows the node's transform. The
    // far edges are outside: with a width of 100, x = 0 is in and x = 100 is out.
    const Vec2 local = node.WorldTransform().Inverse().Apply(screenPoint);
    const Vec2 size = node.LocalSize();
    return local.x >= 0.0f && local.y >= 0.0f && local.x < size.x && local.y < size.y;
}

// A hit on a child counts as a hit on its ancestor. A null node gives false, which covers a hit
// test that finds nothing.
bool IsSelfOrDescendant(const Node* node, const Node* ancestor) {
    for (; node; node = node->Parent()) {
        if (node == ancestor) return true;
    }
    return false;
}

// A tap on the node's middle would reach it (nothing drawn above it catches the finger there).
bool Reachable(const Scene& scene, const Node& node) {
    if (!node.IsVisibleInHierarchy()) return false;
    const Rect box = node.WorldRect();
    const Vec2 middle{box.x + box.w * 0.5f, box.y + box.h * 0.5f};
    return IsSelfOrDescendant(scene.HitTest(middle), &node);
}

bool Focusable(const Scene& scene, const Node& node) {
    return (node.Kind() == NodeKind::Button || node.Kind() == NodeKind::Toggle) && node.interactable &&
           Reachable(scene, node);
}
} // namespace

void Input::Queue(Raw kind, Vec2 position, Key key) {
    if (!current) throw GameError("No input handler is running");
    current->queue_.push_back({kind, position, key});
}

void Input::PointerDown(float x, float y) { Queue(Raw::Down, {x, y}); }
void Input::PointerMove(float x, float y) { Queue(Raw::Move, {x, y}); }
void Input::PointerUp(float x, float y) { Queue(Raw::Up, {x, y}); }
void Input::Back() { Queue(Raw::Back, {}); }
void Input::Press(Key key) { Queue(Raw::Key, {}, key); }

const Node* Input::Focused() { return current ? current->focus_ : nullptr; }

bool Input::BackPressed() { return current && current->backThisFrame_; }

void Input::Dispatch(Scene& scene) {
    backThisFrame_ = false;
    // Events fed while handlers run wait for the next frame.
    working_.clear();
    // Swapping leaves handlers a separate vector to append to, so queueing during the loop cannot
    // invalidate its iterators.
    working_.swap(queue_);
    for (const RawEvent& e : working_) {
        switch (e.kind) {
        case Raw::Down: HandleDown(scene, e.position); break;
        case Raw::Move: HandleMove(scene, e.position); break;
        case Raw::Up: HandleUp(scene, e.position); break;
        case Raw::Back:
            // Set before the handler runs, so BackPressed is already true inside onBack.
            backThisFrame_ = true;
            HandleBack(scene);
            break;
        case Raw::Key: HandleKey(scene, e.key); break;
        }
    }
    working_.clear();
    // The focus leaves a button that is gone, hidden or covered.
    if (focus_ && !Focusable(scene, *focus_)) focus_ = nullptr;
}

void Input::HandleKey(Scene& scene, Key key) {
    switch (key) {
    case Key::Left:
    case Key::Right: {
        if (pressed_) return; // the finger holds the card
        Node* target = nullptr;
        scene.ForEachVisible([&](const Scene::Visit& visit) {
            // Each match overwrites the one before, so the last visited wins. A node with only
            // onBack can win too, and the check below then drops the key.
            if (visit.node.onBack || visit.node.onSideKey) target = const_cast<Node*>(&visit.node);
        });
        if (!target || !target->onSideKey || !Reachable(scene, *target)) return;
        try {
            // Calling a copy keeps the callable alive even if the handler reassigns onSideKey
            // while it runs.
            const auto handler = target->onSideKey;
            handler(key == Key::Right);
        } catch (const std::exception& error) {
            Log::Error(std::string("Error in the side key of ") + target->Name() + ": " + error.what());
        }
        return;
    }
    case Key::NextFocus:
    case Key::PreviousFocus: MoveFocus(scene, key == Key::NextFocus); return;
    case Key::FullScreen:
        if (Preferences::current) SetFullScreenSetting(*Preferences::current, !FullScreenSetting(*Preferences::current));
        return;
    case Key::Confirm: {
        if (pressed_) return;
        // Checked again here because an earlier event of the same batch may have hidden or covered
        // the focused node.
        Node* target = focus_ && Focusable(scene, *focus_) ? focus_ : nullptr;
        if (!target) {
            scene.ForEachVisible([&](const Scene::Visit& visit) {
                if (visit.node.Kind() == NodeKind::Button &&
                    static_cast<const Button&>(visit.node).confirmsWithEnter && Focusable(scene, visit.node)) {
                    target = const_cast<Node*>(&visit.node);
                }
            });
        }
        if (!target) return;
        const Rect box = target->WorldRect();
        // Send reads these positions, so the click appears to come from the node's middle: a box
        // at x = 100 with width 60 gives 130. No press is active here, so no drag state is
        // overwritten.
        pointer_ = pressPoint_ = lastDelivered_ = Vec2{box.x + box.w * 0.5f, box.y + box.h * 0.5f};
        Send(target, PointerEventType::Click, {});
        return;
    }
    }
}

void Input::MoveFocus(Scene& scene, bool forward) {
    std::vector<Node*> buttons;
    scene.ForEachVisible([&](const Scene::Visit& visit) {
        if (Focusable(scene, visit.node)) buttons.push_back(const_cast<Node*>(&visit.node));
    });
    if (buttons.empty()) {
        focus_ = nullptr;
        return;
    }
    // A null or no longer focusable focus is not found, so moving forward starts at the first
    // button and backward at the last. Otherwise the ends wrap around.
    const auto at = std::find(buttons.begin(), buttons.end(), focus_);
    if (at == buttons.end()) {
        focus_ = forward ? buttons.front() : buttons.back();
    } else if (forward) {
        focus_ = at + 1 == buttons.end() ? buttons.front() : *(at + 1);
    } else {
        focus_ = at == buttons.begin() ? buttons.back() : *(at - 1);
    }
}

void Input::HandleDown(Scene& scene, Vec2 p) {
    if (pressed_) return; // one finger at a time
    pressed_ = true;
    dragging_ = false;
    left_ = false;
    pressPoint_ = pointer_ = lastDelivered_ = p;
    // All targets come from this one hit, but each may be a different ancestor.
    hit_ = scene.HitTest(p);
    pressTarget_ = Bubble(hit_, PointerEventType::Press);
    leaveTarget_ = Bubble(hit_, PointerEventType::Leave);
    dragTarget_ = Bubble(hit_, HandlesDrag);
    clickTarget_ = Bubble(hit_, PointerEventType::Click);
    Send(pressTarget_, PointerEventType::Press, {});
}

void Input::HandleMove(Scene&, Vec2 p) {
    const Vec2 previous = pointer_;
    pointer_ = p;
    if (!pressed_) return;
    // Tested before the drag threshold, so Leave can be sent without a drag.
    if (!left_ && leaveTarget_ && !IsInside(*leaveTarget_, p)) {
        left_ = true;
        Send(leaveTarget_, PointerEventType::Leave, p - previous);
    }
    if (!dragging_) {
        // Measured from the press point, so slow small moves add up. At a threshold of 10, an
        // offset of (6, 8) starts the drag.
        if ((p - pressPoint_).Length() < dragThreshold) return;
        dragging_ = true;
        Send(dragTarget_, PointerEventType::BeginDrag, p - pressPoint_);
    }
    // The first Drag also covers the distance travelled below the threshold: pressed at x = 100,
    // moves to 104, 112 and 115 send nothing, then 12, then 3.
    Send(dragTarget_, PointerEventType::Drag, p - lastDelivered_);
    lastDelivered_ = p;
}

void Input::HandleUp(Scene& scene, Vec2 p) {
    if (!pressed_) return;
    // A release at a new position counts as a move first, so a jump past the threshold becomes a
    // drag and suppresses the click.
    if (!(p == pointer_)) HandleMove(scene, p);
    if (dragging_) Send(dragTarget_, PointerEventType::EndDrag, {});
    Send(pressTarget_, PointerEventType::Release, {});
    if (!dragging_ && clickTarget_ && IsSelfOrDescendant(scene.HitTest(p), clickTarget_)) {
        Send(clickTarget_, PointerEventType::Click, {});
    }
    // Cleared only after the sends, so handlers of Release and Click still see IsPressed as true.
    pressed_ = false;
    dragging_ = false;
    hit_ = pressTarget_ = leaveTarget_ = dragTarget_ = clickTarget_ = nullptr;
}

void Input::HandleBack(Scene& scene) {
    Node* target = scene.BackTarget();
    if (target == nullptr) return;
    try {
        const auto handler = target->onBack;
        handler();
    } catch (const std::exception& error) {
        Log::Error(std::string("Error in the back key of ") + target->Name() + ": " + error.what());
    }
}

void Input::Send(Node* target, PointerEventType type, Vec2 delta) {
    if (!target || target->IsDestroyed()) return;
    PointerEvent event{type, pointer_, pressPoint_, delta};
    try {
        target->Deliver(event);
    } catch (const std::exception& error) {
        // The operation is abandoned; the game carries on with the next event.
        Log::Error(std::string("Error in the handler of ") + target->Name() + ": " + error.what());
    }
}

void Input::Forget(const Node* node) {
    if (!current) return;
    // Every node pointer the class keeps must be listed here, or it would dangle once its node is
    // gone.
    for (Node** slot : {&current->hit_, &current->pressTarget_, &current->leaveTarget_, &current->dragTarget_,
                        &current->clickTarget_, &current->focus_}) {
        if (*slot == node) *slot = nullptr;
    }
}
