#pragma once
#include <memory>
#include <string_view>
#include <vector>

#include "platform/Color.h"
#include "platform/Geometry.h"
#include "platform/Manager.h"
#include "platform/Node.h"

// The one scene of screen objects. The game's screens hang under `Root()`, a 1080 x 1920
// portrait frame fitted into the screen (scaled evenly, centred, letterboxed when the window's
// shape differs). `Backdrop()` lies behind it and covers the whole screen, letterbox included,
// in the same reference units: a background stretched over the backdrop fills the window.
//
// Frame order (the app drives it): the back end feeds Input; Input::Dispatch delivers the
// pointer events; routines and tweens run; Scene::Update; the renderer draws.
//
// Building a screen part, for example the header's gold counter:
//     Image& bar = scene.Root().Add<Image>("Header.back");
//     bar.SetFill(Style::WoodDark).Place({0.5f, 0.0f}, {0, 0}, {1080, Style::HeaderHeight}, {0.5f, 0.0f});
//     Label& gold = bar.Add<Label>("Header.goldText", "1000");
//     gold.Place({1.0f, 0.5f}, {-60, 0}, {300, 100}, {1.0f, 0.5f});
//     gold.hAlign = HAlign::Right;
//     Button& settings = bar.Add<Button>("Header.settingsButton");
//     settings.onClick = [] { SettingsPopup::current->OpenPopup(); };
class Scene : public Manager<Scene> {
public:
    static constexpr float ReferenceWidth = 1080.0f;
    static constexpr float ReferenceHeight = 1920.0f;
    // The smallest window the frame is laid out in: the frame at the smallest scale at which its
    // smallest captions (28 units) still stand about 10 pixels tall, 0.36. A window, or the
    // headless driver's screen, asked for smaller is made this large where it falls short; the
    // frame then letterboxes in it as in any window of another shape.
    static constexpr int SmallestWindowWidth = 389;  // 1080 x 0.36, rounded up
    static constexpr int SmallestWindowHeight = 692; // 1920 x 0.36, rounded up

    explicit Scene(int screenWidth = 1080, int screenHeight = 1920);
    ~Scene();

    Node& Root() { return *root_; }
    const Node& Root() const { return *root_; }
    Node& Backdrop() { return *backdrop_; }
    const Node& Backdrop() const { return *backdrop_; }

    void SetScreenSize(int width, int height);
    int ScreenWidth() const { return width_; }
    int ScreenHeight() const { return height_; }
    // Screen pixels per reference unit.
    float Scale() const { return scale_; }
    // Screen position of the reference frame's top-left corner.
    Vec2 Origin() const { return origin_; }
    Vec2 ScreenToReference(Vec2 screen) const { return (screen - origin_) * (1.0f / scale_); }
    Vec2 ReferenceToScreen(Vec2 reference) const { return origin_ + reference * scale_; }
    // Colour of the screen behind everything (seen only where nothing is drawn).
    Color clearColor{32, 22, 16, 255};

    // The first node with this name, in drawing order (backdrop first), skipping destroyed
    // nodes; nullptr if none. Hidden nodes are found too.
    Node* FindNode(std::string_view name) const;
    // The same on the current scene; nullptr when there is no scene or no such node.
    static Node* Find(std::string_view name);
    // As Find, but throws GameError("No screen part named: " + name).
    static Node& Get(std::string_view name);
    template <class T>
    static T& Get(std::string_view name) { return Node::As<T>(Get(name)); }

    // The topmost visible node catching the pointer at this screen point (clipping respected),
    // or nullptr.
    Node* HitTest(Vec2 screenPoint) const;
    // The node that answers the back key: the last shown node in drawing order with an
    // onBack handler, or nullptr.
    Node* BackTarget() const;
    // The letterbox around the frame on each side, in reference units (0 where the window
    // has the frame's shape).
    Vec2 LetterboxMargin() const;

    // Calls each visible node's Update (scroll lists), then deletes destroyed nodes.
    void Update(float dt);
    // Deletes the nodes destroyed so far (Update does this too).
    void CollectDestroyed();

    // Visits every visible node top-down in drawing order with its world transform, effective
    // alpha and clip rectangle (screen pixels; nullptr when unclipped). The renderer and the
    // widgets dump walk the scene this way.
    struct Visit {
        const Node& node;
        const Affine& world;
        Vec2 size;          // box size, reference units
        float alpha;        // effective
        const Rect* clip;   // nullptr: no clipping
    };
    template <class F>
    void ForEachVisible(F&& visitor) const;

private:
    friend class Node;
    void QueueDestroy(Node& node);
    Affine RootTransform() const;

    template <class F>
    static void Walk(const Node& node, const Affine& parentWorld, Vec2 parentSize, float parentAlpha,
                     const Rect* clip, F& visitor);

    std::unique_ptr<Node> backdrop_;
    std::unique_ptr<Node> root_;
    int width_ = 1080;
    int height_ = 1920;
    float scale_ = 1.0f;
    Vec2 origin_;
    std::vector<Node*> destroyQueue_;
};

template <class F>
void Scene::ForEachVisible(F&& visitor) const {
    const Affine rootWorld = RootTransform();
    const Vec2 refSize{ReferenceWidth, ReferenceHeight};
    Walk(*backdrop_, rootWorld, refSize, 1.0f, nullptr, visitor);
    Walk(*root_, rootWorld, refSize, 1.0f, nullptr, visitor);
}

template <class F>
void Scene::Walk(const Node& node, const Affine& parentWorld, Vec2 parentSize, float parentAlpha,
                 const Rect* clip, F& visitor) {
    if (!node.visible || node.destroyed_) return;
    const Affine world = parentWorld * node.LocalTransformIn(parentSize);
    const Vec2 size = node.LocalSizeIn(parentSize);
    const float alpha = parentAlpha * node.alpha;
    visitor(Visit{node, world, size, alpha, clip});
    Rect childClip;
    const Rect* nextClip = clip;
    if (node.clipsChildren) {
        childClip = Node::BoundsOf(world, size);
        if (clip) childClip = Rect::Intersect(childClip, *clip);
        nextClip = &childClip;
    }
    for (const auto& child : node.children_) Walk(*child, world, size, alpha, nextClip, visitor);
}
