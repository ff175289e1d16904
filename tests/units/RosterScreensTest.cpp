/*
 * Plays the roster, details and party screens in a running game and checks what the player sees
 * against what is saved. A test builds a day's state with a roster, a deck and perhaps quests
 * under way, stores it, starts the game and waits for the front card. From there it works through
 * named widgets, by taps, holds, swipes and the back key, and reads texts, colours and visibility
 * by the same names. Results that must last are read back through the save as well, so a screen
 * and the stored state can't quietly disagree.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "../day/RunEndFixture.h"
#include "cards/PaperDecisionManager.h"
#include "core/SaveUtility.h"
#include "day/UtilGeneral.h"
#include "platform/Log.h"
#include "platform/Preferences.h"
#include "platform/Scene.h"
#include "quests/Quest.h"
#include "quests/QuestSwipeManager.h"
#include "quests/QuestUnitList.h"
#include "quests/QuestUnitRow.h"
#include "requests/RequestDataManager.h"
#include "ui/FadeTransition.h"
#include "ui/RequestReplyToast.h"
#include "ui/SettingsPopup.h"
#include "ui/ToastMessage.h"
#include "units/UnitDetailsSingle.h"
#include "units/UnitsListPopup.h"

// The roster list, the details panel and dismissal through the whole game, as a player opens
// them from the main screen.
class RosterScreensTest : public RunEndFixture {
protected:
    static RequestData RequestOf(const std::string& unitId, const std::string& text) {
        RequestData request;
        request.UnitDataId = unitId;
        request.Text = text;
        request.AcceptMessage = "Thanks!";
        request.RejectMessage = "Oh well.";
        return request;
    }

    // Day 3 in the morning with this roster and deck; returns once the front card is up.
    void Morning(std::vector<UnitData> roster, std::vector<PaperDecision> deck, std::vector<QuestData> quests = {}) {
        // The state has to be stored before Start, because the game comes up from the save;
        // changing data afterwards would have no effect on the running game.
        GameData data = Evening(3, 800, std::move(roster));
        // Five places, more than the rosters passed in here, so the capacity texts read "4/5" or
        // "2/5". A test about a full roster has to build its own state.
        data.unitCapacity = 5;
        data.paperDecisionData = deck;
        data.questsInProgress = quests;
        Save(data);
        Start();
        // A front card alone isn't enough: the wait also lasts until no fade is in progress, so a
        // test's first tap meets a settled screen.
        RunUntil([] { return PaperDecisionManager::GetFrontPaper() != nullptr && !FadeTransition::IsFadeInProgress(); });
    }

    // A quest already under way with one adventurer in its first slot; passed to Morning, it makes
    // that adventurer count as questing.
    static QuestData QuestWith(const std::string& unitId) {
        QuestData quest;
        quest.JobName = "Out of town";
        quest.Unit1Id = unitId;
        quest.Time = 3;
        return quest;
    }

    // Works on its own copy, so it can wrap an Adventurer call directly inside a roster list.
    static UnitData Fatigued(UnitData unit) {
        unit.Fatigued = true;
        unit.Motivation = 1;
        return unit;
    }

    // The ids in the order of the popup's rows. The popup must be open, since its current instance
    // is used without a check.
    std::vector<std::string> RowIds() const {
        std::vector<std::string> ids;
        for (const auto* row : UnitsListPopup::current->Rows()) ids.push_back(row->GetUnitData().Id);
        return ids;
    }

    // Requests in the assistant's name, so that no adventurer of the roster counts as asking for
    // something. Filler(3) gives "Errand 0" to "Errand 2"; tests put the cards they care about
    // before or behind these.
    static std::vector<PaperDecision> Filler(int count) {
        std::vector<PaperDecision> deck;
        for (int i = 0; i < count; ++i) deck.push_back(RequestOf(RequestDataManager::ASSISTANT_ID, "Errand " + std::to_string(i)));
        return deck;
    }
};

// The roster is handed over as D, C, B, A, so the expected order A, B, C, D can't come from the
// save's own order. D is both fatigued and on a quest.
TEST_F(RosterScreensTest, ListShowsEveryoneAvailableFirst) {
    Morning({Fatigued(Adventurer("D", 1, 1)), Fatigued(Adventurer("C", 1, 1)), Adventurer("B", 3, 4), Adventurer("A", 2, 5)},
            Filler(3), {QuestWith("D"), QuestWith("B")});
    Tap("MainScreen.rosterButton");
    ASSERT_TRUE(UnitsListPopup::IsActive());
    // Available A leads. The rest aren't grouped by label: B is questing, C fatigued and D
    // questing again.
    EXPECT_EQ(RowIds(), (std::vector<std::string>{"A", "B", "C", "D"}));
    EXPECT_EQ(Text("UnitsListPopup.capacityText"), "4/5");

    struct Row {
        const char* id;
        const char* label;
        Color colour;
    };
    // D's row settles which state wins: it reads "Questing" in the questing colour, although D is
    // fatigued too.
    for (const Row& row : {Row{"A", "Available", {0, 102, 0, 255}}, Row{"B", "Questing", {204, 102, 0, 255}},
                           Row{"C", "Fatigued", {128, 128, 128, 255}}, Row{"D", "Questing", {204, 102, 0, 255}}}) {
        const std::string name = std::string("UnitsListPopup.row.") + row.id;
        EXPECT_EQ(Text(name + ".availability"), row.label) << row.id;
        EXPECT_EQ(Scene::Get<Label>(name + ".availability").color, row.colour) << row.id;
    }
    EXPECT_EQ(Text("UnitsListPopup.row.B.level"), "LVL 3");
    EXPECT_EQ(Text("UnitsListPopup.row.A.name"), "Adventurer A");

    Tap("UnitsListPopup.closeButton");
    EXPECT_FALSE(UnitsListPopup::IsActive());
}

// Walks through one adventurer's panel from top to bottom, then checks that zoom, details and list
// close in the reverse of the order they opened. B, who has no traits, covers the empty case.
TEST_F(RosterScreensTest, DetailsShowExperienceAffinitiesAndTraits) {
    UnitData unit = Adventurer("A", 2, 4);
    unit.Experience = 3;
    unit.Potential = 3;
    unit.Affinities = {{AffinityType::Water, 5}, {AffinityType::Fire, 2}};
    unit.Traits = {Trait::Strong, Trait::Weak};
    Morning({unit, Adventurer("B", 1, 3)}, Filler(3));
    Tap("MainScreen.rosterButton");
    Tap("UnitsListPopup.row.A");
    ASSERT_TRUE(UnitDetailsSingle::IsShown());
    EXPECT_EQ(Text("UnitDetailsSingle.levelText"), "LEVEL 2");
    EXPECT_EQ(Text("UnitDetailsSingle.expText"), "3/5");
    // The bar is filled by moving its right anchor to the share of experience gained: 3 of 5 gives
    // 0.6.
    EXPECT_FLOAT_EQ(UnitDetailsSingle::current->expBarFill.anchorMax.x, 0.6f);
    // Potential 3 picks the third rarity picture, and the first must not show along with it.
    EXPECT_TRUE(Shown("UnitDetailsSingle.rarity3"));
    EXPECT_FALSE(Shown("UnitDetailsSingle.rarity1"));
    EXPECT_EQ(Text("UnitDetailsSingle.affinity1Text"), "x5 Water");
    EXPECT_EQ(Scene::Get<Label>("UnitDetailsSingle.affinity1Text").color, (Color{0, 0, 255, 255}));
    EXPECT_EQ(Text("UnitDetailsSingle.affinity2Text"), "x2 Fire");
    // Two traits fill the first two slots and leave the third hidden.
    EXPECT_TRUE(Shown("UnitDetailsSingle.trait2"));
    EXPECT_FALSE(Shown("UnitDetailsSingle.trait3"));
    // Each section's rule runs the panel's width, as far in from either side, like the traits.
    const Rect panel = Scene::Get<Image>("UnitDetailsSingle.panel").WorldRect();
    // A trait slot serves as the measure for the width that the heading rules should reach.
    const Rect traitSlot = Scene::Get<Node>("UnitDetailsSingle.trait1").WorldRect();
    for (const char* rule : {"UnitDetailsSingle.affinityHeadingRule", "UnitDetailsSingle.traitsHeadingRule"}) {
        const Rect line = Scene::Get<Image>(rule).WorldRect();
        // Equal margins alone would also hold for a short rule in the middle, so the width is
        // checked next: beside a trait slot 400 wide, a rule needs at least 360.
        EXPECT_NEAR(line.x - panel.x, panel.Right() - line.Right(), 1.0f) << rule;
        EXPECT_GE(line.w, 0.9f * traitSlot.w) << rule;
    }
    EXPECT_FALSE(Shown("UnitDetailsSingle.noTraitsText"));
    // The trait's colour sits in the text's own markup, not in the label's colour, so the hex code
    // is looked for in the string.
    EXPECT_NE(Text("UnitDetailsSingle.trait1Text").find("#006400"), std::string::npos) << "a good trait in green";
    EXPECT_NE(Text("UnitDetailsSingle.trait2Text").find("#8B0000"), std::string::npos) << "a bad trait in red";
    // Holding the motivation face says what it does to a quest.
    EXPECT_FALSE(Shown("UnitDetailsSingle.motivationHint"));
    // Press leaves the finger down until Release, which allows the hint to be checked while it is
    // held and again once it is let go.
    driver->Press("UnitDetailsSingle.motivationIcon");
    EXPECT_TRUE(Shown("UnitDetailsSingle.motivationHint"));
    EXPECT_EQ(Text("UnitDetailsSingle.motivationHintText"), "<color=#006400>+5%</color>");
    driver->Release();
    EXPECT_FALSE(Shown("UnitDetailsSingle.motivationHint"));

    // The portrait zooms; the back key closes one layer at a time.
    Tap("UnitDetailsSingle.portrait");
    EXPECT_TRUE(UnitImageZoom::IsShown());
    driver->Back();
    EXPECT_FALSE(UnitImageZoom::IsShown());
    EXPECT_TRUE(UnitDetailsSingle::IsShown());
    driver->Back();
    EXPECT_FALSE(UnitDetailsSingle::IsShown());
    EXPECT_TRUE(UnitsListPopup::IsActive());
    // The list stayed open under the details, so another row can be tapped without going back to
    // the main screen.
    Tap("UnitsListPopup.row.B");
    EXPECT_TRUE(Shown("UnitDetailsSingle.noTraitsText"));
    Tap("UnitDetailsSingle.closeButton");
    // The details are already closed by their button, so this one step back closes the list.
    driver->Back();
    EXPECT_FALSE(UnitsListPopup::IsActive());
}

// Follows one dismissal through each place that knows the adventurer: the saved roster, the fired
// count, the open list with its capacity text, and the deck.
TEST_F(RosterScreensTest, DismissalWarnsSaysFarewellAndRemovesTheAdventurerEverywhere) {
    // B's request waits deeper in the deck; A's stays.
    std::vector<PaperDecision> deck = Filler(3);
    // Behind three other cards, B's request doesn't stand in the way of the dismissal. At the
    // front it would, as AdventurersBusyOrAskingCannotBeDismissed shows.
    deck.push_back(RequestOf("B", "Could I have a day off?"));
    deck.push_back(RequestOf("A", "A new sword?"));
    Morning({Adventurer("A", 1, 3), Adventurer("B", 2, 3), Adventurer("C", 1, 3)}, deck);
    // Read before anything happens, so the later check asks for exactly one more and doesn't
    // depend on the starting count.
    const int fired = UtilGeneral::GetAchievementProgress(Achievement::UnitsFiredTotal);

    Tap("MainScreen.rosterButton");
    Tap("UnitsListPopup.row.B");
    Tap("UnitDetailsSingle.fireButton");
    ASSERT_TRUE(Shown("UnitDetailsSingle.fireWarningText"));
    Tap("UnitDetailsSingle.fireWarningCloseButton");
    EXPECT_FALSE(Shown("UnitDetailsSingle.fireWarningText"));
    EXPECT_EQ(LoadUtility::GetUnitsData().size(), 3u) << "closing the warning dismisses nobody";

    // The warning that was closed has to come up again on the next tap, or there would be no
    // confirm button to press.
    Tap("UnitDetailsSingle.fireButton");
    Tap("UnitDetailsSingle.fireConfirmButton");
    Frames(2);
    EXPECT_FALSE(UnitDetailsSingle::IsShown());
    EXPECT_TRUE(RequestReplyToast::IsToastShowing());
    const std::string farewell = Text("RequestReplyToast.messageText");
    // Which farewell is said isn't fixed, so any one of the listed lines will do, but it must
    // match in full.
    EXPECT_TRUE(std::ranges::any_of(UnitDetailsSingle::FAREWELL_LINES, [&](const char* line) { return farewell == line; }))
        << farewell;

    const GameData saved = SavedState();
    std::vector<std::string> ids;
    for (const auto& unit : saved.units) ids.push_back(unit.Id);
    EXPECT_EQ(ids, (std::vector<std::string>{"A", "C"}));
    EXPECT_EQ(Progress(saved, Achievement::UnitsFiredTotal), fired + 1);
    // The list is still open from before the dismissal, so it has to drop B's row and count 2 of 5
    // without being reopened.
    EXPECT_EQ(RowIds(), (std::vector<std::string>{"A", "C"}));
    EXPECT_EQ(Text("UnitsListPopup.capacityText"), "2/5");
    // Nobody in the deck asks in B's name any more; A's request is untouched.
    const auto savedDeck = saved.paperDecisionData;
    // An assertion and not an expectation, as the loop below reads the deck inside the optional.
    ASSERT_TRUE(savedDeck.has_value());
    // An emptied deck would pass the check for B's name too; finding A's request proves that the
    // other cards were kept.
    bool swordKept = false;
    for (const auto& card : *savedDeck) {
        // Cards of another kind give null here and are passed over.
        if (const auto* request = std::get_if<RequestData>(&card)) {
            EXPECT_NE(request->UnitDataId, "B");
            swordKept = swordKept || (request->UnitDataId == "A" && request->Text == "A new sword?");
        }
    }
    EXPECT_TRUE(swordKept);
}

TEST_F(RosterScreensTest, WithTheReminderOffTheDismissalIsImmediate) {
    Morning({Adventurer("A", 1, 3), Adventurer("B", 1, 3)}, Filler(3));
    Tap("MainScreen.rosterButton");
    Tap("UnitsListPopup.row.A");
    // Switching the reminder off on the warning stores it.
    Tap("UnitDetailsSingle.fireButton");
    Tap("UnitDetailsSingle.fireDoNotRemindToggle");
    // Already stored as 0 at the tap on the toggle, before the warning is closed.
    EXPECT_EQ(Preferences::current->GetInt(SettingsPopup::PREF_WarningFire), 0);
    // Closed without confirming, so both adventurers are still there and the next tap alone has to
    // account for the missing one.
    Tap("UnitDetailsSingle.fireWarningCloseButton");

    Tap("UnitDetailsSingle.fireButton");
    Frames(2);
    EXPECT_FALSE(Shown("UnitDetailsSingle.fireWarningText"));
    // Two adventurers became one without a tap on the confirm button.
    EXPECT_EQ(LoadUtility::GetUnitsData().size(), 1u);
}

// AWAY is on a quest and ASK has the request at the front of the deck. Each blocks dismissal with
// its own hint, while FREE shows that the button works for the others.
TEST_F(RosterScreensTest, AdventurersBusyOrAskingCannotBeDismissed) {
    // ASK's card goes in first; the filler follows it, so the request is the one being shown.
    std::vector<PaperDecision> deck{RequestOf("ASK", "May I?")};
    for (auto& card : Filler(3)) deck.push_back(card);
    Morning({Adventurer("AWAY", 1, 3), Adventurer("ASK", 1, 3), Adventurer("FREE", 1, 3)}, deck, {QuestWith("AWAY")});
    Tap("MainScreen.rosterButton");

    struct Case {
        const char* id;
        const char* hint;
    };
    for (const Case& c : {Case{"AWAY", "Unable to fire.\nQuesting."}, Case{"ASK", "Unable to fire.\nRequest in progress"}}) {
        Tap(std::string("UnitsListPopup.row.") + c.id);
        EXPECT_EQ(Text("UnitDetailsSingle.fireHintText"), c.hint) << c.id;
        EXPECT_FALSE(UnitDetailsSingle::current->fireButton.interactable) << c.id;
        // Tapped in spite of being disabled: the tap must not bring up the warning.
        Tap("UnitDetailsSingle.fireButton");
        EXPECT_FALSE(Shown("UnitDetailsSingle.fireWarningText")) << c.id;
        Tap("UnitDetailsSingle.closeButton");
    }
    Tap("UnitsListPopup.row.FREE");
    EXPECT_FALSE(Shown("UnitDetailsSingle.fireHintText"));
    EXPECT_TRUE(UnitDetailsSingle::current->fireButton.interactable);
    // After the blocked taps all three adventurers are still in the roster.
    EXPECT_EQ(LoadUtility::GetUnitsData().size(), 3u);
}

// Accepting a newcomer when there is no room opens a popup whose manage button leads to the roster
// list. Morning would set five places, so the state is built by hand here.
TEST_F(RosterScreensTest, FullRosterPopupLeadsToTheList) {
    ResumeData resume;
    resume.UnitData = Adventurer("NEW", 1, 5);
    std::vector<PaperDecision> deck{resume};
    for (auto& card : Filler(3)) deck.push_back(card);
    GameData data = Evening(3, 800, {Adventurer("A", 1, 3)});
    // One place and one adventurer, A, so the roster is full before the applicant's card is
    // swiped.
    data.unitCapacity = 1;
    data.paperDecisionData = deck;
    Save(data);
    Start();
    RunUntil([] { return PaperDecisionManager::GetFrontPaper() != nullptr && !FadeTransition::IsFadeInProgress(); });
    // A right swipe accepts the front card, here the applicant's.
    Swipe(true);
    RunUntil([&] { return Shown("MaxSlotPopup.manageButton"); }, 3.0);
    Tap("MaxSlotPopup.manageButton");
    EXPECT_TRUE(UnitsListPopup::IsActive());
    EXPECT_EQ(Text("UnitsListPopup.capacityText"), "1/1");
}

TEST_F(RosterScreensTest, LongPressOnAPartyRowOpensTheDetailsAndAShortOneNothing) {
    QuestData quest;
    quest.JobName = "Clear the cellar";
    quest.PartyLimit = 2;
    quest.Difficulty = 1;
    quest.Time = 1;
    quest.ReqEarth = 1;
    // The quest must be the front card, as its slot is what opens the party screen.
    std::vector<PaperDecision> deck{quest};
    for (auto& card : Filler(3)) deck.push_back(card);
    Morning({Adventurer("A", 1, 3), Adventurer("B", 2, 3)}, deck);
    Tap("Quest.slot1");
    ASSERT_TRUE(QuestUnitList::IsOpen());

    // A short press is the party screen's own tap (A joins the party), no details.
    driver->Hold(QuestUnitRow::NameFor("A"), 0.3);
    EXPECT_FALSE(UnitDetailsSingle::IsShown());
    // B is held for a full second, well past the half second that opens the details.
    driver->Hold(QuestUnitRow::NameFor("B"), 1.0);
    ASSERT_TRUE(UnitDetailsSingle::IsShown());
    EXPECT_EQ(Text("UnitDetailsSingle.nameText"), "Adventurer B");
    EXPECT_EQ(Text("UnitDetailsSingle.levelText"), "LEVEL 2");

    // Dismissed from there, the adventurer leaves the party screen too.
    Preferences::current->SetInt(SettingsPopup::PREF_WarningFire, 0);
    // With the reminder set to 0 this single tap dismisses B, with no warning in between.
    Tap("UnitDetailsSingle.fireButton");
    Frames(2);
    // B's row is gone from the scene altogether, not merely hidden, while A's row remains.
    EXPECT_EQ(game->GetScene().FindNode(QuestUnitRow::NameFor("B")), nullptr);
    EXPECT_NE(game->GetScene().FindNode(QuestUnitRow::NameFor("A")), nullptr);
}

// The player puts adventurers on the front quest card from its slot, closes the party screen,
// opens the roster and dismisses one of them: the card lets them go, so that the party screen
// opens and closes again and the next right swipe sends who is left, or is refused with the
// toast when nobody is.
TEST_F(RosterScreensTest, AnAdventurerDismissedFromTheFrontCardsPartyLeavesItAndTheNextSwipeIsAnswered) {
    // One way of filling the two slots and what should be left of it after A is dismissed.
    struct Case {
        const char* name;
        std::vector<std::string> party;
        std::vector<std::string> cardAfter; // the card's slots once A has gone
        std::vector<std::string> sent;      // who sets off at the next right swipe (none: refused)
    };
    // The one who stays keeps their slot on the card: from A and B, B remains in the second slot
    // and the first is empty. Nobody moves up.
    const Case cases[] = {
        {"A alone", {"A"}, {"", ""}, {}},
        {"A and B", {"A", "B"}, {"", "B"}, {"B"}},
        {"B and A", {"B", "A"}, {"B", ""}, {"B"}},
    };
    // Each case plays a whole game of its own, from a new save to Stop.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const ScopedLogCapture log;
        QuestData quest;
        quest.JobName = "Clear the cellar";
        quest.PartyLimit = 2;
        quest.Difficulty = 1;
        quest.Time = 1;
        quest.RewardGold = 100;
        quest.ReqEarth = 1;
        std::vector<PaperDecision> deck{quest};
        for (auto& card : Filler(3)) deck.push_back(card);
        Morning({Adventurer("A", 1, 4), Adventurer("B", 2, 4)}, deck);
        Preferences::current->SetInt(SettingsPopup::PREF_WarningFire, 0);

        Tap("Quest.slot1");
        // Taps fill the slots in order, so the party B, A puts B in the first slot and A in the
        // second.
        for (const std::string& id : c.party) Tap(QuestUnitRow::NameFor(id));
        Tap("QuestUnitList.closeButton");
        Tap("MainScreen.rosterButton");
        Tap("UnitsListPopup.row.A");
        Tap("UnitDetailsSingle.fireButton");
        // The farewell uses the same toast as the reply read after the swipe. Waiting until it is
        // gone keeps the two apart.
        RunUntil([] { return !RequestReplyToast::IsToastShowing(); });
        Tap("UnitsListPopup.closeButton");
        ASSERT_EQ(LoadUtility::GetUnitsData().size(), 1u);

        // An empty slot holds no id; it is turned into "" so that both slots compare as plain
        // strings.
        const QuestData card = QuestSwipeManager::GetCurrentQuest().GetQuestData(false, false);
        EXPECT_EQ((std::vector<std::string>{card.Unit1Id.value_or(""), card.Unit2Id.value_or("")}), c.cardAfter);
        EXPECT_EQ(Text("Quest.slot1Name"), c.cardAfter[0] == "B" ? "Adventurer B" : "<not shown>");
        // The party screen opens on who is left and closes again.
        Tap("Quest.slot1");
        // Unlike the card, the party screen closes the gap: for A and B, B stands in the second
        // slot on the card but is listed first here, and the second slot stays empty.
        EXPECT_EQ(Text("QuestUnitList.slot1Name"), c.sent.empty() ? "<not shown>" : "Adventurer B");
        EXPECT_EQ(Text("QuestUnitList.slot2Name"), "<not shown>");
        Tap("QuestUnitList.closeButton");
        EXPECT_FALSE(QuestUnitList::IsOpen());

        Swipe(true);
        Frames(2);
        std::vector<std::string> sent;
        // The game began with no quests under way, so the ids gathered here are those sent off by
        // this swipe.
        for (const QuestData& away : LoadUtility::GetQuestsInProgress()) {
            for (const std::string& id : away.GetUnitIds()) sent.push_back(id);
        }
        EXPECT_EQ(sent, c.sent);
        // An empty party is refused with the negative toast; otherwise B, the one left, gives the
        // reply.
        if (c.sent.empty()) {
            EXPECT_EQ(Text("ToastMessage.label"),
                      ToastMessage::FormatMessage(QuestSwipeManager::NO_PARTY_TEXT, ToastMessageType::Negative));
        } else {
            EXPECT_EQ(Text("RequestReplyToast.nameText"), "Adventurer B");
        }
        // Nothing in the whole case, from start to swipe, may have logged an error.
        for (const auto& line : log.Lines()) EXPECT_NE(line.level, LogLevel::Error) << line.text;
        // The game stops before its folder is emptied and made anew, so the next case doesn't
        // start from this one's files.
        Stop();
        std::filesystem::remove_all(dir);
        std::filesystem::create_directories(dir);
    }
}

// A finger resting half a second on a party row opens the adventurer's details; lifted sooner it
// was a tap, which puts the adventurer into the party. Held through the driver on the game's
// simulated clock, one 1/60 s frame after another.
TEST_F(RosterScreensTest, HoldingAPartyRowHalfASecondOpensTheDetails) {
    QuestData quest;
    quest.JobName = "Clear the cellar";
    quest.PartyLimit = 2;
    quest.Difficulty = 1;
    quest.Time = 1;
    quest.ReqEarth = 1;
    std::vector<PaperDecision> deck{quest};
    for (auto& card : Filler(3)) deck.push_back(card);
    Morning({Adventurer("A", 1, 3), Adventurer("B", 2, 3)}, deck);
    Tap("Quest.slot1");

    // The times close in on the limit from both sides. At 60 frames a second, half a second is 30
    // frames and must open the details, while 0.48 s falls short of 29 and must still count as a
    // tap.
    const struct {
        double seconds;
        bool opens;
    } holds[] = {{0.1, false}, {0.4, false}, {0.45, false}, {0.48, false}, {0.5, true}, {0.6, true}, {2.0, true}};
    for (const auto& hold : holds) {
        SCOPED_TRACE(hold.seconds);
        driver->Hold(QuestUnitRow::NameFor("B"), hold.seconds);
        EXPECT_EQ(UnitDetailsSingle::IsShown(), hold.opens);
        const bool joined = QuestUnitList::current->FindRow("B")->IsAssigned();
        // The two outcomes exclude each other: a hold that opens the details must not also put B
        // into the party.
        EXPECT_EQ(joined, !hold.opens) << "a short press is the row's tap";
        if (hold.opens) {
            EXPECT_EQ(Text("UnitDetailsSingle.nameText"), "Adventurer B");
            Tap("UnitDetailsSingle.closeButton");
        } else {
            Tap("QuestUnitList.slot1"); // B leaves the party again
        }
        // The next hold needs the details closed and B outside the party, so the test stops here
        // if either is not so.
        ASSERT_FALSE(UnitDetailsSingle::IsShown());
        ASSERT_FALSE(QuestUnitList::current->FindRow("B")->IsAssigned());
    }
}

// Starts from day 3 with an adventurer and a raised achievement, so the values of a new game can't
// be there by chance. Cancelling is tried first and must leave the roster alone.
TEST_F(RosterScreensTest, FooterResetWipesEverythingAfterSayingSo) {
    Morning({Adventurer("A", 1, 3)}, Filler(3));
    // Without this the count might be 0 all along, and the check after the reset would prove
    // nothing.
    SaveUtility::AddValueToAchievementData(Achievement::AcceptsTotal, 300);
    Tap("MainScreen.rosterButton");
    Tap("Footer.resetButton");
    EXPECT_NE(Text("Footer.resetWarningText").find("achievement"), std::string::npos);
    Tap("Footer.resetCancelButton");
    EXPECT_EQ(LoadUtility::GetUnitsData().size(), 1u);

    Tap("Footer.resetButton");
    Tap("Footer.resetConfirmButton");
    // The game was on day 3, so reaching day 1 shows that the reset has happened; the front card
    // shows that the new deck is up as well.
    RunUntil([] { return LoadUtility::GetDay() == 1 && PaperDecisionManager::GetFrontPaper() != nullptr; });
    Frames(1);
    const GameData saved = SavedState();
    EXPECT_EQ(saved.gold, 1000);
    EXPECT_TRUE(saved.units.empty());
    EXPECT_EQ(Progress(saved, Achievement::AcceptsTotal), 0);
    EXPECT_FALSE(saved.tutorialComplete);
    EXPECT_EQ(saved.ngpBoughtItems, std::nullopt) << "no store visit";
    // The new game brings its own deck of seven cards, not the three fillers saved before.
    EXPECT_EQ(saved.paperDecisionData->size(), 7u);
    EXPECT_FALSE(UnitsListPopup::IsActive());
}
