/*
 * Drives pointer and back-key events through Input into a half-size scene and checks which node
 * hears what, and in which order. The static Input calls queue events; Frame advances Time, lets
 * Dispatch hand the queue to the scene and then updates the scene, so handlers run only inside a
 * Frame. Record writes a node's events into log, and comparing the whole list also catches an
 * event too many. Pointer positions and drag deltas are screen pixels, while nodes are placed in
 * reference units, two to a pixel. Button, Toggle, Slider and ScrollList are exercised along the
 * same path.
 */
#include "platform/Input.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/Button.h"
#include "platform/GameError.h"
#include "platform/Log.h"
#include "platform/Scene.h"
#include "platform/ScrollList.h"
#include "platform/Slider.h"
#include "platform/Time.h"
#include "platform/Toggle.h"

namespace {
// A scene at half size (540 x 960) so that screen pixels and reference units differ.
class InputRouting : public ::testing::Test {
protected:
    // Time is global, so it is reset on both sides: no test inherits a clock from the one before
    // or leaves one behind.
    InputRouting() { Time::Reset(); }
    ~InputRouting() override { Time::Reset(); }

    // Records every event a node gets, as "Name:Event" or "Name:Event(dx,dy)" for drags.
    void Record(Node& node) {
        // The name is copied into each handler, so the handlers don't reach back into the node.
        // Record replaces the node's pointer handlers, so a test that wants its own must set them
        // afterwards.
        const std::string n = node.Name();
        node.onPress = [this, n](const PointerEvent&) { log.push_back(n + ":Press"); };
        node.onRelease = [this, n](const PointerEvent&) { log.push_back(n + ":Release"); };
        node.onLeave = [this, n](const PointerEvent&) { log.push_back(n + ":Leave"); };
        node.onBeginDrag = [this, n](const PointerEvent& e) { log.push_back(n + ":BeginDrag" + Delta(e)); };
        node.onDrag = [this, n](const PointerEvent& e) { log.push_back(n + ":Drag" + Delta(e)); };
        node.onEndDrag = [this, n](const PointerEvent&) { log.push_back(n + ":EndDrag"); };
        node.onClick = [this, n] { log.push_back(n + ":Click"); };
    }
    static std::string Delta(const PointerEvent& e) {
        // The cast cuts off fractions towards zero, which loses nothing here because the recorded
        // moves are whole pixels.
        return "(" + std::to_string(static_cast<int>(e.delta.x)) + "," + std::to_string(static_cast<int>(e.delta.y)) + ")";
    }
    Node& Box(Node& parent, const std::string& name, Rect reference) {
        Node& n = parent.Add<Node>(name);
        // Anchor and pivot are both the parent's top-left corner, so the rectangle reads as plain
        // x, y, width and height from there.
        n.Place({0, 0}, {reference.x, reference.y}, {reference.w, reference.h}, {0, 0});
        return n;
    }
    void Frame() {
        // Time moves first so that handlers and the scene's update see the same new frame; the
        // update comes last so that it acts on what the handlers changed.
        Time::Advance(1.0f / 60.0f);
        input.Dispatch(scene);
        scene.Update(Time::Delta());
    }
    void Tap(float x, float y) {
        // Press and release go into one frame, so both must survive in the queue and arrive in
        // order.
        Input::PointerDown(x, y);
        Input::PointerUp(x, y);
        Frame();
    }

    Scene scene{540, 960};
    Input input;
    std::vector<std::string> log;
};

TEST_F(InputRouting, TapGoesToTheTopmostNodeUnderTheFinger) {
    Node& below = Box(scene.Root(), "Below", {0, 0, 1080, 1920});
    Node& above = Box(scene.Root(), "Above", {100, 100, 200, 200}); // screen 50..150
    Record(below);
    Record(above);
    Tap(100, 100);
    EXPECT_EQ(log, (std::vector<std::string>{"Above:Press", "Above:Release", "Above:Click"}));
    log.clear();
    // Screen (200, 200) is reference (400, 400), outside Above, which ends at 300.
    Tap(200, 200);
    EXPECT_EQ(log, (std::vector<std::string>{"Below:Press", "Below:Release", "Below:Click"}));
    log.clear();
    above.visible = false;
    Tap(100, 100);
    EXPECT_EQ(log.front(), "Below:Press") << "a hidden node takes no input";
}

TEST_F(InputRouting, EventsBubbleToTheNearestAncestorThatHandlesThem) {
    Node& card = Box(scene.Root(), "Card", {0, 0, 1080, 1920});
    Node& icon = Box(card, "Card.icon", {100, 100, 100, 100});
    card.onDrag = [this](const PointerEvent&) { log.push_back("Card:Drag"); };
    icon.onClick = [this] { log.push_back("Icon:Click"); };
    Input::PointerDown(75, 75);
    // The icon covers screen 50 to 100, and the move of 45 px starts a drag. The release at the
    // same spot brings no movement and so no second Card:Drag.
    Input::PointerMove(120, 75);
    Input::PointerUp(120, 75);
    Frame();
    EXPECT_EQ(log, (std::vector<std::string>{"Card:Drag"}))
        << "the icon catches the press but only the card drags; no click after a drag";
}

TEST_F(InputRouting, BlockingOverlaySwallowsEverythingBelowIt) {
    Node& button = Box(scene.Root(), "Button", {0, 0, 400, 400});
    Record(button);
    Node& overlay = scene.Root().Add<Node>("NoInteraction.layer");
    overlay.Stretch();
    // The overlay has no handler yet; this flag alone makes it stop the tap.
    overlay.blocksInput = true;
    Tap(100, 100);
    EXPECT_TRUE(log.empty());
    overlay.onClick = [this] { log.push_back("Overlay:Click"); };
    Tap(100, 100);
    EXPECT_EQ(log, (std::vector<std::string>{"Overlay:Click"}));
    log.clear();
    overlay.visible = false;
    Tap(100, 100);
    EXPECT_EQ(log.back(), "Button:Click");
}

TEST_F(InputRouting, ClickNeedsTheReleaseOverTheNode) {
    Node& a = Box(scene.Root(), "A", {0, 0, 200, 200}); // screen 0..100
    Record(a);
    Input::PointerDown(50, 50);
    Input::PointerMove(55, 50); // under the drag threshold
    Input::PointerUp(55, 50);
    Frame();
    EXPECT_EQ(log, (std::vector<std::string>{"A:Press", "A:Release", "A:Click"}));
}

TEST_F(InputRouting, DragSequenceCarriesTheFingersMovementInScreenPixels) {
    Node& card = Box(scene.Root(), "Card", {0, 0, 1080, 1920});
    Record(card);
    Input::PointerDown(100, 500);
    Input::PointerMove(105, 500); // 5 px: not yet a drag
    Frame();
    // Both BeginDrag and the first Drag carry (12,3), measured from the press and not from the
    // last move, so the 5 px held back earlier aren't lost. After that each delta is taken from
    // the previous point: 150 - 112 = 38, then 90 - 150 = -60.
    Input::PointerMove(112, 503); // 12 px from the press: the drag begins with the whole movement
    Frame();
    Input::PointerMove(150, 503);
    Input::PointerMove(90, 510);
    Frame();
    Input::PointerUp(100, 510); // the release point counts as a last move
    Frame();
    EXPECT_EQ(log, (std::vector<std::string>{"Card:Press", "Card:BeginDrag(12,3)", "Card:Drag(12,3)", "Card:Drag(38,0)",
                                             "Card:Drag(-60,7)", "Card:Drag(10,0)", "Card:EndDrag", "Card:Release"}));
}

TEST_F(InputRouting, DragDeltasAddUpToTheWholeMovement) {
    Node& card = Box(scene.Root(), "Card", {0, 0, 1080, 1920});
    float moved = 0.0f;
    card.onDrag = [&moved](const PointerEvent& e) { moved += e.delta.x; };
    Input::PointerDown(100, 100);
    // Twelve steps of 18 px end at x 316, where the release follows, so it adds nothing: 12 * 18 =
    // 216. All of them wait in one frame's queue, and merging or dropping any would change the
    // sum.
    for (int i = 1; i <= 12; ++i) Input::PointerMove(100 + 18.0f * i, 100);
    Input::PointerUp(316, 100);
    Frame();
    EXPECT_FLOAT_EQ(moved, 216.0f);
}

TEST_F(InputRouting, LeaveComesOnceWhenTheFingerSlidesOff) {
    Node& hint = Box(scene.Root(), "Hint", {0, 0, 200, 200});
    Record(hint);
    Input::PointerDown(50, 50);
    // The node ends at screen x 100, so this move leaves it and also starts the drag; Leave is
    // reported first. The pressed node keeps getting the drag and the release although the finger
    // is outside.
    Input::PointerMove(150, 50);
    Input::PointerMove(160, 50);
    Input::PointerUp(160, 50);
    Frame();
    EXPECT_EQ(log, (std::vector<std::string>{"Hint:Press", "Hint:Leave", "Hint:BeginDrag(100,0)", "Hint:Drag(100,0)",
                                             "Hint:Drag(10,0)", "Hint:EndDrag", "Hint:Release"}));
}

TEST_F(InputRouting, RotatedNodeIsHitWhereItIsDrawn) {
    Node& bar = scene.Root().Add<Node>("Bar");
    bar.Place({0.5f, 0.5f}, {0, 0}, {800, 100});
    bar.rotation = 90.0f;
    bar.blocksInput = true;
    // On screen the bar is 400 x 50 around (270, 480). Turned, it covers x 245 to 295 and y 280 to
    // 680, so (270, 330) hits it and (420, 480) misses, though the unturned bar would cover the
    // latter.
    EXPECT_EQ(scene.HitTest({270, 480 - 150}), &bar); // 300 reference units above the centre
    EXPECT_EQ(scene.HitTest({270 + 150, 480}), nullptr);
}

TEST_F(InputRouting, SecondFingerIsIgnoredWhileTheFirstIsDown) {
    Node& a = Box(scene.Root(), "A", {0, 0, 200, 200});
    Node& b = Box(scene.Root(), "B", {600, 0, 200, 200});
    Record(a);
    Record(b);
    Input::PointerDown(50, 50);
    // This lies on B, which covers screen x 300 to 400, yet B must hear neither a press nor a
    // click.
    Input::PointerDown(350, 50);
    Input::PointerUp(50, 50);
    Frame();
    EXPECT_EQ(log, (std::vector<std::string>{"A:Press", "A:Release", "A:Click"}));
}

TEST_F(InputRouting, ErrorInAHandlerIsLoggedAndEndsOnlyThatHandler) {
    Node& a = Box(scene.Root(), "A", {0, 0, 200, 200});
    // The throw must not escape Dispatch: the message goes to the log once, and the release and
    // click of the same tap still go on to the node.
    a.onPress = [](const PointerEvent&) { throw GameError("Gold less than 0"); };
    a.onClick = [this] { log.push_back("A:Click"); };
    ScopedLogCapture capture;
    Tap(50, 50);
    EXPECT_EQ(capture.Count("Gold less than 0"), 1);
    EXPECT_EQ(log, (std::vector<std::string>{"A:Click"}));
}

TEST_F(InputRouting, HandlerMayDestroyItsOwnNode) {
    Node& a = Box(scene.Root(), "A", {0, 0, 200, 200});
    // By the end of the frame the node is gone from the root, so the reference must not be used
    // after the tap.
    a.onPress = [&a](const PointerEvent&) { a.Destroy(); };
    a.onClick = [this] { log.push_back("A:Click"); };
    Tap(50, 50);
    EXPECT_TRUE(log.empty()) << "a destroyed node hears nothing more";
    EXPECT_EQ(scene.Root().ChildCount(), 0u);
}

TEST_F(InputRouting, BackKeyIsSeenForOneFrame) {
    Input::Back();
    // The key is still queued here; the next dispatch makes it visible and the one after that
    // clears it.
    EXPECT_FALSE(Input::BackPressed());
    Frame();
    EXPECT_TRUE(Input::BackPressed());
    Frame();
    EXPECT_FALSE(Input::BackPressed());
}

TEST_F(InputRouting, ButtonClicksShrinksWhilePressedAndNotWhenDisabled) {
    Button& button = scene.Root().Add<Button>("Settings.closeButton");
    button.Place({0, 0}, {0, 0}, {200, 200}, {0, 0});
    int clicks = 0;
    button.onClick = [&clicks] { ++clicks; };
    Input::PointerDown(50, 50);
    Frame();
    EXPECT_TRUE(button.IsPressed());
    // 200 reference units are 100 px, and the pressed scale shows in the world rectangle, not just
    // in the drawing.
    EXPECT_FLOAT_EQ(button.WorldRect().w, 100.0f * button.pressedScale);
    Input::PointerUp(50, 50);
    Frame();
    EXPECT_EQ(clicks, 1);
    EXPECT_FALSE(button.IsPressed());

    button.interactable = false;
    Node& below = Box(scene.Root(), "Below", {0, 0, 1080, 1920});
    // Below was added last and would lie on top of the button, so it has to go behind it for the
    // tap to meet the button first.
    below.SendToBack();
    Record(below);
    Tap(50, 50);
    EXPECT_EQ(clicks, 1);
    EXPECT_TRUE(log.empty()) << "a disabled button still keeps the tap from what lies below";
}

TEST_F(InputRouting, ToggleFlipsOnClickAndSetOnIsSilent) {
    Toggle& toggle = scene.Root().Add<Toggle>("SettingsPopup.bgmMute");
    toggle.Place({0, 0}, {0, 0}, {200, 100}, {0, 0});
    std::vector<bool> changes;
    toggle.onValueChanged = [&changes](bool on) { changes.push_back(on); };
    toggle.SetOn(true);
    // SetOn puts the knob at its end at once; only a click makes it slide.
    EXPECT_FLOAT_EQ(toggle.KnobPosition(), 1.0f);
    Tap(50, 25);
    EXPECT_FALSE(toggle.IsOn());
    EXPECT_GT(toggle.KnobPosition(), 0.0f) << "the knob slides rather than jumps";
    // With the tap's own frame that makes 13/60 s, about 0.22 s, by which the slide must have
    // ended exactly at 0.
    for (int i = 0; i < 12; ++i) Frame();
    EXPECT_FLOAT_EQ(toggle.KnobPosition(), 0.0f);
    Tap(50, 25);
    // The opening SetOn(true) is missing from the list because only the two taps report a change.
    EXPECT_EQ(changes, (std::vector<bool>{false, true}));
}

TEST_F(InputRouting, SliderFollowsTheFingerAlongItsTrack) {
    Slider& slider = scene.Root().Add<Slider>("SettingsPopup.bgmSlider");
    slider.Place({0, 0}, {100, 100}, {860, 100}, {0, 0}); // track from x = 130 to 930 (reference)
    std::vector<float> values;
    slider.onValueChanged = [&values](float v) { values.push_back(v); };
    // The track is 800 units long: (530 - 130) / 800 = 0.5. A press alone sets the value, without
    // any drag.
    Input::PointerDown(265, 75); // reference x 530: the middle
    Frame();
    EXPECT_FLOAT_EQ(slider.Value(), 0.5f);
    // Reference x 1200 is past the track's end at 930, so the value stops at 1.
    Input::PointerMove(600, 75); // far right: clamped
    Input::PointerUp(600, 75);
    Frame();
    EXPECT_FLOAT_EQ(slider.Value(), 1.0f);
    // One report for 0.5 and one for 1.0; the release at the same spot changes nothing and reports
    // nothing.
    EXPECT_EQ(values.size(), 2u);
    slider.SetValue(-3.0f);
    EXPECT_FLOAT_EQ(slider.Value(), 0.0f);
}

TEST_F(InputRouting, ScrollListDragsItsRowsAndRowsStillClick) {
    ScrollList& list = scene.Root().Add<ScrollList>("QuestListPopup.list");
    list.Place({0, 0}, {0, 0}, {1080, 1000}, {0, 0});
    // Without padding and spacing the heights add up plainly: 10 * 200 = 2000 of content, less the
    // list's 1000, leaves 1000 to scroll.
    list.padding = 0;
    list.spacing = 0;
    std::vector<Button*> rows;
    for (int i = 0; i < 10; ++i) {
        Button& row = list.Content().Add<Button>("QuestListPopup.row" + std::to_string(i));
        row.offsetMin = {0, 0};
        row.offsetMax = {0, 200};
        const std::string name = row.Name();
        row.onClick = [this, name] { log.push_back(name + ":Click"); };
        rows.push_back(&row);
    }
    scene.Update(0.0f);
    EXPECT_FLOAT_EQ(list.ContentHeight(), 2000.0f);
    EXPECT_FLOAT_EQ(list.MaxScroll(), 1000.0f);
    EXPECT_FLOAT_EQ(rows[3]->WorldRect().y, 300.0f); // 600 reference units down, half size

    // Screen y 350 is reference 700, inside row 3, which spans 600 to 800.
    Tap(100, 350);
    EXPECT_EQ(log, (std::vector<std::string>{"QuestListPopup.row3:Click"}));
    log.clear();

    // Drag up by 100 screen pixels = 200 reference units.
    Input::PointerDown(100, 400);
    Input::PointerMove(100, 350);
    Input::PointerMove(100, 300);
    Frame();
    Input::PointerUp(100, 300);
    Frame();
    EXPECT_TRUE(log.empty()) << "a drag is not a click";
    // The check asks for at least the finger's travel, so it also holds if the list runs on after
    // the release. The offset is then set to exactly 200 for the checks that follow.
    EXPECT_GE(list.ScrollOffset(), 200.0f);
    list.SetScrollOffset(200.0f);
    scene.Update(0.0f);
    // Row 3 moves from 600 to 400 reference units, which is 200 px.
    EXPECT_FLOAT_EQ(rows[3]->WorldRect().y, 200.0f);
    // Screen y 520 is reference 1040, below the list's end at 1000. Without clipping, row 6 would
    // be hit there.
    EXPECT_EQ(scene.HitTest({100, 520}), nullptr) << "rows scrolled out of the list's box are clipped away";
    list.SetScrollOffset(5000.0f);
    EXPECT_FLOAT_EQ(list.ScrollOffset(), 1000.0f);
}
} // namespace

TEST_F(InputRouting, TheBackKeyGoesToTheTopmostShownNodeThatAnswersIt) {
    std::vector<std::string> closed;
    Node& popup = Box(scene.Root(), "Test.popup", {0, 0, 1080, 1920});
    Node& confirmation = Box(popup, "Test.confirmation", {200, 200, 600, 400});
    Node& later = Box(scene.Root(), "Test.later", {0, 0, 100, 100});
    popup.onBack = [&] { closed.push_back("popup"); };
    confirmation.onBack = [&] {
        closed.push_back("confirmation");
        // Hiding itself lets the second back key fall through to the popup.
        confirmation.visible = false;
    };
    later.onBack = [&] { closed.push_back("later"); };
    later.visible = false;

    // The confirmation is drawn over its popup; the hidden node drawn last is passed over.
    Input::Back();
    Frame();
    Input::Back();
    Frame();
    EXPECT_EQ(closed, (std::vector<std::string>{"confirmation", "popup"}));
    // A node answering the key doesn't use it up: BackPressed still reports it for that frame.
    EXPECT_TRUE(Input::BackPressed());

    // With nothing that answers it the back key does nothing, and an error in an answer is
    // logged and ends only that answer.
    popup.visible = false;
    Input::Back();
    Frame();
    EXPECT_EQ(closed.size(), 2u);
    later.visible = true;
    later.onBack = [] { throw GameError("The guild hall has no door"); };
    // This hides the fixture's log of events for the rest of the test.
    ScopedLogCapture log;
    Input::Back();
    Frame();
    EXPECT_EQ(log.Count("The guild hall has no door"), 1);
}

TEST_F(InputRouting, ANodeThatCoversTheWindowReachesIntoTheLetterbox) {
    // 540 x 960 is the frame's shape; on a wide window the frame sits in the middle.
    scene.SetScreenSize(1920, 1080);
    Node& layer = scene.Root().Add<Node>("Test.layer");
    layer.Stretch();
    Node& dim = layer.Add<Node>("Test.dim");
    dim.Stretch();
    dim.blocksInput = true;
    dim.coversWindow = true;
    // The parent is only as wide as the frame, so the rectangle has to come from the window
    // instead.
    const Rect covered = dim.WorldRect();
    EXPECT_NEAR(covered.x, 0.0f, 0.5f);
    EXPECT_NEAR(covered.y, 0.0f, 0.5f);
    EXPECT_NEAR(covered.w, 1920.0f, 0.5f);
    EXPECT_NEAR(covered.h, 1080.0f, 0.5f);
    // Points 5 px from either window edge lie in the bars, so input has to follow the widened
    // rectangle too.
    EXPECT_EQ(scene.HitTest({5.0f, 540.0f}), &dim);
    EXPECT_EQ(scene.HitTest({1915.0f, 540.0f}), &dim);
    // Its sibling without the setting stays within the frame.
    EXPECT_NEAR(layer.WorldRect().w, 1080.0f * 1080.0f / 1920.0f, 0.5f);
}
