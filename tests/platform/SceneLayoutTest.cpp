/*
 * Checks where the scene tree puts its nodes on screen and how the tree behaves when nodes are
 * looked up, removed, reordered and dumped. Layout is written in a 1080 x 1920 reference frame
 * with y growing downwards; the scene scales and centres that frame in the window, and WorldRect
 * gives the result in screen pixels. A table of single-box layouts runs at two screen sizes, and
 * separate tests cover nesting, letterboxing and tree changes. Every test builds its own Scene
 * before it uses the static lookups, and deferred destruction takes effect only once Update has
 * run.
 */
#include "platform/Scene.h"

#include <gtest/gtest.h>

#include <ostream>
#include <string>

#include "platform/GameError.h"
#include "platform/Label.h"
#include "platform/WidgetDump.h"

namespace {
// Compares each side separately within 0.01 pixel, which absorbs the float rounding of scaling and
// rotation; the label tells which rectangle failed, since several are checked in one test.
void ExpectRect(const Rect& got, const Rect& want, const char* what) {
    EXPECT_NEAR(got.x, want.x, 0.01f) << what;
    EXPECT_NEAR(got.y, want.y, 0.01f) << what;
    EXPECT_NEAR(got.w, want.w, 0.01f) << what;
    EXPECT_NEAR(got.h, want.h, 0.01f) << what;
}

// One layout, placed in a full-size and a half-size portrait screen: the half-size rectangles
// are exactly half the full-size ones.
struct LayoutCase {
    // Becomes part of the test name, so it must be unique in the table and hold only letters,
    // digits or underscores; the free wording goes in the next field.
    const char* id;
    const char* what;
    // A plain function pointer, so a layout lambda cannot capture anything and has to spell out
    // its own numbers.
    void (*setup)(Node&);
    Rect atFullSize; // screen pixels at 1080 x 1920
};

// The expected box is the anchor as a fraction of the parent, plus the offset, minus pivot times
// size. For the bottom-right corner: (1080, 1920) + (-10, -10) - (100, 50) = (970, 1860). Scale
// and rotation then act about the pivot: the 400 x 100 box centred on (540, 960) turns into 100 x
// 400 and starts at (490, 760).
const LayoutCase LayoutCases[] = {
    {"Fill", "fills the frame", [](Node& n) { n.Stretch(); }, {0, 0, 1080, 1920}},
    {"InsetStretch", "inset stretch", [](Node& n) { n.Stretch(40, 200, 40, 100); }, {40, 200, 1000, 1620}},
    {"CentredBox", "centred box", [](Node& n) { n.Place({0.5f, 0.5f}, {0, 0}, {300, 100}); }, {390, 910, 300, 100}},
    {"TopLeftPivot", "top-left pivot at the top", [](Node& n) { n.Place({0.5f, 0.0f}, {0, 20}, {400, 200}, {0.0f, 0.0f}); },
     {540, 20, 400, 200}},
    {"BottomRightCorner", "bottom-right corner", [](Node& n) { n.Place({1.0f, 1.0f}, {-10, -10}, {100, 50}, {1.0f, 1.0f}); },
     {970, 1860, 100, 50}},
    {"HeaderStrip", "header strip", [](Node& n) { n.pivot = {0.5f, 0.0f}; n.StretchHorizontally(0.0f, 0, 200, 20, 20); },
     {20, 0, 1040, 200}},
    {"MovedByPosition", "moved by position", [](Node& n) { n.Place({0.5f, 0.5f}, {0, 0}, {100, 100}); n.position = {216, -50}; },
     {706, 860, 100, 100}},
    {"ScaledAboutPivot", "scaled about its pivot", [](Node& n) { n.Place({0.5f, 0.5f}, {0, 0}, {200, 100}); n.scale = {0.5f, 2.0f}; },
     {490, 860, 100, 200}},
    {"ScaledAboutCorner", "scaled about a corner pivot",
     [](Node& n) { n.Place({0.0f, 0.0f}, {0, 0}, {200, 100}, {0.0f, 0.0f}); n.scale = {0.5f, 0.5f}; }, {0, 0, 100, 50}},
    {"QuarterTurn", "quarter turn swaps the bounding box",
     [](Node& n) { n.Place({0.5f, 0.5f}, {0, 0}, {400, 100}); n.rotation = 90.0f; }, {490, 760, 100, 400}},
};

// GoogleTest finds this by argument-dependent lookup when it prints a parameter, so it must stay
// in the namespace of LayoutCase; otherwise the struct would be shown as raw bytes.
void PrintTo(const LayoutCase& c, std::ostream* os) { *os << c.what; }

class SceneLayout : public ::testing::TestWithParam<LayoutCase> {};

TEST_P(SceneLayout, PlacesTheBoxInScreenPixelsAtBothSizes) {
    const LayoutCase& c = GetParam();
    // Both sizes keep the 9:16 shape of the reference frame, so there are no bars and the factor
    // alone turns expected values into pixels.
    for (const float factor : {1.0f, 0.5f}) {
        Scene scene(static_cast<int>(1080 * factor), static_cast<int>(1920 * factor));
        Node& node = scene.Root().Add<Node>("Test.box");
        c.setup(node);
        const Rect want{c.atFullSize.x * factor, c.atFullSize.y * factor, c.atFullSize.w * factor, c.atFullSize.h * factor};
        ExpectRect(node.WorldRect(), want, c.what);
    }
}

INSTANTIATE_TEST_SUITE_P(Cases, SceneLayout, ::testing::ValuesIn(LayoutCases),
                         [](const ::testing::TestParamInfo<LayoutCase>& info) { return std::string(info.param.id); });

TEST(SceneLayoutTree, ChildrenFollowTheirParentsBoxAndTransform) {
    Scene scene(540, 960);
    Node& card = scene.Root().Add<Node>("Deck.card");
    card.Place({0.5f, 0.5f}, {0, 0}, {800, 1000});
    Node& title = card.Add<Node>("Deck.title");
    title.pivot = {0.5f, 0.0f};
    title.StretchHorizontally(0.0f, 50, 100, 50, 50);
    // Card at (140, 460) in reference units -> title at (190, 510) size 700 x 100; halved on screen.
    ExpectRect(title.WorldRect(), {95, 255, 350, 50}, "child of an upright card");

    card.scale = {0.5f, 0.5f}; // about the card's centre (540, 960)
    // Unscaled, the title's corner lies 350 left of and 450 above the card's centre. The card's
    // scale halves that to 175 and 225 and the size to 350 x 50; the half-size screen then halves
    // everything once more, giving 175 x 25.
    ExpectRect(title.WorldRect(), {(540 - 175) * 0.5f, (960 - 225) * 0.5f, 175, 25}, "child of a shrunken card");
}

TEST(SceneLayoutTree, TiltedCardTiltsItsChildrenWithIt) {
    Scene scene;
    Node& card = scene.Root().Add<Node>("Deck.card");
    card.Place({0.5f, 0.5f}, {0, 0}, {200, 200});
    Node& corner = card.Add<Node>("Deck.corner");
    corner.Place({1.0f, 0.0f}, {0, 0}, {0, 0}); // a point at the card's top-right corner
    card.rotation = 90.0f; // counter-clockwise: the top-right corner swings to the top-left
    // The box has no size, so x and y are the corner point itself: (+100, -100) from the centre
    // (540, 960) turns to (-100, -100), which is (440, 860).
    const Rect r = corner.WorldRect();
    EXPECT_NEAR(r.x, 440.0f, 0.01f);
    EXPECT_NEAR(r.y, 860.0f, 0.01f);
}

TEST(SceneLayoutTree, WideWindowIsLetterboxedAndTheBackdropCoversIt) {
    Scene scene(1920, 1920); // square: the portrait frame is scaled to the height and centred
    EXPECT_FLOAT_EQ(scene.Scale(), 1.0f);
    // The smaller ratio wins: min(1920 / 1080, 1920 / 1920) = 1, leaving (1920 - 1080) / 2 = 420
    // pixels on either side.
    EXPECT_FLOAT_EQ(scene.Origin().x, 420.0f);
    ExpectRect(scene.Root().WorldRect(), {420, 0, 1080, 1920}, "root");
    ExpectRect(scene.Backdrop().WorldRect(), {0, 0, 1920, 1920}, "backdrop");
    Node& background = scene.Backdrop().Add<Node>("Background.wood");
    background.Stretch();
    ExpectRect(background.WorldRect(), {0, 0, 1920, 1920}, "background on the backdrop");

    // Nodes already in the tree must follow a resize without being placed again. Here the width
    // limits the scale, and (2400 - 1920) / 2 = 240 is left above the frame.
    scene.SetScreenSize(1080, 2400); // a tall phone: bars above and below
    EXPECT_FLOAT_EQ(scene.Scale(), 1.0f);
    ExpectRect(scene.Root().WorldRect(), {0, 240, 1080, 1920}, "root on a tall phone");
    ExpectRect(background.WorldRect(), {0, 0, 1080, 2400}, "background on a tall phone");
    // The inverse mapping takes the origin off first: 1200 - 240 = 960, the middle of the frame.
    const Vec2 reference = scene.ScreenToReference({540, 1200});
    EXPECT_FLOAT_EQ(reference.x, 540.0f);
    EXPECT_FLOAT_EQ(reference.y, 960.0f);
}

// Find reports a missing name with nullptr, while Get throws, both for a missing name and for a
// node that is not of the requested type.
TEST(SceneTree, FindsPartsByNameAndFailsLoudlyForAWrongName) {
    Scene scene;
    Node& header = scene.Root().Add<Node>("Header");
    Label& gold = header.Add<Label>("Header.goldText", "1000");
    EXPECT_EQ(Scene::Find("Header.goldText"), &gold);
    EXPECT_EQ(Scene::Find("Header.missing"), nullptr);
    EXPECT_EQ(&Scene::Get<Label>("Header.goldText"), &gold);
    EXPECT_THROW(Scene::Get("Header.missing"), GameError);
    EXPECT_THROW(Scene::Get<Label>("Header"), GameError); // wrong kind
    gold.visible = false;
    EXPECT_EQ(Scene::Find("Header.goldText"), &gold) << "hidden parts are still found";
}

// Destroy takes the node and its descendants out of lookup immediately, but the parent owns them
// until Update. References such as row therefore stay usable up to that call and dangle after it.
// The root refuses to be destroyed.
TEST(SceneTree, DestroyWaitsForTheEndOfTheFrameButHidesAtOnce) {
    Scene scene;
    Node& list = scene.Root().Add<Node>("List");
    Node& row = list.Add<Node>("List.row");
    row.Add<Node>("List.row.icon");
    row.Destroy();
    EXPECT_EQ(list.ChildCount(), 1u) << "still owned until the frame ends";
    EXPECT_EQ(Scene::Find("List.row"), nullptr);
    EXPECT_EQ(Scene::Find("List.row.icon"), nullptr);
    EXPECT_FALSE(row.IsVisibleInHierarchy());
    scene.Update(0.0f);
    EXPECT_EQ(list.ChildCount(), 0u);
    EXPECT_THROW(scene.Root().Destroy(), GameError);
}

// The child is due for removal twice, once by itself and once through its parent, and Update must
// free it a single time. The second half reaches the same overlap through DestroyChildren, with
// the parent staying alive.
TEST(SceneTree, DestroyingAParentAndItsChildInOneFrameIsSafe) {
    Scene scene;
    Node& panel = scene.Root().Add<Node>("Panel");
    Node& child = panel.Add<Node>("Panel.child");
    child.Destroy();
    panel.Destroy();
    scene.Update(0.0f);
    EXPECT_EQ(scene.Root().ChildCount(), 0u);

    Node& other = scene.Root().Add<Node>("Other");
    other.Add<Node>("Other.child").Destroy();
    other.DestroyChildren();
    scene.Update(0.0f);
    EXPECT_EQ(other.ChildCount(), 0u);
}

// A higher child index is drawn later and so lies on top. The order goes A B C, then B C A, then C
// B A; index 99 is clamped to the last place, giving C A B.
TEST(SceneTree, SiblingOrderDecidesWhatIsDrawnOnTop) {
    Scene scene;
    Node& a = scene.Root().Add<Node>("A");
    Node& b = scene.Root().Add<Node>("B");
    Node& c = scene.Root().Add<Node>("C");
    a.BringToFront();
    EXPECT_EQ(&scene.Root().Child(2), &a);
    c.SendToBack();
    EXPECT_EQ(&scene.Root().Child(0), &c);
    b.SetSiblingIndex(99);
    EXPECT_EQ(&scene.Root().Child(2), &b);
    b.SetParent(a);
    EXPECT_EQ(&a.Child(0), &b);
    EXPECT_EQ(b.Parent(), &a);
    // B is already a child of A, so this move would close a loop in the tree and must throw.
    EXPECT_THROW(a.SetParent(b), GameError);
}

// At half size the label's box (20, 20, 200, 160) is dumped as (10, 10, 100, 80), and its alpha is
// multiplied by the header's: 0.5 * 0.5 = 0.25. A hidden node leaves out its whole subtree, so
// neither Hidden nor its label adds a line.
TEST(WidgetDumpTest, ListsVisiblePartsWithTextAlphaAndScreenBox) {
    Scene scene(540, 960);
    Node& header = scene.Root().Add<Node>("Header");
    header.Place({0.5f, 0.0f}, {0, 0}, {1080, 200}, {0.5f, 0.0f});
    header.alpha = 0.5f;
    Label& day = header.Add<Label>("Header.dayText", "Day\n1");
    day.Place({0.0f, 0.0f}, {20, 20}, {200, 160}, {0.0f, 0.0f});
    day.alpha = 0.5f;
    Node& hidden = scene.Root().Add<Node>("Hidden");
    hidden.visible = false;
    hidden.Add<Label>("Hidden.text", "x");

    const auto lines = WidgetDump(scene);
    ASSERT_EQ(lines.size(), 4u); // backdrop, root, header, day
    EXPECT_EQ(lines[0]["name"], "Scene.backdrop");
    const auto& d = lines[3];
    EXPECT_EQ(d["name"], "Header.dayText");
    EXPECT_EQ(d["kind"], "label");
    EXPECT_EQ(d["text"], "Day\n1");
    EXPECT_DOUBLE_EQ(d["alpha"].get<double>(), 0.25);
    EXPECT_EQ(d["x"], 10);
    EXPECT_EQ(d["y"], 10);
    EXPECT_EQ(d["w"], 100);
    EXPECT_EQ(d["h"], 80);
    const std::string text = WidgetDumpText(scene);
    // Pins the text form exactly: key order, whole-number boxes and the line break written as a
    // backslash and n, which the raw string keeps as two characters.
    EXPECT_NE(text.find(R"({"name":"Header.dayText","kind":"label","text":"Day\n1","alpha":0.25,"x":10,"y":10,"w":100,"h":80,"ink":["#000000"]})"),
              std::string::npos)
        << text;
}
} // namespace
