#pragma once
#include <cstddef>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <type_traits>
#include <utility>
#include <vector>

#include "platform/Geometry.h"

// What a node is, as the `widgets` dump names it.
enum class NodeKind { Group, Image, Label, Button, Toggle, Slider, ScrollList };
const char* NodeKindName(NodeKind kind); // "node", "image", "label", "button", "toggle", "slider", "scroll"

enum class PointerEventType { Press, Release, Leave, BeginDrag, Drag, EndDrag, Click };

// A pointer event as a node receives it. Positions and movement are in screen pixels.
struct PointerEvent {
    PointerEventType type = PointerEventType::Press;
    Vec2 position;      // where the pointer is now
    Vec2 pressPosition; // where it went down
    // Movement since the previous event of this press. The first Drag of a press carries the
    // whole movement since the press, so the sum of all Drag deltas is exactly the distance
    // the finger travelled: a card that follows the deltas stays under the finger.
    Vec2 delta;
};

class Scene;

// A screen object. Every node has a stable name of the form "Manager.part" ("Header.goldText")
// that the headless driver, the `widgets` dump and the tests use.
//
// Layout (RectTransform-like), in reference units (the 1080 x 1920 portrait frame), y down:
//   The parent's rectangle is (0, 0, parentWidth, parentHeight) in the parent's own space.
//   This node's corners are
//     topLeft     = anchorMin * parentSize + offsetMin
//     bottomRight = anchorMax * parentSize + offsetMax
//   so equal anchors give a fixed-size box pinned to a point of the parent, and anchors
//   (0,0)-(1,1) with zero offsets fill the parent. `Place` and `Stretch` set these for the
//   usual cases.
//   The box is then moved by `position`, and rotated (degrees, counter-clockwise positive)
//   and scaled about its pivot (0 ... 1 inside the box; (0.5, 0.5) is the centre).
//   Children inherit the whole transform: a tilted card tilts its texts too.
// Alpha multiplies down the tree; a hidden node hides its whole subtree and takes no input.
//
// Input: a node catches the pointer when it `blocksInput`, has any handler set, or is an
// interactive role (button, toggle, slider, scroll list). A press goes to the topmost catching
// node under the finger; each kind of event then goes to the first node, from there up through
// its ancestors, that handles that kind. A catching node with no handler for an event swallows
// it, so a full-screen node with `blocksInput` is a blocking overlay. Handlers run on the main
// thread between frames; a GameError escaping one is logged and ends only that handler.
class Node {
public:
    explicit Node(std::string name);
    virtual ~Node();
    Node(const Node&) = delete;
    Node& operator=(const Node&) = delete;

    const std::string& Name() const { return name_; }
    virtual NodeKind Kind() const { return NodeKind::Group; }

    // ---- Tree. Children are owned by their parent and drawn in order (last on top).
    template <class T = Node, class... Args>
    T& Add(Args&&... args) {
        static_assert(std::is_base_of_v<Node, T>);
        return static_cast<T&>(AddChild(std::make_unique<T>(std::forward<Args>(args)...)));
    }
    Node& AddChild(std::unique_ptr<Node> child);
    Node* Parent() const { return parent_; }
    const std::vector<std::unique_ptr<Node>>& Children() const { return children_; }
    std::size_t ChildCount() const { return children_.size(); }
    Node& Child(std::size_t index) const { return *children_.at(index); }
    // Moves this node, with its subtree, under another parent (appended last). Local layout
    // values are kept.
    void SetParent(Node& newParent);
    void SetSiblingIndex(std::size_t index);
    void BringToFront(); // drawn last among its siblings
    void SendToBack();
    std::size_t SiblingIndex() const;
    // Removes this node and its subtree at the end of the frame (Scene::Update), so a handler
    // may destroy its own node. From now on it is hidden, found by no search and takes no input.
    // Without a live Scene the node is deleted at once. The root cannot be destroyed.
    void Destroy();
    void DestroyChildren();
    bool IsDestroyed() const { return destroyed_; }
    // First descendant (depth first, in drawing order) with this name; nullptr if none.
    Node* FindChild(std::string_view name) const;
    // As FindChild but throws GameError("No screen part named: " + name).
    Node& GetChild(std::string_view name) const;
    template <class T>
    T& GetChild(std::string_view name) const { return As<T>(GetChild(name)); }
    // The node as a role; throws GameError when it is another kind.
    template <class T>
    static T& As(Node& node) {
        if (auto* typed = dynamic_cast<T*>(&node)) return *typed;
        ThrowWrongKind(node);
    }

    // ---- Layout (see the class comment). Public fields: set them freely, every frame.
    Vec2 anchorMin{0.5f, 0.5f};
    Vec2 anchorMax{0.5f, 0.5f};
    Vec2 offsetMin{-50.0f, -50.0f};
    Vec2 offsetMax{50.0f, 50.0f};
    Vec2 pivot{0.5f, 0.5f};
    Vec2 position{0.0f, 0.0f}; // moves the box; animations move this
    float rotation = 0.0f;     // degrees, counter-clockwise positive
    Vec2 scale{1.0f, 1.0f};
    float alpha = 1.0f;
    bool visible = true;
    // Children are drawn, and hit, only inside this node's screen rectangle (scroll lists).
    bool clipsChildren = false;
    // The box grows by the scene's letterbox on every side, so a node stretched over a parent
    // that spans the frame covers the whole window, whatever its shape (dims, curtains).
    bool coversWindow = false;

    // A box of `size` whose `pivot` point sits at `anchor` (0 ... 1 in the parent) moved by `pos`.
    // Resets `position` to zero.
    Node& Place(Vec2 anchor, Vec2 pos, Vec2 size, Vec2 pivot = {0.5f, 0.5f});
    // Fills the parent, inset by the given margins.
    Node& Stretch(float left = 0.0f, float top = 0.0f, float right = 0.0f, float bottom = 0.0f);
    // Anchors spanning the parent horizontally between the given fractions (pivot unchanged),
    // height fixed, its pivot row at `anchorY` moved by `y`.
    Node& StretchHorizontally(float anchorY, float y, float height, float left = 0.0f, float right = 0.0f);
    // Box size in reference units (before rotation and scale).
    Vec2 LocalSize() const { return LocalSizeIn(ParentSize()); }
    Vec2 LocalSizeIn(Vec2 parentSize) const;
    // The parent's size in reference units (the reference frame for a root).
    Vec2 ParentSize() const;
    // Maps this node's local space (origin at its box's top-left, reference units) to the
    // parent's local space.
    Affine LocalTransform() const { return LocalTransformIn(ParentSize()); }
    Affine LocalTransformIn(Vec2 parentSize) const;
    // Maps this node's local space to screen pixels.
    Affine WorldTransform() const;
    // The screen-pixel bounding box of the node's (possibly rotated) box.
    Rect WorldRect() const;
    // The screen bounding box of a box of `size` under `world`.
    static Rect BoundsOf(const Affine& world, Vec2 size);
    // Visible itself and all its ancestors, and not destroyed.
    bool IsVisibleInHierarchy() const;
    // The product of the alphas from the root down to this node.
    float EffectiveAlpha() const;
    // The Scene whose tree holds this node, or nullptr.
    Scene* OwnerScene() const;

    // ---- Input
    bool blocksInput = false;  // catch the pointer even with no handler (blocking overlays)
    bool interactable = true;  // roles ignore presses while false (they still catch the pointer)
    std::function<void(const PointerEvent&)> onPress;
    std::function<void(const PointerEvent&)> onRelease;
    std::function<void(const PointerEvent&)> onLeave;
    std::function<void(const PointerEvent&)> onBeginDrag;
    std::function<void(const PointerEvent&)> onDrag;
    std::function<void(const PointerEvent&)> onEndDrag;
    std::function<void()> onClick;
    // The back key (Escape, a phone's back button): the topmost shown node that has this
    // handler gets it, so a popup closes itself by setting it on its own root. A screen that
    // must not be left (the evening's bill) sets a handler that does nothing.
    std::function<void()> onBack;
    // The ← and → keys (a gamepad's left and right): the topmost shown node that has this
    // handler gets them, unless a node with onBack is drawn above it or a tap on its middle
    // would not reach it. `right` is → .
    std::function<void(bool right)> onSideKey;

    // Whether the node catches the pointer at all.
    virtual bool CatchesPointer() const;
    // Whether the node consumes this kind of event (a role's own behaviour or a handler).
    virtual bool Handles(PointerEventType type) const;
    // Delivers an event: the role's behaviour first, then the handler. Called by Input.
    virtual void Deliver(const PointerEvent& event);
    // An extra scale a role applies to itself and its subtree for feedback (a pressed button
    // shrinks); (1, 1) for most nodes.
    virtual Vec2 FeedbackScale() const { return {1.0f, 1.0f}; }
    // Per-frame work of a role (scroll inertia); called by Scene::Update for visible nodes.
    virtual void Update(float dt);

    // A number that no other node of this run has: caches key on it (never reused).
    std::uint64_t Id() const { return id_; }

private:
    [[noreturn]] static void ThrowWrongKind(const Node& node);
    // The letterbox margin while coversWindow, else zero.
    Vec2 WindowMargin() const;
    friend class Scene;

    std::string name_;
    Node* parent_ = nullptr;
    Scene* rootOf_ = nullptr; // set on a Scene's root nodes
    std::vector<std::unique_ptr<Node>> children_;
    bool destroyed_ = false;
    std::uint64_t id_;
};
