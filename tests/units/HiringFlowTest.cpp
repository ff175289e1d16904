#include <gtest/gtest.h>

#include <algorithm>
#include <climits>
#include <string>
#include <vector>

#include "../app/TestGame.h"
#include "cards/PaperDecisionManager.h"
#include "core/FileDataHandler.h"
#include "core/LoadUtility.h"
#include "core/SaveUtility.h"
#include "platform/Log.h"
#include "progression/Objective.h"
#include "records/Achievement.h"
#include "records/GuildData.h"
#include "records/PaperDecision.h"
#include "ui/Cutscene.h"
#include "ui/GameLook.h"
#include "ui/Style.h"
#include "ui/ToastMessage.h"
#include "units/HiringRules.h"
#include "units/MaxSlotPopup.h"
#include "units/Resume.h"

// Hiring played end to end: a seeded game on a save with a known deck, the front card swiped
// and the popup and card buttons tapped as a player would, and the save file checked after
// every decision.
class HiringFlowTest : public TestGame {
protected:
    // The fixed cost of 249 is behind many figures below: a hire takes 1000 gold to 751, and an
    // investigation of such an applicant costs 24.
    static UnitData Adventurer(const std::string& id, UnitClass unitClass, std::vector<Trait> traits = {}) {
        UnitData unit;
        unit.Id = id;
        unit.Name = "Name" + id;
        unit.Class = unitClass;
        unit.Traits = std::move(traits);
        // The picture follows from the length of the id: eight characters give male10.png.
        unit.ImageFileName = "male" + std::to_string(id.size() + 2) + ".png";
        unit.Level = 2;
        unit.Affinities = {{AffinityType::Earth, 2}, {AffinityType::Fire, 1}};
        unit.Potential = 2;
        unit.HireCost = 249;
        return unit;
    }

    // The traits in the unit are the real ones and the claims are what the resume says. An empty
    // list of claims is no lie: the rogue below has a real trait and no claims, and is still
    // greeted on being hired.
    static ResumeData Applicant(UnitData unit, std::vector<Trait> claims = {}, bool investigated = false) {
        ResumeData resume;
        resume.UnitData = std::move(unit);
        resume.FakeTraits = std::move(claims);
        resume.InvestigatePurchased = investigated;
        return resume;
    }

    // A guild on day 2 past the tutorial, with this roster, gold and deck.
    struct Guild {
        // The defaults let a test name just the fields it is about. Designated initialisers must
        // follow the order of declaration, so moving a field here breaks the calls.
        int gold = 1000;
        int capacity = 3;
        int slotsBought = 0;
        std::vector<UnitData> roster = {};
        std::vector<PaperDecision> deck = {};
        std::optional<GuildData> guildData = std::nullopt;
    };

    void StartWith(const Guild& guild) {
        GameData data;
        data.tutorialComplete = true;
        data.day = 2;
        data.dailyBonusRewarded = true;
        data.gold = guild.gold;
        data.unitCapacity = guild.capacity;
        data.unitSlotsBought = guild.slotsBought;
        data.units = guild.roster;
        data.achievementData = NewAchievementList();
        data.dayEndData = DayEndData{};
        data.paperDecisionData = guild.deck;
        if (guild.guildData) data.guildData = *guild.guildData;
        data.treasureChestData = TreasureChestData{};
        FileDataHandler(dir, "data.game", SCRAMBLE_SAVE_BY_DEFAULT).Save(data);
        Start();
        // No treasure chest comes to cover the deck: these days are about hiring. A cooldown no
        // play reaches, set once the save is read (reading brings a stored one back to 3).
        SaveUtility::SetTreasureChestCooldown(1000);
        // The opening curtain lifts and the deck is on the board.
        Run(1.5);
    }

    // A decision and the swipe-away after it.
    void SwipeAndSettle(bool right) {
        Swipe(right);
        Run(1.0);
    }

    std::vector<UnitData> SavedRoster() const { return SavedState().units.ToVector(); }
    DayEndData SavedDayEnd() const { return SavedState().dayEndData.value_or(DayEndData{}); }
    std::vector<PaperDecision> SavedDeck() const {
        return SavedState().paperDecisionData.value_or(RecordList<PaperDecision>{}).ToVector();
    }
    AchievementData SavedAchievement(Achievement achievement) const {
        for (const auto& entry : SavedState().achievementData) {
            if (entry.Achievement == achievement) return entry;
        }
        return {achievement, -1, false};
    }
    static std::string FrontId(const std::vector<PaperDecision>& deck) {
        if (deck.empty()) return "<empty>";
        const auto* resume = std::get_if<ResumeData>(&deck.front());
        return resume != nullptr ? resume->UnitData.Id : "<not an applicant>";
    }
    bool Shown(std::string_view name) const { return !Widget(name).is_null(); }
    // The card at the front of the deck (a part hidden there may still show on the card behind).
    static Resume& FrontCard() {
        auto* card = dynamic_cast<Resume*>(PaperDecisionManager::GetFrontPaper());
        if (card == nullptr) throw std::runtime_error("The front card is not a resume");
        return *card;
    }

    // Honest: the one claim matches the one real trait.
    const ResumeData mage = Applicant(Adventurer("MAGE0001", UnitClass::Mage, {Trait::Strong}), {Trait::Strong});
    const ResumeData rogue = Applicant(Adventurer("ROGUE002", UnitClass::Rogue, {Trait::Fast}));
};

TEST_F(HiringFlowTest, HiringPaysTheCostAddsTheAdventurerAndTheNewcomerGreetsTheGuild) {
    StartWith({.deck = {mage, rogue}});
    EXPECT_EQ(Text("Resume.nameText"), "NameMAGE0001");

    Swipe(true);
    // Short enough to catch the toast while it shows. The longer run further down lets the card
    // change finish before the save is read.
    Run(0.3);
    // The newcomer says one of the greetings in the speech toast.
    EXPECT_EQ(Text("RequestReplyToast.nameText"), "NameMAGE0001");
    const std::string said = Text("RequestReplyToast.messageText");
    EXPECT_TRUE(std::ranges::any_of(HiringRules::GREETINGS, [&](const char* line) { return said == line; })) << said;
    EXPECT_FALSE(Shown("ToastMessage.label"));
    Run(1.0);

    const GameData saved = SavedState();
    // 1000 - 249 = 751.
    EXPECT_EQ(saved.gold, 751);
    EXPECT_EQ(SavedRoster(), std::vector<UnitData>{mage.UnitData});
    // Spending is booked in the day's figures as a negative amount.
    EXPECT_EQ(SavedDayEnd().HiringGold, -249);
    // The deck goes on without the hired applicant, at the next card.
    const auto deck = SavedDeck();
    ASSERT_EQ(deck.size(), 1u);
    EXPECT_EQ(FrontId(deck), "ROGUE002");
    EXPECT_EQ(Text("Resume.nameText"), "NameROGUE002");

    EXPECT_EQ(SavedAchievement(Achievement::UnitsHiredTotal).Progress, 1);
    EXPECT_EQ(SavedAchievement(Achievement::MagesHired).Progress, 1);
    EXPECT_EQ(SavedAchievement(Achievement::AcceptsTotal).Progress, 1);
    // One class of the four does not move this count: it goes from 0 to 1 when the last class
    // joins.
    EXPECT_EQ(SavedAchievement(Achievement::HireAllClasses).Progress, 0);
}

TEST_F(HiringFlowTest, AHireCountsTowardsTheHiringObjectiveAndARefusedOneDoesNot) {
    const GuildData guild{2, 0, 0, {{ObjectiveType::HireUnit, 1}, {ObjectiveType::SpendGold, 200}}};
    const ResumeData costly = Applicant(Adventurer("COSTLY08", UnitClass::Archer));
    StartWith({.gold = 300, .deck = {mage, costly, rogue}, .guildData = guild});
    Objective::current->panelShown = true;

    // The hire meets the objective once the card has flown away; its gold was spent while the
    // hire was the objective in progress, so the spending objective starts from nothing.
    SwipeAndSettle(true);
    auto saved = SavedState().guildData;
    ASSERT_TRUE(saved.has_value());
    EXPECT_EQ(saved->ObjectiveProgress, 0);
    EXPECT_EQ(saved->CurrentObjectiveIndex, 1);

    // 51 gold left: the next hire is refused and counts nothing.
    SwipeAndSettle(true);
    saved = SavedState().guildData;
    EXPECT_EQ(saved->ObjectiveProgress, 0);
    EXPECT_EQ(saved->CurrentObjectiveIndex, 1);
    EXPECT_EQ(SavedRoster().size(), 1u);
}

TEST_F(HiringFlowTest, ALyingApplicantIsHiredWithTheDiscrepancyWarningAndNoGreeting) {
    // No real traits but a claim to be Fast, which makes the claim false.
    const ResumeData liar = Applicant(Adventurer("LIAR0003", UnitClass::Archer), {Trait::Fast});
    StartWith({.deck = {liar, rogue}});

    Swipe(true);
    Run(0.3);
    // The warning names what the newcomer really is: no traits at all.
    EXPECT_NE(Text("ToastMessage.label").find("Discrepancy detected! Really: no traits"), std::string::npos);
    // The warning takes the place of the greeting.
    EXPECT_FALSE(Shown("RequestReplyToast.toast"));
    Run(1.0);

    // The lie does not stop the hire or change its price, and the unit joins with its real traits.
    EXPECT_EQ(SavedState().gold, 751);
    EXPECT_EQ(SavedRoster(), std::vector<UnitData>{liar.UnitData});
    EXPECT_EQ(SavedAchievement(Achievement::ArchersHired).Progress, 1);
    EXPECT_EQ(FrontId(SavedDeck()), "ROGUE002");
}

TEST_F(HiringFlowTest, WithoutTheGoldTheCardSpringsBackAndNothingChanges) {
    StartWith({.gold = 100, .deck = {mage, rogue}});
    // Taken once the game is up, so anything saved while starting is in the snapshot already.
    const GameData before = SavedState();

    Swipe(true);
    Run(0.3);
    EXPECT_NE(Text("ToastMessage.label").find("Not enough gold"), std::string::npos);
    Run(1.0);

    // Compares the whole state, so a refused swipe may not count as an accept or move the deck on
    // either.
    EXPECT_EQ(SavedState(), before);
    EXPECT_EQ(Text("Resume.nameText"), "NameMAGE0001");
    const auto card = Widget("Resume.card");
    ASSERT_FALSE(card.is_null());
    // The card stands level with the deck again, so it has really come back.
    EXPECT_EQ(card["x"], Widget("PaperDecisionManager.deck")["x"]);
}

TEST_F(HiringFlowTest, AFullRosterOpensTheCapacityPopupAndABoughtSlotLetsTheHireThrough) {
    const UnitData member = Adventurer("MEMBER01", UnitClass::Warrior);
    // One member and room for one: the roster is full, while 1000 gold would pay for the hire.
    StartWith({.capacity = 1, .roster = {member}, .deck = {mage, rogue}});
    const GameData before = SavedState();

    Swipe(true);
    Run(0.5);
    ASSERT_TRUE(Shown("MaxSlotPopup.panel"));
    EXPECT_EQ(Text("MaxSlotPopup.costText"), "200");
    // Opening the popup spends and saves nothing, and the applicant keeps the place at the front.
    EXPECT_EQ(SavedState(), before);
    EXPECT_EQ(Text("Resume.nameText"), "NameMAGE0001");

    Tap("MaxSlotPopup.buyButton");
    Run(0.5);
    EXPECT_FALSE(Shown("MaxSlotPopup.panel"));
    GameData saved = SavedState();
    // 1000 - 200 = 800 for the slot. The hire is not part of the purchase and needs a swipe of its
    // own.
    EXPECT_EQ(saved.gold, 800);
    EXPECT_EQ(saved.unitCapacity, 2);
    EXPECT_EQ(saved.unitSlotsBought, 1);

    // The card stayed at the front: the player swipes again and the hire goes through.
    SwipeAndSettle(true);
    saved = SavedState();
    // 800 - 249 = 551.
    EXPECT_EQ(saved.gold, 551);
    EXPECT_EQ(SavedRoster(), (std::vector<UnitData>{member, mage.UnitData}));

    // Full again: the next slot costs 400.
    Swipe(true);
    Run(0.5);
    ASSERT_TRUE(Shown("MaxSlotPopup.panel"));
    EXPECT_EQ(Text("MaxSlotPopup.costText"), "400");
    Tap("MaxSlotPopup.closeButton");
    Run(0.2);
    EXPECT_FALSE(Shown("MaxSlotPopup.panel"));
    // Closed without buying, so the capacity is still the 2 from the first purchase.
    EXPECT_EQ(SavedState().unitCapacity, 2);
}

TEST_F(HiringFlowTest, ASlotTheGuildCannotAffordIsShownRedAndCannotBeBought) {
    const UnitData member = Adventurer("MEMBER01", UnitClass::Warrior);
    // With two slots bought the next one costs 600, after 200 for the first and 400 for the
    // second. The guild has 150.
    StartWith({.gold = 150, .capacity = 1, .slotsBought = 2, .roster = {member}, .deck = {mage, rogue}});
    const GameData before = SavedState();

    Swipe(true);
    Run(0.5);
    ASSERT_TRUE(Shown("MaxSlotPopup.panel"));
    EXPECT_EQ(Text("MaxSlotPopup.costText"), "600");
    EXPECT_EQ(MaxSlotPopup::current->costText.color, (Color{255, 0, 0, 255}));
    EXPECT_FALSE(MaxSlotPopup::current->buyButton.interactable);

    // The button is still there to be tapped, but as it is not interactable the popup stays open
    // and the save unchanged.
    Tap("MaxSlotPopup.buyButton");
    Run(0.2);
    EXPECT_TRUE(Shown("MaxSlotPopup.panel"));
    EXPECT_EQ(SavedState(), before);
}

TEST_F(HiringFlowTest, OnceFortySlotsAreBoughtAFullRosterOnlySendsTheCardBack) {
    const UnitData member = Adventurer("MEMBER01", UnitClass::Warrior);
    // The limit goes by the slots bought and not by the capacity, so room for one is enough to
    // reach it.
    StartWith({.capacity = 1, .slotsBought = 40, .roster = {member}, .deck = {mage, rogue}});
    const GameData before = SavedState();

    SwipeAndSettle(true);
    EXPECT_FALSE(Shown("MaxSlotPopup.panel"));
    EXPECT_EQ(SavedState(), before);
    EXPECT_EQ(Text("Resume.nameText"), "NameMAGE0001");
}

TEST_F(HiringFlowTest, InvestigatingPaysRevealsTheRealTraitsAndIsRememberedAfterARestart) {
    // Really Strong and Greedy, but claiming Greedy and Fast: one claim is true, one is false, and
    // Strong is not mentioned.
    const ResumeData boaster =
        Applicant(Adventurer("BOAST004", UnitClass::Mage, {Trait::Strong, Trait::Greedy}), {Trait::Greedy, Trait::Fast});
    StartWith({.deck = {boaster, rogue}});
    EXPECT_EQ(Text("Resume.investigateCostText"), "24");
    // Before the investigation the claims are listed in their own order with a question mark, good
    // traits in green and bad ones in red.
    EXPECT_EQ(Text("Resume.trait1Text"), "<color=#8B0000>Greedy</color>?");
    EXPECT_EQ(Text("Resume.trait2Text"), "<color=#006400>Fast</color>?");

    Tap("Resume.investigateButton");
    Run(0.7);
    EXPECT_FALSE(FrontCard().investigateButton->visible);
    // Now the real traits stand there in the order of the unit, without the question mark.
    EXPECT_EQ(Text("Resume.trait1Text"), "<color=#006400>Strong</color>");
    EXPECT_EQ(Text("Resume.trait2Text"), "<color=#8B0000>Greedy</color>");
    // Two real traits leave the third slot hidden.
    EXPECT_FALSE(FrontCard().traitSlots[2]->button.visible);
    EXPECT_EQ(Text("Resume.discrepancyText"), "Discrepancy detected!");

    GameData saved = SavedState();
    // 1000 - 24 = 976.
    EXPECT_EQ(saved.gold, 976);
    EXPECT_EQ(SavedDayEnd().InvestigateGold, -24);
    auto deck = SavedDeck();
    ASSERT_EQ(deck.size(), 2u);
    // The mark is stored with the applicant in the deck, which is how it lasts through the restart
    // below.
    EXPECT_TRUE(std::get<ResumeData>(deck[0]).InvestigatePurchased);
    EXPECT_FALSE(std::get<ResumeData>(deck[1]).InvestigatePurchased);
    EXPECT_EQ(SavedAchievement(Achievement::InvestigateTotalAmount).Progress, 1);
    // One false claim is too few for this achievement, which the next test reaches with three.
    EXPECT_EQ(SavedAchievement(Achievement::InvestigateUnitWith3FakeTraits).Progress, 0);

    Relaunch();
    // The relaunched game opens behind its curtain again, so the test waits as StartWith does.
    Run(1.5);
    EXPECT_FALSE(FrontCard().investigateButton->visible);
    EXPECT_EQ(Text("Resume.trait1Text"), "<color=#006400>Strong</color>");
    EXPECT_TRUE(std::get<ResumeData>(SavedDeck()[0]).InvestigatePurchased);

    // Investigated first, so the hire is greeted although the resume lied.
    Swipe(true);
    Run(0.3);
    EXPECT_TRUE(Shown("RequestReplyToast.toast"));
    EXPECT_FALSE(Shown("ToastMessage.label"));
    Run(1.0);
    // The fee is not taken off the price: the hire still costs the full 249.
    EXPECT_EQ(SavedState().gold, 976 - 249);
    EXPECT_EQ(SavedDayEnd().HiringGold, -249);
    EXPECT_EQ(SavedDayEnd().InvestigateGold, -24);
}

TEST_F(HiringFlowTest, TheDaysCostsStopAtTheLowestWholeNumberAndTheGoldPaysThemInFull) {
    const ResumeData boaster =
        Applicant(Adventurer("BOAST004", UnitClass::Mage, {Trait::Strong, Trait::Greedy}), {Trait::Greedy, Trait::Fast});
    StartWith({.deck = {boaster, rogue}});
    // A day whose breakdown has spent nearly all a whole number holds.
    SaveUtility::SaveDayEndData(DayEndData{INT_MIN + 100, INT_MIN + 10, 0, 0, 0, 0, 0, false});

    Tap("Resume.investigateButton");
    Run(0.7);
    Swipe(true);
    Run(1.3);
    EXPECT_EQ(SavedDayEnd().InvestigateGold, INT_MIN);
    EXPECT_EQ(SavedDayEnd().HiringGold, INT_MIN);
    EXPECT_EQ(SavedState().gold, 1000 - 24 - 249);
    EXPECT_EQ(SavedRoster().size(), 1u);
}

TEST_F(HiringFlowTest, UnmaskingThreeFalseClaimsCountsItsAchievement) {
    // No real traits, so the three claims are false.
    const ResumeData fraud = Applicant(Adventurer("FRAUD005", UnitClass::Rogue), {Trait::Fast, Trait::Strong, Trait::Veteran});
    StartWith({.deck = {fraud, rogue}});

    Tap("Resume.investigateButton");
    Run(0.7);
    // One investigation counts as 1 and completes it: the count is of applicants unmasked, not of
    // their claims.
    EXPECT_EQ(SavedAchievement(Achievement::InvestigateUnitWith3FakeTraits).Progress, 1);
    EXPECT_TRUE(SavedAchievement(Achievement::InvestigateUnitWith3FakeTraits).IsComplete);
    // Nothing real to show: the list stays empty under the stamp.
    EXPECT_FALSE(FrontCard().traitSlots[0]->button.visible);
    EXPECT_TRUE(FrontCard().discrepancyStamp->visible);
}

TEST_F(HiringFlowTest, AnInvestigationTheGoldCannotCoverChangesNothing) {
    const ResumeData boaster = Applicant(Adventurer("BOAST004", UnitClass::Mage), {Trait::Fast});
    // 10 gold against a fee of 24.
    StartWith({.gold = 10, .deck = {boaster, rogue}});
    const GameData before = SavedState();

    Tap("Resume.investigateButton");
    Run(0.7);
    EXPECT_TRUE(FrontCard().investigateButton->visible);
    // The claim keeps its question mark, so the refusal gives nothing away.
    EXPECT_EQ(Text("Resume.trait1Text"), "<color=#006400>Fast</color>?");
    EXPECT_EQ(SavedState(), before);
}

TEST_F(HiringFlowTest, OnlyTheFrontApplicantCanBeInvestigated) {
    const ResumeData boaster = Applicant(Adventurer("BOAST004", UnitClass::Mage), {Trait::Fast});
    // The honest mage is in front and the boaster behind, so a mark on the wrong entry would show
    // on the mage.
    StartWith({.deck = {mage, boaster}});
    const GameData before = SavedState();

    // The card behind cannot be reached by a finger; were it asked, it must not mark the
    // front entry of the saved deck nor take the gold.
    auto* behind = dynamic_cast<Resume*>(PaperDecisionManager::GetSecondPaper());
    ASSERT_NE(behind, nullptr);
    {
        ScopedLogCapture log;
        // Called directly, since a tap would land on the card in front.
        behind->InvestigateButtonOnClick();
        Run(0.5);
        EXPECT_EQ(log.Count("Only the applicant at the front of the deck can be investigated"), 1);
    }
    EXPECT_EQ(SavedState(), before);
    EXPECT_FALSE(behind->GetResumeData().InvestigatePurchased);
    // The button stays, so this applicant can still be investigated on reaching the front.
    EXPECT_TRUE(behind->investigateButton->visible);
}

TEST_F(HiringFlowTest, ARosterBeyondItsCapacityRefusesTheHireAndTheCardGoesBack) {
    const std::vector<UnitData> roster = {Adventurer("W0000001", UnitClass::Warrior),
                                          Adventurer("A0000002", UnitClass::Archer)};
    // A save like that is given room when it is read, so the capacity shrinks under the
    // running game instead.
    StartWith({.capacity = 2, .roster = roster, .deck = {mage, rogue}});
    // Has to come before the snapshot, or the lower capacity would itself count as a change.
    SaveUtility::SaveUnitCapacity(1);
    const GameData before = SavedState();

    ScopedLogCapture log;
    SwipeAndSettle(true);
    // Two units with room for one is another case than a full roster: it is logged and no slot is
    // offered.
    EXPECT_EQ(log.Count("2 units exceeds capacity: 1"), 1);
    EXPECT_EQ(SavedState(), before);
    EXPECT_FALSE(Shown("MaxSlotPopup.panel"));
    EXPECT_EQ(Widget("Resume.card")["x"], Widget("PaperDecisionManager.deck")["x"]);
}

TEST_F(HiringFlowTest, RejectingLetsTheApplicantGoAndChangesNothingElse) {
    StartWith({.deck = {mage, rogue}});
    const GameData before = SavedState();

    // A swipe to the left, which turns the applicant away.
    SwipeAndSettle(false);
    const GameData saved = SavedState();
    EXPECT_EQ(saved.gold, before.gold);
    EXPECT_TRUE(SavedRoster().empty());
    // No cost is booked for the day, neither for hiring nor for investigating.
    EXPECT_EQ(SavedDayEnd(), DayEndData{});
    EXPECT_EQ(FrontId(SavedDeck()), "ROGUE002");
    EXPECT_EQ(SavedAchievement(Achievement::RejectsTotal).Progress, 1);
    EXPECT_EQ(SavedAchievement(Achievement::UnitsHiredTotal).Progress, 0);
    EXPECT_FALSE(Shown("RequestReplyToast.toast"));
}

TEST_F(HiringFlowTest, HiringTheFourthClassCompletesJackOfAllTradesOnce) {
    // Warrior, archer and mage are there already, so the rogue at the front brings the fourth
    // class.
    const std::vector<UnitData> roster = {Adventurer("W0000001", UnitClass::Warrior),
                                          Adventurer("A0000002", UnitClass::Archer),
                                          Adventurer("M0000003", UnitClass::Mage)};
    const ResumeData secondRogue = Applicant(Adventurer("ROGUE006", UnitClass::Rogue));
    // Gold and room for both hires, so that neither refusal gets in the way.
    StartWith({.gold = 2000, .capacity = 10, .roster = roster, .deck = {rogue, secondRogue}});

    SwipeAndSettle(true);
    EXPECT_EQ(SavedAchievement(Achievement::HireAllClasses).Progress, 1);
    EXPECT_TRUE(SavedAchievement(Achievement::HireAllClasses).IsComplete);

    SwipeAndSettle(true);
    // The second rogue adds nothing here, while the count of rogues hired goes on to 2.
    EXPECT_EQ(SavedAchievement(Achievement::HireAllClasses).Progress, 1);
    EXPECT_EQ(SavedAchievement(Achievement::ThievesHired).Progress, 2);
    EXPECT_EQ(SavedAchievement(Achievement::UnitsHiredTotal).Progress, 2);
    // Three at the start and two hired.
    EXPECT_EQ(SavedRoster().size(), 5u);
}

TEST_F(HiringFlowTest, AWarriorWithThreeGoodTraitsCountsTalented) {
    // The traits are real and nothing is claimed, so what counts is what the unit has, not what
    // the resume says.
    const ResumeData talented =
        Applicant(Adventurer("TALENT07", UnitClass::Warrior, {Trait::Strong, Trait::Fast, Trait::Focused}));
    StartWith({.deck = {talented, rogue}});

    SwipeAndSettle(true);
    EXPECT_TRUE(SavedAchievement(Achievement::HireUnitWith3PositiveTraits).IsComplete);
    // Good traits must not count towards the achievement for bad ones.
    EXPECT_EQ(SavedAchievement(Achievement::HireUnitWith3NegativeTraits).Progress, 0);
    EXPECT_EQ(SavedAchievement(Achievement::WarriorsHired).Progress, 1);
    EXPECT_EQ(SavedRoster(), std::vector<UnitData>{talented.UnitData});
}

TEST_F(HiringFlowTest, TheCardAndTheBandShowTheRosterAsItIsAndAsAHireWouldLeaveIt) {
    StartWith({.capacity = 2, .deck = {mage, rogue}});
    EXPECT_EQ(Text("GuildStatusBand.rosterText"), "Roster 0/2");
    EXPECT_EQ(Text("Resume.rosterAfterCaption"), "Roster after");
    // The roster with this applicant added: 0 + 1 out of 2.
    EXPECT_EQ(Text("Resume.rosterAfterText"), "1/2");

    SwipeAndSettle(true);
    // The next applicant would fill the last place.
    EXPECT_EQ(Text("GuildStatusBand.rosterText"), "Roster 1/2");
    EXPECT_EQ(Text("Resume.nameText"), "NameROGUE002");
    EXPECT_EQ(Text("Resume.rosterAfterText"), "2/2");

    SwipeAndSettle(true);
    // At the limit the band changes its wording as well as its numbers.
    EXPECT_EQ(Text("GuildStatusBand.rosterText"), "Roster full 2/2");
}

// The roster line of every applicant card on the desk (the card behind first, the front last),
// as caption and count: "Roster after 2/3".
std::vector<std::string> RosterLines(const std::vector<nlohmann::ordered_json>& widgets) {
    std::vector<std::string> captions;
    std::vector<std::string> lines;
    for (const auto& line : widgets) {
        if (line["name"] == "Resume.rosterAfterCaption") captions.push_back(line["text"]);
        if (line["name"] == "Resume.rosterAfterText") lines.push_back(line["text"]);
    }
    for (std::size_t i = 0; i < lines.size() && i < captions.size(); ++i) lines[i] = captions[i] + " " + lines[i];
    return lines;
}

TEST_F(HiringFlowTest, BothCardsRosterLinesFollowEveryChangeOfTheRosterWhileTheyLieOnTheDesk) {
    const UnitData member = Adventurer("MEMBER01", UnitClass::Warrior);
    const ResumeData archer = Applicant(Adventurer("ARCHER09", UnitClass::Archer));
    const ResumeData thief = Applicant(Adventurer("THIEF010", UnitClass::Rogue));

    // A bought slot: the bounced card and the one behind it both read the new place.
    StartWith({.capacity = 1, .roster = {member}, .deck = {mage, rogue, archer}});
    EXPECT_EQ(RosterLines(Widgets()), (std::vector<std::string>{"Roster full 1/1", "Roster full 1/1"}));
    Swipe(true);
    Run(0.5);
    Tap("MaxSlotPopup.buyButton");
    Run(0.5);
    EXPECT_EQ(Text("GuildStatusBand.rosterText"), "Roster 1/2");
    EXPECT_EQ(RosterLines(Widgets()), (std::vector<std::string>{"Roster after 2/2", "Roster after 2/2"}));
    EXPECT_EQ(FrontCard().rosterAfterText->color, Style::InkSoft);

    // A dismissal frees a place without the deck moving.
    SaveUtility::RemoveUnitFromSave(member);
    Frames(2);
    EXPECT_EQ(RosterLines(Widgets()), (std::vector<std::string>{"Roster after 1/2", "Roster after 1/2"}));
    Stop();

    // A guild level-up: the hire fills the last place and meets the level's only objective; the
    // level's new place shows on the next card and on the one behind it.
    const GuildData guild{1, 0, 0, {{ObjectiveType::HireUnit, 1}}};
    StartWith({.capacity = 2, .roster = {member}, .deck = {mage, rogue, archer, thief}, .guildData = guild});
    Objective::current->panelShown = true;
    SwipeAndSettle(true);
    Run(3.0);
    ASSERT_EQ(SavedState().unitCapacity, 3);
    EXPECT_EQ(Text("GuildStatusBand.rosterText"), "Roster 2/3");
    EXPECT_EQ(Text("Resume.nameText"), "NameROGUE002");
    EXPECT_EQ(RosterLines(Widgets()), (std::vector<std::string>{"Roster after 3/3", "Roster after 3/3"}));

    // The assistant announces the level; then the next hire fills the new place and the card
    // now in front says so.
    for (int frames = 0; frames < 600 && Cutscene::IsActive(); ++frames) {
        if (Shown("Cutscene.continueButton")) {
            Tap("Cutscene.continueButton");
        } else {
            Frames(1);
        }
    }
    ASSERT_FALSE(Cutscene::IsActive());
    Run(3.0);
    SwipeAndSettle(true);
    Run(3.0);
    EXPECT_EQ(Text("GuildStatusBand.rosterText"), "Roster full 3/3");
    EXPECT_EQ(RosterLines(Widgets()), (std::vector<std::string>{"Roster full 3/3", "Roster full 3/3"}));
    EXPECT_EQ(FrontCard().rosterAfterText->color, GameLook::GetNegativeColor());
}

TEST_F(HiringFlowTest, AFullRosterIsSaidOnTheCardAndTheBackKeyClosesTheCapacityPopup) {
    StartWith({.capacity = 1, .roster = {Adventurer("MEMBER01", UnitClass::Warrior)}, .deck = {mage, rogue}});
    EXPECT_EQ(Text("Resume.rosterAfterCaption"), "Roster full");
    // With no room the card shows the roster as it stands, not the 2/1 a hire would make.
    EXPECT_EQ(Text("Resume.rosterAfterText"), "1/1");
    EXPECT_EQ(Widget("Resume.rosterAfterText")["text"], "1/1");

    Swipe(true);
    Run(0.5);
    ASSERT_TRUE(Shown("MaxSlotPopup.panel"));
    // Closes the popup as its close button would, without buying a slot.
    driver->Back();
    EXPECT_FALSE(Shown("MaxSlotPopup.panel"));
    // The applicant waits at the front for another swipe.
    Run(0.3);
    EXPECT_EQ(Text("Resume.nameText"), "NameMAGE0001");
}

TEST_F(HiringFlowTest, TheNewcomersGreetingAndTheWarningsSitClearOfTheNextCardsButtons) {
    // The rogue is hired so that the mage comes next: the claim on its resume gives the new card a
    // trait button beside the investigate button.
    StartWith({.deck = {rogue, mage}});
    Swipe(true);
    Run(0.5);
    ASSERT_TRUE(Shown("RequestReplyToast.toast"));
    // Turns the position and size in a widget's line into a Rect, so toasts and buttons are
    // compared in the same coordinates.
    const auto rectOf = [](const nlohmann::ordered_json& line) {
        return Rect{line["x"].get<float>(), line["y"].get<float>(), line["w"].get<float>(), line["h"].get<float>()};
    };
    // Measured before the warning is shown, so the two toasts need not be on screen together.
    const Rect greeting = rectOf(Widget("RequestReplyToast.toast"));
    // A warning toast would sit there too.
    ToastMessage::ShowToast("Not enough gold", ToastMessageType::Negative);
    // Gives the new toast time to appear among the widgets before it is measured.
    Frames(2);
    const Rect warning = rectOf(Widget("ToastMessage.toast"));
    // Counted so that the test cannot pass by finding no buttons to compare.
    int buttons = 0;
    for (const auto& line : Widgets()) {
        const std::string name = line["name"];
        if (line["kind"] != "button" || !name.starts_with("Resume.")) continue;
        ++buttons;
        const Rect button = rectOf(line);
        for (const Rect& toast : {greeting, warning}) {
            // Two rectangles are apart if one ends before the other begins, either in height or in
            // width. Touching edges are allowed: a button ending at 300 and a toast starting at
            // 300 pass.
            const bool apart = button.Bottom() <= toast.y || button.y >= toast.Bottom() ||
                               button.Right() <= toast.x || button.x >= toast.Right();
            EXPECT_TRUE(apart) << name;
        }
    }
    // The next applicant's investigate button and trait were looked at.
    EXPECT_GE(buttons, 2);
}
