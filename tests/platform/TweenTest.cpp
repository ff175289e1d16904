#include "platform/Tween.h"

#include <gtest/gtest.h>

#include <vector>

#include "platform/GameError.h"
#include "platform/Log.h"

namespace {
class TweenTest : public ::testing::Test {
protected:
    void SetUp() override { Tween::CancelAll(); }
    void TearDown() override { Tween::CancelAll(); }

    // Starts a tween that records every value it is given and how often it completed.
    TweenHandle Record(const void* owner, float from, float to, float duration, Ease ease) {
        return Tween::Value(
            owner, from, to, duration, ease, [this](float v) { values.push_back(v); }, [this] { ++completions; });
    }

    std::vector<float> values;
    int completions = 0;
    const int card = 0;  // stand-ins for two screen parts that own tweens
    const int pointer = 0;
};
}  // namespace

TEST_F(TweenTest, CurvesGiveTheirValueAtQuarterHalfAndThreeQuarters) {
    struct Case {
        Ease ease;
        float t;
        float expected;
    };
    const Case cases[] = {
        {Ease::Linear, 0.0f, 0.0f},   {Ease::Linear, 0.25f, 0.25f},    {Ease::Linear, 0.5f, 0.5f},
        {Ease::Linear, 1.0f, 1.0f},   {Ease::OutQuad, 0.25f, 0.4375f}, {Ease::OutQuad, 0.5f, 0.75f},
        {Ease::OutQuad, 0.75f, 0.9375f}, {Ease::OutQuad, 1.0f, 1.0f},  {Ease::OutQuad, 2.0f, 1.0f},
        {Ease::Linear, -1.0f, 0.0f},
    };
    for (const Case& c : cases) {
        EXPECT_FLOAT_EQ(Tween::Evaluate(c.ease, c.t), c.expected) << static_cast<int>(c.ease) << " at " << c.t;
    }
}

TEST_F(TweenTest, ValueFollowsTheCurveFrameByFrameAndEndsExactlyOnTheTarget) {
    struct Case {
        Ease ease;
        float middle;  // value at the half of a 100 -> 300 tween
    };
    for (const Case c : {Case{Ease::Linear, 200.0f}, Case{Ease::OutQuad, 250.0f}}) {
        values.clear();
        completions = 0;
        Record(&card, 100.0f, 300.0f, 1.0f, c.ease);
        EXPECT_TRUE(values.empty());  // nothing before the first update
        Tween::Update(0.5f);
        ASSERT_EQ(values.size(), 1u);
        EXPECT_FLOAT_EQ(values[0], c.middle);
        Tween::Update(0.5f);
        ASSERT_EQ(values.size(), 2u);
        EXPECT_EQ(values[1], 300.0f);
        EXPECT_EQ(completions, 1);
        EXPECT_FALSE(Tween::IsTweening(&card));
        Tween::Update(0.5f);
        EXPECT_EQ(values.size(), 2u);
        EXPECT_EQ(completions, 1);
    }
}

TEST_F(TweenTest, FrameStepsThatSumAHairShortStillEndOnTheLastFrameWithTheExactValue) {
    // Five float steps of 0.02 s sum to a little less than 0.1f; the tween must not take a
    // sixth frame.
    const float to = 0.1f * 3.0f;  // a target that is no round number either
    Record(&card, 0.0f, to, 0.1f, Ease::Linear);
    int frames = 0;
    while (Tween::IsTweening(&card) && frames < 100) {
        Tween::Update(0.02f);
        ++frames;
    }
    EXPECT_EQ(frames, 5);
    EXPECT_EQ(values.back(), to);
    EXPECT_EQ(completions, 1);
}

TEST_F(TweenTest, ZeroDurationEndsAtTheNextUpdate) {
    Record(&card, 5.0f, -5.0f, 0.0f, Ease::OutQuad);
    EXPECT_TRUE(Tween::IsTweening(&card));
    Tween::Update(0.0f);
    EXPECT_EQ(values, std::vector<float>{-5.0f});
    EXPECT_EQ(completions, 1);
}

TEST_F(TweenTest, CancelPerOwnerStopsOnlyThatOwnersTweensWithoutCompletion) {
    Record(&card, 0.0f, 1.0f, 1.0f, Ease::Linear);
    Record(&card, 0.0f, 2.0f, 1.0f, Ease::Linear);
    int pointerUpdates = 0;
    Tween::Value(&pointer, 0.0f, 1.0f, 1.0f, Ease::Linear, [&](float) { ++pointerUpdates; });
    EXPECT_EQ(Tween::Count(), 3);
    Tween::Cancel(&card);
    EXPECT_FALSE(Tween::IsTweening(&card));
    EXPECT_TRUE(Tween::IsTweening(&pointer));
    Tween::Update(2.0f);
    EXPECT_TRUE(values.empty());
    EXPECT_EQ(completions, 0);
    EXPECT_EQ(pointerUpdates, 1);
}

TEST_F(TweenTest, HandleCancelsOneTweenAndReportsWhetherItRuns) {
    TweenHandle first = Record(&card, 0.0f, 1.0f, 1.0f, Ease::Linear);
    TweenHandle second = Record(&card, 0.0f, 1.0f, 2.0f, Ease::Linear);
    first.Cancel();
    EXPECT_FALSE(first.IsActive());
    EXPECT_TRUE(second.IsActive());
    EXPECT_TRUE(Tween::IsTweening(&card));
    Tween::Update(2.0f);
    EXPECT_FALSE(second.IsActive());
    EXPECT_EQ(completions, 1);
    EXPECT_FALSE(TweenHandle().IsActive());
}

TEST_F(TweenTest, CallbacksMayChainCancelAndStartTweensDuringAnUpdate) {
    // A completion that starts the next move (a card that comes back after a shake).
    int secondUpdates = 0;
    Tween::Value(&card, 0.0f, 1.0f, 0.1f, Ease::Linear, {}, [&] {
        EXPECT_FALSE(Tween::IsTweening(&card));
        Tween::Value(&card, 1.0f, 0.0f, 0.1f, Ease::Linear, [&](float) { ++secondUpdates; });
    });
    // A tween that cancels itself in its first update: never completes.
    Tween::Value(
        &pointer, 0.0f, 1.0f, 0.1f, Ease::Linear, [&](float) { Tween::Cancel(&pointer); }, [&] { ++completions; });
    Tween::Update(0.1f);
    EXPECT_TRUE(Tween::IsTweening(&card));
    EXPECT_EQ(secondUpdates, 0);  // started during the update: advances from the next one
    Tween::Update(0.1f);
    EXPECT_EQ(secondUpdates, 1);
    EXPECT_EQ(completions, 0);
    EXPECT_EQ(Tween::Count(), 0);
}

TEST_F(TweenTest, AnErrorInACallbackIsLoggedAndEndsOnlyThatTween) {
    ScopedLogCapture log;
    Tween::Value(&pointer, 0.0f, 1.0f, 1.0f, Ease::Linear, [](float) { throw GameError("label missing"); },
                 [&] { ++completions; });
    Record(&card, 0.0f, 1.0f, 1.0f, Ease::Linear);
    Tween::Update(0.5f);
    Tween::Update(0.5f);
    EXPECT_EQ(log.Count("label missing"), 1);
    EXPECT_EQ(values.size(), 2u);
    EXPECT_EQ(completions, 1);  // the card's, not the failed one's
}

TEST_F(TweenTest, CancelAllLeavesNothingRunning) {
    Record(&card, 0.0f, 1.0f, 1.0f, Ease::Linear);
    Record(&pointer, 0.0f, 1.0f, 1.0f, Ease::Linear);
    Tween::CancelAll();
    EXPECT_EQ(Tween::Count(), 0);
    Tween::Update(1.0f);
    EXPECT_TRUE(values.empty());
    EXPECT_EQ(completions, 0);
}
