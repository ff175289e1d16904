/*
 * Runs tweens on a node's position, rotation, scale and alpha in steps of 0.1 s and checks end
 * values, completion callbacks and cancelling. Tweens live in a global list keyed by node, so the
 * fixture empties it before and after each test.
 */
#include "platform/NodeTween.h"

#include <gtest/gtest.h>

#include <memory>

#include "platform/Scene.h"

namespace {
class NodeTweenTest : public ::testing::Test {
protected:
    NodeTweenTest() { Tween::CancelAll(); }
    ~NodeTweenTest() override { Tween::CancelAll(); }
    static void Run(int frames) {
        for (int i = 0; i < frames; ++i) Tween::Update(0.1f);
    }
};

TEST_F(NodeTweenTest, EachPropertyEndsExactlyOnItsTarget) {
    Node card("Deck.card");
    card.position = {10, 20};
    card.alpha = 0.2f;
    int completed = 0;
    NodeTween::Move(card, {1300, 20}, 0.5f, Ease::OutQuad, [&completed] { ++completed; });
    NodeTween::Rotate(card, -30.0f, 0.5f);
    NodeTween::Scale(card, 1.0f, 0.3f);
    NodeTween::Fade(card, 0.85f, 0.7f, Ease::OutQuad);
    Run(2);
    EXPECT_GT(card.position.x, 10.0f);
    EXPECT_LT(card.position.x, 1300.0f);
    // That makes 1.2 s in all, past the longest tween of 0.7 s. The comparisons are exact because
    // a finished tween must land on its target without rounding error.
    Run(10);
    EXPECT_EQ(card.position, (Vec2{1300, 20}));
    EXPECT_EQ(card.rotation, -30.0f);
    EXPECT_EQ(card.scale, (Vec2{1.0f, 1.0f}));
    EXPECT_EQ(card.alpha, 0.85f);
    EXPECT_EQ(completed, 1);
}

TEST_F(NodeTweenTest, SingleAxisMovesLeaveTheOtherAxisAlone) {
    Node card("Deck.card");
    card.position = {5, 7};
    NodeTween::MoveX(card, 100, 0.2f);
    Run(1);
    card.position.y = 50; // someone else moves y meanwhile
    // MoveX must write x alone, or it would overwrite the 50.
    Run(2);
    EXPECT_EQ(card.position, (Vec2{100, 50}));
    NodeTween::MoveY(card, -10, 0.1f);
    Run(2);
    EXPECT_EQ(card.position, (Vec2{100, -10}));
}

TEST_F(NodeTweenTest, CancellingByNodeStopsItsTweensWithoutCompletion) {
    Node card("Deck.card");
    bool completed = false;
    NodeTween::Fade(card, 0.0f, 1.0f, Ease::Linear, [&completed] { completed = true; });
    Run(3);
    Tween::Cancel(&card);
    Run(20);
    EXPECT_FALSE(completed);
    // Three of ten linear steps from 1 to 0 leave 0.7, and the later 20 steps must not change it.
    EXPECT_NEAR(card.alpha, 0.7f, 1e-5f);
}

TEST_F(NodeTweenTest, DestroyedNodeTakesItsTweensWithIt) {
    Scene scene;
    Node& card = scene.Root().Add<Node>("Deck.card");
    bool completed = false;
    NodeTween::Move(card, {500, 0}, 1.0f, Ease::Linear, [&completed] { completed = true; });
    card.Destroy();
    // The update completes the removal, so afterwards the address serves only as a key.
    scene.Update(0.0f);
    EXPECT_FALSE(Tween::IsTweening(&card));
    Run(20); // nothing may touch the deleted node
    EXPECT_FALSE(completed);
}
} // namespace
