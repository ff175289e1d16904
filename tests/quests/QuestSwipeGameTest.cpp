#include <gtest/gtest.h>

#include "ui/ReadableInk.h"

#include <cstdlib>
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include "../app/PngPicture.h"
#include "../app/TestGame.h"
#include "cards/PaperDecisionManager.h"
#include "core/FileDataHandler.h"
#include "core/LoadUtility.h"
#include "day/UtilGeneral.h"
#include "platform/Input.h"
#include "quests/Quest.h"
#include "quests/QuestSwipeManager.h"
#include "records/RecordJson.h"
#include "ui/Cutscene.h"
#include "ui/SoundEffect.h"
#include "ui/Style.h"
#include "ui/ToastMessage.h"

// Quest cards in the running game, driven by the headless driver's synthetic swipes on a
// seeded game and checked against the save file: a quest can be read and discarded, and a
// right swipe without a party is refused.
class QuestSwipeGameTest : public TestGame {
protected:
    // A guild past the tutorial on day 4 with this roster and deck.
    void StartWith(const std::vector<PaperDecision>& deck, const std::vector<UnitData>& roster = {}) {
        GameData data;
        data.tutorialComplete = true;
        data.day = 4;
        data.gold = 500;
        data.units = roster;
        data.paperDecisionData = deck;
        FileDataHandler(dir, "data.game", SCRAMBLE_SAVE_BY_DEFAULT).Save(data);
        Start();
        Run(2.0);  // the opening curtain lifts and the deck is laid out
        ASSERT_NE(PaperDecisionManager::GetFrontPaper(), nullptr);
    }

    static QuestData MakeQuest(const std::string& title, int difficulty = 2) {
        QuestData quest;
        quest.JobName = title;
        quest.RewardGold = 262;
        quest.RewardExp = 6;
        quest.PartyLimit = 3;
        quest.Difficulty = difficulty;
        quest.Time = 2;
        quest.ReqMage = true;
        quest.ReqEarth = 2;
        quest.ReqFire = 3;
        return quest;
    }

    static UnitData Adventurer(const std::string& id, const std::string& name, UnitClass unitClass,
                               std::vector<Trait> traits, std::vector<Affinity> affinities, int motivation = 4) {
        UnitData unit;
        unit.Id = id;
        unit.Name = name;
        unit.Class = unitClass;
        unit.Traits = std::move(traits);
        unit.ImageFileName = (id[0] == 'F' ? "female" : "male") + std::to_string(id.size() + 4) + ".png";
        unit.Level = 2;
        unit.Affinities = std::move(affinities);
        unit.Potential = 2;
        unit.Motivation = motivation;
        unit.HireCost = 150;
        return unit;
    }

    std::optional<std::vector<PaperDecision>> SavedDeck() const {
        const auto deck = SavedState().paperDecisionData;
        if (!deck) return std::nullopt;
        return deck->ToVector();
    }

    static Quest& FrontQuest() { return QuestSwipeManager::GetCurrentQuest(); }
    static int Refusals() { return QuestSwipeManager::current->swipeErrorCount; }

    // A refused right swipe: the hint, the card back in place, nothing written.
    void ExpectRefused(const std::string& saveBefore, const Quest& front) {
        EXPECT_EQ(Text("ToastMessage.label"),
                  ToastMessage::FormatMessage("Add at least 1 adventurer to start a quest", ToastMessageType::Negative));
        Run(0.8);  // the spring-back and its shake
        EXPECT_EQ(PaperDecisionManager::GetFrontPaper(), &front);
        EXPECT_FLOAT_EQ(front.position.x, 0.0f);
        EXPECT_FLOAT_EQ(front.position.y, 0.0f);
        EXPECT_FLOAT_EQ(front.rotation, 0.0f);
        EXPECT_FLOAT_EQ(front.tint->alpha, 0.0f);
        EXPECT_EQ(SaveText(), saveBefore);
    }

    // Where a screenshot goes: the test's folder, or GUILDHALL_SHOTS when set (to look at it).
    std::filesystem::path ShotFile(const std::string& name) const {
        const char* shots = std::getenv("GUILDHALL_SHOTS");
        return (shots != nullptr ? std::filesystem::path(shots) : dir) / name;
    }

    Rect RectOf(const std::string& name) const {
        const auto line = Widget(name);
        if (line.is_null()) return {};
        return {line["x"].get<float>(), line["y"].get<float>(), line["w"].get<float>(), line["h"].get<float>()};
    }

    // Held, the plate opens the panel with `lines` (its text part panel + "Text"), drawn over the
    // card (the picture is written to `shot`); let go, the panel closes.
    void ExpectHeldPanel(const std::string& plateName, const std::string& panelName, const std::string& lines,
                         const std::string& shot) {
        const Rect plate = RectOf(plateName);
        Input::PointerDown(plate.x + plate.w / 2.0f, plate.y + plate.h / 2.0f);
        Frames(2);
        EXPECT_EQ(Text(panelName + "Text"), lines);
        driver->Shot(ShotFile(shot));
        PngPicture held(ShotFile(shot));
        ASSERT_TRUE(held.Ok());
        EXPECT_GT(held.ShareNear(RectOf(panelName), Style::ParchmentLight, 30), 0.5);
        Input::PointerUp(plate.x + plate.w / 2.0f, plate.y + plate.h / 2.0f);
        Frames(2);
        EXPECT_EQ(Text(panelName + "Text"), "<not shown>");
    }
};

TEST_F(QuestSwipeGameTest, ARightSwipeWithoutAPartyIsRefusedAndChangesNothing) {
    const QuestData quest = MakeQuest("Defeat the warlock");
    StartWith({quest, MakeQuest("Escort the VIP"), MakeQuest("Protect the village")});
    Quest& front = FrontQuest();
    EXPECT_EQ(Text("Quest.titleText"), "Defeat the warlock");
    EXPECT_EQ(Text("Quest.successChanceText"), "Success Chance 0%");
    EXPECT_EQ(Text("PaperDecisionManager.remainingText"), "3");
    const std::string before = SaveText();

    Swipe(true);
    ExpectRefused(before, front);
    EXPECT_EQ(Refusals(), 1);
    EXPECT_EQ(Text("PaperDecisionManager.remainingText"), "3");
    EXPECT_EQ(std::get<QuestData>(front.GetPaperData()), quest);

    // The same after a restart: the quest is still at the front, unchanged.
    Relaunch();
    Run(2.0);
    EXPECT_EQ(std::get<QuestData>(QuestSwipeManager::GetCurrentQuest().GetPaperData()), quest);
}

TEST_F(QuestSwipeGameTest, ALeftSwipeDiscardsTheQuestAndTheDeckIsSavedWithoutIt) {
    const QuestData second = MakeQuest("Escort the VIP", 1);
    const QuestData third = MakeQuest("Protect the village", 3);
    StartWith({MakeQuest("Defeat the warlock"), second, third});
    const int gold = SavedState().gold;

    Swipe(false);
    const auto deck = SavedDeck();
    ASSERT_TRUE(deck.has_value());
    EXPECT_EQ(*deck, (std::vector<PaperDecision>{second, third}));
    EXPECT_EQ(SavedState().gold, gold);
    EXPECT_TRUE(SavedState().questsInProgress.empty());

    Run(0.8);
    EXPECT_EQ(std::get<QuestData>(FrontQuest().GetPaperData()), second);
    EXPECT_EQ(Text("Quest.titleText"), "Escort the VIP");
    EXPECT_EQ(Text("PaperDecisionManager.remainingText"), "2");
}

// Refused, refused, refused, then the assistant's help with the alert, and the count starts over
// at one; a left swipe ends the count.
TEST_F(QuestSwipeGameTest, RepeatedRefusalsCallForHelpEveryThirdTimeAfterTheFirstHelp) {
    StartWith({MakeQuest("Defeat the warlock"), MakeQuest("Escort the VIP")});
    Quest& front = FrontQuest();
    const std::string before = SaveText();

    const int counts[] = {1, 2, 3, 1, 2, 3, 1};
    for (std::size_t i = 0; i < std::size(counts); ++i) {
        SCOPED_TRACE("refusal " + std::to_string(i + 1));
        const bool help = i == 3 || i == 6;
        Swipe(true);
        EXPECT_EQ(Refusals(), counts[i]);
        EXPECT_EQ(SoundEffect::IsSoundPlaying(3), help);
        EXPECT_EQ(Cutscene::IsActive(), help);
        if (help) {
            // The assistant explains parties; the player taps through her seven lines.
            EXPECT_EQ(Text("ToastMessage.label"), "<not shown>");
            EXPECT_EQ(Cutscene::current->lines, QuestSwipeManager::HelpDialogue());
            ASSERT_EQ(QuestSwipeManager::HelpDialogue().size(), 7u);
            // Each line: a tap finishes its typing, the next moves on.
            for (int tap = 0; tap < 14 && Cutscene::IsActive(); ++tap) {
                driver->Until("Cutscene.continueButton", 10.0);
                Tap("Cutscene.continueButton");
            }
            EXPECT_FALSE(Cutscene::IsActive());
            EXPECT_EQ(SaveText(), before);
        } else {
            ExpectRefused(before, front);
        }
        Run(2.0);  // the alert and the toast have ended
    }

    Swipe(false);
    EXPECT_EQ(Refusals(), 0);
}

// Adventurers on the card are not yet a party that can go: a party without any chance, and a
// party assigned and taken off again, are refused like an empty one.
TEST_F(QuestSwipeGameTest, APartyWithoutAChanceOrOneTakenOffAgainIsRefused) {
    const UnitData archer = Adventurer("MA1", "Orrin", UnitClass::Archer, {Trait::ArcherHater, Trait::Reckless},
                                       {{AffinityType::Water, 2}}, 1);
    StartWith({MakeQuest("Defeat the warlock"), MakeQuest("Escort the VIP")}, {archer});
    Quest& front = FrontQuest();
    const std::string before = SaveText();

    front.SetParty({archer, std::nullopt, std::nullopt, std::nullopt});
    EXPECT_EQ(front.GetQuestData(false, false).SuccessChance, 0);
    EXPECT_FALSE(front.GetQuestData(false, false).IsUnitsEmpty());
    Swipe(true);
    ExpectRefused(before, front);
    EXPECT_EQ(Refusals(), 1);

    front.SetParty({});
    Swipe(true);
    ExpectRefused(before, front);
    EXPECT_EQ(Refusals(), 2);
}

// The dealt first day: two applicants turned away, then the day's first quest.
TEST_F(QuestSwipeGameTest, OnTheFirstDayTheQuestAfterTheApplicantsCanBeReadRefusedAndDiscarded) {
    GameData data;
    data.tutorialComplete = true;
    FileDataHandler(dir, "data.game", SCRAMBLE_SAVE_BY_DEFAULT).Save(data);
    Start();
    Run(2.0);
    for (int i = 0; i < 2; ++i) {
        Swipe(false);
        Run(0.8);
    }
    Quest& front = FrontQuest();
    const QuestData quest = std::get<QuestData>(front.GetPaperData());
    EXPECT_EQ(Text("Quest.titleText"), quest.JobName);
    EXPECT_EQ(Text("Quest.goldText"), std::to_string(quest.RewardGold));
    EXPECT_EQ(Text("Quest.expText"), std::to_string(quest.RewardExp) + " EXP");
    EXPECT_EQ(Text("Quest.durationText"), quest.Time == 1 ? "1 Day" : std::to_string(quest.Time) + " Days");
    EXPECT_EQ(Text("Quest.anyClassText"), "Any class");  // the first days ask for no class
    EXPECT_EQ(Text("Quest.successChanceText"), "Success Chance 0%");
    EXPECT_EQ(Text("Quest.slot1Text"), "+");
    const std::string before = SaveText();

    Swipe(true);
    ExpectRefused(before, front);

    const auto deckBefore = SavedDeck();
    ASSERT_TRUE(deckBefore.has_value());
    ASSERT_EQ(deckBefore->front(), PaperDecision(quest));
    Swipe(false);
    const auto deckAfter = SavedDeck();
    ASSERT_TRUE(deckAfter.has_value());
    EXPECT_EQ(*deckAfter, std::vector<PaperDecision>(deckBefore->begin() + 1, deckBefore->end()));
}

// The card as the player sees it, with a party from the roster and the explanation held open.
TEST_F(QuestSwipeGameTest, TheCardShowsTheChanceTheTicksAndTheHeldExplanation) {
    const UnitData mage = Adventurer("FM12", "Brynhild", UnitClass::Mage, {Trait::Strategist, Trait::Slow},
                                     {{AffinityType::Fire, 3}, {AffinityType::Water, 1}});
    const UnitData warrior = Adventurer("MW7", "Torvald", UnitClass::Warrior, {Trait::TeamPlayer, Trait::Reckless},
                                        {{AffinityType::Earth, 1}});
    QuestData quest = MakeQuest("Investigate the haunted mansion", 3);
    quest.ReqWarrior = true;
    StartWith({quest, MakeQuest("Escort the VIP")}, {mage, warrior});
    driver->Shot(ShotFile("quest-card-empty.png"));

    Quest& front = FrontQuest();
    front.SetParty({mage, warrior, std::nullopt, std::nullopt});
    front.UpdateGoldText();
    Frames(1);
    // N = 4: Fire, Mage, Warrior met (3 x 25), Earth still 1 short; motivation 4 twice (+10);
    // Strategist +5, Reckless -5, one team player in a party of two +10.
    EXPECT_EQ(Text("Quest.successChanceText"), "Success Chance 95%");
    EXPECT_EQ(Text("Quest.traitCountText"), "3 Traits Active (Click and hold here to view)");
    EXPECT_EQ(Text("Quest.durationText"), "3 Days");
    EXPECT_EQ(Text("Quest.element1Text"), "x1");
    EXPECT_EQ(Text("Quest.element2Text"), "");
    EXPECT_EQ(Text("Quest.slot1Name"), "Brynhild");
    EXPECT_FALSE(front.partyHintText->visible);
    driver->Shot(ShotFile("quest-card-party.png"));

    PngPicture party(ShotFile("quest-card-party.png"));
    ASSERT_TRUE(party.Ok());
    // The chance is written in a readable shade of its colour; the met Fire carries its green tick.
    EXPECT_GT(party.ShareNear(RectOf("Quest.successChanceText"), ReadableInk(UtilGeneral::GetTextColorFor100Scale(95)), 40),
              0.02);
    EXPECT_GT(party.ShareNear(RectOf("Quest.element2Tick"), UtilGeneral::GetPositiveColor(), 40), 0.3);
    // The filled slot shows the portrait, not the bare parchment of an empty one.
    EXPECT_LT(party.ShareNear(RectOf("Quest.slot1"), Style::ParchmentLight, 20), 0.5);
    EXPECT_GT(party.ShareNear(RectOf("Quest.slot3"), Style::ParchmentLight, 30), 0.4);

    // Held, the chance opens its lines over the card.
    ExpectHeldPanel("Quest.success", "Quest.explanation",
                    "Strategist +5% (Brynhild)\nReckless -5% (Torvald)\nTeam Player +10%\n",
                    "quest-card-explanation.png");
}

// A late quest asks for much: four classes, two large elements, four slots and a lot of gold.
// Held, the duration shows the days the party's traits add.
TEST_F(QuestSwipeGameTest, ALateQuestsFullRequirementsAndTheHeldDurationFitTheCard) {
    const UnitData slow = Adventurer("MR3", "Aldric", UnitClass::Rogue, {Trait::Slow, Trait::Cautious},
                                     {{AffinityType::Water, 5}, {AffinityType::Fire, 2}}, 2);
    QuestData quest = MakeQuest("Investigate the strange phenomenon", 3);
    quest.ReqWarrior = quest.ReqArcher = quest.ReqMage = quest.ReqRogue = true;
    quest.ReqEarth = 0;
    quest.ReqFire = 7;
    quest.ReqWater = 5;
    quest.PartyLimit = 4;
    quest.Time = 3;
    quest.RewardGold = 4050;
    quest.RewardExp = 23;
    StartWith({quest, MakeQuest("Escort the VIP")}, {slow});
    Quest& front = FrontQuest();
    front.SetParty({slow, std::nullopt, std::nullopt, std::nullopt});
    Frames(1);
    EXPECT_EQ(Text("Quest.durationText"), "5 Days");
    EXPECT_EQ(Text("Quest.element1Text"), "x5");
    EXPECT_EQ(Text("Quest.element2Text"), "");
    EXPECT_EQ(front.GetAllClassImages().size(), 4u);

    ExpectHeldPanel("Quest.duration", "Quest.durationHint", "Slow +1 Day (Aldric)\nCautious +1 Day (Aldric)\n",
                    "quest-card-late.png");
}
