/*
 * Presses and releases a plate carrying a GenericHintText and checks that its hint shows only
 * while held, and only if there is text. Events go straight to the node, so no scene is needed.
 */
#include "ui/GenericHintText.h"

#include <gtest/gtest.h>

#include "platform/Image.h"
#include "platform/Label.h"

namespace {
void Deliver(Node& node, PointerEventType type) {
    PointerEvent event;
    event.type = type;
    node.Deliver(event);
}
} // namespace

TEST(GenericHintText, HoldingShowsALabelledHintAndLettingGoHidesIt) {
    const struct {
        const char* text;
        PointerEventType letGo;
        bool shownWhileHeld;
    } cases[] = {
        {"Two days on the road", PointerEventType::Release, true},
        {"Two days on the road", PointerEventType::Leave, true},
        {"", PointerEventType::Release, false}, // nothing to say: nothing shows
    };
    for (const auto& c : cases) {
        Image plate{"Test.plate"};
        Image& hint = plate.Add<Image>("Test.hint");
        Label& hintText = hint.Add<Label>("Test.hintText", c.text);
        // Switched on beforehand so that the first check proves the widget hides the hint itself.
        hint.visible = true;
        const GenericHintText widget(plate, hint, hintText);
        EXPECT_FALSE(hint.visible) << "a new hint starts hidden";
        Deliver(plate, PointerEventType::Press);
        EXPECT_EQ(hint.visible, c.shownWhileHeld) << '"' << c.text << '"';
        Deliver(plate, c.letGo);
        EXPECT_FALSE(hint.visible) << '"' << c.text << '"';
    }
}
