/*
 * Drives single request cards through the fixture's scene, game clock and sound recording. The
 * first tests fill a card and check the requester, cost, luck label and motivation face it shows,
 * along with the errors for bad requests. The later ones follow the body text, which stays empty
 * until StartRequestTextAnimation and then grows word by word as frames run, with one sound per
 * word. Toasts, covering screens, skipping, restarting and refilling each change that course in
 * their own way.
 */
#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

#include "RequestScreenFixture.h"
#include "day/UtilGeneral.h"
#include "platform/GameError.h"
#include "ui/Style.h"

// The request card: what it shows for each kind of request, and the typing of its text.

using RT = RequestRewardType;
using Cost = RequestRequirementType;

class RequestFormTest : public RequestScreenFixture {
protected:
    // Splits into eight words, of which only the fifth, "me!", has the longer wait. The typing
    // tests rely on both facts.
    static constexpr const char* Present = "Thanks for working with me! Here's a present";

    // The base set-up runs first, then the roster gets two requesters: K1 with motivation 3, and
    // K2 with motivation 5 but fatigued. A card looks its requester up by id, so they must be
    // saved before a card is made.
    void SetUp() override {
        RequestScreenFixture::SetUp();
        SaveUtility::AddUnitToSave(MakeUnit("K1", 3));
        SaveUtility::AddUnitToSave(MakeUnit("K2", 5, {}, true));
    }

    // Frames until the card stops typing (at most `limit` seconds); the text after each frame
    // in which it changed, with the game time, the text before the first frame included.
    std::vector<std::pair<double, std::string>> TypeOut(RequestForm& card, double limit = 10.0) {
        // The entry taken before any frame matters: starting the animation already shows the first
        // word, which would otherwise be missing from the list.
        std::vector<std::pair<double, std::string>> changes{{Time::Now(), card.requestText->Text()}};
        // The limit ends the loop for a card that never finishes, so the test fails on its checks
        // instead of hanging.
        while (card.IsTyping() && Time::Now() < limit) {
            Frames(1);
            if (card.requestText->Text() != changes.back().second) changes.emplace_back(Time::Now(), card.requestText->Text());
        }
        return changes;
    }
};

TEST_F(RequestFormTest, ShowsTheRequesterAndExactlyOneOfTheCostsOrTheLuck) {
    struct Case {
        const char* name;
        RequestData request;
        bool goldCost;
        bool motivationCost;
        std::string luck; // empty: no luck label
        Color luckColor = Colors::Black;
    } cases[] = {
        {"gold cost", Request("K1", "Lend me gold", Cost::Gold, 120, RT::GoldUp, 168, RT::None, 0), true, false, ""},
        {"motivation cost", Request("K1", "Extra work?", Cost::Motivation, 2, RT::GoldUp, 90, RT::None, 0), false, true,
         ""},
        {"advice", Request("ASSISTANT", "Could you help me with some work?", Cost::None, 0, RT::GoldUp, 20, RT::None, 0),
         false, false, "Advice", Color::FromFloats(0, 0, 1)},
        {"lucky gold", Request("ASSISTANT", "We got a hefty anonymous donation!", Cost::None, 0, RT::GoldUp, 70,
                               RT::GoldUp, 70),
         false, false, "Lucky!", UtilGeneral::GetPositiveColor()},
        {"lucky everyone", Request("ASSISTANT", "A grand feast!", Cost::None, 0, RT::MotivationUpAll, 1,
                                   RT::MotivationUpAll, 1),
         false, false, "Lucky!", UtilGeneral::GetPositiveColor()},
        {"lucky of nothing", Request("K1", "Hello", Cost::None, 0, RT::None, 0, RT::None, 0), false, false, "Lucky!",
         UtilGeneral::GetPositiveColor()},
        {"unlucky gold", Request("ASSISTANT", "A fine", Cost::None, 0, RT::GoldDown, 30, RT::GoldDown, 30), false,
         false, "Unlucky!", UtilGeneral::GetNegativeColor()},
        {"unlucky motivation", Request("K1", "Bad news", Cost::None, 0, RT::MotivationDown, 1, RT::MotivationDown, 2),
         false, false, "Unlucky!", UtilGeneral::GetNegativeColor()},
        {"unlucky everyone", Request("ASSISTANT", "Storm", Cost::None, 0, RT::MotivationDownAll, 1,
                                     RT::MotivationDownAll, 1),
         false, false, "Unlucky!", UtilGeneral::GetNegativeColor()},
    };
    for (const auto& c : cases) {
        auto& card = Card(c.request);
        // The assistant is not on the roster and has a record of its own; the other cases all use
        // K1.
        const UnitData requester = c.request.UnitDataId == "ASSISTANT" ? RequestDataManager::GetAssistantUnitData()
                                                                        : UtilGeneral::GetUnitDataFromId("K1");
        EXPECT_EQ(card.GetUnitData(), requester) << c.name;
        EXPECT_EQ(card.nameText->Text(), requester.Name) << c.name;
        EXPECT_EQ(card.portrait->GetSprite().Key(), UtilGeneral::GetUnitImageAsSprite(requester)) << c.name;
        EXPECT_EQ(card.motivationIcon->GetSprite().Key(), UtilGeneral::GetMotivationSpriteForUnit(requester)) << c.name;
        EXPECT_EQ(card.goldCost->visible, c.goldCost) << c.name;
        EXPECT_EQ(card.motivationCost->visible, c.motivationCost) << c.name;
        // The cost text is filled even when both cost groups are hidden, so a free request holds
        // "0" here.
        EXPECT_EQ(card.costText->Text(), std::to_string(c.request.RequirementAmount)) << c.name;
        EXPECT_EQ(card.luckText->visible, !c.luck.empty()) << c.name;
        if (!c.luck.empty()) {
            EXPECT_EQ(card.luckText->Text(), c.luck) << c.name;
            EXPECT_EQ(card.luckText->color, c.luckColor) << c.name;
        }
        if (c.motivationCost) {
            // The cost icon is the requester's present face, a smile for motivation 3, while the
            // amount of 2 appears only in the text beside it.
            EXPECT_EQ(card.motivationCostIcon->GetSprite().Key(), "motivation/smile.png") << c.name;
            EXPECT_EQ(card.motivationCostText->Text(), "2") << c.name;
        }
        // The text waits until the card comes to the front.
        EXPECT_EQ(card.requestText->Text(), "") << c.name;
        EXPECT_FALSE(card.skipButton->visible) << c.name;
        EXPECT_EQ(&card.GetSwipeManager(), RequestSwipeManager::current);
        card.Destroy();
    }
}

TEST_F(RequestFormTest, LuckWithAmountsOfOppositeSignsIsRefused) {
    // Both outcomes are GoldUp, so the types alone look like a lucky request. The amounts 10 and
    // -10 contradict that, and an error is raised in place of a label.
    const auto request = Request("ASSISTANT", "Odd", Cost::None, 0, RT::GoldUp, 10, RT::GoldUp, -10);
    try {
        RequestForm::GetLuckLabel(request);
        FAIL() << "no error";
    } catch (const GameError& error) {
        EXPECT_STREQ(error.what(), "Request rewards are different in a Lucky/Unlucky request.");
    }
    // A card refilled with it keeps what it showed.
    auto& card = Card(Request("K1", "Lend me gold", Cost::Gold, 120, RT::GoldUp, 168, RT::None, 0));
    // The request has to be checked before any part of the card is overwritten, or the card would
    // be left half refilled after the throw.
    EXPECT_THROW(card.SetRequestData(request), GameError);
    EXPECT_EQ(card.GetRequestData().Text, "Lend me gold");
    EXPECT_TRUE(card.goldCost->visible);
}

TEST_F(RequestFormTest, ARequesterWhoIsNotOnTheRosterIsAnErrorAndLeavesNoCard) {
    try {
        Card(Request("GONE", "Hello"));
        FAIL() << "no error";
    } catch (const GameError& error) {
        EXPECT_STREQ(error.what(), "No unit with id: GONE");
    }
    // The failed lookup must not leave a partly built card in the scene, where it could still be
    // found by name.
    EXPECT_EQ(scene->Root().FindChild("RequestForm.card"), nullptr);
}

TEST_F(RequestFormTest, AFatiguedRequesterShowsTheKnockedOutFace) {
    // K2's motivation of 5 would give the grin; fatigue takes precedence over it.
    auto& card = Card(Request("K2", "Can I go?", Cost::Gold, 150, RT::MotivationUp, 5, RT::None, 0));
    EXPECT_EQ(card.motivationIcon->GetSprite().Key(), "motivation/ko.png");
}

TEST_F(RequestFormTest, TheFaceIsReadAgainWhenTheCardComesToTheFront) {
    auto& card = Card(Request("K1", "Extra work?", Cost::Motivation, 2, RT::GoldUp, 90, RT::None, 0));
    EXPECT_EQ(card.motivationIcon->GetSprite().Key(), "motivation/smile.png");
    // The decision before this card cheered everyone up.
    SaveUtility::AddMotivationToAllUnit(2, false);
    // The card holds its own copy of the requester, so a change in the save doesn't show until
    // this call reads it again. Here 3 + 2 = 5 turns the smile into a grin on both the face and
    // the cost icon.
    card.OnBecameFront();
    EXPECT_EQ(card.GetUnitData().Motivation, 5);
    EXPECT_EQ(card.motivationIcon->GetSprite().Key(), "motivation/grin.png");
    EXPECT_EQ(card.motivationCostIcon->GetSprite().Key(), "motivation/grin.png");
    EXPECT_EQ(card.motivationHintText->Text(), "<color=#006400>+5%</color>");
}

TEST_F(RequestFormTest, HoldingTheFaceShowsWhatMotivationDoesOnQuests) {
    // The bonus has steps rather than a slope: 1 costs 5%, 2 is neutral, and 3 to 5 all give 5%.
    // Both 0 and the out-of-range 7 give 0%, but in the negative colour, unlike the white 0% of
    // motivation 2.
    const std::pair<int, const char*> hints[] = {
        {0, "<color=#8B0000>0%</color>"}, {1, "<color=#8B0000>-5%</color>"}, {2, "<color=#FFFFFF>0%</color>"},
        {3, "<color=#006400>+5%</color>"},  {4, "<color=#006400>+5%</color>"},  {5, "<color=#006400>+5%</color>"},
        {7, "<color=#8B0000>0%</color>"},
    };
    for (const auto& [motivation, text] : hints) EXPECT_EQ(RequestForm::MotivationHintText(motivation), text) << motivation;

    auto& card = Card(Request("K1", "Hello"));
    EXPECT_EQ(card.motivationHintText->Text(), "<color=#006400>+5%</color>");
    EXPECT_FALSE(card.motivationHint->visible);
    const Vec2 face = card.motivationIcon->WorldRect().Centre();
    Input::PointerDown(face.x, face.y);
    // The press is acted on in the next frame, so a frame must run between the input and the
    // check, and again after the release.
    Frames(1);
    EXPECT_TRUE(card.motivationHint->IsVisibleInHierarchy());
    Input::PointerUp(face.x, face.y);
    Frames(1);
    EXPECT_FALSE(card.motivationHint->visible);
}

TEST_F(RequestFormTest, TappingThePortraitOpensTheRequestersDetails) {
    std::vector<std::string> opened;
    // The hook is static and the lambda refers to a local list, so it has to be reset before this
    // test returns; a later tap would otherwise write to a list that no longer exists.
    RequestForm::displayUnitDetails = [&](const UnitData& unit) { opened.push_back(unit.Id); };
    auto& card = Card(Request("ASSISTANT", "Hello"));
    Tap(*card.portrait);
    RequestForm::displayUnitDetails = nullptr;
    EXPECT_EQ(opened, std::vector<std::string>{"ASSISTANT"});
}

TEST(RequestFormWords, SplitAtSpacesAndLineBreaksWithoutEmptyPieces) {
    EXPECT_EQ(RequestForm::SplitWords("Thanks for working with me! Here's a present"),
              (std::vector<std::string>{"Thanks", "for", "working", "with", "me!", "Here's", "a", "present"}));
    // Runs of spaces and line breaks count as one separator, and those at either end add no empty
    // word. An empty piece would cost a wait and a sound without showing anything.
    EXPECT_EQ(RequestForm::SplitWords(" I want\nto\r\n enter  "), (std::vector<std::string>{"I", "want", "to", "enter"}));
    EXPECT_TRUE(RequestForm::SplitWords("   ").empty());
    EXPECT_TRUE(RequestForm::SplitWords("").empty());

    // A piece that ends in punctuation waits 0.15 seconds, others 0.05. The lone "?" shows that a
    // single character gets the short wait even when it is punctuation, while "..." gets the long
    // one.
    const std::pair<const char*, float> delays[] = {
        {"me!", 0.15f}, {"town.", 0.15f}, {"Yes,", 0.15f}, {"...", 0.15f}, {"Here's", 0.05f}, {"a", 0.05f}, {"?", 0.05f},
    };
    for (const auto& [piece, delay] : delays) EXPECT_FLOAT_EQ(RequestForm::WordDelay(piece), delay) << piece;
}

TEST_F(RequestFormTest, TypesWordByWordWithOneWordSoundEach) {
    auto& card = Card(Request("K1", Present));
    card.StartRequestTextAnimation();
    EXPECT_TRUE(card.skipButton->visible);
    const auto changes = TypeOut(card);

    // Each typed word is followed by a space, the last one included. One more step then puts the
    // request's own text in place, without that trailing space and with its original spacing, so
    // eight words make nine entries.
    const std::vector<std::string> typed = {"Thanks ",
                                            "Thanks for ",
                                            "Thanks for working ",
                                            "Thanks for working with ",
                                            "Thanks for working with me! ",
                                            "Thanks for working with me! Here's ",
                                            "Thanks for working with me! Here's a ",
                                            "Thanks for working with me! Here's a present ",
                                            Present};
    // The sizes must match before the loops below index both lists by the same number.
    ASSERT_EQ(changes.size(), typed.size());
    for (std::size_t i = 0; i < typed.size(); ++i) EXPECT_EQ(changes[i].second, typed[i]) << i;

    // After each piece the wait of its punctuation: only "me!" holds the longer one.
    for (std::size_t i = 0; i + 1 < typed.size(); ++i) {
        // Entry 4 is the one ending in "me!". A wait can only end on a frame, so the measured gap
        // may differ by up to one frame step.
        const double expected = i == 4 ? 0.15 : 0.05;
        EXPECT_NEAR(changes[i + 1].first - changes[i].first, expected, TestFrames::Step + 1e-6) << i;
    }

    // One "word" on channel 3 as each piece appears, and nothing else.
    const auto words = recording.On(3);
    // Eight sounds for nine text changes: the final replacement is silent.
    ASSERT_EQ(words.size(), 8u);
    for (std::size_t i = 0; i < words.size(); ++i) {
        EXPECT_EQ(words[i].clip, "audio/se/word.wav");
        // The first sound belongs to the entry recorded before any frame, so it is played by the
        // start call itself.
        EXPECT_DOUBLE_EQ(words[i].time, changes[i].first) << i;
    }
    EXPECT_EQ(recording.On(1).size(), 0u);
    EXPECT_FALSE(card.skipButton->visible);
}

// A card that comes to the front while a toast is up reads at once, whole and quietly, and the
// body is never left blank waiting for the toast to go; after a toast it types as usual.
TEST_F(RequestFormTest, UnderAToastTheTextShowsWholeAtOnce) {
    // The two kinds of toast are separate classes, and either one being up must suppress the
    // typing.
    const struct {
        const char* name;
        std::function<void()> open;
    } cases[] = {
        {"toast", [] { ToastMessage::ShowToast("Not enough gold", ToastMessageType::Negative); }},
        {"speech toast",
         [] { RequestReplyToast::ShowToast("Hi!", RequestDataManager::GetAssistantUnitData(), RT::None,
                                           AffinityType::Water); }},
    };
    for (const auto& c : cases) {
        // The recording is shared by all cases, so it is cleared to make the sound count belong to
        // this card alone.
        recording.played.clear();
        auto& card = Card(Request("K1", "Can I talk to you?"));
        c.open();
        // The toast has to be open before this call, since the card is expected to show its whole
        // text under it and not begin typing.
        card.StartRequestTextAnimation();
        Frames(1);
        EXPECT_EQ(card.requestText->Text(), "Can I talk to you?") << c.name;
        EXPECT_FALSE(card.skipButton->visible) << c.name;
        // Runs past the toast's end, to show that its closing doesn't make the finished text type
        // itself afterwards.
        Run(2.0);
        EXPECT_EQ(card.requestText->Text(), "Can I talk to you?") << c.name;
        EXPECT_EQ(recording.Count(3, "word"), 0) << c.name;
        // Once the toast has gone, the card types again from its first word.
        card.StartRequestTextAnimation();
        Frames(1);
        EXPECT_EQ(card.requestText->Text(), "Can ") << c.name;
        card.Destroy();
        Frames(1);
    }
}

// Unlike a toast, a dialogue, treasure chest or finished quest hides the card, so typing is held
// back and then runs in full once the cover is gone.
TEST_F(RequestFormTest, TypingWaitsWhileTheCardIsCovered) {
    struct Case {
        const char* name;
        std::function<void()> open;
        // Must undo what open did. The hooks are static, so one left set would also hold back the
        // next case's card and later tests.
        std::function<void()> close;
    } cases[] = {
        {"dialogue", [this] { cutscene->active = true; }, [this] { cutscene->active = false; }},
        {"treasure chest", [] { RequestForm::isTreasureChestActive = [] { return true; }; },
         [] { RequestForm::isTreasureChestActive = nullptr; }},
        {"finished quest", [] { RequestForm::isCompletedQuestBeingShown = [] { return true; }; },
         [] { RequestForm::isCompletedQuestBeingShown = nullptr; }},
    };
    for (const auto& c : cases) {
        recording.played.clear();
        auto& card = Card(Request("K1", "Can I talk to you?"));
        c.open();
        card.StartRequestTextAnimation();
        // Half a second would be enough for the whole text, 4 * 0.05 + 0.15 = 0.35 seconds, so an
        // empty body shows that typing is really held.
        Run(0.5);
        EXPECT_EQ(card.requestText->Text(), "") << c.name;
        EXPECT_EQ(recording.Count(3, "word"), 0) << c.name;
        c.close();
        Run(2.0);
        EXPECT_EQ(card.requestText->Text(), "Can I talk to you?") << c.name;
        // All five words sound after the cover closes: none was skipped or counted while the card
        // was hidden.
        EXPECT_EQ(recording.Count(3, "word"), 5) << c.name;
        card.Destroy();
        Frames(1);
    }
}

TEST_F(RequestFormTest, StoppingShowsTheWholeTextOnlyOnceTypingHasStarted) {
    auto& card = Card(Request("K1", Present));
    // Never started: nothing happens.
    card.StopTextAnimation();
    // Stopping is not the same as showing the text: a card still waiting behind others must stay
    // blank.
    EXPECT_EQ(card.requestText->Text(), "");

    card.StartRequestTextAnimation();
    Frames(4);
    EXPECT_EQ(card.requestText->Text(), "Thanks for ");
    card.StopTextAnimation();
    EXPECT_EQ(card.requestText->Text(), Present);
    EXPECT_FALSE(card.skipButton->visible);
    EXPECT_FALSE(card.IsTyping());
    // Time goes on after the stop to show that no pending word is added to the finished text.
    Run(1.0);
    EXPECT_EQ(card.requestText->Text(), Present);
    // Only the two words typed before the stop made a sound; the other six appear silently.
    EXPECT_EQ(recording.Count(3, "word"), 2);
}

TEST_F(RequestFormTest, TheSkipButtonShowsTheWholeText) {
    auto& card = Card(Request("K1", Present));
    card.StartRequestTextAnimation();
    Frames(1);
    // Goes through the button itself, which must end in the same state as a direct
    // StopTextAnimation call.
    Tap(*card.skipButton);
    EXPECT_EQ(card.requestText->Text(), Present);
    EXPECT_FALSE(card.skipButton->visible);
    EXPECT_FALSE(card.IsTyping());
}

TEST_F(RequestFormTest, TypingAgainStartsFromTheFirstWord) {
    auto& card = Card(Request("K1", Present));
    card.StartRequestTextAnimation();
    Frames(7);
    card.StartRequestTextAnimation();
    // The restart takes effect inside the call, before another frame runs, and drops the words
    // typed so far.
    EXPECT_EQ(card.requestText->Text(), "Thanks ");
    const auto changes = TypeOut(card);
    EXPECT_EQ(changes.back().second, Present);
    // Three words sounded in the first seven frames and all eight after the restart. Any sound
    // beyond these would mean the first run was still going alongside the second.
    EXPECT_EQ(recording.Count(3, "word"), 3 + 8);
}

// Such a text splits into no words, so typing ends without a sound, yet the original spaces are
// shown, not an empty string.
TEST_F(RequestFormTest, ATextOfSpacesTypesNothingAndShowsItself) {
    auto& card = Card(Request("K1", "   "));
    card.StartRequestTextAnimation();
    Frames(2);
    EXPECT_FALSE(card.IsTyping());
    EXPECT_EQ(card.requestText->Text(), "   ");
    EXPECT_EQ(recording.Count(3, "word"), 0);
}

TEST_F(RequestFormTest, RefillingTheCardForgetsItsTyping) {
    auto& card = Card(Request("K1", Present));
    card.StartRequestTextAnimation();
    Frames(2);
    // Refilled in the middle of typing, with a different requester. The old animation has to be
    // cancelled here, or its next word would write the old request into the new card.
    card.SetRequestData(Request("ASSISTANT", "Could you help me with some work?", Cost::None, 0, RT::GoldUp, 20,
                                RT::None, 0));
    EXPECT_FALSE(card.IsTyping());
    EXPECT_EQ(card.requestText->Text(), "");
    // Not started on the new request: stopping leaves it empty until it comes to the front.
    card.StopTextAnimation();
    EXPECT_EQ(card.requestText->Text(), "");
    EXPECT_EQ(card.nameText->Text(), "Silvia");
}
