#include <algorithm>
#include <optional>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "../app/TestGame.h"
#include "cards/FrontPaper.h"
#include "cards/PaperDecisionManager.h"
#include "cards/SecondPaper.h"
#include "core/DataPersistenceManager.h"
#include "core/FileDataHandler.h"
#include "core/LoadUtility.h"
#include "core/SaveUtility.h"
#include "day/DayEndPopup.h"
#include "platform/Log.h"
#include "platform/Scene.h"
#include "records/Achievement.h"
#include "records/RecordJson.h"
#include "requests/RequestForm.h"
#include "ui/ToastMessage.h"

// The day's deck in the running game, driven by the headless driver's synthetic swipes on a
// seeded game, checked against the save file.
class DeckGameTest : public TestGame {
protected:
    // A guild that has finished the tutorial, on this day with this roster.
    void StartOnDay(int day, const std::vector<UnitData>& roster = {},
                    const std::optional<std::vector<PaperDecision>>& deck = std::nullopt) {
        GameData data;
        data.tutorialComplete = true;
        data.day = day;
        data.units = roster;
        if (deck) data.paperDecisionData = *deck;
        data.paperDecisionDataPutAway = !deck;
        data.treasureChestData = TreasureChestData{};
        FileDataHandler(dir, "data.game", SCRAMBLE_SAVE_BY_DEFAULT).Save(data);
        Start();
        // No treasure chest comes to cover the deck (nor to write its cooldown): these days are
        // about the deck itself. A cooldown no play reaches, set once the save is read (reading
        // brings a stored one back to the three rolls a found chest skips).
        SaveUtility::SetTreasureChestCooldown(1000);
    }

    // Past the opening curtain: the deck is on screen.
    void Deal() {
        Run(2.0);
        ASSERT_NE(PaperDecisionManager::GetFrontPaper(), nullptr);
    }

    // A swipe from press to release, then the fly-away to its end.
    void Decide(bool right) {
        Swipe(right);
        Run(0.6);
    }

    std::optional<std::vector<PaperDecision>> SavedDeck() const {
        const auto deck = SavedState().paperDecisionData;
        if (!deck) return std::nullopt;
        return deck->ToVector();
    }

    static PaperDecision Front() { return PaperDecisionManager::GetFrontPaper()->GetPaperData(); }

    // "A" applicant, "R" request, "Q" quest.
    static std::string Kinds(const std::vector<PaperDecision>& deck) {
        std::string kinds;
        for (const auto& entry : deck) kinds += "ARQ"[entry.index()];
        return kinds;
    }

    int SavedAchievement(Achievement achievement) const {
        for (const auto& entry : SavedState().achievementData) {
            if (entry.Achievement == achievement) return entry.Progress;
        }
        return -1;
    }

    static UnitData Adventurer(const std::string& id, const std::string& image) {
        UnitData unit;
        unit.Id = id;
        unit.Name = "Brynn " + id;
        unit.Class = UnitClass::Warrior;
        unit.ImageFileName = image;
        unit.Level = 2;
        unit.Affinities = {{AffinityType::Fire, 2}, {AffinityType::Earth, 1}};
        unit.Potential = 2;
        unit.Motivation = 4;
        unit.HireCost = 150;
        return unit;
    }

    static RequestData RequestFrom(const std::string& unitId, const std::string& text) {
        RequestData request;
        request.UnitDataId = unitId;
        request.Text = text;
        return request;
    }
};

TEST_F(DeckGameTest, TheFirstDayIsDealtWhenTheCurtainHasLiftedWithTheSecondCardSmallBehind) {
    StartOnDay(1);
    Run(1.0);
    // The curtain is still up: nothing is dealt yet.
    EXPECT_EQ(PaperDecisionManager::GetFrontPaper(), nullptr);
    EXPECT_FALSE(SavedDeck().has_value());

    Deal();
    const auto deck = SavedDeck();
    ASSERT_TRUE(deck.has_value());
    EXPECT_EQ(Kinds(*deck), "AAQRARQ");
    EXPECT_EQ(Front(), deck->at(0));
    ASSERT_NE(PaperDecisionManager::GetSecondPaper(), nullptr);
    EXPECT_EQ(PaperDecisionManager::GetSecondPaper()->GetPaperData(), deck->at(1));
    EXPECT_EQ(Text("PaperDecisionManager.remainingText"), "7");

    // The front card lies on top, upright and clear; the second waits small and dark.
    const PaperCard& front = *PaperDecisionManager::GetFrontPaper();
    const PaperCard& second = *PaperDecisionManager::GetSecondPaper();
    EXPECT_EQ(&front.Parent()->Child(front.Parent()->ChildCount() - 1), &front);
    EXPECT_EQ(front.scale.x, 1.0f);
    EXPECT_EQ(front.tint->alpha, 0.0f);
    EXPECT_FLOAT_EQ(second.scale.x, 0.6f);
    EXPECT_FLOAT_EQ(second.tint->alpha, 215.0f / 255.0f);
}

TEST_F(DeckGameTest, LeftSwipesRunThroughTheDeckAndEachDecisionLeavesTheSavedDeckAtOnce) {
    StartOnDay(1);
    Deal();
    auto before = *SavedDeck();
    for (std::size_t decided = 1; decided <= 7; ++decided) {
        SCOPED_TRACE("decision " + std::to_string(decided));
        const long long writes = DataPersistenceManager::FileWriteCount();
        Swipe(false);
        // The card is still flying away, and the save file no longer holds it: the decision,
        // its count and the deck went to disk in one write.
        EXPECT_TRUE(PaperDecisionManager::IsSwipeEndAnimationInProgress());
        const auto after = SavedDeck();
        ASSERT_TRUE(after.has_value());
        EXPECT_EQ(*after, std::vector<PaperDecision>(before.begin() + 1, before.end()));
        EXPECT_EQ(SavedAchievement(Achievement::RejectsTotal), static_cast<int>(decided));
        EXPECT_EQ(DataPersistenceManager::FileWriteCount(), writes + 1);

        Run(0.6);
        EXPECT_FALSE(PaperDecisionManager::IsSwipeEndAnimationInProgress());
        EXPECT_EQ(Text("PaperDecisionManager.remainingText"), std::to_string(7 - decided));
        if (decided < 7) {
            EXPECT_EQ(Front(), after->front());
            // The end of the fly-away saved the same deck again, which writes nothing; the one
            // more write is the treasure chest's roll, skipped while its cooldown lasts.
            EXPECT_EQ(DataPersistenceManager::FileWriteCount(), writes + 2);
            EXPECT_EQ(LoadUtility::GetTreasureData()->Cooldown, 1000 - static_cast<int>(decided));
        }
        before = *after;
    }
    // The day's last card is gone: the day end has begun.
    EXPECT_EQ(PaperDecisionManager::GetFrontPaper(), nullptr);
    EXPECT_TRUE(DayEndPopup::current->IsRunning());
}

TEST_F(DeckGameTest, ARightSwipeOnAQuestIsRefusedAndTheCardSpringsBackWithNothingSaved) {
    StartOnDay(1);
    Deal();
    Decide(false);
    Decide(false);
    ASSERT_TRUE(std::holds_alternative<QuestData>(Front()));
    const auto deck = SavedDeck();
    const long long writes = DataPersistenceManager::FileWriteCount();

    Swipe(true);
    EXPECT_FALSE(PaperDecisionManager::IsSwipeEndAnimationInProgress());
    EXPECT_NE(Text("ToastMessage.label").find("Add at least 1 adventurer to start a quest"), std::string::npos);
    Run(0.5);
    EXPECT_TRUE(std::holds_alternative<QuestData>(Front()));
    EXPECT_EQ(PaperDecisionManager::GetFrontPaper()->position, (Vec2{0.0f, 0.0f}));
    EXPECT_EQ(PaperDecisionManager::GetFrontPaper()->rotation, 0.0f);
    EXPECT_EQ(SavedDeck(), deck);
    EXPECT_EQ(DataPersistenceManager::FileWriteCount(), writes);

    // Touching the card again closes the toast.
    ASSERT_TRUE(ToastMessage::IsToastShowing());
    driver->Drag({20.0f, 0.0f});
    EXPECT_FALSE(ToastMessage::IsToastShowing());

    // A left swipe discards it.
    Decide(false);
    EXPECT_EQ(Kinds(*SavedDeck()), "RARQ");
}

TEST_F(DeckGameTest, AShortDragSpringsBackAndDecidesNothing) {
    StartOnDay(1);
    Deal();
    const auto deck = SavedDeck();
    driver->Drag({215.0f, 0.0f});
    Run(0.5);
    EXPECT_EQ(Front(), deck->front());
    EXPECT_EQ(SavedDeck(), deck);
    EXPECT_EQ(SavedAchievement(Achievement::AcceptsTotal), 0);
}

TEST_F(DeckGameTest, HiringPaysAddsTheAdventurerAndDropsTheCardInOneWrite) {
    StartOnDay(1);
    Deal();
    const auto applicant = std::get<ResumeData>(Front());
    const long long writes = DataPersistenceManager::FileWriteCount();

    Swipe(true);
    const GameData saved = SavedState();
    EXPECT_EQ(saved.gold, 1000 - applicant.UnitData.HireCost);
    const auto roster = saved.units;
    ASSERT_EQ(roster.size(), 1u);
    EXPECT_EQ(roster[0].Id, applicant.UnitData.Id);
    const auto deck = SavedDeck();
    ASSERT_TRUE(deck.has_value());
    EXPECT_EQ(deck->size(), 6u);
    EXPECT_NE(deck->front(), PaperDecision(applicant));
    EXPECT_EQ(SavedAchievement(Achievement::AcceptsTotal), 1);
    EXPECT_EQ(DataPersistenceManager::FileWriteCount(), writes + 1);
}

TEST_F(DeckGameTest, AGameEndedDuringTheFlyAwayNeverShowsTheDecidedCardAgain) {
    for (const bool quitSave : {false, true}) {
        SCOPED_TRACE(quitSave ? "quit" : "killed");
        StartOnDay(1);
        Deal();
        const auto deck = *SavedDeck();
        Swipe(false);
        ASSERT_TRUE(PaperDecisionManager::IsSwipeEndAnimationInProgress());
        if (quitSave) Quit();
        Stop();

        Start();
        Deal();
        EXPECT_EQ(Front(), deck[1]);
        EXPECT_EQ(PaperDecisionManager::GetSecondPaper()->GetPaperData(), deck[2]);
        EXPECT_EQ(SavedDeck()->size(), deck.size() - 1);
        EXPECT_EQ(Text("PaperDecisionManager.remainingText"), "6");
        Stop();
        std::filesystem::remove(SaveFile());
    }
}

TEST_F(DeckGameTest, ARelaunchResumesAtTheSameFrontCard) {
    StartOnDay(1);
    Deal();
    Decide(false);
    Decide(true);  // hires the second applicant
    const auto front = Front();
    const auto deck = *SavedDeck();
    ASSERT_EQ(deck.front(), front);

    Relaunch();
    Deal();
    EXPECT_EQ(Front(), front);
    EXPECT_EQ(*SavedDeck(), deck);
    EXPECT_EQ(Text("PaperDecisionManager.remainingText"), std::to_string(deck.size()));
}

TEST_F(DeckGameTest, ARelaunchAfterTheLastCardGoesStraightToTheDayEnd) {
    StartOnDay(1);
    Deal();
    for (int i = 0; i < 6; ++i) Decide(false);
    Swipe(false);
    // Gone before its fly-away ended, with the last card decided.
    ASSERT_EQ(SavedDeck(), std::vector<PaperDecision>{});
    Stop();

    Start();
    Run(2.0);
    EXPECT_EQ(PaperDecisionManager::GetFrontPaper(), nullptr);
    EXPECT_TRUE(DayEndPopup::current->IsRunning());
}

TEST_F(DeckGameTest, ALaterDayDealsFromTheRosterAndOpensWithAnApplicantWhileThereIsRoom) {
    struct Case {
        const char* name;
        std::vector<UnitData> roster;
        int applicants;
        int quests;
    };
    const Case cases[] = {
        // Capacity 3, two hired: one free slot, one quest for the pair, and the closing one.
        {"room", {Adventurer("U1", "male1.png"), Adventurer("U2", "female2.png")}, 2, 2},
        // A full roster: only the extra applicant, somewhere among the first three cards.
        {"full",
         {Adventurer("U1", "male1.png"), Adventurer("U2", "female2.png"), Adventurer("U3", "male3.png")},
         1,
         2},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        StartOnDay(4, c.roster);
        Deal();
        const auto deck = *SavedDeck();
        const std::string kinds = Kinds(deck);
        EXPECT_GE(deck.size(), 7u);
        EXPECT_LE(deck.size(), 9u);
        EXPECT_EQ(std::count(kinds.begin(), kinds.end(), 'A'), c.applicants) << kinds;
        EXPECT_EQ(std::count(kinds.begin(), kinds.end(), 'Q'), c.quests) << kinds;
        EXPECT_GE(std::count(kinds.begin(), kinds.end(), 'R'), 3) << kinds;
        if (c.applicants > 1) {
            EXPECT_EQ(kinds[0], 'A') << kinds;
        } else {
            EXPECT_LT(kinds.find('A'), 3u) << kinds;
        }
        // The body's last card and the closing pair: a request and a quest close the deck.
        EXPECT_EQ(std::string(kinds.end() - 2, kinds.end()).find('R') != std::string::npos &&
                      std::string(kinds.end() - 2, kinds.end()).find('Q') != std::string::npos,
                  true)
            << kinds;
        Stop();
        std::filesystem::remove(SaveFile());
    }
}

TEST_F(DeckGameTest, AnAdventurerWhoLeavesHasTheirRequestsReplacedButNeverTheFrontCard) {
    const std::vector<UnitData> roster{Adventurer("U1", "male1.png"), Adventurer("U2", "female2.png")};
    const std::vector<PaperDecision> deck{RequestFrom("U1", "front"), RequestFrom("U1", "second"),
                                          RequestFrom("U2", "keep"), RequestFrom("U1", "deeper")};
    StartOnDay(3, roster, deck);
    Deal();
    ASSERT_EQ(*SavedDeck(), deck);

    PaperDecisionManager::ChangeUnitFromPaperDecision("U1");
    Frames(1);
    const auto changed = *SavedDeck();
    ASSERT_EQ(changed.size(), 4u);
    EXPECT_EQ(changed[0], deck[0]);
    EXPECT_EQ(changed[2], deck[2]);
    for (const std::size_t replaced : {std::size_t{1}, std::size_t{3}}) {
        const auto& request = std::get<RequestData>(changed[replaced]);
        EXPECT_NE(request.UnitDataId, "U1") << replaced;
    }
    // The second card on screen shows its new request.
    EXPECT_EQ(PaperDecisionManager::GetSecondPaper()->GetPaperData(), changed[1]);
    EXPECT_EQ(PaperDecisionManager::GetAllRequestData(), (std::vector<RequestData>{std::get<RequestData>(changed[2]),
                                                                                    std::get<RequestData>(changed[3])}));
}

TEST_F(DeckGameTest, WithOnlyTheFrontCardLeftNothingIsReplaced) {
    const std::vector<UnitData> roster{Adventurer("U1", "male1.png")};
    const std::vector<PaperDecision> deck{RequestFrom("U1", "last one")};
    StartOnDay(3, roster, deck);
    Deal();
    EXPECT_EQ(PaperDecisionManager::GetSecondPaper(), nullptr);
    const long long writes = DataPersistenceManager::FileWriteCount();
    PaperDecisionManager::ChangeUnitFromPaperDecision("U1");
    Frames(1);
    EXPECT_EQ(*SavedDeck(), deck);
    EXPECT_EQ(DataPersistenceManager::FileWriteCount(), writes);
}

TEST_F(DeckGameTest, ForcedDecisionsWaitForTheCardInFlight) {
    StartOnDay(1);
    Deal();
    const auto deck = *SavedDeck();
    PaperDecisionManager::ForceRejectSwipe();
    Frames(1);
    ASSERT_TRUE(PaperDecisionManager::IsSwipeEndAnimationInProgress());
    // A second forced decision while the first card flies is ignored.
    PaperDecisionManager::ForceRejectSwipe();

    // The card left from rest: the one behind grows and brightens on its own once the first
    // has gone a quarter of the way.
    const PaperCard& behind = *PaperDecisionManager::GetSecondPaper();
    EXPECT_FLOAT_EQ(behind.scale.x, 0.6f);
    Run(0.2);
    EXPECT_GT(behind.scale.x, 0.6f);
    EXPECT_LT(behind.tint->alpha, 215.0f / 255.0f);
    Run(0.4);
    EXPECT_EQ(PaperDecisionManager::GetFrontPaper(), &behind);
    EXPECT_EQ(behind.scale.x, 1.0f);
    EXPECT_EQ(behind.tint->alpha, 0.0f);
    EXPECT_EQ(SavedDeck()->size(), deck.size() - 1);
    EXPECT_EQ(Front(), deck[1]);
    EXPECT_EQ(SavedAchievement(Achievement::RejectsTotal), 1);
}

TEST_F(DeckGameTest, ClearingTheDeckRemovesEveryCardEvenInFlightAndSavesNoDeck) {
    for (const bool inFlight : {false, true}) {
        SCOPED_TRACE(inFlight ? "during a fly-away" : "at rest");
        StartOnDay(1);
        Deal();
        if (inFlight) {
            Swipe(false);
            ASSERT_TRUE(PaperDecisionManager::IsSwipeEndAnimationInProgress());
        }
        const RoutineHandle clearing = PaperDecisionManager::ClearPaperDecisiions();
        Run(0.6);
        EXPECT_FALSE(clearing.IsRunning());
        EXPECT_EQ(PaperDecisionManager::GetFrontPaper(), nullptr);
        EXPECT_EQ(PaperDecisionManager::GetSecondPaper(), nullptr);
        EXPECT_FALSE(PaperDecisionManager::IsSwipeEndAnimationInProgress());
        EXPECT_EQ(Scene::Get("PaperDecisionManager.deck").ChildCount(), 0u);
        EXPECT_EQ(Text("PaperDecisionManager.remainingText"), "");
        EXPECT_FALSE(SavedDeck().has_value());
        // Nothing is dealt again, and the day end does not start.
        Run(1.0);
        EXPECT_EQ(PaperDecisionManager::GetFrontPaper(), nullptr);
        EXPECT_FALSE(DayEndPopup::current->IsRunning());
        Stop();
        std::filesystem::remove(SaveFile());
    }
}

TEST_F(DeckGameTest, ACardThatCannotBeShownIsLeftOutAndTheNextOneTakesItsPlace) {
    QuestData quest;
    quest.JobName = "Slay the dragon";
    quest.Difficulty = 1;
    quest.Time = 1;
    quest.ReqFire = 1;
    // Requests of adventurers no longer on the roster: their cards cannot be made.
    const std::vector<PaperDecision> saved{RequestFrom("GONE1", "Lost"), quest, RequestFrom("ASSISTANT", "First"),
                                           RequestFrom("GONE2", "Lost too"), RequestFrom("ASSISTANT", "Second")};
    ScopedLogCapture log;
    StartOnDay(2, {Adventurer("U1", "male1.png")}, saved);
    Deal();
    EXPECT_EQ(Front(), PaperDecision(quest));
    EXPECT_EQ(Text("PaperDecisionManager.remainingText"), "4");

    Decide(false);
    EXPECT_EQ(Front(), PaperDecision(RequestFrom("ASSISTANT", "First")));
    ASSERT_NE(PaperDecisionManager::GetSecondPaper(), nullptr);
    EXPECT_EQ(PaperDecisionManager::GetSecondPaper()->GetPaperData(), PaperDecision(RequestFrom("ASSISTANT", "Second")));
    EXPECT_EQ(*SavedDeck(), (std::vector<PaperDecision>{RequestFrom("ASSISTANT", "First"), RequestFrom("ASSISTANT", "Second")}));
    EXPECT_EQ(log.Count("A card could not be shown and is left out of the deck: "), 2);
}

TEST_F(DeckGameTest, ADayWhoseCardsCannotBeShownEndsInsteadOfWaitingForEver) {
    StartOnDay(2, {}, std::vector<PaperDecision>{RequestFrom("GONE", "Lost")});
    Run(2.0);
    EXPECT_EQ(PaperDecisionManager::GetFrontPaper(), nullptr);
    EXPECT_TRUE(DayEndPopup::current->IsRunning());
    EXPECT_EQ(SavedDeck(), std::vector<PaperDecision>{});
}
