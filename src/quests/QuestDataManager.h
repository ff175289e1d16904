#pragma once
#include <array>
#include <string>

#include "platform/Manager.h"
#include "records/QuestData.h"

// Draws the quests of a day's deck: title, difficulty, duration, the classes and elements a party
// must bring, the party size and the rewards. It reads the day, the quests under way (for their
// titles) and the New Game Plus perks of the run, and keeps no state of its own.
class QuestDataManager : public Manager<QuestDataManager> {
public:
    QuestDataManager() = default;

    // The titles a quest can carry; a title already under way is not offered again.
    static const std::array<std::string, 30> JOB_NAMES;
    // The title when every one of the others is under way, followed by 4 to 8 random letters.
    static constexpr const char* FALLBACK_JOB_NAME = "Defeat the evil mage ";

    // A new quest for the current day, not yet under way.
    static QuestData GenerateRandomQuestData();
    // The gold a quest of that duration and difficulty pays on the current day.
    static int GetRewardGold(int timeToComplete, int difficulty);
    // The experience each adventurer of a successful party gains: time + difficulty + day / 3.
    static int GetRewardExp(int timeToComplete, int difficulty);
    // The factor GetRewardGold applies: duration, difficulty, guild level and the gold perks.
    static float GetGoldRewardMultiplier(int timeToComplete, int difficulty);
};
