#pragma once
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "../app/TestGame.h"
#include "cards/PaperDecisionManager.h"
#include "core/FileDataHandler.h"
#include "core/LoadUtility.h"
#include "quests/Quest.h"
#include "quests/QuestSwipeManager.h"
#include "quests/QuestUnitList.h"
#include "quests/QuestUnitRow.h"
#include "records/Achievement.h"
#include "records/PaperDecision.h"

// The running game, headless and seeded, on a save holding a guild past the tutorial with a
// known roster, quests under way and deck: parties are made with the driver's synthetic taps
// on the quest card and the party screen, and the save file is checked afterwards.
class PartyGameFixture : public TestGame {
protected:
    struct Guild {
        std::vector<UnitData> roster = {};
        std::vector<PaperDecision> deck = {};
        std::vector<QuestData> questsInProgress = {};
        int gold = 800;
        int day = 5;
    };

    void StartWith(const Guild& guild) {
        GameData data;
        data.tutorialComplete = true;
        data.day = guild.day;
        data.dailyBonusRewarded = true;
        data.gold = guild.gold;
        data.unitCapacity = 10;
        data.units = guild.roster;
        data.questsInProgress = guild.questsInProgress;
        data.achievementData = NewAchievementList();
        data.paperDecisionData = guild.deck;
        FileDataHandler(dir, "data.game", SCRAMBLE_SAVE_BY_DEFAULT).Save(data);
        Start();
        Run(1.5); // the opening curtain lifts and the deck is on the board
    }

    // A two-day quest of difficulty 2 for up to three, asking for a Mage, Earth 2 and Fire 3.
    static QuestData MageQuest(const std::string& title = "Defeat the warlock") {
        QuestData quest;
        quest.JobName = title;
        quest.RewardGold = 300;
        quest.RewardExp = 6;
        quest.PartyLimit = 3;
        quest.Difficulty = 2;
        quest.Time = 2;
        quest.ReqMage = true;
        quest.ReqEarth = 2;
        quest.ReqFire = 3;
        return quest;
    }

    static UnitData Hero(const std::string& id, const std::string& name, UnitClass unitClass,
                         std::vector<Affinity> affinities, int motivation = 4, std::vector<Trait> traits = {}) {
        UnitData unit;
        unit.Id = id;
        unit.Name = name;
        unit.Class = unitClass;
        unit.Traits = std::move(traits);
        unit.ImageFileName = "female" + std::to_string(3 + id.size()) + ".png";
        unit.Level = 2;
        unit.Affinities = std::move(affinities);
        unit.Potential = 2;
        unit.Motivation = motivation;
        unit.HireCost = 150;
        return unit;
    }

    // A quest under way with this party.
    static QuestData Away(const std::string& title, std::vector<std::string> party, int partyLimit = 4) {
        QuestData quest = MageQuest(title);
        quest.PartyLimit = partyLimit;
        quest.DaysElapsed = 1;
        quest.SuccessChance = 60;
        std::optional<std::string>* slots[] = {&quest.Unit1Id, &quest.Unit2Id, &quest.Unit3Id, &quest.Unit4Id};
        for (std::size_t i = 0; i < party.size() && i < 4; ++i) *slots[i] = party[i];
        return quest;
    }

    static std::string Row(const std::string& id) { return QuestUnitRow::NameFor(id); }
    void TapRow(const std::string& id) { Tap(Row(id)); }
    bool Shown(const std::string& name) const { return !Widget(name).is_null(); }
    static Quest& Card() { return QuestSwipeManager::GetCurrentQuest(); }
    static QuestUnitList& Screen() { return *QuestUnitList::current; }

    // The identifiers of the rows, top to bottom.
    static std::vector<std::string> RowOrder() {
        std::vector<std::string> ids;
        for (const QuestUnitRow* row : Screen().Rows()) ids.push_back(row->GetUnitData().Id);
        return ids;
    }
    // The card's party, slot by slot ("" for an empty slot).
    static std::vector<std::string> CardSlots() {
        const QuestData quest = Card().GetQuestData(false, false);
        std::vector<std::string> ids;
        for (const auto* slot : {&quest.Unit1Id, &quest.Unit2Id, &quest.Unit3Id, &quest.Unit4Id}) {
            ids.push_back(slot->value_or(""));
        }
        return ids;
    }

    std::vector<QuestData> SavedQuestsInProgress() const { return SavedState().questsInProgress.ToVector(); }
    std::vector<PaperDecision> SavedDeck() const {
        return SavedState().paperDecisionData.value_or(RecordList<PaperDecision>{}).ToVector();
    }
};
