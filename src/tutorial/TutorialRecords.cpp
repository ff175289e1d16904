/*
 * Builds the tutorial's fixed unit and quest, field by field, as fresh copies for each caller.
 */
#include "tutorial/TutorialRecords.h"

namespace TutorialRecords {

UnitData TutorialUnit() {
    UnitData unit;
    unit.Name = "Lance";
    unit.Id = TUTORIAL_UNIT_ID;
    unit.ImageFileName = "male12.png";
    unit.Class = UnitClass::Warrior;
    unit.HireCost = 100;
    unit.Level = 1;
    unit.Motivation = 5;
    unit.Affinities = {{AffinityType::Earth, 1}, {AffinityType::Fire, 2}};
    unit.Potential = 1;
    unit.Traits = {Trait::TeamPlayer};
    return unit;
}

QuestData TutorialQuest() {
    QuestData quest;
    quest.JobName = "Defeat wild boars";
    quest.RewardGold = 200;
    quest.RewardExp = 1;
    quest.PartyLimit = 1;
    quest.Difficulty = 1;
    quest.Time = 1;
    quest.DaysElapsed = 0;
    quest.ReqWarrior = true;
    quest.ReqFire = 1;
    // The shared id ties the quest to the unit above, whose Warrior class and Fire 2 cover the
    // quest's needs of a Warrior and Fire 1.
    quest.Unit1Id = TUTORIAL_UNIT_ID;
    quest.SuccessChance = 100;
    quest.IsSuccessful = true;
    return quest;
}

} // namespace TutorialRecords
