#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include "PartyGameFixture.h"
#include "core/SaveUtility.h"
#include "ui/ToastMessage.h"

// The party screen in the running game, opened from the front quest card and driven with the
// driver's taps as a player would: rows, slots, overlays, sorting, and the card following every
// change.
class QuestUnitListGameTest : public PartyGameFixture {
protected:
    // Ilsa brings the Mage and Fire 3, Bram Earth 1, Cora Earth 1: the three together meet the
    // warlock quest whole.
    const UnitData mage = Hero("F1", "Ilsa", UnitClass::Mage, {{AffinityType::Fire, 3}, {AffinityType::Water, 1}});
    const UnitData warrior = Hero("M2", "Bram", UnitClass::Warrior, {{AffinityType::Earth, 1}}, 3);
    const UnitData archer = Hero("F3", "Cora", UnitClass::Archer, {{AffinityType::Earth, 1}}, 2, {Trait::Strategist});

    void StartWithParty(std::vector<UnitData> roster, QuestData quest = MageQuest(),
                        std::vector<QuestData> away = {}) {
        StartWith({.roster = std::move(roster),
                   .deck = {quest, MageQuest("Escort the VIP")},
                   .questsInProgress = std::move(away)});
    }

    // The footer shows the card's chance without its words, in the card's colour.
    void ExpectFooterMirrorsCard() {
        std::string chance = Text("Quest.successChanceText");
        chance.erase(0, std::string("Success Chance ").size());
        EXPECT_EQ(Text("QuestUnitList.successChanceText"), chance);
        EXPECT_EQ(Screen().successChanceText.color, Card().successChanceText->color);
        EXPECT_EQ(Text("QuestUnitList.element1Text"), Text("Quest.element1Text"));
        EXPECT_EQ(Text("QuestUnitList.element2Text"), Text("Quest.element2Text"));
        EXPECT_EQ(Shown("QuestUnitList.element1Tick"), Shown("Quest.element1Tick"));
        EXPECT_EQ(Shown("QuestUnitList.element2Tick"), Shown("Quest.element2Tick"));
    }
};

TEST_F(QuestUnitListGameTest, ASlotOfTheCardOpensEveryAdventurerAsAFilledRow) {
    StartWithParty({mage, warrior, archer});
    EXPECT_FALSE(Shown("QuestUnitList.screen"));
    Tap("Quest.slot2");
    ASSERT_TRUE(Shown("QuestUnitList.screen"));
    EXPECT_EQ(Text("QuestUnitList.questText"), "Defeat the warlock");
    EXPECT_EQ(RowOrder(), (std::vector<std::string>{"F1", "M2", "F3"}));
    EXPECT_EQ(Text(Row("F1") + ".nameText"), "Ilsa");
    EXPECT_EQ(Text(Row("F1") + ".levelText"), "LVL 2");
    EXPECT_EQ(Text(Row("F1") + ".classText"), "Mage");
    EXPECT_EQ(Text(Row("F1") + ".affinity1Text"), "3");
    EXPECT_EQ(Text(Row("F1") + ".affinity2Text"), "1");
    EXPECT_TRUE(Shown(Row("F1") + ".portrait"));
    EXPECT_TRUE(Shown(Row("F1") + ".motivationIcon"));
    // Strategist raises a quest's chance: the up arrow; nobody else's traits touch it.
    EXPECT_EQ(Text(Row("F3") + ".successText"), "Success");
    EXPECT_TRUE(Shown(Row("F3") + ".successUp"));
    EXPECT_FALSE(Shown(Row("F3") + ".successDown"));
    EXPECT_EQ(Text(Row("M2") + ".successText"), "");
    // Three slots for a party of up to three, all empty.
    for (const char* slot : {"QuestUnitList.slot1Text", "QuestUnitList.slot2Text", "QuestUnitList.slot3Text"}) {
        EXPECT_EQ(Text(slot), "+");
    }
    EXPECT_FALSE(Shown("QuestUnitList.slot4"));
    EXPECT_EQ(Text("QuestUnitList.successChanceText"), "0%");
    ExpectFooterMirrorsCard();
}

// Row taps fill the first free slot, slot taps empty theirs, and the card works out the chance,
// the ticks and the party after every tap; the screen's footer says the same.
TEST_F(QuestUnitListGameTest, TheCardAndTheFooterFollowEveryTap) {
    StartWithParty({mage, warrior, archer});
    Tap("Quest.slot1");

    TapRow("F1");
    EXPECT_EQ(CardSlots(), (std::vector<std::string>{"F1", "", "", ""}));
    EXPECT_EQ(Text("QuestUnitList.slot1Name"), "Ilsa");
    EXPECT_EQ(Text("Quest.slot1Name"), "Ilsa");
    EXPECT_EQ(Text(Row("F1") + ".assignedText"), "ASSIGNED");
    // Mage and Fire met of three (2 x 34), motivation 4: 73.
    EXPECT_EQ(Text("Quest.successChanceText"), "Success Chance 73%");
    ExpectFooterMirrorsCard();

    TapRow("M2");
    TapRow("F3");
    EXPECT_EQ(CardSlots(), (std::vector<std::string>{"F1", "M2", "F3", ""}));
    // Everything met: 102 + 10, then 4 and 3 add 5 each, Strategist 5: clamped to 100.
    EXPECT_EQ(Text("Quest.successChanceText"), "Success Chance 100%");
    EXPECT_EQ(Text("QuestUnitList.successChanceText"), "100%");
    ExpectFooterMirrorsCard();

    // The first slot emptied: a gap the next row tap fills first.
    Tap("QuestUnitList.slot1");
    EXPECT_EQ(CardSlots(), (std::vector<std::string>{"", "M2", "F3", ""}));
    EXPECT_EQ(Text("QuestUnitList.slot1Text"), "+");
    EXPECT_FALSE(Shown(Row("F1") + ".assigned"));
    EXPECT_EQ(Text("Quest.successChanceText"), "Success Chance 44%");
    ExpectFooterMirrorsCard();

    // The assigned overlay takes its row's tap: Bram comes off the party.
    TapRow("M2");
    EXPECT_EQ(CardSlots(), (std::vector<std::string>{"", "", "F3", ""}));
    TapRow("F1");
    EXPECT_EQ(CardSlots(), (std::vector<std::string>{"F1", "", "F3", ""}));
}

TEST_F(QuestUnitListGameTest, ClosingKeepsThePartyOnTheCardAndReopeningClosesTheGaps) {
    QuestData quest = MageQuest();
    quest.RewardGold = 100;
    const UnitData profitable = Hero("M4", "Dunstan", UnitClass::Rogue, {{AffinityType::Earth, 2}}, 4, {Trait::Profitable});
    StartWithParty({mage, profitable}, quest);
    Tap("Quest.slot1");
    TapRow("F1");
    TapRow("M4");
    Tap("QuestUnitList.slot1");
    Tap("QuestUnitList.closeButton");
    EXPECT_FALSE(Shown("QuestUnitList.screen"));
    EXPECT_EQ(CardSlots(), (std::vector<std::string>{"", "M4", "", ""}));
    // The card shows the party's gold once the screen has closed: 100 x 1.05 in single precision.
    EXPECT_EQ(Text("Quest.goldText"), "104");

    Tap("Quest.slot3");
    EXPECT_EQ(Text("QuestUnitList.slot1Name"), "Dunstan");
    EXPECT_EQ(Text("QuestUnitList.slot2Text"), "+");
    // The assigned come first.
    EXPECT_EQ(RowOrder(), (std::vector<std::string>{"M4", "F1"}));

    // The back key closes the sort window first, then the screen, which keeps the party.
    Tap("QuestUnitList.sortButton");
    ASSERT_TRUE(Shown("QuestUnitList.sortWindow"));
    driver->Back();
    EXPECT_FALSE(Shown("QuestUnitList.sortWindow"));
    EXPECT_TRUE(Shown("QuestUnitList.screen"));
    driver->Back();
    EXPECT_FALSE(Shown("QuestUnitList.screen"));
    EXPECT_EQ(CardSlots(), (std::vector<std::string>{"M4", "", "", ""}));
}

// The overlays over an adventurer on a quest, a fatigued one, and one both, take the row's tap:
// none of them joins the party. They are listed below the available ones.
TEST_F(QuestUnitListGameTest, AdventurersAwayOrFatiguedAreShownSoAndCannotBeAdded) {
    UnitData tired = Hero("M5", "Edwin", UnitClass::Warrior, {{AffinityType::Fire, 1}}, 0);
    tired.Fatigued = true;
    UnitData awayAndTired = Hero("F6", "Freya", UnitClass::Mage, {{AffinityType::Fire, 2}}, 0);
    awayAndTired.Fatigued = true;
    const UnitData away = Hero("M7", "Gareth", UnitClass::Rogue, {{AffinityType::Earth, 3}});
    StartWithParty({awayAndTired, away, tired, mage}, MageQuest(), {Away("Protect the village", {"F6", "M7"})});
    Tap("Quest.slot1");

    EXPECT_EQ(RowOrder(), (std::vector<std::string>{"F1", "M7", "M5", "F6"}));
    EXPECT_EQ(Text(Row("M7") + ".inQuestText"), "ON A QUEST");
    EXPECT_EQ(Text(Row("M5") + ".fatiguedText"), "FATIGUED");
    EXPECT_TRUE(Shown(Row("F6") + ".inQuest"));
    EXPECT_TRUE(Shown(Row("F6") + ".fatigued"));
    EXPECT_FALSE(Shown(Row("F1") + ".inQuest"));

    for (const char* id : {"M7", "M5", "F6"}) TapRow(id);
    EXPECT_EQ(CardSlots(), (std::vector<std::string>{"", "", "", ""}));
    EXPECT_EQ(Text("QuestUnitList.slot1Text"), "+");
}

TEST_F(QuestUnitListGameTest, OnlyTheOfferedSlotsTakeAdventurers) {
    for (int limit : {0, 1, 2}) {
        SCOPED_TRACE("party limit " + std::to_string(limit));
        QuestData quest = MageQuest();
        quest.PartyLimit = limit;
        StartWithParty({mage, warrior, archer}, quest);
        Tap("Quest.slot1");
        EXPECT_TRUE(Shown("QuestUnitList.slot1"));
        EXPECT_EQ(Shown("QuestUnitList.slot2"), limit >= 2);
        EXPECT_FALSE(Shown("QuestUnitList.slot3"));
        for (const char* id : {"F1", "M2", "F3"}) TapRow(id);
        const std::vector<std::string> expected =
            limit >= 2 ? std::vector<std::string>{"F1", "M2", "", ""} : std::vector<std::string>{"F1", "", "", ""};
        EXPECT_EQ(CardSlots(), expected);
        // The one left out is free to be tapped again: no overlay over the row.
        EXPECT_FALSE(Shown(Row("F3") + ".assigned"));
        Stop();
    }
}

TEST_F(QuestUnitListGameTest, TheAssignedOverlayWarnsWhenTheQuestWillFatigue) {
    const UnitData weary = Hero("M8", "Hal", UnitClass::Warrior, {{AffinityType::Earth, 1}}, 2);
    const UnitData strong = Hero("F9", "Iona", UnitClass::Warrior, {{AffinityType::Earth, 1}}, 2, {Trait::Strong});
    StartWithParty({weary, strong});
    Tap("Quest.slot1");
    TapRow("M8");
    TapRow("F9");
    EXPECT_NE(Text(Row("M8") + ".assignedText").find(">Warning! Questing will cause fatigue!</color>"), std::string::npos);
    EXPECT_EQ(Text(Row("F9") + ".assignedText"), "ASSIGNED");
}

// The sort window orders the rows by each of its fields and always leaves the unavailable at
// the bottom, those away on a quest last.
TEST_F(QuestUnitListGameTest, TheSortWindowSortsByEveryField) {
    const UnitData ada = Hero("A1", "Ada", UnitClass::Rogue, {{AffinityType::Water, 5}, {AffinityType::Fire, 1}}, 1);
    const UnitData bo = Hero("B1", "Bo", UnitClass::Mage, {{AffinityType::Earth, 1}}, 5);
    const UnitData cy = Hero("C1", "Cy", UnitClass::Mage, {{AffinityType::Fire, 4}}, 3);
    const UnitData dee = Hero("D1", "Dee", UnitClass::Warrior, {{AffinityType::Earth, 6}, {AffinityType::Water, 2}}, 4);
    UnitData eli = Hero("E1", "Eli", UnitClass::Archer, {{AffinityType::Earth, 2}}, 5);
    eli.Fatigued = true;
    const UnitData al = Hero("A2", "Al", UnitClass::Mage, {{AffinityType::Earth, 9}}, 5); // away on a quest
    StartWithParty({dee, cy, eli, al, bo, ada}, MageQuest(), {Away("Protect the village", {"A2"})});
    Tap("Quest.slot1");

    const struct {
        const char* field;
        std::vector<std::string> order;
    } cases[] = {
        {"Name", {"A1", "B1", "C1", "D1", "E1", "A2"}},
        {"Motivation", {"B1", "D1", "C1", "A1", "E1", "A2"}},
        {"Mage", {"B1", "C1", "D1", "A1", "E1", "A2"}},
        {"Warrior", {"D1", "B1", "C1", "A1", "E1", "A2"}},
        {"Rogue", {"A1", "D1", "B1", "C1", "E1", "A2"}},
        {"Archer", {"A1", "D1", "B1", "C1", "E1", "A2"}},
        // Earth 1 ahead of no Earth whatever else; the Earth group by name, not by value.
        {"Earth", {"B1", "D1", "A1", "C1", "E1", "A2"}},
        {"Fire", {"A1", "C1", "B1", "D1", "E1", "A2"}},
        {"Water", {"A1", "D1", "B1", "C1", "E1", "A2"}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.field);
        Tap("QuestUnitList.sortButton");
        Tap(std::string("QuestUnitList.sortBy") + c.field);
        EXPECT_FALSE(Shown("QuestUnitList.sortWindow"));
        EXPECT_EQ(RowOrder(), c.order);
    }
    // Every control of the window does something: the dim and the close button close it.
    Tap("QuestUnitList.sortButton");
    Tap("QuestUnitList.sortCloseButton");
    EXPECT_FALSE(Shown("QuestUnitList.sortWindow"));
}

TEST_F(QuestUnitListGameTest, QuickStartNeedsAPartyThenSendsIt) {
    StartWithParty({mage, warrior, archer});
    Tap("Quest.slot1");
    Tap("QuestUnitList.quickStartButton");
    EXPECT_EQ(Text("ToastMessage.label"),
              ToastMessage::FormatMessage("Cannot start quest with no adventurers", ToastMessageType::Negative));
    EXPECT_TRUE(Shown("QuestUnitList.screen"));
    EXPECT_TRUE(SavedQuestsInProgress().empty());

    TapRow("F1");
    TapRow("M2");
    Tap("QuestUnitList.quickStartButton");
    EXPECT_FALSE(Shown("QuestUnitList.screen"));
    Run(0.4); // the short pause, then the card is sent as a right swipe
    const auto quests = SavedQuestsInProgress();
    ASSERT_EQ(quests.size(), 1u);
    EXPECT_EQ(quests[0].JobName, "Defeat the warlock");
    EXPECT_EQ(quests[0].GetUnitIds(), (std::vector<std::string>{"F1", "M2"}));
    Run(1.0);
    EXPECT_EQ(Text("Quest.titleText"), "Escort the VIP");
}

// A row changed since the last opening is filled again; a row of someone who left goes.
TEST_F(QuestUnitListGameTest, RowsAreBroughtUpToDateAtEveryOpening) {
    StartWithParty({mage, warrior});
    Tap("Quest.slot1");
    Tap("QuestUnitList.closeButton");
    UnitData levelled = mage;
    levelled.Level = 3;
    SaveUtility::UpdateUnitFromSave(levelled);
    SaveUtility::RemoveUnitFromSave(warrior);
    Tap("Quest.slot1");
    EXPECT_EQ(Text(Row("F1") + ".levelText"), "LVL 3");
    Frames(1);
    EXPECT_FALSE(Shown(Row("M2")));
    EXPECT_EQ(RowOrder(), (std::vector<std::string>{"F1"}));
}

// A finger resting on a row opens that adventurer's details once the roster screens give the
// rows somewhere to go; until then it is an ordinary tap.
TEST_F(QuestUnitListGameTest, ALongPressOnARowIsReadyForTheAdventurersDetails) {
    StartWithParty({mage, warrior});
    // Without the details panel's hook a long press is a tap (the roster screens set it).
    const auto details = QuestUnitRow::onLongPress;
    QuestUnitRow::onLongPress = nullptr;
    Tap("Quest.slot1");
    driver->Hold(Row("M2"), 1.0);
    EXPECT_EQ(CardSlots(), (std::vector<std::string>{"M2", "", "", ""}));

    std::vector<std::string> opened;
    QuestUnitRow::onLongPress = [&opened](const UnitData& unit) { opened.push_back(unit.Id); };
    driver->Hold(Row("F1"), 1.0);
    TapRow("M2"); // a short tap still takes Bram off again
    QuestUnitRow::onLongPress = details;
    EXPECT_EQ(opened, std::vector<std::string>{"F1"});
    EXPECT_EQ(CardSlots(), (std::vector<std::string>{"", "", "", ""}));
}

// The run starts over, or an adventurer leaves: their rows go, and the next opening builds what
// the roster holds.
TEST_F(QuestUnitListGameTest, ClearedOrRemovedRowsAreMadeAgainFromTheRosterAtTheNextOpening) {
    StartWithParty({mage, warrior});
    QuestUnitList::RemoveUnitFromScrollview("M2");
    Frames(1);
    EXPECT_EQ(RowOrder(), std::vector<std::string>{"F1"});
    const RoutineHandle clear = QuestUnitList::ClearScrollView();
    Frames(2);
    EXPECT_FALSE(clear.IsRunning());
    EXPECT_TRUE(RowOrder().empty());
    Tap("Quest.slot1");
    EXPECT_EQ(RowOrder(), (std::vector<std::string>{"F1", "M2"}));
}

// The success marker of a row is explained by holding it: the traits behind it, each in its
// colour with what it does; a short touch on the marker is a tap on the row as anywhere else.
TEST_F(QuestUnitListGameTest, HoldingTheSuccessMarkerNamesTheTraitsBehindItAndATapStillSendsTheAdventurer) {
    const UnitData rogue =
        Hero("M4", "Dov", UnitClass::Rogue, {{AffinityType::Water, 2}}, 4, {Trait::Reckless, Trait::Vulnerable, Trait::Greedy});
    StartWithParty({mage, warrior, archer, rogue});
    Tap("Quest.slot1");
    ASSERT_TRUE(Shown("QuestUnitList.screen"));
    EXPECT_FALSE(Shown(Row("F3") + ".successHint"));
    // Nobody's traits touch Bram's chance: no marker, nothing to hold.
    EXPECT_FALSE(Shown(Row("M2") + ".successHold"));

    driver->Press(Row("F3") + ".successHold");
    Run(1.0);
    ASSERT_TRUE(Shown(Row("F3") + ".successHint"));
    EXPECT_EQ(Text(Row("F3") + ".successHintText"), "<color=#006400>Strategist</color>: +5% success when questing");
    // GUILDHALL_KEEP_SHOTS=<folder> keeps a picture of the open hint for a look.
    if (const char* keep = std::getenv("GUILDHALL_KEEP_SHOTS")) driver->Shot(std::filesystem::path(keep) / "success-hint.png");
    driver->Release();
    Frames(2);
    EXPECT_FALSE(Shown(Row("F3") + ".successHint"));
    // The hold explained; it sent nobody.
    EXPECT_EQ(CardSlots(), (std::vector<std::string>{"", "", "", ""}));

    // Only the traits that move the chance, the gold trait left out.
    driver->Press(Row("M4") + ".successHold");
    Run(1.0);
    EXPECT_TRUE(Shown(Row("M4") + ".successDown"));
    EXPECT_EQ(Text(Row("M4") + ".successHintText"),
              "<color=#8B0000>Reckless</color>: -5% success when questing\n"
              "<color=#8B0000>Vulnerable</color>: -10% success when questing alone");
    driver->Release();
    Frames(2);

    TapRow("M2");
    Tap(Row("F3") + ".successHold");
    Frames(2);
    EXPECT_FALSE(Shown(Row("F3") + ".successHint"));
    EXPECT_EQ(CardSlots(), (std::vector<std::string>{"M2", "F3", "", ""}));
}
