#pragma once
#include <cstddef>
#include <optional>
#include <string>
#include <vector>

#include "records/QuestData.h"

// A guild's adventurer of a test's own making, by number, and a quest that comes home the next
// morning with a party of them: what the tests of the quests' return start from.
inline std::string TravellerId(int i) { return "HOME000" + std::to_string(i); }

inline QuestData Journey(const std::string& name, bool success, const std::vector<int>& party, int gold, int exp) {
    QuestData quest;
    quest.JobName = name;
    quest.RewardGold = gold;
    quest.RewardExp = exp;
    quest.PartyLimit = 4;
    quest.Difficulty = 2;
    quest.Time = 3;
    quest.DaysElapsed = 3;
    quest.SuccessChance = 45;
    quest.IsSuccessful = success;
    std::optional<std::string>* slots[] = {&quest.Unit1Id, &quest.Unit2Id, &quest.Unit3Id, &quest.Unit4Id};
    for (std::size_t k = 0; k < party.size(); ++k) *slots[k] = TravellerId(party[k]);
    return quest;
}
