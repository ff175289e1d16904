#pragma once
#include <string>
#include <utility>
#include <vector>

#include "records/QuestData.h"
#include "records/UnitData.h"

// A quest asking for Fire only, and the adventurers its parties are made of.

// A two-day quest of difficulty 1 asking for a Fire total of 3, open to four, paying 100 gold
// and 3 experience.
inline QuestData FireQuest() {
    QuestData quest;
    quest.JobName = "Slay the dragon";
    quest.RewardGold = 100;
    quest.RewardExp = 3;
    quest.PartyLimit = 4;
    quest.Difficulty = 1;
    quest.Time = 2;
    quest.ReqFire = 3;
    return quest;
}

// An adventurer of level 1 named `name`, with identifier "ID" + name; motivation 2 has no
// effect on a quest.
inline UnitData Adventurer(const std::string& name, UnitClass unitClass, int motivation = 2,
                           std::vector<Trait> traits = {}, std::vector<Affinity> affinities = {}) {
    UnitData unit;
    unit.Id = "ID" + name;
    unit.Name = name;
    unit.Class = unitClass;
    unit.Motivation = motivation;
    unit.Traits = std::move(traits);
    unit.Affinities = std::move(affinities);
    unit.ImageFileName = "male3.png";
    unit.Level = 1;
    unit.Potential = 1;
    return unit;
}

// A Warrior who brings the Fire 3 the fire quest needs.
inline UnitData FireWarrior(const std::string& name, int motivation = 2, std::vector<Trait> traits = {}) {
    return Adventurer(name, UnitClass::Warrior, motivation, std::move(traits), {{AffinityType::Fire, 3}});
}
