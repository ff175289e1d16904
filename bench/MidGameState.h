/*
 * Builds fixed game data from small index numbers and stores it through SaveUtility. Nothing here
 * is random, so an index gives the same record on each call, and Adventurer(i).Id can refer to a
 * roster member without a lookup. Build puts indices 0 to 19 on the roster, sends some of them on
 * quests and saves Deck, whose applicants use indices from 100 up to keep their ids apart from the
 * roster's. Build needs a running state layer; the other functions just return values.
 */
#pragma once
// A realistic state in the middle of a run: 20 adventurers, 4 quests under way, a dealt deck of
// 12 mixed cards, progress on every achievement, a guild level and owned perks. Built through
// the state layer itself, so it is exactly what the game would store.
#include <algorithm>
#include <string>
#include <vector>

#include "core/SaveBatch.h"
#include "core/SaveUtility.h"

namespace midgame {

inline UnitData Adventurer(int i) {
    static const char* const names[] = {"Aldric", "Brenna", "Cedric", "Dahlia", "Edmund", "Fiora", "Gareth",
                                        "Helena", "Ivor",   "Juno",   "Kieran", "Lysa",   "Magnus", "Nadia",
                                        "Osric",  "Petra",  "Quinn",  "Rowena", "Silas",  "Tamsin"};
    UnitData unit;
    unit.Id = "ADV" + std::to_string(10000 + i);
    unit.Name = names[i % 20];
    unit.Class = static_cast<UnitClass>(i % 4);
    // The two picks differ for any index from 0 up: they could match only if 6 * i + 3 were a
    // multiple of 42, but it is odd. Index 2 gives traits 2 and 17.
    unit.Traits = {static_cast<Trait>(i % 42), static_cast<Trait>((i * 7 + 3) % 42)};
    // The search keeps Restful from being listed twice when one of the picks above is already that
    // trait.
    if (i % 3 == 0 && std::ranges::find(unit.Traits, Trait::Restful) == unit.Traits.end()) {
        unit.Traits.push_back(Trait::Restful);
    }
    unit.ImageFileName = (i % 2 ? "female" : "male") + std::to_string(i % 17 + 1) + ".png";
    unit.Level = 1 + i % 9;
    unit.Experience = i % 5;
    unit.Affinities = {{AffinityType::Earth, 2 + i % 6}, {AffinityType::Water, 1 + i % 4}};
    unit.Potential = 1 + i % 3;
    unit.Motivation = 1 + i % 5;
    unit.Fatigued = i % 7 == 0;
    unit.HireCost = 120 + 15 * i;
    return unit;
}

inline QuestData Quest(int i, std::vector<std::string> party) {
    QuestData quest;
    quest.JobName = "Clear the \"Old Mill\" of goblins, part " + std::to_string(i);
    quest.RewardGold = 300 + 40 * i;
    quest.RewardExp = 4 + i;
    quest.PartyLimit = 4;
    quest.Difficulty = 1 + i % 4;
    quest.Time = 2 + i % 3;
    // 0 or 1, below the Time of 2 to 4, so no quest starts with its days used up.
    quest.DaysElapsed = i % 2;
    quest.ReqWarrior = i % 2 == 0;
    quest.ReqMage = i % 3 == 0;
    quest.ReqEarth = 3;
    quest.ReqFire = i;
    std::optional<std::string>* slots[] = {&quest.Unit1Id, &quest.Unit2Id, &quest.Unit3Id, &quest.Unit4Id};
    // Ids fill the slots in order; any past the fourth are dropped, and an empty party leaves the
    // slots at their defaults.
    for (size_t s = 0; s < party.size() && s < 4; ++s) *slots[s] = party[s];
    quest.SuccessChance = 55 + i;
    quest.IsSuccessful = i % 2 == 1;
    return quest;
}

inline std::vector<PaperDecision> Deck() {
    std::vector<PaperDecision> deck;
    for (int i = 0; i < 12; ++i) {
        // Card 0 must stay an applicant: SaveWithApplicantFront takes Deck().front() as the card
        // to hire.
        if (i % 3 == 0) {
            ResumeData resume;
            resume.UnitData = Adventurer(100 + i);
            resume.FakeTraits = {Trait::Fast};
            deck.emplace_back(resume);
        } else if (i % 3 == 1) {
            RequestData request;
            request.UnitDataId = Adventurer(i).Id;
            request.Text = "Guild master,\nmay I have \"a little\" gold for new boots?";
            request.RequirementType = RequestRequirementType::Gold;
            request.RequirementAmount = 50;
            request.AcceptResultType = RequestRewardType::MotivationUp;
            request.AcceptResultAmount = 2;
            request.RejectResultType = RequestRewardType::MotivationDown;
            request.RejectResultAmount = 1;
            deck.emplace_back(request);
        } else {
            deck.emplace_back(Quest(20 + i, {}));
        }
    }
    return deck;
}

// Fills the running state layer with the mid-game state (one write).
inline void Build() {
    // Named so that it lives until the function returns and spans each call below.
    SaveBatch batch;
    SaveUtility::SetTutorialComplete(true);
    SaveUtility::SaveDay(23);
    SaveUtility::SetGold(6400);
    SaveUtility::SaveUnitCapacity(24);
    for (int i = 0; i < 20; ++i) SaveUtility::AddUnitToSave(Adventurer(i));
    for (int q = 0; q < 4; ++q) {
        // The pairs are 0 and 1, 3 and 4, 6 and 7, 9 and 10. Adventurers 2, 5 and 8 stay at home,
        // which the gold request and the quest benchmark's party rely on.
        SaveUtility::AddQuestToQuestsInProgress(Quest(q, {Adventurer(q * 3).Id, Adventurer(q * 3 + 1).Id}));
    }
    SaveUtility::SavePaperDecisions(Deck());
    for (int a = 0; a < AchievementCount; ++a) {
        SaveUtility::AddValueToAchievementData(static_cast<Achievement>(a), 3 + 37 * a);
    }
    SaveUtility::SaveGuildData({4, 1, 3, {{ObjectiveType::HireUnit, 2}, {ObjectiveType::EarnGold, 1500}}});
    SaveUtility::SaveNGPBoughtItems({NGPStoreItem::MotivationPlus, NGPStoreItem::QuestGold10});
    SaveUtility::SaveDayEndData({240, 50, 0, 120, 0, 0, 600, false});
    SaveUtility::SetTreasureChestCooldown(2);
}

} // namespace midgame
