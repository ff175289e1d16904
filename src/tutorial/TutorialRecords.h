#pragma once
#include "records/QuestData.h"
#include "records/UnitData.h"

// The two records the first day makes: Lance, the guild's first adventurer, hired free on the
// second practice card, and the boar hunt he is sent on, which always succeeds and is paid at
// the start of the second day.
namespace TutorialRecords {
inline constexpr const char* TUTORIAL_UNIT_ID = "TUTORIALUNIT";

UnitData TutorialUnit();
QuestData TutorialQuest();
} // namespace TutorialRecords
