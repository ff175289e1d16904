#pragma once
#include <algorithm>
#include <optional>
#include <string>
#include <vector>

#include "../app/TestGame.h"
#include "RequestRecords.h"
#include "cards/PaperDecisionManager.h"
#include "core/FileDataHandler.h"
#include "core/LoadUtility.h"
#include "records/Achievement.h"
#include "records/PaperDecision.h"
#include "records/RequestData.h"
#include "requests/RequestForm.h"
#include "ui/RequestReplyToast.h"

// The running game, headless and seeded, on a save holding a guild past the tutorial with a
// known roster, gold and deck: requests are answered with the driver's synthetic swipes and
// the save file is checked after each decision. Requests and adventurers are made with
// RequestRecords.h.
class RequestGameFixture : public TestGame {
protected:
    struct Guild {
        int gold = 1000;
        std::vector<UnitData> roster = {};
        std::vector<QuestData> questsInProgress = {};
        std::vector<PaperDecision> deck = {};
        DayEndData dayEnd = {};
    };

    void StartWith(const Guild& guild) {
        GameData data;
        data.tutorialComplete = true;
        data.day = 2;
        data.dailyBonusRewarded = true;
        data.gold = guild.gold;
        data.unitCapacity = 6;
        data.units = guild.roster;
        data.questsInProgress = guild.questsInProgress;
        data.achievementData = NewAchievementList();
        data.dayEndData = guild.dayEnd;
        data.paperDecisionData = guild.deck;
        FileDataHandler(dir, "data.game", SCRAMBLE_SAVE_BY_DEFAULT).Save(data);
        Start();
        // The opening curtain lifts and the deck is on the board.
        Run(1.5);
    }

    // A quest under way with this party and days still to run.
    static QuestData QuestUnderWay(const std::string& unitId) {
        QuestData quest;
        quest.JobName = "Guard the caravan";
        quest.RewardGold = 200;
        quest.PartyLimit = 1;
        quest.Difficulty = 1;
        quest.Time = 3;
        quest.DaysElapsed = 1;
        quest.Unit1Id = unitId;
        return quest;
    }

    std::vector<UnitData> SavedRoster() const { return SavedState().units.ToVector(); }
    std::optional<UnitData> SavedUnit(const std::string& id) const {
        for (const auto& unit : SavedRoster()) {
            if (unit.Id == id) return unit;
        }
        return std::nullopt;
    }
    DayEndData SavedDayEnd() const {
        return SavedState().dayEndData.value_or(DayEndData{});
    }
    std::vector<PaperDecision> SavedDeck() const {
        return SavedState().paperDecisionData.value_or(RecordList<PaperDecision>{}).ToVector();
    }
    int SavedAchievement(Achievement achievement) const {
        for (const auto& entry : SavedState().achievementData) {
            if (entry.Achievement == achievement) return entry.Progress;
        }
        return -1;
    }

    static RequestForm* FrontForm() { return dynamic_cast<RequestForm*>(PaperDecisionManager::GetFrontPaper()); }
    static RequestReplyToast& Reply() { return *RequestReplyToast::current; }
};
