#pragma once
#include <algorithm>
#include <optional>
#include <string>
#include <vector>

#include "../app/TestGame.h"
#include "core/FileDataHandler.h"
#include "core/LoadUtility.h"
#include "core/StoredText.h"
#include "day/PaperDecision.h"
#include "day/PaperDecisionManager.h"
#include "progression/Achievement.h"
#include "requests/RequestData.h"
#include "requests/RequestForm.h"
#include "requests/RequestReplyToast.h"

// The running game, headless and seeded, on a save holding a guild past the tutorial with a
// known roster, gold and deck: requests are answered with the driver's synthetic swipes and
// the save file is checked after each decision.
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
        data.units = ToCompactJson(guild.roster);
        data.questsInProgress = ToCompactJson(guild.questsInProgress);
        data.achievementData = ToCompactJson(NewAchievementList());
        data.dayEndData = ToCompactJson(guild.dayEnd);
        data.paperDecisionData = PaperDecisionsToText(guild.deck);
        FileDataHandler(dir, "data.game", SCRAMBLE_SAVE_BY_DEFAULT).Save(data);
        Start();
        // The opening curtain lifts and the deck is on the board.
        Run(1.5);
    }

    static RequestData Request(std::string unitId, std::string text, RequestRequirementType requirement,
                               int requirementAmount, RequestRewardType accept, int acceptAmount,
                               std::string acceptMessage, RequestRewardType reject, int rejectAmount,
                               std::string rejectMessage) {
        RequestData request;
        request.UnitDataId = std::move(unitId);
        request.Text = std::move(text);
        request.RequirementType = requirement;
        request.RequirementAmount = requirementAmount;
        request.AcceptResultType = accept;
        request.AcceptResultAmount = acceptAmount;
        request.AcceptMessage = std::move(acceptMessage);
        request.RejectResultType = reject;
        request.RejectResultAmount = rejectAmount;
        request.RejectMessage = std::move(rejectMessage);
        return request;
    }

    static UnitData Adventurer(const std::string& id, int motivation, std::vector<Trait> traits = {},
                               bool fatigued = false) {
        UnitData unit;
        unit.Id = id;
        unit.Name = "Brynn " + id;
        unit.Class = UnitClass::Warrior;
        unit.Traits = std::move(traits);
        unit.ImageFileName = "male" + std::to_string(3 + id.size()) + ".png";
        unit.Level = 2;
        unit.Affinities = {{AffinityType::Fire, 2}, {AffinityType::Earth, 1}};
        unit.Potential = 2;
        unit.Motivation = motivation;
        unit.Fatigued = fatigued;
        unit.HireCost = 150;
        return unit;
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

    std::vector<UnitData> SavedRoster() const { return ReadStoredList<UnitData>(SavedState().units); }
    std::optional<UnitData> SavedUnit(const std::string& id) const {
        for (const auto& unit : SavedRoster()) {
            if (unit.Id == id) return unit;
        }
        return std::nullopt;
    }
    DayEndData SavedDayEnd() const {
        return ReadStoredRecord<DayEndData>(SavedState().dayEndData).value_or(DayEndData{});
    }
    std::vector<PaperDecision> SavedDeck() const {
        return ReadStoredPaperDecisions(SavedState().paperDecisionData).value_or(std::vector<PaperDecision>{});
    }
    int SavedAchievement(Achievement achievement) const {
        for (const auto& entry : ReadStoredList<AchievementData>(SavedState().achievementData)) {
            if (entry.Achievement == achievement) return entry.Progress;
        }
        return -1;
    }

    static RequestForm* FrontForm() { return dynamic_cast<RequestForm*>(PaperDecisionManager::GetFrontPaper()); }
    static RequestReplyToast& Reply() { return *RequestReplyToast::current; }
};
