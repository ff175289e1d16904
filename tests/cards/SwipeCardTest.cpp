#include <cmath>
#include <functional>
#include <memory>

#include <gtest/gtest.h>

#include "../TestFrames.h"
#include "cards/FrontPaper.h"
#include "cards/FrontPaperMotion.h"
#include "cards/PaperCard.h"
#include "cards/PaperDecisionManager.h"
#include "cards/SecondPaper.h"
#include "cards/SwipeManager.h"
#include "day/UtilGeneral.h"
#include "platform/GameError.h"
#include "platform/Image.h"
#include "platform/Input.h"
#include "platform/Log.h"
#include "platform/Random.h"
#include "platform/Scene.h"
#include "ui/Style.h"

namespace {

// Counts the decisions that reach it; `onDecision` may answer them (refuse, for example).
class RecordingSwipeManager : public SwipeManager {
public:
    void AcceptSwipe() override {
        ++accepts;
        if (onDecision) onDecision();
    }
    void RejectSwipe() override {
        ++rejects;
        if (onDecision) onDecision();
    }
    int accepts = 0;
    int rejects = 0;
    std::function<void()> onDecision;
};

// A card of no particular kind, with its darkening layer and the drag's stamp on top.
class StubCard : public PaperCard {
public:
    StubCard(std::string name, SwipeManager& manager) : PaperCard(std::move(name)), manager_(manager) {}
    PaperDecision GetPaperData() const override { return QuestData{}; }
    SwipeManager& GetSwipeManager() const override { return manager_; }
    DecisionWords GetDecisionWords() const override { return {"Take", "Leave"}; }
    void AddLayers() { AddTint("Stub"); }

private:
    void Build() override {}  // a bare card: the tests give it no parts

    SwipeManager& manager_;
};

// A deck area on a scene of the given screen size, a card at the front and one behind it.
class SwipeCardTest : public ::testing::Test {
protected:
    void Make(int width, int height) {
        Clear();
        Random::Seed(77);
        scene = std::make_unique<Scene>(width, height);
        input = std::make_unique<Input>();
        Node& deck = scene->Root().Add<Node>("PaperDecisionManager.deck");
        deck.Place({0.5f, 0.5f}, {0.0f, 0.0f}, Style::CardSize);
        behind = &MakeCard(deck, "Stub.second");
        card = &MakeCard(deck, "Stub.front");
        front = std::make_unique<FrontPaper>(*card);
        second = std::make_unique<SecondPaper>(*behind);
        second->SetFrontPaper(card);
    }

    StubCard& MakeCard(Node& deck, const std::string& name) {
        auto& made = deck.Add<StubCard>(name, manager);
        made.Stretch();
        made.AddLayers();
        return made;
    }

    void SetUp() override { Make(1080, 1920); }

    void TearDown() override { Clear(); }

    // The behaviours go before the cards they work on.
    void Clear() {
        TestFrames::ResetClock();
        second.reset();
        front.reset();
        input.reset();
        scene.reset();
    }

    // The finger goes down on the card, moves dx pixels in even steps, and (unless `hold`)
    // lets go.
    void Drag(float dx, bool release = true) {
        const Vec2 start = card->WorldRect().Centre();
        Input::PointerDown(start.x, start.y);
        TestFrames::RunFrame(scene.get());
        constexpr int steps = 8;
        for (int i = 1; i <= steps; ++i) {
            Input::PointerMove(start.x + dx * static_cast<float>(i) / steps, start.y);
            TestFrames::RunFrame(scene.get());
        }
        finger = {start.x + dx, start.y};
        if (release) Release();
    }

    void Release() {
        Input::PointerUp(finger.x, finger.y);
        TestFrames::RunFrame(scene.get());
    }

    // Frames enough for a card let go after a short drag to be back in the middle.
    void SpringBack() { TestFrames::RunSeconds(FrontPaperMotion::SPRING_BACK_DURATION + 0.05, scene.get()); }

    std::unique_ptr<Scene> scene;
    std::unique_ptr<Input> input;
    Vec2 finger;
    RecordingSwipeManager manager;
    StubCard* card = nullptr;
    StubCard* behind = nullptr;
    std::unique_ptr<FrontPaper> front;
    std::unique_ptr<SecondPaper> second;
};

TEST_F(SwipeCardTest, AReleaseFromAFifthOfTheScreenDecidesAndShorterSpringsBack) {
    struct Case {
        float dx;
        int accepts;
        int rejects;
    } cases[] = {{215.0f, 0, 0}, {216.0f, 1, 0}, {-215.0f, 0, 0}, {-216.0f, 0, 1}, {500.0f, 1, 0}};
    for (const auto& c : cases) {
        Make(1080, 1920);
        Drag(c.dx);
        EXPECT_EQ(manager.accepts, c.accepts) << c.dx;
        EXPECT_EQ(manager.rejects, c.rejects) << c.dx;
        EXPECT_FLOAT_EQ(front->distanceMoved, std::fabs(c.dx)) << c.dx;
        if (c.accepts + c.rejects == 0) {
            // On its way back, not there at once; then in the middle, upright and clear, and
            // no shake for a mere short drag.
            EXPECT_TRUE(front->IsSpringingBack()) << c.dx;
            EXPECT_GT(std::fabs(card->position.x), 0.0f) << c.dx;
            SpringBack();
            EXPECT_EQ(card->position, (Vec2{0.0f, 0.0f})) << c.dx;
            EXPECT_EQ(card->rotation, 0.0f);
            EXPECT_EQ(card->tint->alpha, 0.0f);
            EXPECT_FALSE(front->IsShaking());
        } else {
            // The card waits where it was let go, for the deck's swipe-away.
            EXPECT_FLOAT_EQ(card->position.x, c.dx) << c.dx;
            EXPECT_NE(card->rotation, 0.0f);
            EXPECT_EQ(front->IsSwipeLeft(), c.dx < 0.0f);
        }
        manager = RecordingSwipeManager{};
    }
}

TEST_F(SwipeCardTest, HalfTheScreenTiltsThirtyDegreesDarkensToHalfAndBringsTheSecondCardUp) {
    EXPECT_FLOAT_EQ(behind->scale.x, 0.6f);
    EXPECT_FLOAT_EQ(behind->tint->alpha, 215.0f / 255.0f);

    Drag(-540.0f, false);
    EXPECT_FLOAT_EQ(card->position.x, -540.0f);
    EXPECT_FLOAT_EQ(card->position.y, 0.0f);
    EXPECT_FLOAT_EQ(card->rotation, 30.0f);
    EXPECT_FLOAT_EQ(card->tint->alpha, 0.5f);
    EXPECT_FLOAT_EQ(behind->scale.x, 1.0f);
    EXPECT_FLOAT_EQ(behind->scale.y, 1.0f);
    EXPECT_NEAR(behind->tint->alpha, 0.0f, 1e-6f);
    EXPECT_FALSE(second->IsScaleStillInitial());
}

TEST_F(SwipeCardTest, TheSecondCardKeepsTheSizeItReachedWhenTheFrontCardSpringsBack) {
    Drag(135.0f);
    EXPECT_EQ(manager.accepts, 0);
    SpringBack();
    EXPECT_EQ(card->position.x, 0.0f);
    TestFrames::RunFrames(3, scene.get());
    EXPECT_NEAR(behind->scale.x, 0.6f + 0.4f * 0.15625f, 1e-5f);
    EXPECT_NEAR(behind->tint->alpha, (1.0f - 0.15625f) * 215.0f / 255.0f, 1e-5f);
}

TEST_F(SwipeCardTest, WithFollowingSwitchedOffTheSecondCardStaysAtRest) {
    second->SetAutoScaling(false);
    Drag(400.0f, false);
    EXPECT_FLOAT_EQ(behind->scale.x, 0.6f);
    EXPECT_TRUE(second->IsScaleStillInitial());
}

TEST_F(SwipeCardTest, OnASmallerScreenTheFingerIsMeasuredInPixels) {
    // 540 pixels wide: half a reference unit per pixel. A fifth of the screen is 108 pixels,
    // and the card under the finger has moved 216 reference units.
    Make(540, 960);
    Drag(107.0f);
    EXPECT_EQ(manager.accepts, 0);
    Make(540, 960);
    Drag(108.0f, false);
    EXPECT_FLOAT_EQ(card->position.x, 216.0f);
    // 108 of a 270-pixel half width.
    EXPECT_FLOAT_EQ(card->rotation, -0.4f * 30.0f);
    Release();
    EXPECT_EQ(manager.accepts, 1);
}

TEST_F(SwipeCardTest, TheStampSaysWhatAReleaseWouldDoAndSnapsAtTheDecidingDistance) {
    // 1080 pixels wide: a release decides from 216 pixels on.
    struct Case {
        float dx;
        const char* word;
        Color ink;
        float alpha;
    } cases[] = {{100.0f, "Take", UtilGeneral::GetPositiveColor(), 0.6f * 100.0f / 216.0f},
                 {215.0f, "Take", UtilGeneral::GetPositiveColor(), 0.6f * 215.0f / 216.0f},
                 {216.0f, "Take", UtilGeneral::GetPositiveColor(), 1.0f},
                 {-300.0f, "Leave", UtilGeneral::GetNegativeColor(), 1.0f}};
    for (const auto& c : cases) {
        Make(1080, 1920);
        EXPECT_FALSE(card->swipeStamp->visible);
        Drag(c.dx, false);
        ASSERT_TRUE(card->swipeStamp->IsVisibleInHierarchy()) << c.dx;
        EXPECT_EQ(card->swipeStampText->Text(), c.word) << c.dx;
        EXPECT_EQ(card->swipeStampText->color, c.ink) << c.dx;
        EXPECT_NEAR(card->swipeStamp->alpha, c.alpha, 1e-4f) << c.dx;
    }

    // The finger comes back short of the distance: the stamp lifts to its undecided strength.
    Make(1080, 1920);
    Drag(300.0f, false);
    TestFrames::RunSeconds(FrontPaperMotion::STAMP_SNAP_DURATION, scene.get());
    EXPECT_FLOAT_EQ(card->swipeStamp->scale.x, 1.0f);
    Input::PointerMove(finger.x - 200.0f, finger.y);
    TestFrames::RunFrame(scene.get());
    finger.x -= 200.0f;
    EXPECT_NEAR(card->swipeStamp->alpha, 0.6f * 100.0f / 216.0f, 1e-4f);
    EXPECT_FLOAT_EQ(card->swipeStamp->scale.x, 1.0f);
    // Let go there: it springs back and the stamp fades away with it.
    Release();
    SpringBack();
    EXPECT_EQ(manager.accepts, 0);
    EXPECT_FALSE(card->swipeStamp->visible);
}

TEST_F(SwipeCardTest, TheStampLandsWithASnapWhenTheDragCrossesTheDecidingDistance) {
    Drag(150.0f, false);
    EXPECT_FLOAT_EQ(card->swipeStamp->scale.x, 1.0f);
    Input::PointerMove(finger.x + 100.0f, finger.y);
    TestFrames::RunFrame(scene.get());
    // It starts larger and comes down onto the card.
    EXPECT_GT(card->swipeStamp->scale.x, 1.0f);
    TestFrames::RunSeconds(FrontPaperMotion::STAMP_SNAP_DURATION + 0.02, scene.get());
    EXPECT_FLOAT_EQ(card->swipeStamp->scale.x, 1.0f);
    EXPECT_FLOAT_EQ(card->swipeStamp->alpha, 1.0f);
}

TEST_F(SwipeCardTest, OnAWideWindowTheDecidingDistanceIsMeasuredOnThePortraitFrame) {
    // 1920 x 1080: the frame is 608 pixels wide, so a fifth of it (121.6 pixels) decides,
    // not a fifth of the window (384 pixels).
    Make(1920, 1080);
    Drag(118.0f);
    EXPECT_EQ(manager.accepts, 0);
    Make(1920, 1080);
    Drag(125.0f);
    EXPECT_EQ(manager.accepts, 1);
}

TEST_F(SwipeCardTest, AReleaseWhileACardIsStillFlyingAwaySpringsBack) {
    PaperDecisionManager deck;
    deck.swipeEndAnimationInProgress = true;
    Drag(-400.0f);
    EXPECT_EQ(manager.rejects, 0);
    SpringBack();
    EXPECT_EQ(card->position.x, 0.0f);
    EXPECT_FALSE(front->IsShaking());
}

TEST_F(SwipeCardTest, ARefusedDecisionSpringsBackWithAShortShake) {
    manager.onDecision = [this] { front->SwipeUnsuccessful(true); };
    Drag(300.0f);
    EXPECT_EQ(manager.accepts, 1);
    EXPECT_EQ(card->rotation, 0.0f);
    EXPECT_EQ(card->tint->alpha, 0.0f);
    EXPECT_TRUE(front->IsShaking());

    const float reach = FrontPaperMotion::SHAKE_MAGNITUDE * FrontPaperMotion::SHAKE_WORLD_UNIT;
    bool moved = false;
    int frames = 0;
    while (front->IsShaking() && frames < 60) {
        EXPECT_LE(std::fabs(card->position.x), reach);
        EXPECT_LE(std::fabs(card->position.y), reach);
        moved = moved || card->position.x != 0.0f || card->position.y != 0.0f;
        TestFrames::RunFrame(scene.get());
        ++frames;
    }
    EXPECT_TRUE(moved);
    // 0.2 s at 60 frames a second: about twelve frames of shaking, then the card is back.
    EXPECT_NEAR(frames, 13, 1);
    EXPECT_EQ(card->position, (Vec2{0.0f, 0.0f}));
}

TEST_F(SwipeCardTest, ADecisionAbandonedOnAGameErrorPutsTheCardBack) {
    manager.onDecision = [] { throw GameError("2 units exceeds capacity: 1"); };
    {
        ScopedLogCapture log;
        Drag(300.0f);
        EXPECT_EQ(log.Count("2 units exceeds capacity: 1"), 1);
    }
    EXPECT_EQ(manager.accepts, 1);
    EXPECT_EQ(card->rotation, 0.0f);
    EXPECT_TRUE(front->IsShaking());
    TestFrames::RunSeconds(0.5, scene.get());
    EXPECT_EQ(card->position, (Vec2{0.0f, 0.0f}));

    // A forced decision too, and the error still reaches the caller.
    card->position.x = 250.0f;
    card->rotation = -10.0f;
    EXPECT_THROW(front->ForceRejectSwipe(), GameError);
    EXPECT_EQ(card->rotation, 0.0f);
    TestFrames::RunSeconds(0.5, scene.get());
    EXPECT_EQ(card->position, (Vec2{0.0f, 0.0f}));
}

TEST_F(SwipeCardTest, TakingTheCardDuringAShakeEndsIt) {
    front->SwipeUnsuccessful(true);
    TestFrames::RunFrame(scene.get());
    ASSERT_TRUE(front->IsShaking());
    Drag(100.0f, false);
    EXPECT_FALSE(front->IsShaking());
    EXPECT_FLOAT_EQ(card->position.x, 100.0f);
}

TEST_F(SwipeCardTest, ForcedDecisionsGoToTheCardsHandlerWithTheirSide) {
    front->ForceRejectSwipe();
    EXPECT_EQ(manager.rejects, 1);
    EXPECT_TRUE(front->IsSwipeLeft());
    front->ForceAcceptSwipe();
    EXPECT_EQ(manager.accepts, 1);
    EXPECT_FALSE(front->IsSwipeLeft());
}

TEST_F(SwipeCardTest, TheCardGivesBackItsTouchesWhenTheBehaviourGoes) {
    front.reset();
    Drag(400.0f);
    EXPECT_EQ(manager.accepts, 0);
    EXPECT_EQ(card->position.x, 0.0f);
}

} // namespace
