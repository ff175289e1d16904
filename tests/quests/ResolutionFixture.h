/*
 * Puts a save on disk, starts the game on it and plays it through the screens that show completed
 * quests. A test fills a Save with records from Quest and Unit, hands it to StartWith, moves the
 * running game on with Until and TapThroughViewing, and then checks the result through the Saved
 * helpers. Those helpers read SavedState again on each call, so they report what the game has
 * stored and not what the screen shows. The save has to be written before Start, which is why
 * StartWith does both in that order.
 */
#pragma once
#include <optional>
#include <string>
#include <vector>

#include "../app/TestGame.h"
#include "core/FileDataHandler.h"
#include "quests/QuestCompleteChecker.h"
#include "records/Achievement.h"
#include "records/PaperDecision.h"
#include "records/QuestCompleteTracker.h"
#include "records/QuestData.h"
#include "records/RecordJson.h"
#include "records/UnitData.h"

// A guild past the tutorial on day 4 whose save holds quests under way (as acceptance stores
// them: the party's identifiers and the outcome drawn), and the player's way through the
// viewing of the quests that come home.
class ResolutionFixture : public TestGame {
protected:
    static constexpr int START_GOLD = 500;

    struct Save {
        std::vector<UnitData> roster;
        std::vector<QuestData> inProgress;
        std::optional<QuestCompleteTracker> tracker;
        std::optional<std::vector<PaperDecision>> deck;
    };

    void WriteSave(const Save& save) {
        GameData data;
        data.tutorialComplete = true;
        data.day = 4;
        data.gold = START_GOLD;
        data.unitCapacity = 10;
        data.units = save.roster;
        data.questsInProgress = save.inProgress;
        // Only an unset optional keeps the GameData default. A deck that is set but empty is still
        // assigned.
        if (save.tracker) data.questCompleteTracker = *save.tracker;
        if (save.deck) data.paperDecisionData = *save.deck;
        FileDataHandler(dir, "data.game", SCRAMBLE_SAVE_BY_DEFAULT).Save(data);
    }
    void StartWith(const Save& save) {
        WriteSave(save);
        Start();
    }

    // A quest of `days` days that `elapsed` days ago left with this party.
    static QuestData Quest(const std::string& title, bool success, std::vector<std::string> party, int days = 2,
                           int elapsed = 2, int gold = 120, int exp = 7, int difficulty = 2) {
        QuestData quest;
        quest.JobName = title;
        quest.RewardGold = gold;
        quest.RewardExp = exp;
        quest.PartyLimit = 4;
        quest.Difficulty = difficulty;
        quest.Time = days;
        // With the defaults, 2 of 2 days have passed, so the quest's whole time is up. Pass a
        // smaller elapsed for one still under way.
        quest.DaysElapsed = elapsed;
        quest.SuccessChance = 55;
        quest.IsSuccessful = success;
        // Pointers to the slots let the party be stored by index: {"A", "B"} sets Unit1Id and
        // Unit2Id and leaves the other two as QuestData makes them. Members after the fourth are
        // dropped.
        std::optional<std::string>* slots[] = {&quest.Unit1Id, &quest.Unit2Id, &quest.Unit3Id, &quest.Unit4Id};
        for (std::size_t i = 0; i < party.size() && i < 4; ++i) *slots[i] = party[i];
        return quest;
    }

    static UnitData Unit(const std::string& id, int level, int exp, std::vector<Trait> traits = {}, int motivation = 5) {
        UnitData unit;
        unit.Id = id;
        unit.Name = "Adventurer " + id;
        unit.Class = UnitClass::Mage;
        unit.Traits = std::move(traits);
        unit.ImageFileName = "female3.png";
        unit.Level = level;
        unit.Experience = exp;
        unit.Affinities = {{AffinityType::Fire, 2}, {AffinityType::Water, 1}};
        unit.Potential = 2;
        unit.Motivation = motivation;
        unit.HireCost = 100;
        return unit;
    }

    void Until(const std::string& name, double seconds = 30.0) { driver->Until(name, seconds); }
    bool Shown(const std::string& name) const { return !Widget(name).is_null(); }

    // Taps continue on every quest (once it is offered) and closes both summaries.
    void TapThroughViewing() {
        // The cap of 50 passes keeps a viewing that does not end from hanging the test. Reaching
        // it raises no failure here.
        for (int guard = 0; guard < 50 && QuestCompleteChecker::IsCompletedQuestBeingShown(); ++guard) {
            // A frame passes before each look, so the widgets can answer the last tap first.
            Frames(1);
            // The summaries are tried before the continue button, so an open summary is closed
            // first when both are present.
            if (Shown("QuestCompleteChecker.questSummaryCloseButton")) {
                Tap("QuestCompleteChecker.questSummaryCloseButton");
            } else if (Shown("QuestCompleteChecker.levelledSummaryCloseButton")) {
                Tap("QuestCompleteChecker.levelledSummaryCloseButton");
            } else if (Shown("QuestCompleteChecker.continueButton")) {
                Tap("QuestCompleteChecker.continueButton");
            } else {
                Run(0.5);
            }
        }
    }

    std::vector<UnitData> SavedRoster() const { return SavedState().units.ToVector(); }
    std::vector<QuestData> SavedInProgress() const { return SavedState().questsInProgress.ToVector(); }
    std::optional<QuestCompleteTracker> SavedTracker() const {
        return SavedState().questCompleteTracker;
    }
    // Entries are matched by their Achievement field, not by position. An absent entry gives 0,
    // the same as one without progress.
    int SavedAchievement(Achievement achievement) const {
        for (const auto& entry : SavedState().achievementData) {
            if (entry.Achievement == achievement) return entry.Progress;
        }
        return 0;
    }
    UnitData SavedUnit(const std::string& id) const {
        for (const auto& unit : SavedRoster()) {
            if (unit.Id == id) return unit;
        }
        // The failure is not fatal: the test goes on with a default UnitData, so later checks on
        // it may fail as well.
        ADD_FAILURE() << "no adventurer " << id;
        return {};
    }
};
