#pragma once
#include <vector>

#include "platform/Geometry.h"
#include "platform/Manager.h"
#include "platform/Node.h"

class Scene;

// The player's finger and the back key. The back ends and the headless driver feed raw
// events through the class-level calls below (screen pixels); Dispatch turns them, once per
// frame, into node events:
//   PointerDown  -> Press on the topmost catching node (then up its ancestors).
//   PointerMove  -> nothing until the finger has moved `dragThreshold` pixels from where it
//                   went down; then BeginDrag and Drag, and a Drag for every later move.
//                   Leave, once, when the finger leaves the pressed node's box.
//   PointerUp    -> EndDrag (if dragging), Release, and Click when no drag happened and the
//                   finger is still over the node that handles clicks.
//   Back         -> onBack of the topmost shown node that has one (Scene::BackTarget).
//   Key          -> a game-level key (the keyboard's and a gamepad's, as the back ends name them):
//                   Left / Right go to the topmost shown node with onSideKey (the front card),
//                   unless a node with onBack is drawn above it (a popup) or a tap on its middle
//                   would not reach it; NextFocus / PreviousFocus move the focus between the
//                   buttons a tap would reach; Confirm clicks the focused button, or else the
//                   topmost reachable button marked `confirmsWithEnter` (a dialogue's Continue);
//                   FullScreen (F11) switches the full-screen setting, which the window follows.
// One finger at a time: a second PointerDown while pressed is ignored. Mouse and touch both
// come in as this one finger.
class Input : public Manager<Input> {
public:
    Input() = default;

    static void PointerDown(float x, float y);
    static void PointerMove(float x, float y);
    static void PointerUp(float x, float y);
    static void Back();
    enum class Key { Left, Right, Confirm, NextFocus, PreviousFocus, FullScreen };
    static void Press(Key key);
    // The button the keyboard's focus is on (drawn with a ring), or none.
    static const Node* Focused();

    // Delivers the events queued since the last call to the scene's nodes, in order.
    // Also latches the back key for this frame.
    void Dispatch(Scene& scene);
    // True during the frame whose Dispatch saw a back key (screens poll it, as a back key
    // released this frame).
    static bool BackPressed();

    // Pixels the finger must travel before a press becomes a drag.
    float dragThreshold = 10.0f;
    bool IsPressed() const { return pressed_; }
    bool IsDragging() const { return dragging_; }
    Vec2 PointerPosition() const { return pointer_; }

    // Forgets a node that is going away (nodes call this from their destructor).
    static void Forget(const Node* node);

    // A raw event as fed, before Dispatch turns it into node events.
    enum class Raw { Down, Move, Up, Back, Key };
    struct RawEvent {
        Raw kind;
        Vec2 position;
        Key key = Key::Confirm;
    };
    // The events fed since the last Dispatch, in order: what the next Dispatch will deliver
    // (a session recording keeps them, a replay feeds them again).
    const std::vector<RawEvent>& Queued() const { return queue_; }

private:
    static void Queue(Raw kind, Vec2 position, Key key = Key::Confirm);
    void HandleKey(Scene& scene, Key key);
    void MoveFocus(Scene& scene, bool forward);
    void HandleDown(Scene& scene, Vec2 p);
    void HandleMove(Scene& scene, Vec2 p);
    void HandleUp(Scene& scene, Vec2 p);
    // The back key goes to the topmost shown node with an onBack handler (Scene::BackTarget).
    void HandleBack(Scene& scene);
    void Send(Node* target, PointerEventType type, Vec2 delta);

    std::vector<RawEvent> queue_;
    std::vector<RawEvent> working_;
    bool backThisFrame_ = false;
    bool pressed_ = false;
    bool dragging_ = false;
    bool left_ = false;
    Vec2 pressPoint_;
    Vec2 pointer_;
    Vec2 lastDelivered_; // where the last Drag left off
    Node* hit_ = nullptr;        // the topmost catching node under the press
    Node* pressTarget_ = nullptr;
    Node* leaveTarget_ = nullptr;
    Node* dragTarget_ = nullptr;
    Node* clickTarget_ = nullptr;
    Node* focus_ = nullptr;
};
