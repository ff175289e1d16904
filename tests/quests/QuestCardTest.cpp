#include <gtest/gtest.h>

#include "ui/ReadableInk.h"

#include <array>
#include <optional>
#include <string>
#include <vector>

#include "../ScreenFixture.h"
#include "FireQuestParty.h"
#include "day/UtilGeneral.h"
#include "platform/GameError.h"
#include "quests/Quest.h"
#include "records/RecordJson.h"
#include "ui/Style.h"

// The quest card on the main screen's deck area, without the deck: what it shows for a quest,
// and what it works out for parties built here, again whenever the party changes.
class QuestCardTest : public ScreenFixture {
protected:
    void SetUp() override {
        ScreenFixture::SetUp();
        StartScreens();
    }

    Quest& Card(const QuestData& quest) { return Quest::Create(*mainScreen->deck, quest); }

    static std::array<std::optional<UnitData>, 4> Slots(std::vector<UnitData> party) {
        std::array<std::optional<UnitData>, 4> slots;
        for (std::size_t i = 0; i < party.size() && i < slots.size(); ++i) slots[i] = party[i];
        return slots;
    }

    static std::vector<std::string> ShownClasses(const Quest& card) {
        std::vector<std::string> shown;
        for (std::size_t i = 0; i < card.classImages.size(); ++i) {
            if (card.classImages[i]->Parent()->visible) shown.push_back(card.classTexts[i]->Text());
        }
        return shown;
    }

    static int ShownSlots(const Quest& card) {
        int shown = 0;
        for (const auto& slot : card.slots) shown += slot.button->visible ? 1 : 0;
        return shown;
    }

    void Press(const Node& node) {
        const Vec2 at = node.WorldRect().Centre();
        Input::PointerDown(at.x, at.y);
        Frames(1);
    }
    void Release(const Node& node) {
        const Vec2 at = node.WorldRect().Centre();
        Input::PointerUp(at.x, at.y);
        Frames(1);
    }
};

namespace {
constexpr Color Ink = Style::Ink;
const Color Longer = UtilGeneral::GetPositiveColor();  // a party that adds days
const Color Shorter = UtilGeneral::GetNegativeColor(); // a party that takes days
}  // namespace

TEST_F(QuestCardTest, ShowsTheTitleDifficultyDurationRewardsAndPartyLimit) {
    QuestData quest = FireQuest();
    quest.JobName = "Find the lost artifact";
    quest.Difficulty = 2;
    quest.Time = 3;
    quest.RewardGold = 338;
    quest.RewardExp = 7;
    quest.PartyLimit = 3;
    Quest& card = Card(quest);

    EXPECT_EQ(card.titleText->Text(), "Find the lost artifact");
    EXPECT_EQ(card.difficultyIcon->GetSprite().Key(), "difficulty/difficulty2.png");
    EXPECT_EQ(card.durationText->Text(), "3 Days");
    EXPECT_EQ(card.durationText->color, Ink);
    EXPECT_EQ(card.goldText->Text(), "338");
    EXPECT_EQ(card.expText->Text(), "7 EXP");
    EXPECT_EQ(card.partyLimitText->Text(), "Up to 3 adventurers");

    // A new card has nobody in it: no chance, no lines, the hint on how a party is made.
    EXPECT_EQ(card.successChanceText->Text(), "Success Chance 0%");
    // The scale's red, written in a shade of it dark enough to read on the plate.
    EXPECT_EQ(card.GetSuccessColor(), (Color{255, 13, 13, 255}));
    EXPECT_EQ(card.successChanceText->color, ReadableInk(Color{255, 13, 13, 255}));
    EXPECT_GE(ContrastRatio(card.successChanceText->color, Style::ParchmentShade), 4.5);
    EXPECT_EQ(card.traitCountText->Text(), "");
    EXPECT_EQ(card.explanationText->Text(), "");
    EXPECT_TRUE(card.partyHintText->visible);
    EXPECT_EQ(card.questData.SuccessChance, 0);
    EXPECT_EQ(card.timeModifier, 0);

    // The darkening layer lies over everything but the drag's stamp, clear on a card at rest;
    // the stamp waits hidden for a drag.
    ASSERT_NE(card.tint, nullptr);
    EXPECT_EQ(&card.Child(card.ChildCount() - 2), card.tint);
    ASSERT_EQ(&card.Child(card.ChildCount() - 1), card.swipeStamp);
    EXPECT_FALSE(card.swipeStamp->visible);
    EXPECT_FLOAT_EQ(card.tint->alpha, 0.0f);
}

TEST_F(QuestCardTest, EachDifficultyHasItsMarkAndAnUnknownOneLeavesNoCard) {
    for (int difficulty = 1; difficulty <= 3; ++difficulty) {
        QuestData quest = FireQuest();
        quest.Difficulty = difficulty;
        Quest& card = Card(quest);
        EXPECT_EQ(card.difficultyIcon->GetSprite().Key(), "difficulty/difficulty" + std::to_string(difficulty) + ".png");
        card.Destroy();
        Frames(1);
    }
    for (int difficulty : {0, 4}) {
        QuestData quest = FireQuest();
        quest.Difficulty = difficulty;
        try {
            Card(quest);
            FAIL() << "no error for difficulty " << difficulty;
        } catch (const GameError& error) {
            EXPECT_EQ(std::string(error.what()), "Unknown difficulty: " + std::to_string(difficulty));
        }
        EXPECT_EQ(mainScreen->deck->FindChild("Quest.card"), nullptr) << difficulty;
    }
}

TEST_F(QuestCardTest, TheSlotsOfferedFollowThePartyLimitAndALimitOfNoneStillOffersOne) {
    const struct { int limit; int slots; const char* text; } cases[] = {
        {0, 1, "Up to 1 adventurer"}, {1, 1, "Up to 1 adventurer"}, {2, 2, "Up to 2 adventurers"},
        {3, 3, "Up to 3 adventurers"}, {4, 4, "Up to 4 adventurers"}};
    for (const auto& c : cases) {
        QuestData quest = FireQuest();
        quest.PartyLimit = c.limit;
        Quest& card = Card(quest);
        EXPECT_EQ(ShownSlots(card), c.slots) << c.limit;
        EXPECT_TRUE(card.slots[0].button->visible) << c.limit;
        EXPECT_EQ(card.partyLimitText->Text(), c.text);
        for (const auto& slot : card.slots) {
            if (slot.button->visible) {
                EXPECT_EQ(slot.plus->Text(), "+");
            }
        }
        card.Destroy();
        Frames(1);
    }
}

TEST_F(QuestCardTest, ClassesAskedForShowInTheirOrderAndNoneReadsAnyClass) {
    QuestData quest = FireQuest();
    quest.ReqRogue = true;
    quest.ReqWarrior = true;
    quest.ReqMage = true;
    Quest& card = Card(quest);
    EXPECT_EQ(ShownClasses(card), (std::vector<std::string>{"Warrior", "Mage", "Rogue"}));
    ASSERT_EQ(card.GetAllClassImages().size(), 3u);
    EXPECT_EQ(card.GetAllClassImages()[0]->GetSprite().Key(), "class/warrior.png");
    EXPECT_EQ(card.GetAllClassImages()[2]->GetSprite().Key(), "class/rogue.png");
    EXPECT_FALSE(card.anyClassText->visible);

    Quest& open = Card(FireQuest());
    EXPECT_TRUE(ShownClasses(open).empty());
    EXPECT_TRUE(open.GetAllClassImages().empty());
    EXPECT_TRUE(open.anyClassText->visible);
    EXPECT_EQ(open.anyClassText->Text(), "Any class");
}

// What the card shows for a quest and a party: the chance with its colour, the lines that
// explain it, the duration, and the requirement marks.
TEST_F(QuestCardTest, ShowsTheChanceItsLinesAndTheDurationForEachParty) {
    QuestData twoClasses = FireQuest();  // N = 3: Fire, Warrior, Mage
    twoClasses.ReqWarrior = true;
    twoClasses.ReqMage = true;
    QuestData fireAndRogue = FireQuest();  // N = 2
    fireAndRogue.ReqRogue = true;
    QuestData shortEarthFire = FireQuest();  // N = 2, one day
    shortEarthFire.Time = 1;
    shortEarthFire.ReqEarth = 2;
    QuestData mageOnly = FireQuest();
    mageOnly.ReqFire = 0;
    mageOnly.ReqWater = 1;
    mageOnly.ReqMage = true;

    struct Case {
        const char* name;
        QuestData quest;
        std::vector<UnitData> party;
        int chance;
        Color chanceColour;
        std::string lines;
        std::string traitCount;
        std::string duration;
        Color durationColour;
        std::string durationLines;
        std::array<std::string, 2> elementValues;
        std::array<bool, 2> ticks;
        std::vector<Color> classTints;
    } cases[] = {
        {"nobody", twoClasses, {}, 0, {255, 13, 13, 255}, "", "", "2 Days", Ink, "", {"x3", ""}, {false, false},
         {Quest::ClassMissingTint, Quest::ClassMissingTint}},
        // One requirement met alone with motivation 3: 100 + 10 + 5, held at 100; then the
        // confident adventurer takes a day off.
        {"sure and confident", FireQuest(), {FireWarrior("Ada", 3, {Trait::Confident})}, 100, {0, 100, 0, 255}, "", "",
         "1 Day", Shorter, "Confident -1 Day (Ada)\n", {"", ""}, {true, false}, {}},
        // Two of three requirements met: 68, with a line for each trait.
        {"two of three", twoClasses, {FireWarrior("Ada", 2, {Trait::Strategist, Trait::Reckless})}, 68,
         {250, 183, 51, 255}, "Strategist +5% (Ada)\nReckless -5% (Ada)\n",
         "2 Traits Active (Click and hold here to view)", "2 Days", Ink, "", {"", ""}, {true, false},
         {Quest::ClassMetTint, Quest::ClassMissingTint}},
        // Two team players in a party of three give one line; the slow one adds a day.
        {"team players",
         fireAndRogue,
         {FireWarrior("Ada"), Adventurer("Bea", UnitClass::Archer, 2, {Trait::TeamPlayer}),
          Adventurer("Cyd", UnitClass::Mage, 2, {Trait::TeamPlayer, Trait::Slow})},
         70, {250, 183, 51, 255}, "Team Player +20%\n", "1 Traits Active (Click and hold here to view)", "3 Days",
         Longer, "Slow +1 Day (Cyd)\n", {"", ""}, {true, false}, {Quest::ClassMissingTint}},
        // Fast on a one-day quest: still 1 Day, and Focused and Distracted see no time at all.
        // Earth comes before Fire: 2 Earth still lacking, the Fire met.
        {"fast on one day", shortEarthFire, {FireWarrior("Ada", 2, {Trait::Fast, Trait::Focused, Trait::Distracted})}, 50,
         {255, 142, 21, 255}, "", "", "1 Day", Shorter, "Fast -1 Day (Ada)\n", {"x2", ""}, {false, true}, {}},
        // Adventurers assigned, yet no chance: nothing met, and they drag it below zero.
        {"no chance", mageOnly, {Adventurer("Eve", UnitClass::Archer, 1, {Trait::ArcherHater, Trait::Reckless})}, 0,
         {255, 13, 13, 255}, "Archer Hater -10% (Eve)\nReckless -5% (Eve)\n",
         "2 Traits Active (Click and hold here to view)", "2 Days", Ink, "", {"x1", ""}, {false, false},
         {Quest::ClassMissingTint}},
    };

    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Quest& card = Card(c.quest);
        card.SetParty(Slots(c.party));

        EXPECT_EQ(card.successChanceText->Text(), "Success Chance " + std::to_string(c.chance) + "%");
        EXPECT_EQ(card.GetSuccessText(), card.successChanceText->Text());
        EXPECT_EQ(card.GetSuccessColor(), c.chanceColour);
        EXPECT_EQ(card.questData.SuccessChance, c.chance);
        EXPECT_EQ(card.explanationText->Text(), c.lines);
        EXPECT_EQ(card.traitCountText->Text(), c.traitCount);
        EXPECT_EQ(card.durationText->Text(), c.duration);
        EXPECT_EQ(card.durationText->color, c.durationColour);
        EXPECT_EQ(card.durationHintText->Text(), c.durationLines);
        EXPECT_EQ(card.GetAffinityValueText(), c.elementValues);
        EXPECT_EQ(card.elements[0].tick->visible, c.ticks[0]);
        EXPECT_EQ(card.elements[1].tick->visible && card.elements[1].box->visible, c.ticks[1]);
        const auto classes = card.GetAllClassImages();
        ASSERT_EQ(classes.size(), c.classTints.size());
        for (std::size_t i = 0; i < classes.size(); ++i) EXPECT_EQ(classes[i]->color, c.classTints[i]) << i;
        EXPECT_EQ(card.partyHintText->visible, c.party.empty());

        card.Destroy();
        Frames(1);
    }
}

TEST_F(QuestCardTest, ElementsShowInTheOrderEarthFireWaterAndASingleOneHidesTheSecondDisplay) {
    QuestData quest = FireQuest();
    quest.ReqFire = 1;
    quest.ReqWater = 4;
    Quest& card = Card(quest);
    EXPECT_EQ(card.GetAffinitySprites(), (std::array<std::string, 2>{"affinity/fire.png", "affinity/water.png"}));
    EXPECT_EQ(card.GetAffinity1Text(), ReadableColourTags("<color=red>Fire</color>"));
    EXPECT_EQ(card.GetAffinity2Text(), "<color=blue>Water</color>");
    EXPECT_EQ(card.GetAffinityValueText(), (std::array<std::string, 2>{"x1", "x4"}));
    EXPECT_TRUE(card.elements[1].box->visible);

    // Water 3 from one and 2 from another meet the 4; Fire is still lacking.
    card.SetParty(Slots({Adventurer("Ada", UnitClass::Mage, 2, {}, {{AffinityType::Water, 3}}),
                         Adventurer("Bea", UnitClass::Rogue, 2, {}, {{AffinityType::Water, 2}})}));
    EXPECT_EQ(card.GetAffinityValueText(), (std::array<std::string, 2>{"x1", ""}));
    EXPECT_FALSE(card.elements[0].tick->visible);
    EXPECT_TRUE(card.elements[1].tick->visible);

    Quest& single = Card(FireQuest());
    EXPECT_EQ(single.GetAffinitySprites(), (std::array<std::string, 2>{"affinity/fire.png", ""}));
    EXPECT_FALSE(single.elements[1].box->visible);
}

TEST_F(QuestCardTest, EveryPartyChangeWorksTheCardOutAgainAndAnEmptiedPartyIsBackToNothing) {
    QuestData quest = FireQuest();
    quest.ReqMage = true;
    Quest& card = Card(quest);

    card.SetParty(Slots({FireWarrior("Ada", 2, {Trait::Slow})}));
    EXPECT_EQ(card.successChanceText->Text(), "Success Chance 50%");
    EXPECT_EQ(card.durationText->Text(), "3 Days");
    EXPECT_EQ(card.questData.Unit1Id, std::optional<std::string>("IDAda"));
    EXPECT_FALSE(card.slots[0].plus->visible);
    EXPECT_TRUE(card.slots[0].portrait->visible);
    EXPECT_EQ(card.slots[0].portrait->GetSprite().Key(), "portrait/male/male3.png");
    EXPECT_EQ(card.slots[0].name->Text(), "Ada");
    EXPECT_FALSE(card.partyHintText->visible);

    // A mage joins in the third slot: everything met, 110.
    std::array<std::optional<UnitData>, 4> slots = Slots({FireWarrior("Ada", 2, {Trait::Slow})});
    slots[2] = Adventurer("Cyd", UnitClass::Mage, 2, {});
    card.SetParty(slots);
    EXPECT_EQ(card.successChanceText->Text(), "Success Chance 100%");
    EXPECT_EQ(card.GetAllClassImages()[0]->color, Quest::ClassMetTint);
    EXPECT_EQ(card.questData.Unit2Id, std::nullopt);
    EXPECT_EQ(card.questData.Unit3Id, std::optional<std::string>("IDCyd"));
    EXPECT_EQ(card.GetAllUnits().size(), 2u);
    EXPECT_TRUE(card.slots[1].plus->visible);

    // Everybody leaves again.
    card.SetUnits(std::nullopt, std::nullopt, std::nullopt, std::nullopt);
    EXPECT_EQ(card.successChanceText->Text(), "Success Chance 0%");
    EXPECT_EQ(card.questData.SuccessChance, 0);
    EXPECT_EQ(card.timeModifier, 0);
    EXPECT_EQ(card.durationText->Text(), "2 Days");
    EXPECT_EQ(card.durationText->color, Ink);
    EXPECT_EQ(card.durationHintText->Text(), "");
    EXPECT_EQ(card.traitCountText->Text(), "");
    EXPECT_TRUE(card.questData.IsUnitsEmpty());
    EXPECT_EQ(card.GetAllClassImages()[0]->color, Quest::ClassMissingTint);
    EXPECT_EQ(card.GetAffinityValueText()[0], "x3");
    EXPECT_TRUE(card.slots[0].plus->visible);
    EXPECT_FALSE(card.slots[0].portrait->visible);
    EXPECT_TRUE(card.partyHintText->visible);
    // The card's record is what the deck keeps.
    EXPECT_EQ(std::get<QuestData>(card.GetPaperData()), card.questData);
}

// A quest comes back from the saved deck with the names and the chance of a party it no
// longer has: the card starts empty, and so does its record.
TEST_F(QuestCardTest, ACardStartsWithAnEmptyPartyWhateverItsRecordNames) {
    QuestData quest = FireQuest();
    quest.Unit1Id = "IDAda";
    quest.Unit3Id = "IDBea";
    quest.SuccessChance = 85;
    Quest& card = Card(quest);
    EXPECT_TRUE(card.questData.IsUnitsEmpty());
    EXPECT_EQ(card.questData.Unit1Id, std::nullopt);
    EXPECT_EQ(card.questData.SuccessChance, 0);
    EXPECT_EQ(card.successChanceText->Text(), "Success Chance 0%");
    EXPECT_TRUE(card.GetAllUnits().empty());
    // Its gold needs nobody on the roster.
    EXPECT_EQ(card.GetGoldWithUnitTraits(), 100);

    card.SetParty(Slots({FireWarrior("Ada")}));
    card.SetQuestData(FireQuest());
    EXPECT_TRUE(card.GetAllUnits().empty());
    EXPECT_TRUE(card.slots[0].plus->visible);
}

TEST_F(QuestCardTest, SlotsTheQuestDoesNotOfferTakeNobody) {
    QuestData quest = FireQuest();
    quest.PartyLimit = 2;
    Quest& card = Card(quest);
    card.SetUnits(std::nullopt, std::nullopt, FireWarrior("Ada"), FireWarrior("Bea"));
    EXPECT_TRUE(card.questData.IsUnitsEmpty());
    EXPECT_TRUE(card.GetAllUnits().empty());
    EXPECT_EQ(card.successChanceText->Text(), "Success Chance 0%");
}

// The gold follows the party's gold traits of the roster's adventurers; at the start of the
// quest the days are fixed first, so a Veteran no longer counts on a quest made one day long.
TEST_F(QuestCardTest, TheGoldShownIsThePartysGoldAndStartingFixesTheDaysFirst) {
    const UnitData veteran = FireWarrior("Ada", 2, {Trait::Veteran, Trait::Fast});
    const UnitData profitable = FireWarrior("Bea", 4, {Trait::Profitable});
    SaveUtility::AddUnitToSave(veteran);
    SaveUtility::AddUnitToSave(profitable);

    Quest& card = Card(FireQuest());
    card.SetParty(Slots({profitable}));
    card.UpdateGoldText();
    // 1.0 + 0.05 lies just below 1.05 in single precision.
    EXPECT_EQ(card.goldText->Text(), "104");

    card.SetParty(Slots({veteran}));
    card.UpdateGoldText();
    EXPECT_EQ(card.goldText->Text(), "110");
    EXPECT_EQ(card.durationText->Text(), "1 Day");

    // Reading the record changes nothing.
    EXPECT_EQ(card.GetQuestData(false, false).Time, 2);
    EXPECT_EQ(card.GetQuestData(false, false).RewardGold, 100);

    const QuestData started = card.GetQuestData(true, true);
    EXPECT_EQ(started.Time, 1);
    EXPECT_EQ(started.RewardGold, 100);
    EXPECT_EQ(started.Unit1Id, std::optional<std::string>("IDAda"));
    EXPECT_EQ(card.questData, started);
}

TEST_F(QuestCardTest, AFastPartyNeverMakesAQuestShorterThanADay) {
    QuestData quest = FireQuest();
    quest.Time = 1;
    Quest& card = Card(quest);
    card.SetParty(Slots({FireWarrior("Ada", 2, {Trait::Fast}), FireWarrior("Bea", 2, {Trait::Fast})}));
    EXPECT_EQ(card.timeModifier, -2);
    EXPECT_EQ(card.durationText->Text(), "1 Day");
    EXPECT_EQ(card.GetQuestData(true, false).Time, 1);
}

TEST_F(QuestCardTest, HoldingTheChanceOrTheDurationShowsTheirLinesOnlyWhenThereAreAny) {
    Quest& card = Card(FireQuest());
    Press(*card.successPlate);
    EXPECT_FALSE(card.explanation->visible);
    Release(*card.successPlate);
    Press(*card.durationPlate);
    EXPECT_FALSE(card.durationHint->visible);
    Release(*card.durationPlate);

    card.SetParty(Slots({FireWarrior("Ada", 2, {Trait::Strategist, Trait::Slow})}));
    Press(*card.successPlate);
    EXPECT_TRUE(card.explanation->visible);
    EXPECT_EQ(card.explanationText->Text(), "Strategist +5% (Ada)\n");
    Release(*card.successPlate);
    EXPECT_FALSE(card.explanation->visible);

    Press(*card.durationPlate);
    EXPECT_TRUE(card.durationHint->visible);
    EXPECT_EQ(card.durationHintText->Text(), "Slow +1 Day (Ada)\n");
    Release(*card.durationPlate);
    EXPECT_FALSE(card.durationHint->visible);

    // The finger slides off the plate before it lets go: the hint goes with it.
    Press(*card.durationPlate);
    const Rect plate = card.durationPlate->WorldRect();
    Input::PointerMove(plate.x + plate.w + 40.0f, plate.y + plate.h + 40.0f);
    Frames(1);
    EXPECT_FALSE(card.durationHint->visible);
    Release(*card.durationPlate);
}

TEST_F(QuestCardTest, TappingASlotPlaysTheButtonSound) {
    Quest& card = Card(FireQuest());
    Tap(*card.slots[1].button);
    EXPECT_TRUE(SoundEffect::IsSoundPlaying(1));
}
