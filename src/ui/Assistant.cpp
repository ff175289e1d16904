/*
 * Builds the assistant's record from fixed values, a fresh one on each call, so a caller may
 * change its own without affecting others.
 */
#include "ui/Assistant.h"

namespace Assistant {

UnitData Unit() {
    UnitData assistant;
    assistant.Name = "Silvia";
    assistant.Id = ID;
    assistant.ImageFileName = "npc0.png";
    assistant.HireCost = 0;
    assistant.Class = UnitClass::Mage;
    assistant.Level = 9;
    assistant.Affinities = {Affinity{AffinityType::Fire, 3}, Affinity{AffinityType::Water, 3}};
    assistant.Potential = 3;
    assistant.Motivation = 5;
    return assistant;
}

} // namespace Assistant
