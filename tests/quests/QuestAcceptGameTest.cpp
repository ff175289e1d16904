#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "../requests/RequestRecords.h"
#include "PartyGameFixture.h"
#include "core/DataPersistenceManager.h"
#include "platform/Log.h"
#include "ui/RequestReplyToast.h"

// A staffed quest swiped to the right in the running game: what the save file holds afterwards,
// what the player sees, and what happens to saves the game did not write itself.
class QuestAcceptGameTest : public PartyGameFixture {
protected:
    const UnitData mage = Hero("F1", "Ilsa", UnitClass::Mage, {{AffinityType::Fire, 3}, {AffinityType::Earth, 2}}, 4,
                               {Trait::Fast, Trait::Profitable});
    const UnitData warrior = Hero("M2", "Bram", UnitClass::Warrior, {{AffinityType::Earth, 1}}, 3);

    // Opens the party screen from the card, taps these rows and closes it again.
    void Staff(const std::vector<std::string>& ids) {
        Tap("Quest.slot1");
        for (const auto& id : ids) TapRow(id);
        Tap("QuestUnitList.closeButton");
    }

    static RequestData RequestFrom(const std::string& unitId, const std::string& text) {
        return Request(unitId, text, RequestRequirementType::None, 0, RequestRewardType::GoldUp, 20, "Thanks!",
                       RequestRewardType::None, 0, "Fine.");
    }
};

// One write of the save file holds the quest under way, with its days, gold and outcome fixed,
// and the deck without the card.
TEST_F(QuestAcceptGameTest, ARightSwipeSendsThePartyInOneSave) {
    QuestData quest = MageQuest();
    quest.Time = 1;
    quest.RewardGold = 100;
    const QuestData next = MageQuest("Escort the VIP");
    StartWith({.roster = {mage, warrior}, .deck = {quest, next}});
    Staff({"F1"});
    // Mage, Earth and Fire met alone: 112 + 5, clamped: a sure success.
    EXPECT_EQ(Text("Quest.successChanceText"), "Success Chance 100%");
    EXPECT_EQ(Text("Quest.durationText"), "1 Day");

    const long long writes = DataPersistenceManager::FileWriteCount();
    Swipe(true);
    const auto quests = SavedQuestsInProgress();
    ASSERT_EQ(quests.size(), 1u);
    const QuestData& sent = quests[0];
    EXPECT_EQ(sent.JobName, "Defeat the warlock");
    // Fast takes a day from a one-day quest: it stays one day.
    EXPECT_EQ(sent.Time, 1);
    EXPECT_EQ(sent.DaysElapsed, 0);
    // Profitable: 100 x 1.05 in single precision.
    EXPECT_EQ(sent.RewardGold, 104);
    EXPECT_EQ(sent.SuccessChance, 100);
    EXPECT_TRUE(sent.IsSuccessful);
    EXPECT_EQ(sent.GetUnitIds(), std::vector<std::string>{"F1"});
    EXPECT_EQ(SavedDeck(), std::vector<PaperDecision>{next});
    EXPECT_EQ(DataPersistenceManager::FileWriteCount(), writes + 1);

    // The party's cheer: the one member, one of the lines of setting off.
    EXPECT_EQ(Text("RequestReplyToast.nameText"), "Ilsa");
    const auto& lines = QuestSwipeManager::ACCEPT_LINES;
    EXPECT_NE(std::ranges::find(lines, Text("RequestReplyToast.messageText")), lines.end());
    EXPECT_FALSE(Shown("RequestReplyToast.reward"));

    // The card is gone for good, after a restart too; Ilsa is now away.
    Relaunch();
    Run(1.5);
    EXPECT_EQ(Text("Quest.titleText"), "Escort the VIP");
    EXPECT_EQ(SavedQuestsInProgress(), quests);
    Tap("Quest.slot1");
    EXPECT_TRUE(Shown(Row("F1") + ".inQuest"));
}

// Whoever leaves on the quest can no longer ask for anything today: their requests in the deck,
// the one behind the card included, are replaced by others'.
TEST_F(QuestAcceptGameTest, ThePartysRequestsLeaveTheDeck) {
    const RequestData fromMage = RequestFrom("F1", "Could I have a new staff?");
    const RequestData fromWarrior = RequestFrom("M2", "A whetstone, please.");
    StartWith({.roster = {mage, warrior},
               .deck = {MageQuest(), fromMage, fromWarrior, RequestFrom("F1", "And a hat?")}});
    Staff({"F1"});
    Swipe(true);
    const auto deck = SavedDeck();
    ASSERT_EQ(deck.size(), 3u);
    for (const PaperDecision& card : deck) {
        ASSERT_TRUE(std::holds_alternative<RequestData>(card));
        EXPECT_NE(std::get<RequestData>(card).UnitDataId, "F1");
    }
    EXPECT_EQ(deck[1], PaperDecision(fromWarrior));
}

// A party only the game's own screen could not have made: someone already away, or named twice.
// The swipe is abandoned with its error, the card comes back, and nothing is saved.
TEST_F(QuestAcceptGameTest, APartyThatCannotGoIsNotSent) {
    const struct {
        const char* what;
        std::array<std::optional<UnitData>, 4> party;
    } cases[] = {
        {"away on another quest", {warrior, std::nullopt, std::nullopt, std::nullopt}},
        {"named twice", {mage, mage, std::nullopt, std::nullopt}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        StartWith({.roster = {mage, warrior}, .deck = {MageQuest(), MageQuest("Escort the VIP")},
                   .questsInProgress = {Away("Protect the village", {"M2"})}});
        Card().SetParty(c.party);
        const std::string before = SaveText();
        std::vector<std::string> errors;
        const auto previous = Log::SetSink([&errors](LogLevel level, const std::string& message) {
            if (level == LogLevel::Error) errors.push_back(message);
        });
        Swipe(true);
        Run(0.8);
        Log::SetSink(previous);
        EXPECT_EQ(errors.size(), 1u);
        EXPECT_EQ(SaveText(), before);
        EXPECT_EQ(Text("Quest.titleText"), "Defeat the warlock");
        EXPECT_EQ(Card().GetQuestData(false, false).Time, 2);
        Stop();
    }
}

// A save with a quest under way whose party is larger than its slots, and one naming an
// adventurer no longer on the roster: the game plays on. Those named count as away, the
// stranger is nobody on the screen, and both quests stay as they were when another one leaves.
TEST_F(QuestAcceptGameTest, QuestsUnderWayWithOddPartiesAreKeptAndDoNotStopPlay) {
    const UnitData rogue = Hero("M3", "Cade", UnitClass::Rogue, {{AffinityType::Fire, 1}}, 4);
    const QuestData crowded = Away("Protect the village", {"M2", "M3", "GHOST"}, 1);
    const QuestData haunted = Away("Unmask the traitor", {"NOBODY"});
    StartWith({.roster = {mage, warrior, rogue}, .deck = {MageQuest(), MageQuest("Escort the VIP")},
               .questsInProgress = {crowded, haunted}});
    Tap("Quest.slot1");
    EXPECT_TRUE(Shown(Row("M2") + ".inQuest"));
    EXPECT_TRUE(Shown(Row("M3") + ".inQuest"));
    EXPECT_FALSE(Shown(Row("F1") + ".inQuest"));
    EXPECT_EQ(RowOrder(), (std::vector<std::string>{"F1", "M2", "M3"}));
    TapRow("F1");
    Tap("QuestUnitList.quickStartButton");
    Run(0.5);
    const auto quests = SavedQuestsInProgress();
    ASSERT_EQ(quests.size(), 3u);
    EXPECT_EQ(quests[0], crowded);
    EXPECT_EQ(quests[1], haunted);
    EXPECT_EQ(quests[2].GetUnitIds(), std::vector<std::string>{"F1"});
}

// From an empty data folder, as a new player: the first day's two applicants are hired, and
// the day's quest is staffed with them from the card and sent off from the party screen.
TEST_F(QuestAcceptGameTest, ANewGuildHiresItsFirstApplicantsAndSendsThemOnTheFirstQuest) {
    Start();
    Run(2.0);
    for (int i = 0; i < 2; ++i) {
        Swipe(true);
        Run(1.0);
    }
    const auto roster = SavedState().units;
    ASSERT_EQ(roster.size(), 2u);
    Tap("Quest.slot1");
    for (const UnitData& unit : roster) TapRow(unit.Id);
    const QuestData staffed = Card().GetQuestData(false, false);
    ASSERT_GT(staffed.SuccessChance, 0);
    EXPECT_EQ(Text("QuestUnitList.successChanceText"), std::to_string(staffed.SuccessChance) + "%");
    Tap("QuestUnitList.quickStartButton");
    Run(1.5);

    const auto quests = SavedQuestsInProgress();
    ASSERT_EQ(quests.size(), 1u);
    EXPECT_EQ(quests[0].JobName, staffed.JobName);
    EXPECT_EQ(quests[0].GetUnitIds().size(), std::min<std::size_t>(2, std::clamp(staffed.PartyLimit, 1, 4)));
    EXPECT_EQ(quests[0].SuccessChance, staffed.SuccessChance);
    // The card after it is up; the deck has one card fewer.
    EXPECT_EQ(SavedDeck().size(), 4u);
}
