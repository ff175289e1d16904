#include "ui/UnitImageCorrection.h"

#include <gtest/gtest.h>

#include <memory>

#include "../TestFrames.h"
#include "platform/Image.h"

// A card whose portrait sits in a frame that has a tilt of its own: however the card and the
// frame turn, after a frame the portrait stands at the card's own rotation on screen.
TEST(UnitImageCorrection, ThePortraitTurnsWithItsCardEveryFrame) {
    const struct {
        float card;
        float frame;
    } cases[] = {{0.0f, 0.0f}, {-30.0f, 0.0f}, {30.0f, 0.0f}, {-12.5f, 8.0f}, {0.0f, -20.0f}};
    for (const auto& c : cases) {
        Node root{"Test.root"};
        Node& card = root.Add<Node>("Test.card");
        Node& frame = card.Add<Node>("Test.frame");
        Image& portrait = frame.Add<Image>("Test.portrait");
        const auto correction = std::make_unique<UnitImageCorrection>(card, portrait);
        card.rotation = c.card;
        frame.rotation = c.frame;
        TestFrames::RunFrame();
        EXPECT_FLOAT_EQ(UnitImageCorrection::ScreenRotation(portrait), c.card) << c.card << " / " << c.frame;
    }
    TestFrames::ResetClock();
}

TEST(UnitImageCorrection, ItStopsWithTheCard) {
    Node card{"Test.card"};
    Node& frame = card.Add<Node>("Test.frame");
    Image& portrait = frame.Add<Image>("Test.portrait");
    {
        const UnitImageCorrection correction(card, portrait);
        frame.rotation = 10.0f;
        TestFrames::RunFrame();
        EXPECT_FLOAT_EQ(portrait.rotation, -10.0f);
    }
    frame.rotation = 20.0f;
    TestFrames::RunFrame();
    EXPECT_FLOAT_EQ(portrait.rotation, -10.0f) << "nothing turns the portrait once its card is gone";
    TestFrames::ResetClock();
}
