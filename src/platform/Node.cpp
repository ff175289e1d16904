/*
 * Keeps the tree of screen parts: ownership, order, deletion, layout and pointer handlers. A
 * parent owns its children through children_, whose order is the sibling order. Inside a scene,
 * Destroy only marks a node and hands it to the scene's queue; outside one, a node with a parent
 * is deleted at once. Layout is worked out on demand from anchors, offsets and the parent's size,
 * and WorldTransform chains the results up to the root, where the scene's origin and scale come
 * in.
 */
#include "platform/Node.h"

#include <algorithm>

#include "platform/GameError.h"
#include "platform/Input.h"
#include "platform/Scene.h"
#include "platform/Tween.h"

namespace {
std::uint64_t NextNodeId() {
    static std::uint64_t next = 0;
    return ++next;
}
} // namespace

const char* NodeKindName(NodeKind kind) {
    switch (kind) {
    case NodeKind::Group: return "node";
    case NodeKind::Image: return "image";
    case NodeKind::Label: return "label";
    case NodeKind::Button: return "button";
    case NodeKind::Toggle: return "toggle";
    case NodeKind::Slider: return "slider";
    case NodeKind::ScrollList: return "scroll";
    }
    return "node";
}

Node::Node(std::string name) : name_(std::move(name)), id_(NextNodeId()) {}

Node::~Node() {
    // Children go first, while this node (their way up to the scene) is still whole.
    children_.clear();
    // A node can die before its turn in the scene's queue, for instance along with its parent.
    // Taking it out here leaves no dangling pointer behind.
    if (destroyed_) {
        if (Scene* scene = OwnerScene()) {
            auto& queue = scene->destroyQueue_;
            queue.erase(std::remove(queue.begin(), queue.end(), this), queue.end());
        }
    }
    Tween::Cancel(this);
    Input::Forget(this);
}

Node& Node::AddChild(std::unique_ptr<Node> child) {
    if (!child) throw GameError("A missing screen part cannot be added to " + name_);
    child->parent_ = this;
    children_.push_back(std::move(child));
    return *children_.back();
}

void Node::SetParent(Node& newParent) {
    if (!parent_) throw GameError("Screen part without a parent cannot move: " + name_);
    // Meeting this node on the way up means that the new parent is the node itself or lies below
    // it. Such a move would cut the branch off from the tree and make it own itself.
    for (const Node* n = &newParent; n; n = n->parent_) {
        if (n == this) throw GameError("Screen part cannot move under itself: " + name_);
    }
    auto& siblings = parent_->children_;
    auto it = std::find_if(siblings.begin(), siblings.end(), [this](const auto& c) { return c.get() == this; });
    // `self` owns the node between the two lists, so erasing the emptied slot deletes nothing. The
    // node ends up last under its new parent.
    std::unique_ptr<Node> self = std::move(*it);
    siblings.erase(it);
    newParent.AddChild(std::move(self));
}

std::size_t Node::SiblingIndex() const {
    if (!parent_) return 0;
    const auto& siblings = parent_->children_;
    return static_cast<std::size_t>(
        std::find_if(siblings.begin(), siblings.end(), [this](const auto& c) { return c.get() == this; }) -
        siblings.begin());
}

void Node::SetSiblingIndex(std::size_t index) {
    if (!parent_) return;
    auto& siblings = parent_->children_;
    const std::size_t from = SiblingIndex();
    // The index is the final position, and one past the end means last. Moving A to 2 in A B C D
    // first leaves B C D, then gives B C A D.
    index = std::min(index, siblings.size() - 1);
    if (from == index) return;
    std::unique_ptr<Node> self = std::move(siblings[from]);
    siblings.erase(siblings.begin() + static_cast<std::ptrdiff_t>(from));
    siblings.insert(siblings.begin() + static_cast<std::ptrdiff_t>(index), std::move(self));
}

void Node::BringToFront() {
    if (parent_) SetSiblingIndex(parent_->children_.size() - 1);
}

void Node::SendToBack() { SetSiblingIndex(0); }

void Node::Destroy() {
    if (rootOf_) throw GameError("The scene's root cannot be destroyed: " + name_);
    if (destroyed_) return;
    if (Scene* scene = OwnerScene()) {
        // Set before queueing, so a second call returns early and the node is queued once.
        // Searches and visibility checks also treat the node as gone from here on.
        destroyed_ = true;
        scene->QueueDestroy(*this);
        return;
    }
    if (parent_) {
        auto& siblings = parent_->children_;
        auto it = std::find_if(siblings.begin(), siblings.end(), [this](const auto& c) { return c.get() == this; });
        siblings.erase(it); // deletes this node
        return;
    }
    destroyed_ = true; // an unowned node: whoever holds it frees it
}

void Node::DestroyChildren() {
    // Without a scene, Destroy would erase from children_ while this loop walks it, so the list is
    // cleared in one go instead.
    if (OwnerScene()) {
        for (auto& child : children_) child->Destroy();
    } else {
        children_.clear();
    }
}

// Searches depth first: a child, then everything below it, then the next sibling. A destroyed
// child is skipped with its whole branch, so a replacement of the same name is found while the old
// node awaits deletion.
Node* Node::FindChild(std::string_view name) const {
    for (const auto& child : children_) {
        if (child->destroyed_) continue;
        if (child->name_ == name) return child.get();
        if (Node* found = child->FindChild(name)) return found;
    }
    return nullptr;
}

Node& Node::GetChild(std::string_view name) const {
    if (Node* found = FindChild(name)) return *found;
    throw GameError("No screen part named: " + std::string(name));
}

void Node::ThrowWrongKind(const Node& node) {
    throw GameError("Screen part " + node.name_ + " is a " + NodeKindName(node.Kind()) + ", not the kind asked for");
}

Node& Node::Place(Vec2 anchor, Vec2 pos, Vec2 size, Vec2 newPivot) {
    anchorMin = anchorMax = anchor;
    pivot = newPivot;
    // Puts the pivot at `pos` from the anchor. With pos (100, 50), size (200, 80) and a pivot of
    // (0.5, 0.5), offsetMin is (0, 10) and offsetMax (200, 90).
    offsetMin = pos - newPivot * size;
    offsetMax = offsetMin + size;
    position = {};
    return *this;
}

Node& Node::Stretch(float left, float top, float right, float bottom) {
    anchorMin = {0.0f, 0.0f};
    anchorMax = {1.0f, 1.0f};
    offsetMin = {left, top};
    // The arguments are insets, while offsetMax counts rightwards and downwards from the far
    // anchor, hence the minus signs. In a parent 1000 wide, left 20 and right 30 give a width of
    // 950.
    offsetMax = {-right, -bottom};
    position = {};
    return *this;
}

Node& Node::StretchHorizontally(float anchorY, float y, float height, float left, float right) {
    anchorMin = {0.0f, anchorY};
    anchorMax = {1.0f, anchorY};
    // Uses the pivot as it is now, so a different pivot must be set before this call.
    offsetMin = {left, y - pivot.y * height};
    offsetMax = {-right, offsetMin.y + height};
    position = {};
    return *this;
}

Vec2 Node::WindowMargin() const {
    if (!coversWindow) return {};
    const Scene* scene = OwnerScene();
    if (scene == nullptr) scene = Scene::current;
    return scene != nullptr ? scene->LetterboxMargin() : Vec2{};
}

Vec2 Node::LocalSizeIn(Vec2 parentSize) const {
    const Vec2 margin = WindowMargin();
    // The margin counts twice because the box grows on both sides; LocalTransformIn moves the
    // top-left corner out by one margin to match.
    const Vec2 size = (anchorMax - anchorMin) * parentSize + offsetMax - offsetMin + margin * 2.0f;
    return {std::max(0.0f, size.x), std::max(0.0f, size.y)};
}

Vec2 Node::ParentSize() const {
    if (parent_) return parent_->LocalSize();
    return {Scene::ReferenceWidth, Scene::ReferenceHeight};
}

Affine Node::LocalTransformIn(Vec2 parentSize) const {
    const Vec2 topLeft = anchorMin * parentSize + offsetMin - WindowMargin();
    const Vec2 pivotPoint = pivot * LocalSizeIn(parentSize);
    // Read from right to left: the pivot moves to the origin, the box is scaled and turned there,
    // and then the pivot goes to its place. The pivot point therefore stays still under scale and
    // rotation.
    return Affine::Translate(topLeft + position + pivotPoint) * Affine::Rotate(rotation) * Affine::Scale(scale * FeedbackScale()) *
           Affine::Translate(Vec2{} - pivotPoint);
}

Affine Node::WorldTransform() const {
    if (parent_) return parent_->WorldTransform() * LocalTransform();
    // The root's step turns reference units into screen pixels, which is why Input can map a
    // screen point back through the inverse.
    if (rootOf_) return Affine::Translate(rootOf_->Origin()) * Affine::Scale({rootOf_->Scale(), rootOf_->Scale()}) * LocalTransform();
    return LocalTransform();
}

Rect Node::BoundsOf(const Affine& world, Vec2 size) {
    // All four corners are needed, since after a rotation the extremes may lie at other corners. A
    // 100 by 50 box turned by 90 degrees gives bounds of 50 by 100.
    const Vec2 corners[4] = {world.Apply({0, 0}), world.Apply({size.x, 0}), world.Apply({size.x, size.y}),
                             world.Apply({0, size.y})};
    float minX = corners[0].x, maxX = corners[0].x, minY = corners[0].y, maxY = corners[0].y;
    for (const Vec2& c : corners) {
        minX = std::min(minX, c.x);
        maxX = std::max(maxX, c.x);
        minY = std::min(minY, c.y);
        maxY = std::max(maxY, c.y);
    }
    return {minX, minY, maxX - minX, maxY - minY};
}

Rect Node::WorldRect() const { return BoundsOf(WorldTransform(), LocalSize()); }

bool Node::IsVisibleInHierarchy() const {
    for (const Node* n = this; n; n = n->parent_) {
        if (!n->visible || n->destroyed_) return false;
    }
    return true;
}

float Node::EffectiveAlpha() const {
    float a = 1.0f;
    // Alphas multiply up the tree: 0.5 inside a parent of 0.5 gives 0.25.
    for (const Node* n = this; n; n = n->parent_) a *= n->alpha;
    return a;
}

Scene* Node::OwnerScene() const {
    const Node* n = this;
    while (n->parent_) n = n->parent_;
    // Null when the topmost node is not a scene's root, as in a branch that is still being built.
    return n->rootOf_;
}

bool Node::CatchesPointer() const {
    return blocksInput || onPress || onRelease || onLeave || onBeginDrag || onDrag || onEndDrag || onClick;
}

bool Node::Handles(PointerEventType type) const {
    switch (type) {
    case PointerEventType::Press: return static_cast<bool>(onPress);
    case PointerEventType::Release: return static_cast<bool>(onRelease);
    case PointerEventType::Leave: return static_cast<bool>(onLeave);
    case PointerEventType::BeginDrag: return static_cast<bool>(onBeginDrag);
    case PointerEventType::Drag: return static_cast<bool>(onDrag);
    case PointerEventType::EndDrag: return static_cast<bool>(onEndDrag);
    case PointerEventType::Click: return static_cast<bool>(onClick);
    }
    return false;
}

void Node::Deliver(const PointerEvent& event) {
    // A copy: a handler may replace itself (or its node's other handlers) while it runs.
    auto call = [&event](const std::function<void(const PointerEvent&)>& handler) {
        if (!handler) return;
        const auto copy = handler;
        copy(event);
    };
    switch (event.type) {
    case PointerEventType::Press: call(onPress); break;
    case PointerEventType::Release: call(onRelease); break;
    case PointerEventType::Leave: call(onLeave); break;
    case PointerEventType::BeginDrag: call(onBeginDrag); break;
    case PointerEventType::Drag: call(onDrag); break;
    case PointerEventType::EndDrag: call(onEndDrag); break;
    case PointerEventType::Click:
        // onClick takes no event, so it cannot go through `call` and makes its own copy for the
        // same reason.
        if (onClick) {
            const auto copy = onClick;
            copy();
        }
        break;
    }
}

void Node::Update(float) {}
