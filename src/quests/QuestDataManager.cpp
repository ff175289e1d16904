/*
 * Draws a random quest for the current day and works out what it pays. GenerateRandomQuestData
 * goes from title and difficulty to classes, elements, duration and party limit, and ends with the
 * rewards, because each later step uses values settled earlier. The day raises the demands and the
 * pay alike, while bought perks can fix the party limit and raise the gold. Nothing is stored
 * between calls: day, quests in progress and perks are read from LoadUtility as they are needed.
 */
#include "quests/QuestDataManager.h"

#include <algorithm>
#include <cmath>
#include <optional>
#include <utility>
#include <vector>

#include "core/GameLimits.h"
#include "core/LoadUtility.h"
#include "platform/Random.h"
#include "progression/Objective.h"
#include "records/NGPStoreItem.h"
#include "records/RuleSettings.h"

// The size in the type must match the number of titles: an extra one would not compile, and a
// missing one would leave an empty title that could be drawn.
const std::array<std::string, 30> QuestDataManager::JOB_NAMES = {
    "Slay the dragon",
    "Rescue the princess",
    "Find the lost artifact",
    "Clear the dungeon",
    "Hunt the goblin king",
    "Retrieve stolen goods",
    "Explore the forbidden forest",
    "Investigate the haunted mansion",
    "Survive the wilderness",
    "Deliver the secret message",
    "Defeat the warlock",
    "Escort the VIP",
    "Retrieve the ancient scroll",
    "Retrieve the golden idol",
    "Investigate the strange phenomenon",
    "Capture the bandit leader",
    "Solve the cryptic riddle",
    "Find the hidden treasure",
    "Eliminate the rogue mage",
    "Protect the village",
    "Uncover the secret society",
    "Track down the elusive thief",
    "Exterminate the giant spiders",
    "Discover the ancient ruins",
    "Gather rare ingredients",
    "Recover the stolen artifact",
    "Rescue the captured villagers",
    "Confront the dark sorcerer",
    "Unmask the traitor",
    "Locate the missing explorer",
};

namespace {

// Having no list of perks counts as not owning the perk.
bool HasPerk(const std::optional<std::vector<NGPStoreItem>>& perks, NGPStoreItem perk) {
    return perks && std::find(perks->begin(), perks->end(), perk) != perks->end();
}

// Works on a copy of the titles and strikes out those of quests in progress, so each remaining
// title is equally likely.
std::string DrawJobName() {
    std::vector<std::string> free(QuestDataManager::JOB_NAMES.begin(), QuestDataManager::JOB_NAMES.end());
    for (const QuestData& quest : LoadUtility::GetQuestsInProgress()) std::erase(free, quest.JobName);
    // The upper bound of Range is exclusive, so the draw is a valid index; the list must not be
    // empty for that to hold.
    if (!free.empty()) return free[static_cast<std::size_t>(Random::Range(0, static_cast<int>(free.size())))];

    const int length = Random::Range(4, 9);
    std::string name = QuestDataManager::FALLBACK_JOB_NAME;
    for (int i = 0; i < length; ++i) name.push_back(static_cast<char>('a' + Random::Range(0, 26)));
    return name;
}

// Early days ask for fewer classes: none on the first two days, then at most one, two and three,
// and from day 16 as many as the difficulty allows.
int CapClassRequirements(int count, int day) {
    if (day <= 2) return 0;
    if (day <= 6) return std::min(count, 1);
    // A count of 3 on day 8 becomes 2, while a count of 1 stays 1: the cap lowers but never
    // raises.
    if (day <= 10) return std::min(count, 2);
    if (day <= 15) return std::min(count, 3);
    return count;
}

// Which classes the party must bring: Warrior, Archer, Mage, Rogue, `count` of them.
std::array<bool, 4> DrawClassRequirements(int count) {
    std::array<bool, 4> required{};
    // The counter moves on only when a new class is marked, and a repeat is drawn again. The count
    // must therefore be at most 4, or the loop would never end.
    for (int set = 0; set < count;) {
        const auto index = static_cast<std::size_t>(Random::Range(0, 4));
        if (required[index]) continue;
        required[index] = true;
        ++set;
    }
    return required;
}

struct ElementRequirements {
    int Earth = 0;
    int Water = 0;
    int Fire = 0;
};

// One or two elements; the later the day and the harder the quest, the more points pile onto
// them. The two counters land on the three elements in a random order, so one element is free.
ElementRequirements DrawElementRequirements(int day, int difficulty) {
    std::array<int, 2> counters = {Random::Range(0, 2), Random::Range(0, 2)};
    // Both counters can start at 0, in which case one of them is set to 1, so a quest asks for at
    // least one element point.
    if (counters[0] == 0 && counters[1] == 0) counters[static_cast<std::size_t>(Random::Range(0, 2))] = 1;

    // The division drops the remainder: day 7 at difficulty 2 gives 2 * 2 = 4 extra points, and
    // the first two days give none.
    const int extraPoints = (day / 3) * difficulty;
    for (int i = 0; i < extraPoints; ++i) counters[static_cast<std::size_t>(Random::Range(0, 2))] += 1;

    std::vector<std::pair<int, int>> keyed;  // (key, value)
    // Shuffles by random keys. Counters 3 and 2 with keys 40, 10 and 70 sort to 2, 3, 0, which
    // means Earth 2, Water 3 and Fire 0.
    for (int value : {counters[0], counters[1], 0}) keyed.emplace_back(Random::Range(0, 100), value);
    // A stable sort keeps equal keys in the order drawn, so the same draws give the same quest
    // with any standard library.
    std::stable_sort(keyed.begin(), keyed.end(), [](const auto& a, const auto& b) { return a.first < b.first; });
    return ElementRequirements{keyed[0].second, keyed[1].second, keyed[2].second};
}

}  // namespace

// The steps take their numbers from one random sequence, so adding, removing or reordering a draw
// changes everything drawn after it.
QuestData QuestDataManager::GenerateRandomQuestData() {
    const int day = DayWithinLimits(LoadUtility::GetDay());
    QuestData quest;
    quest.JobName = DrawJobName();
    quest.Difficulty = Random::Range(Rules().QUEST_DIFFICULTY_MIN, Rules().QUEST_DIFFICULTY_MAX);

    // Difficulty 1 draws 0 to 2 classes, 2 draws 1 to 3, and 3 draws 2 to 4, before the day's cap
    // is applied.
    int classCount = Random::Range(std::max(quest.Difficulty - 1, 0), quest.Difficulty + 2);
    classCount = CapClassRequirements(classCount, day);
    const auto classes = DrawClassRequirements(classCount);
    quest.ReqWarrior = classes[0];
    quest.ReqArcher = classes[1];
    quest.ReqMage = classes[2];
    quest.ReqRogue = classes[3];

    const auto elements = DrawElementRequirements(day, quest.Difficulty);
    quest.ReqEarth = elements.Earth;
    quest.ReqWater = elements.Water;
    quest.ReqFire = elements.Fire;

    quest.Time = Random::Range(Rules().QUEST_TIME_MIN, Rules().QUEST_TIME_MAX);
    // Starting from the capped class count keeps the limit from falling below the number of
    // classes the party must bring; the most it can be is 4.
    quest.PartyLimit = Random::Range(classCount, 5);
    // The limit is drawn even when the perk fixes it, so the perk changes no later draw.
    if (HasPerk(LoadUtility::GetNGPBoughtItems(), NGPStoreItem::QuestSlots)) quest.PartyLimit = 4;

    quest.RewardGold = GetRewardGold(quest.Time, quest.Difficulty);
    quest.RewardExp = GetRewardExp(quest.Time, quest.Difficulty);
    return quest;
}

// The day's share is rounded down: at one point per 3 days, a quest of 2 days and difficulty 3 on
// day 10 gives 2 + 3 + 3 = 8.
int QuestDataManager::GetRewardExp(int timeToComplete, int difficulty) {
    return timeToComplete + difficulty + DayWithinLimits(LoadUtility::GetDay()) / Rules().QUEST_EXP_DAYS_PER_POINT;
}

// Bonuses are added to the duration's factor, not multiplied with it: a factor of 1.5 with bonuses
// of 0.2 and 0.1 gives 1.8, not 1.98. Durations other than 2 and 3 days start from 1.
float QuestDataManager::GetGoldRewardMultiplier(int timeToComplete, int difficulty) {
    float multiplier = timeToComplete == 2   ? Rules().QUEST_GOLD_TWO_DAYS_FACTOR
                       : timeToComplete == 3 ? Rules().QUEST_GOLD_THREE_DAYS_FACTOR
                                             : 1.0f;
    if (difficulty == 2) multiplier += Rules().QUEST_GOLD_DIFFICULTY_2_BONUS;
    if (difficulty == 3) multiplier += Rules().QUEST_GOLD_DIFFICULTY_3_BONUS;
    multiplier += Objective::GetQuestGoldBonusMultiplier();
    if (const auto perks = LoadUtility::GetNGPBoughtItems()) {
        // The two perks are checked separately, so a run that owns both gets both bonuses.
        if (HasPerk(perks, NGPStoreItem::QuestGold10)) multiplier += Rules().PERK_QUEST_GOLD_10;
        if (HasPerk(perks, NGPStoreItem::QuestGold25)) multiplier += Rules().PERK_QUEST_GOLD_25;
    }
    return multiplier;
}

int QuestDataManager::GetRewardGold(int timeToComplete, int difficulty) {
    const int base = Rules().QUEST_GOLD_PER_DAY * DayWithinLimits(LoadUtility::GetDay()) + Rules().QUEST_GOLD_BASE;
    const int upper = static_cast<int>(static_cast<float>(base) * Rules().QUEST_GOLD_SPREAD);
    // The upper bound is not drawn: a base of 100 with a spread of 1.5 gives 100 to 149. This uses
    // up a random number, so two calls with the same arguments can pay differently.
    const int gold = Random::Range(base, upper);
    // At a multiplier of 1.25, a draw of 102 gives 127.5 and pays 128, while 106 gives 132.5 and
    // pays 132.
    const float reward = static_cast<float>(gold) * GetGoldRewardMultiplier(timeToComplete, difficulty);
    // Halves go to the even neighbour (the default rounding mode).
    return static_cast<int>(std::lrint(reward));
}
