/*
 * Checks the toast that shows a speaker's line together with the outcome of a request.
 * GetRewardLook turns an outcome into icon, arrows, caption and sound; ShowToast fills the widgets
 * from it and starts a timed sequence of fade in, blinking and fade out. The sequence runs on the
 * game clock, so the tests advance frames and read alpha values. CloseToast, or a new ShowToast,
 * cuts a running sequence short.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "../requests/RequestScreenFixture.h"
#include "day/UtilGeneral.h"
#include "platform/GameError.h"

// The speech toast: what it shows for each outcome, its sound, and its timing.

using RT = RequestRewardType;

class RequestReplyToastTest : public RequestScreenFixture {
protected:
    static UnitData Speaker() { return MakeUnit("K1", 3); }
    // ShowToast, CloseToast and IsToastShowing are static and act on this one toast, so the tests
    // call them on the class and read the widgets here.
    RequestReplyToast& Toast() const { return *replyToast; }
};

TEST(RequestReplyToastLook, EveryOutcomeHasItsIconArrowAndSound) {
    using Look = RequestReplyToast::RewardLook;
    // The element matters for StatUp alone, where it picks both icon and caption; the other rows
    // pass Water as a filler. None gives a default Look, with no arrow and no sound.
    const struct {
        RT type;
        AffinityType element;
        Look look;
    } cases[] = {
        {RT::None, AffinityType::Water, Look{}},
        {RT::GoldUp, AffinityType::Water, {"currency/gold.png", true, false, "Gold", "positive"}},
        {RT::GoldDown, AffinityType::Water, {"currency/gold.png", false, true, "Gold", "negative"}},
        {RT::MotivationUp, AffinityType::Water, {"motivation/smile.png", true, false, "Motivation", "positive"}},
        {RT::MotivationDown, AffinityType::Water, {"motivation/frown.png", false, true, "Motivation", "negative"}},
        {RT::MotivationUpAll, AffinityType::Water, {"motivation/smile.png", true, false, "Everyone", "positive"}},
        {RT::MotivationDownAll, AffinityType::Water, {"motivation/frown.png", false, true, "Everyone", "negative"}},
        {RT::StatUp, AffinityType::Water, {"affinity/water.png", true, false, "Water", "positive"}},
        {RT::StatUp, AffinityType::Earth, {"affinity/earth.png", true, false, "Earth", "positive"}},
        {RT::StatUp, AffinityType::Fire, {"affinity/fire.png", true, false, "Fire", "positive"}},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(RequestReplyToast::GetRewardLook(c.type, c.element), c.look) << static_cast<int>(c.type);
    }
    try {
        // A value without a look must raise an error that carries its number, rather than come
        // back as an empty look that would pass for None.
        RequestReplyToast::GetRewardLook(static_cast<RT>(8), AffinityType::Water);
        FAIL() << "no error";
    } catch (const GameError& error) {
        EXPECT_STREQ(error.what(), "Request Reward Result Type 8 not yet implemented?");
    }
}

TEST_F(RequestReplyToastTest, ShowsTheSpeakerTheLineAndTheOutcomeWithItsSound) {
    const struct {
        RT type;
        const char* sound; // on channel 1; nullptr: none
    } cases[] = {{RT::None, nullptr},           {RT::GoldUp, "positive"},          {RT::GoldDown, "negative"},
                 {RT::MotivationUp, "positive"}, {RT::MotivationDown, "negative"},  {RT::MotivationUpAll, "positive"},
                 {RT::MotivationDownAll, "negative"}, {RT::StatUp, "positive"}};
    for (const auto& c : cases) {
        // Emptied for each outcome, so that the count of one below covers this toast's sound
        // alone.
        recording.played.clear();
        RequestReplyToast::ShowToast("Let's go!", Speaker(), c.type, AffinityType::Fire);
        const auto look = RequestReplyToast::GetRewardLook(c.type, AffinityType::Fire);
        EXPECT_TRUE(RequestReplyToast::IsToastShowing());
        EXPECT_EQ(Toast().messageText.Text(), "Let's go!");
        EXPECT_EQ(Toast().nameText.Text(), Speaker().Name);
        EXPECT_EQ(Toast().portrait.GetSprite().Key(), "portrait/male/male1.png");
        EXPECT_EQ(Toast().reward.visible, c.type != RT::None);
        EXPECT_EQ(Toast().upArrow.IsVisibleInHierarchy(), look.up);
        EXPECT_EQ(Toast().downArrow.IsVisibleInHierarchy(), look.down);
        // Without an outcome the whole reward node is hidden, so its icon and caption are not
        // compared.
        if (c.type != RT::None) {
            EXPECT_EQ(Toast().rewardIcon.GetSprite().Key(), look.icon);
            EXPECT_EQ(Toast().rewardText.Text(), look.caption);
        }
        const auto general = recording.On(1);
        if (c.sound == nullptr) {
            EXPECT_TRUE(general.empty()) << static_cast<int>(c.type);
        } else {
            ASSERT_EQ(general.size(), 1u) << static_cast<int>(c.type);
            EXPECT_EQ(general[0].clip, std::string("audio/se/") + c.sound + ".wav");
        }
        RequestReplyToast::CloseToast();
    }
}

TEST_F(RequestReplyToastTest, FadesInShowsWithTheIconBlinkingAndFadesOut) {
    RequestReplyToast::ShowToast("Yay! Treasure!", Speaker(), RT::GoldUp, AffinityType::Water);
    EXPECT_TRUE(Toast().toast.visible);
    EXPECT_EQ(Toast().toast.alpha, 0.0f);

    struct Sample {
        double time;
        float toast;
        float icon;
        bool showing;
    };
    std::vector<Sample> samples;
    // The full sequence takes 0.15 + 1.5 + 0.1 = 1.75 s, so sampling up to 2.5 s also covers the
    // time after it. The samples carry the clock's own time, so the toast has to be shown at time
    // 0.
    while (Time::Now() < 2.5) {
        Frames(1);
        samples.push_back({Time::Now(), Toast().toast.alpha, Toast().reward.alpha, RequestReplyToast::IsToastShowing()});
    }
    // Gives the first frame at or after the asked time; the 1e-9 keeps a frame from being missed
    // over a floating point remainder.
    const auto at = [&](double time) {
        for (const auto& s : samples) {
            if (s.time >= time - 1e-9) return s;
        }
        return samples.back();
    };

    // Fade in over 0.15 s, the icon still hidden.
    EXPECT_GT(at(0.08).toast, 0.3f);
    // 0.08 s into a fade of 0.15 s is an alpha of about 0.53; the wide bounds allow for where the
    // frames fall.
    EXPECT_LT(at(0.08).toast, 0.7f);
    EXPECT_EQ(at(0.08).icon, 0.0f);
    EXPECT_EQ(at(0.17).toast, 1.0f);
    // Then 1.5 s of blinking: hidden 0.25 s, shown 0.25 s, three times.
    for (int blink = 0; blink < 3; ++blink) {
        // Both samples lie 0.1 s after a switch, clear of the edges. For the last blink, start is
        // 1.15, so the icon is hidden at 1.25 and shown at 1.50.
        const double start = 0.15 + 0.5 * blink;
        EXPECT_EQ(at(start + 0.1).icon, 0.0f) << blink;
        EXPECT_EQ(at(start + 0.35).icon, 1.0f) << blink;
        EXPECT_EQ(at(start + 0.35).toast, 1.0f) << blink;
    }
    // Then a fade out of 0.1 s with the icon shown, and the toast is gone.
    EXPECT_TRUE(at(1.70).showing);
    EXPECT_EQ(at(1.70).icon, 1.0f);
    // The fade out begins at 1.65 and ends at 1.75, so 1.72 lies within it and 1.80 after it.
    EXPECT_LT(at(1.72).toast, 1.0f);
    EXPECT_FALSE(at(1.80).showing);
    EXPECT_FALSE(Toast().toast.visible);
    EXPECT_EQ(Toast().toast.alpha, 0.0f);
}

TEST_F(RequestReplyToastTest, ANewLineDuringAToastStartsItAgain) {
    RequestReplyToast::ShowToast("First", Speaker(), RT::GoldUp, AffinityType::Water);
    Run(1.0);
    RequestReplyToast::ShowToast("Second", RequestDataManager::GetAssistantUnitData(), RT::None, AffinityType::Water);
    EXPECT_EQ(Toast().messageText.Text(), "Second");
    EXPECT_EQ(Toast().nameText.Text(), "Silvia");
    EXPECT_EQ(Toast().portrait.GetSprite().Key(), "portrait/npc/npc0.png");
    // The first toast had a gold reward; a second one without an outcome must not leave it
    // standing.
    EXPECT_FALSE(Toast().reward.visible);
    EXPECT_EQ(Toast().toast.alpha, 0.0f);
    // The first toast would have gone by now; the second has its own full time.
    Run(1.5);
    // The second toast began at 1.0, so it ends at 2.75: it still shows at 2.5 and is gone at 2.9.
    EXPECT_TRUE(RequestReplyToast::IsToastShowing());
    Run(0.4);
    EXPECT_FALSE(RequestReplyToast::IsToastShowing());
}

TEST_F(RequestReplyToastTest, ClosingEndsItAtOnce) {
    RequestReplyToast::CloseToast(); // none showing: nothing happens
    RequestReplyToast::ShowToast("Hello", Speaker(), RT::MotivationUp, AffinityType::Water);
    Run(0.5);
    RequestReplyToast::CloseToast();
    EXPECT_FALSE(RequestReplyToast::IsToastShowing());
    EXPECT_FALSE(Toast().toast.IsVisibleInHierarchy());
    EXPECT_FALSE(Toast().toastSequence.IsRunning());
    // Longer than a whole toast, so a step left over from the closed sequence would have shown
    // itself by now.
    Run(2.0);
    EXPECT_FALSE(Toast().toast.visible);

    // Touching the cards closes it through the shared closing of toasts.
    RequestReplyToast::ShowToast("Hello", Speaker(), RT::None, AffinityType::Water);
    UtilGeneral::CloseAllToasts();
    EXPECT_FALSE(RequestReplyToast::IsToastShowing());
}

TEST_F(RequestReplyToastTest, HangsItselfIntoTheOverlaysAndTakesNoTouches) {
    RequestReplyToast::ShowToast("Hello", Speaker(), RT::GoldUp, AffinityType::Water);
    EXPECT_EQ(Toast().toast.Parent(), &mainScreen->Overlays());
    // Past the fade in, so the hit test meets the toast at full alpha. A null result means that
    // the toast does not take a touch at its own centre.
    Run(0.5);
    const Vec2 centre = Toast().panel.WorldRect().Centre();
    EXPECT_EQ(scene->HitTest(centre), nullptr);
}
