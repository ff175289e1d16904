#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include "RequestGameFixture.h"
#include "platform/Input.h"
#include "platform/Log.h"
#include "ui/ToastMessage.h"

// Requests answered end to end in the running game: the card as the player sees it, a paid
// request, a refused payment, a rejection, and a request the game cannot apply.

using RT = RequestRewardType;
using Cost = RequestRequirementType;

class RequestFlowTest : public RequestGameFixture {
protected:
    static RequestData Supplies() {
        return Request("K1", "I need some extra supplies for a sudden quest", Cost::Gold, 120, RT::GoldUp, 168,
                       "Couldn't have done it without you.", RT::None, 0, "I was going to pay you back...");
    }
    static RequestData Hangout() {
        return Request("K1", "Do you want to hangout after work?", Cost::None, 0, RT::MotivationUp, 1, "Sure!",
                       RT::MotivationDown, 1, "Did I do something wrong?");
    }
    static RequestData Help() {
        return Request("ASSISTANT", "Could you help me with some work?", Cost::None, 0, RT::GoldUp, 20,
                       "Thanks we finished that in no time!", RT::None, 0, "Awww.. Ok.");
    }

    void StartWithDeck(std::vector<PaperDecision> deck, int gold = 1000) {
        Guild guild;
        guild.gold = gold;
        guild.roster = {Adventurer("K1", 3)};
        guild.deck = std::move(deck);
        StartWith(guild);
    }
};

TEST_F(RequestFlowTest, AcceptingAGoldRequestPaysAndTheRequesterThanksThenARejectionIsAnswered) {
    StartWithDeck({Supplies(), Hangout(), Help()});
    Run(1.0);
    RequestForm* card = FrontForm();
    ASSERT_NE(card, nullptr);
    // The front card is drawn last: its parts are the ones the player sees.
    EXPECT_EQ(Text("RequestForm.nameText"), "Brynn K1");
    EXPECT_EQ(Text("RequestForm.costText"), "120");
    EXPECT_TRUE(card->goldCost->IsVisibleInHierarchy());
    EXPECT_FALSE(card->luckText->IsVisibleInHierarchy());
    EXPECT_EQ(Text("RequestForm.requestText"), "I need some extra supplies for a sudden quest");
    EXPECT_EQ(Text("PaperDecisionManager.remainingText"), "3");

    Swipe(true);
    // Stored at the release, before the card has flown away.
    GameData saved = SavedState();
    EXPECT_EQ(saved.gold, 1000 - 120 + 168);
    EXPECT_EQ(SavedDayEnd().RequestGold, 48);
    const auto deck = SavedDeck();
    ASSERT_EQ(deck.size(), 2u);
    EXPECT_EQ(std::get<RequestData>(deck[0]), Hangout());
    EXPECT_EQ(SavedAchievement(Achievement::AcceptsTotal), 1);
    EXPECT_EQ(SavedAchievement(Achievement::GoldEarnedTotal), 168);
    EXPECT_EQ(Text("RequestReplyToast.messageText"), "Couldn't have done it without you.");
    EXPECT_EQ(Text("RequestReplyToast.nameText"), "Brynn K1");

    // The next card reads at once, whole, while the reply is still up: its body is never blank.
    Run(1.0);
    RequestForm* next = FrontForm();
    ASSERT_NE(next, nullptr);
    EXPECT_EQ(next->GetRequestData(), Hangout());
    EXPECT_TRUE(RequestReplyToast::IsToastShowing());
    EXPECT_EQ(next->requestText->Text(), "Do you want to hangout after work?");
    Run(1.5);
    EXPECT_FALSE(RequestReplyToast::IsToastShowing());
    EXPECT_EQ(Text("RequestForm.requestText"), "Do you want to hangout after work?");

    Swipe(false);
    EXPECT_EQ(SavedUnit("K1")->Motivation, 2);
    EXPECT_EQ(SavedState().gold, 1048);
    EXPECT_EQ(SavedDayEnd().RequestGold, 48);
    ASSERT_EQ(SavedDeck().size(), 1u);
    EXPECT_EQ(SavedAchievement(Achievement::RejectsTotal), 1);
    EXPECT_EQ(SavedAchievement(Achievement::MotivationLoss), 1);
    EXPECT_EQ(Text("RequestReplyToast.messageText"), "Did I do something wrong?");
    EXPECT_TRUE(Widget("RequestReplyToast.downArrow").is_object());
    EXPECT_TRUE(Widget("RequestReplyToast.upArrow").is_null());
}

TEST_F(RequestFlowTest, APaymentTheGoldCannotCoverIsRefusedAndTheCardSpringsBack) {
    StartWithDeck({Supplies(), Help()}, 119);
    const std::string before = SaveText();

    Swipe(true);
    EXPECT_EQ(Text("ToastMessage.label"), "<color=#8B0000>Not enough gold</color>");
    EXPECT_FALSE(RequestReplyToast::IsToastShowing());
    // Nothing changed: the same save, the same card at the front.
    EXPECT_EQ(SaveText(), before);
    Run(1.0);
    ASSERT_NE(FrontForm(), nullptr);
    EXPECT_EQ(FrontForm()->GetRequestData(), Supplies());
    EXPECT_EQ(FrontForm()->position, (Vec2{0.0f, 0.0f}));
    EXPECT_EQ(Text("PaperDecisionManager.remainingText"), "2");

    // Turning it down costs nothing.
    Swipe(false);
    EXPECT_EQ(SavedState().gold, 119);
    EXPECT_EQ(SavedDayEnd().RequestGold, 0);
    EXPECT_EQ(SavedDeck().size(), 1u);
    EXPECT_EQ(Text("RequestReplyToast.messageText"), "I was going to pay you back...");
}

TEST_F(RequestFlowTest, ARequestWhoseOutcomeIsUnknownIsRefusedBeforeAnythingIsPaid) {
    // No save holds such a request (the save is refused when read); a card can still be
    // handed one.
    StartWithDeck({Supplies(), Help()});
    ASSERT_NE(FrontForm(), nullptr);
    RequestData broken = Supplies();
    broken.AcceptResultType = static_cast<RT>(9);
    FrontForm()->requestData = broken;
    const std::string before = SaveText();

    ScopedLogCapture log;
    Swipe(true);
    EXPECT_EQ(log.Count("Request Reward Result Type 9 not yet implemented?"), 1);
    EXPECT_EQ(SaveText(), before);
    Run(1.0);
    ASSERT_NE(FrontForm(), nullptr);
    EXPECT_EQ(FrontForm()->GetRequestData(), broken);
    EXPECT_EQ(FrontForm()->position, (Vec2{0.0f, 0.0f}));

    // Its reject outcome is known: the card can still be turned down.
    Swipe(false);
    EXPECT_EQ(SavedDeck().size(), 1u);
    EXPECT_EQ(SavedState().gold, 1000);
}

TEST_F(RequestFlowTest, TheSkipButtonShowsTheWholeRequestAtOnce) {
    const RequestData longRequest = Request(
        "K1", "I'm very close to mastering a new move. I just need some extra training material can you help me get some?",
        Cost::Gold, 300, RT::StatUp, 1, "Yes a new move! Now which of the 4 should I forget.", RT::None, 0,
        "You're right i'll figure it out myself");
    // The first card of the morning types its request.
    StartWithDeck({longRequest, Help()});
    Run(0.6);
    ASSERT_NE(FrontForm(), nullptr);
    ASSERT_TRUE(FrontForm()->IsTyping());
    EXPECT_NE(Text("RequestForm.requestText"), longRequest.Text);
    Tap("RequestForm.skipButton");
    EXPECT_EQ(Text("RequestForm.requestText"), longRequest.Text);
    EXPECT_EQ(Text("RequestForm.skipButton"), "<not shown>");
}

TEST_F(RequestFlowTest, AnAnsweredRequestIsNotShownAgainAfterARestart) {
    StartWithDeck({Supplies(), Hangout()});
    Swipe(true);
    // The player quits while the card is flying away.
    Stop();
    Start();
    Run(1.5);
    ASSERT_NE(FrontForm(), nullptr);
    EXPECT_EQ(FrontForm()->GetRequestData(), Hangout());
    EXPECT_EQ(SavedState().gold, 1048);
    Run(1.0);
    EXPECT_EQ(Text("RequestForm.requestText"), Hangout().Text);
}

// Every part of the front card lies on its sheet, the texts fit their boxes, and the speech
// toast stays on the screen. With GUILDHALL_SHOT_DIR set, the cards and the toast are also
// written there as pictures, to be looked at.
TEST_F(RequestFlowTest, TheCardsAndTheReplyLieWithinTheirFrames) {
    const char* shotDir = std::getenv("GUILDHALL_SHOT_DIR");
    const auto shot = [&](const std::string& name) {
        if (shotDir != nullptr) driver->Shot(std::filesystem::path(shotDir) / ("request-" + name + ".png"));
    };
    const RequestData train = Request("K1", "I want to train longer can I use the training course at night?",
                                      Cost::Motivation, 3, RT::StatUp, 1, "I'm all fired up!", RT::None, 0,
                                      "Sleep it is!");
    const RequestData longest = Request(
        "K1", "I'm very close to mastering a new move. I just need some extra training material can you help me get some?",
        Cost::Gold, 2140, RT::StatUp, 1, "Yes a new move! Now which of the 4 should I forget.", RT::None, 0,
        "You're right i'll figure it out myself");
    StartWithDeck({Supplies(), train, longest, Help()});

    const auto checkFront = [&](const std::string& name) {
        Run(2.5);
        RequestForm* card = FrontForm();
        ASSERT_NE(card, nullptr) << name;
        const Rect sheet = card->WorldRect();
        for (const auto& line : Widgets()) {
            const std::string part = line["name"];
            if (!part.starts_with("RequestForm.") || line["alpha"].get<float>() == 0.0f) continue;
            const Rect r{line["x"].get<float>(), line["y"].get<float>(), line["w"].get<float>(), line["h"].get<float>()};
            // The big opening quote hangs over the letter's edge, still on the sheet.
            EXPECT_GE(r.x, sheet.x - 1) << name << " " << part;
            EXPECT_GE(r.y, sheet.y - 1) << name << " " << part;
            EXPECT_LE(r.Right(), sheet.Right() + 1) << name << " " << part;
            EXPECT_LE(r.Bottom(), sheet.Bottom() + 1) << name << " " << part;
        }
        shot(name);
    };
    checkFront("gold");
    Swipe(false);
    // Half a second in: faded in, the outcome icon in its first shown blink.
    Run(0.5);
    shot("reply");
    const Rect toast = Reply().toast.WorldRect();
    EXPECT_GE(toast.x, 0.0f);
    EXPECT_LE(toast.Right(), 1080.0f);
    EXPECT_LE(toast.Bottom(), 1920.0f - 200.0f);
    checkFront("motivation");
    Swipe(true);
    Run(0.5);
    shot("statup");
    checkFront("long");
    Swipe(false);
    checkFront("advice");
    // Holding the face shows its hint, on the sheet too.
    const Vec2 face = driver->Shown("RequestForm.motivationIcon").WorldRect().Centre();
    Input::PointerDown(face.x, face.y);
    Frames(1);
    const auto hint = Widget("RequestForm.motivationHint");
    ASSERT_TRUE(hint.is_object());
    EXPECT_LE(hint["x"].get<float>() + hint["w"].get<float>(), FrontForm()->WorldRect().Right());
    EXPECT_EQ(Text("RequestForm.motivationHintText"), "<color=#006400>+5%</color>");
    shot("hint");
    Input::PointerUp(face.x, face.y);
    Frames(1);
    EXPECT_TRUE(Widget("RequestForm.motivationHint").is_null());
}
