#include "ui/ButtonCorrection.h"

#include <gtest/gtest.h>

#include "platform/Image.h"
#include "platform/Label.h"

namespace {

// A button with a caption and, inside an icon, a hidden badge: every part below the button
// moves, at every depth, and the button itself stays put.
class ButtonCorrectionTest : public ::testing::Test {
protected:
    void SetUp() override {
        button.anchorMin = {0.2f, 0.4f};
        button.anchorMax = {0.8f, 0.6f};
        caption.Stretch();
        badge.visible = false;
        // The correction is a temporary that is gone after this line, so what it hooks onto the
        // button must work without it. The parts already exist by now, because members are built
        // before SetUp runs.
        ButtonCorrection{}.AttachTo(button);
    }
    void Deliver(PointerEventType type) {
        PointerEvent event;
        event.type = type;
        button.Deliver(event);
    }
    // Vertical band of a part, measured upwards from the button's foot.
    static std::pair<float, float> Band(const Node& node) { return {1.0f - node.anchorMax.y, 1.0f - node.anchorMin.y}; }
    // Anchors count downwards from the top, so the band is flipped before it is compared: a part
    // with anchors from 0.1 to 0.7 has the band 0.3 to 0.9.
    static void ExpectBand(const Node& node, std::pair<float, float> band) {
        EXPECT_NEAR(Band(node).first, band.first, 1e-5f) << node.Name();
        EXPECT_NEAR(Band(node).second, band.second, 1e-5f) << node.Name();
    }

    // Declared before its parts, whose references are initialised by adding them to it; members
    // are built in the order of their declaration.
    Button button{"Test.button"};
    Label& caption = button.Add<Label>("Test.buttonText", "Go");
    Image& icon = button.Add<Image>("Test.icon");
    Image& badge = icon.Add<Image>("Test.badge");
};

TEST_F(ButtonCorrectionTest, TheContentSinksWhilePressedAndComesBackOnReleaseOrLeave) {
    // At rest the content is centred on the plate; held, it sinks.
    const std::pair<float, float> released{0.2f, 0.8f}, pressed{0.1f, 0.7f};
    for (const Node* part : {static_cast<const Node*>(&caption), static_cast<const Node*>(&icon),
                             static_cast<const Node*>(&badge)}) {
        ExpectBand(*part, released);
    }
    for (const PointerEventType letGo : {PointerEventType::Release, PointerEventType::Leave}) {
        Deliver(PointerEventType::Press);
        for (const Node* part : {static_cast<const Node*>(&caption), static_cast<const Node*>(&badge)}) {
            ExpectBand(*part, pressed);
        }
        // Only the height moves; the width and the button itself stay.
        EXPECT_FLOAT_EQ(caption.anchorMin.x, 0.0f);
        EXPECT_FLOAT_EQ(caption.anchorMax.x, 1.0f);
        EXPECT_FLOAT_EQ(button.anchorMin.y, 0.4f);
        Deliver(letGo);
        ExpectBand(caption, released);
        ExpectBand(badge, released);
    }
}

TEST_F(ButtonCorrectionTest, ADisabledButtonKeepsItsContentStill) {
    button.interactable = false;
    Deliver(PointerEventType::Press);
    ExpectBand(caption, std::make_pair(0.2f, 0.8f));
}

TEST_F(ButtonCorrectionTest, HandlersAlreadyOnTheButtonStillRun) {
    Button other{"Test.other"};
    other.Add<Label>("Test.otherText");
    int presses = 0;
    other.onPress = [&](const PointerEvent&) { ++presses; };
    // Attached after onPress is set, since the point is that the earlier handler is kept. The
    // first two numbers are the band expected while pressed.
    ButtonCorrection{0.0f, 0.5f, 0.5f, 1.0f}.AttachTo(other);
    PointerEvent press;
    press.type = PointerEventType::Press;
    other.Deliver(press);
    EXPECT_EQ(presses, 1);
    ExpectBand(other.Child(0), std::make_pair(0.0f, 0.5f));
}

} // namespace
