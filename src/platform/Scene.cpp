/*
 * Holds two node trees, a backdrop and a root, laid out in reference units and fitted to the
 * screen by one scale and a centring offset. Pointer tests carry that transform down the trees,
 * and updates walk the same nodes. Destroyed nodes wait in a queue until both trees have been
 * updated, so a node is not freed while the walk is still using it.
 */
#include "platform/Scene.h"

#include <algorithm>
#include <string>

#include "platform/GameError.h"

Scene::Scene(int screenWidth, int screenHeight)
    : backdrop_(std::make_unique<Node>("Scene.backdrop")), root_(std::make_unique<Node>("Scene.root")) {
    backdrop_->rootOf_ = this;
    root_->rootOf_ = this;
    root_->Stretch();
    SetScreenSize(screenWidth, screenHeight);
}

Scene::~Scene() {
    // The queue holds bare pointers into the trees, so it is emptied before they are freed.
    destroyQueue_.clear();
    // Nodes leave the scene before it goes: their destructors no longer find it.
    root_->rootOf_ = nullptr;
    backdrop_->rootOf_ = nullptr;
    root_.reset();
    backdrop_.reset();
}

void Scene::SetScreenSize(int width, int height) {
    width_ = std::max(1, width);
    height_ = std::max(1, height);
    // The smaller ratio makes the whole reference area fit. A screen twice the reference width at
    // the reference height gets scale 1 and half a reference width of margin on the left and
    // right.
    scale_ = std::min(width_ / ReferenceWidth, height_ / ReferenceHeight);
    origin_ = {(width_ - ReferenceWidth * scale_) * 0.5f, (height_ - ReferenceHeight * scale_) * 0.5f};
    // The backdrop spans the whole screen, letterbox included.
    const Vec2 margin = origin_ * (1.0f / scale_);
    backdrop_->anchorMin = {0.0f, 0.0f};
    backdrop_->anchorMax = {1.0f, 1.0f};
    backdrop_->offsetMin = Vec2{} - margin;
    backdrop_->offsetMax = margin;
}

Vec2 Scene::LetterboxMargin() const { return origin_ * (1.0f / scale_); }

Node* Scene::BackTarget() const {
    Node* target = nullptr;
    ForEachVisible([&](const Visit& visit) {
        // Later matches overwrite earlier ones, so the last visited node with onBack wins; null
        // means there is none.
        if (visit.node.onBack) target = const_cast<Node*>(&visit.node);
    });
    return target;
}

Affine Scene::RootTransform() const { return Affine::Translate(origin_) * Affine::Scale({scale_, scale_}); }

namespace {
Node* FindIn(const Node& node, std::string_view name) {
    if (node.IsDestroyed()) return nullptr;
    if (node.Name() == name) return const_cast<Node*>(&node);
    return node.FindChild(name);
}

Node* HitIn(const Node& node, const Affine& parentWorld, Vec2 parentSize, const Rect* clip, Vec2 point) {
    if (!node.visible || node.IsDestroyed()) return nullptr;
    // The clip comes from the ancestors and is in screen pixels, so a miss rules out the whole
    // subtree. A node's own clip limits its children, not itself.
    if (clip && !clip->Contains(point)) return nullptr;
    const Affine world = parentWorld * node.LocalTransformIn(parentSize);
    const Vec2 size = node.LocalSizeIn(parentSize);
    Rect childClip;
    const Rect* nextClip = clip;
    if (node.clipsChildren) {
        childClip = Node::BoundsOf(world, size);
        if (clip) childClip = Rect::Intersect(childClip, *clip);
        nextClip = &childClip;
    }
    const auto& children = node.Children();
    // Children go before their parent and later siblings before earlier ones, so the later one
    // wins where they overlap. A child outside its parent's box can still be hit unless a clip
    // cuts it off.
    for (auto it = children.rbegin(); it != children.rend(); ++it) {
        if (Node* hit = HitIn(**it, world, size, nextClip, point)) return hit;
    }
    if (!node.CatchesPointer()) return nullptr;
    // Testing in the node's own space handles scale and rotation. The right and bottom edges are
    // excluded, so boxes that touch do not share an edge.
    const Vec2 local = world.Inverse().Apply(point);
    if (local.x >= 0.0f && local.y >= 0.0f && local.x < size.x && local.y < size.y) return const_cast<Node*>(&node);
    return nullptr;
}

void UpdateIn(Node& node, float dt) {
    if (!node.visible || node.IsDestroyed()) return;
    node.Update(dt);
    // By index: an update may add children.
    for (std::size_t i = 0; i < node.ChildCount(); ++i) UpdateIn(node.Child(i), dt);
}
} // namespace

Node* Scene::FindNode(std::string_view name) const {
    if (Node* found = FindIn(*backdrop_, name)) return found;
    return FindIn(*root_, name);
}

Node* Scene::Find(std::string_view name) { return current ? current->FindNode(name) : nullptr; }

Node& Scene::Get(std::string_view name) {
    if (Node* found = Find(name)) return *found;
    throw GameError("No screen part named: " + std::string(name));
}

Node* Scene::HitTest(Vec2 screenPoint) const {
    const Affine rootWorld = RootTransform();
    const Vec2 refSize{ReferenceWidth, ReferenceHeight};
    // The backdrop gets just the points that nothing in the root tree caught.
    if (Node* hit = HitIn(*root_, rootWorld, refSize, nullptr, screenPoint)) return hit;
    return HitIn(*backdrop_, rootWorld, refSize, nullptr, screenPoint);
}

void Scene::Update(float dt) {
    UpdateIn(*backdrop_, dt);
    UpdateIn(*root_, dt);
    CollectDestroyed();
}

void Scene::QueueDestroy(Node& node) { destroyQueue_.push_back(&node); }

void Scene::CollectDestroyed() {
    if (destroyQueue_.empty()) return;
    std::vector<Node*> doomed;
    // Nodes queued while this batch is being freed land in the emptied member queue and wait for
    // the next call.
    doomed.swap(destroyQueue_);
    // A node whose ancestor is also going leaves with that ancestor.
    std::erase_if(doomed, [](Node* n) {
        // If a panel and its button are both queued, the button is dropped here; freeing the panel
        // would otherwise leave its pointer dangling.
        for (Node* p = n->parent_; p; p = p->parent_) {
            if (p->destroyed_) return true;
        }
        return false;
    });
    for (Node* n : doomed) {
        auto& siblings = n->parent_->children_;
        auto it = std::find_if(siblings.begin(), siblings.end(), [n](const auto& c) { return c.get() == n; });
        if (it == siblings.end()) continue;
        // Ownership is taken out first, so the node's destructor runs after the sibling list is
        // whole again.
        std::unique_ptr<Node> gone = std::move(*it);
        siblings.erase(it);
        gone->parent_ = nullptr; // it no longer reaches the scene, so it leaves no trace in the queue
    }
}
