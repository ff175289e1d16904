/*
 * Changes the stored game state, commits each change, and tells a listener about achievement
 * checkpoints. An ordinary operation hands a small function to Transact, which runs it on the one
 * state held by DataPersistenceManager and then asks for a save. Whole-state replacements and
 * resets take another path: they raise a flag on the SaveUtility instance and ask for a save,
 * during which SaveData applies what was flagged. Records are tested for being writable before
 * they enter the state, and sums are worked out in 64 bits before being cut to the range of an
 * int. Both the SaveUtility instance and the persistence manager must exist before an operation
 * commits.
 */
#include "core/SaveUtility.h"

#include <algorithm>
#include <cstdint>
#include <limits>
#include <string>
#include <utility>

#include "core/DataPersistenceManager.h"
#include "core/GameLimits.h"
#include "core/GoldSum.h"
#include "core/LoadUtility.h"
#include "core/RosterQueries.h"
#include "platform/GameError.h"
#include "records/RecordJson.h"
#include "records/RuleSettings.h"

namespace {
// The top of the motivation scale; reaching it is also what ends fatigue.
constexpr int MAX_MOTIVATION = 5;

bool HasTrait(const UnitData& unit, Trait trait) {
    return std::ranges::find(unit.Traits, trait) != unit.Traits.end();
}

// No stored list of bought items counts as owning nothing.
bool OwnsPerk(NGPStoreItem item) {
    const auto owned = LoadUtility::GetNGPBoughtItems();
    return owned && std::ranges::find(*owned, item) != owned->end();
}

// Callers widen one operand to 64 bits before adding, so the sum itself cannot overflow and only
// the result is cut: 2147483647 + 1 arrives here as 2147483648 and comes back as 2147483647.
int ClampToInt(std::int64_t value) {
    return static_cast<int>(std::clamp<std::int64_t>(value, std::numeric_limits<int>::min(),
                                                      std::numeric_limits<int>::max()));
}

// With no treasure record stored yet, the counters start from a default one, and the first counter
// operation then stores it.
TreasureChestData StoredTreasure() { return LoadUtility::GetTreasureData().value_or(TreasureChestData{}); }

// A record is stored only once it is known to be writable (its texts are UTF-8): the thread
// that writes the file must never meet one that is not. Raises a GameError.
template <class T>
void CheckWritable(const T& record) {
    // The text produced is thrown away; the call is made only for the error it raises on a record
    // that cannot be written.
    ToCompactJson(record);
}

// A new list for the state: the records that stand as they stood stay the very same (see
// RecordList::Reusing); every other one must be writable.
template <class T>
RecordList<T> Reusing(const RecordList<T>& stored, std::vector<T> records) {
    return RecordList<T>::Reusing(stored, std::move(records), [](const T& record) { CheckWritable(record); });
}
} // namespace

// Raises instead of returning null, so callers use the result without a test of their own.
SaveUtility& SaveUtility::Current() {
    if (current == nullptr) throw GameError("The state writer does not exist");
    return *current;
}

// The order matters: both managers are checked first, then the change runs, then the save is asked
// for. An error raised by the change leaves this function before SaveGame, so nothing is
// committed. A change that merely returns early is still followed by a save.
template <class Change>
void SaveUtility::Transact(Change&& change) {
    // The state is changed where it lies, in the save-file manager, which the reader reads
    // too: a copy of the whole state for every operation would cost more than most changes.
    Current();
    DataPersistenceManager::CheckSetUp();  // a commit that cannot happen must change nothing
    change(DataPersistenceManager::current->gameData);
    DataPersistenceManager::SaveGame();
}

// The order decides what wins: a reset asked for together with a handed-over state works on that
// new state, and a full reset has the last word. Each flag is cleared once applied, so a later
// save does not repeat the request.
void SaveUtility::SaveData(GameData& data) {
    if (updateGameData) {
        // The state is moved out, so the gameData member holds something meaningful only while
        // updateGameData is set.
        data = std::move(gameData);
        updateGameData = false;
    }
    if (resetGame) {
        data.ResetGame();
        resetGame = false;
    }
    if (hardResetGame) {
        data.NewGame();
        hardResetGame = false;
    }
}

// The new state is parked in the instance and does not reach the manager's state until the save
// calls SaveData.
void SaveUtility::SaveGameData(GameData data) {
    auto& self = Current();
    self.gameData = std::move(data);
    self.updateGameData = true;
    DataPersistenceManager::SaveGame();
}

// --- The roster -------------------------------------------------------------------------

std::size_t SaveUtility::RosterIndex(const GameData& data, const std::string& id) {
    // Ids are compared from the front of the roster, so with duplicates the first one is found.
    const auto found = std::ranges::find(data.units, id, &UnitData::Id);
    return found == data.units.end() ? NOT_ON_ROSTER : static_cast<std::size_t>(found - data.units.begin());
}

void SaveUtility::AddUnitToSave(const UnitData& unit) {
    // Checked before the transaction starts, so a record that cannot be written raises while the
    // state is still untouched. The single-record saves below do the same.
    CheckWritable(unit);
    Transact([&](GameData& data) { data.units.push_back(unit); });
}

void SaveUtility::RemoveUnitFromSave(const UnitData& unit) {
    Transact([&](GameData& data) {
        const std::size_t index = RosterIndex(data, unit.Id);
        if (index != NOT_ON_ROSTER) data.units.Erase(index);
    });
}

void SaveUtility::UpdateUnitFromSave(const UnitData& unit) {
    Transact([&](GameData& data) {
        const std::size_t index = RosterIndex(data, unit.Id);
        // This leaves only the change, not the transaction: the unchanged roster is still saved,
        // and the unit is not checked for being writable.
        if (index == NOT_ON_ROSTER) return;
        CheckWritable(unit);
        data.units.Set(index, unit);
    });
}

// The level is a difference, not a target: a unit at level 3 given 2 ends at 5, and a negative
// number lowers it.
void SaveUtility::LeveUnitFromSave(UnitData unit, int level) {
    unit.Level = ClampToInt(std::int64_t{unit.Level} + level);
    UpdateUnitFromSave(unit);
}

// --- Motivation and fatigue -------------------------------------------------------------

UnitData SaveUtility::WithMotivationChange(UnitData unit, int value) {
    unit.Motivation = ClampToInt(std::int64_t{unit.Motivation} + value);
    // The raw sum is kept because unit.Motivation is overwritten in the branches below. With
    // motivation 4, a change of 3 gives 7, which is stored as 5 and ends fatigue; with motivation
    // 2, a change of -5 gives -3, which takes the branch for a fall to nothing.
    const int motivation = unit.Motivation;
    if (motivation >= MAX_MOTIVATION) {
        unit.Motivation = MAX_MOTIVATION;
        unit.Fatigued = false;
    } else if (motivation <= 0) {
        // The trait is tested before the perk, so a Resilient adventurer gets the trait's
        // motivation whether or not the perk is owned.
        if (HasTrait(unit, Trait::Resilient)) {
            unit.Motivation = Rules().TRAIT_RESILIENT_MOTIVATION;
            unit.Fatigued = false;
        } else {
            unit.Fatigued = true;
            unit.Motivation = OwnsPerk(NGPStoreItem::FatgiueRecovery) ? Rules().FATIGUE_RECOVERY_MOTIVATION
                                                                       : Rules().FATIGUED_MOTIVATION;
        }
    }
    // From 1 to 4 a fatigued adventurer stays fatigued until motivation reaches 5 again.
    return unit;
}

// Runs as separate transactions: the achievement counts are committed first and the adventurer
// last. A checkpoint listener called in between therefore still finds the old motivation in the
// state, and the counts are added even when the adventurer is not on the roster.
void SaveUtility::AddMotivationToUnit(UnitData unit, int value) {
    const std::int64_t old = unit.Motivation;
    const std::int64_t raised = old + value;

    // Only the part of the change that stays within 0 .. 5 counts towards the achievements.
    std::int64_t counted = value;
    // A sum of exactly 5 or 0 needs no cutting. From 4, a change of 3 gives 7 and counts as a gain
    // of 1; from 2, a change of -5 gives -3 and counts as a loss of 2.
    if (raised >= MAX_MOTIVATION + 1) {
        counted = MAX_MOTIVATION - old;
    } else if (raised < 0) {
        counted = -old;
    }
    if (value >= 1) {
        AddValueToAchievementData(Achievement::MotivationGained, ClampToInt(counted));
    } else {
        // Losses are counted as positive numbers, hence the sign change. A change of 0 also comes
        // here and adds 0.
        AddValueToAchievementData(Achievement::MotivationLoss, ClampToInt(-counted));
    }

    // The full change is passed, not the counted part, since WithMotivationChange does its own
    // limiting.
    const UnitData changed = WithMotivationChange(unit, value);
    // Every fall to nothing that leaves the adventurer fatigued counts.
    if (changed.Fatigued && ClampToInt(raised) <= 0) AddValueToAchievementData(Achievement::FatiguedCount, 1);
    UpdateUnitFromSave(changed);
}

void SaveUtility::AddMotivationToAllUnit(int value, bool motivationFromDayEnd) {
    // The roster as it was before the first change: each change below works on a copy of it.
    const LoadUtility::UnitsView units = LoadUtility::GetUnitsView();
    const auto away = RosterQueries::GetIdsOfUnitsInQuest();
    for (const auto& unit : *units) {
        // Adventurers on a quest are skipped entirely, so neither their motivation nor the
        // achievement counts move.
        if (std::ranges::find(away, unit.Id) != away.end()) continue;
        int change = value;
        // The bonus applies only to a gain at the day end; a loss, or a gain at another time, is
        // the same for a Restful adventurer as for the others.
        if (motivationFromDayEnd && value >= 1 && HasTrait(unit, Trait::Restful)) change = ClampToInt(std::int64_t{value} + Rules().TRAIT_RESTFUL_NIGHT_MOTIVATION);
        AddMotivationToUnit(unit, change);
    }
}

// --- Records and lists ------------------------------------------------------------------

void SaveUtility::SaveGuildData(const GuildData& guild) {
    CheckWritable(guild);
    Transact([&](GameData& data) { data.guildData = guild; });
}

void SaveUtility::AddToRunTally(int goldEarned, int questsWon) {
    if (goldEarned < 0 || questsWon < 0) throw GameError("A run's count less than 0");
    const auto guild = LoadUtility::GetGuildData();
    if (!guild) return;
    // Returns without a save when neither count would change, for example 50 gold earned and no
    // quest won while GoldEarned is not known.
    if (!(goldEarned > 0 && guild->GoldEarned) && !(questsWon > 0 && guild->QuestsWon)) return;
    Transact([&](GameData& data) {
        // The guild record was found present above and nothing in between changes the state, so it
        // can be dereferenced here.
        GuildData& record = *data.guildData;
        // The two counts are tested separately because one may be known while the other is not; an
        // unknown count stays unknown instead of starting at 0.
        if (record.GoldEarned) record.GoldEarned = GoldSum(*record.GoldEarned, goldEarned);
        if (record.QuestsWon) record.QuestsWon = GoldSum(*record.QuestsWon, questsWon);
    });
}

void SaveUtility::SaveDayEndData(const DayEndData& dayEnd) {
    CheckWritable(dayEnd);
    Transact([&](GameData& data) { data.dayEndData = dayEnd; });
}

void SaveUtility::SaveTreasureChestData(const TreasureChestData& treasure) {
    CheckWritable(treasure);
    Transact([&](GameData& data) { data.treasureChestData = treasure; });
}

void SaveUtility::SaveQuestCompleteTracker(const QuestCompleteTracker& tracker) {
    CheckWritable(tracker);
    Transact([&](GameData& data) { data.questCompleteTracker = tracker; });
}

void SaveUtility::ClearQuestCompleteTracker() {
    Transact([](GameData& data) { data.questCompleteTracker.reset(); });
}

void SaveUtility::SaveResumesData(const std::vector<ResumeData>& resumes) {
    // The new list is built and checked in full before it is assigned, so a record that cannot be
    // written raises with the old list still in place. The other list saves below that use Reusing
    // rely on the same order.
    Transact([&](GameData& data) { data.resumesData = Reusing(data.resumesData, resumes); });
}

void SaveUtility::SaveRequestsData(const std::vector<RequestData>& requests) {
    Transact([&](GameData& data) { data.requestsData = Reusing(data.requestsData, requests); });
}

void SaveUtility::SaveQuestsData(const std::vector<QuestData>& quests) {
    Transact([&](GameData& data) { data.questsData = Reusing(data.questsData, quests); });
}

void SaveUtility::SaveAchievementsData(const std::vector<AchievementData>& achievements) {
    Transact([&](GameData& data) { data.achievementData = Reusing(data.achievementData, achievements); });
}

void SaveUtility::SaveQuestsInProgress(const std::vector<QuestData>& quests) {
    Transact([&](GameData& data) { data.questsInProgress = Reusing(data.questsInProgress, quests); });
}

void SaveUtility::SaveNGPBoughtItems(const std::vector<NGPStoreItem>& items) {
    Transact([&](GameData& data) { data.ngpBoughtItems = items; });
}

// --- The deck ---------------------------------------------------------------------------

void SaveUtility::SavePaperDecisions(const std::optional<std::vector<PaperDecision>>& decisions) {
    Transact([&](GameData& data) {
        if (decisions) {
            // A decision takes the front card away or changes one: the others stay the same.
            data.paperDecisionData = Reusing(data.paperDecisionData.value_or(RecordList<PaperDecision>{}), *decisions);
        } else {
            data.paperDecisionData.reset();
        }
        // Set in the same transaction as the deck, so the two agree: true when no deck is stored,
        // false when one is. An empty deck still counts as a deck and gives false.
        data.paperDecisionDataPutAway = !decisions;
    });
}

void SaveUtility::UpdateFrontRequestDataWithInvestigatePurchased() {
    // This is a working copy, and front points into it; the stored deck changes only when the copy
    // is handed to SavePaperDecisions.
    auto deck = LoadUtility::GetPaperDecisionsData();
    ResumeData* front = nullptr;
    if (deck && !deck->empty()) front = std::get_if<ResumeData>(&deck->front());
    // The pointer stays null in three cases, which raise the same error: no deck, an empty deck,
    // and a front card of another type.
    if (front == nullptr) throw GameError("Unable to update request data due to incorrect type in save");
    front->InvestigatePurchased = true;
    SavePaperDecisions(deck);
}

// --- Achievements -----------------------------------------------------------------------

void SaveUtility::UpdateAchievementData(const AchievementData& achievement) {
    auto list = LoadUtility::GetAchievementsData();
    // An achievement that is not in the list is not added; the list is then saved as it was.
    if (auto it = std::ranges::find(list, achievement.Achievement, &AchievementData::Achievement); it != list.end()) {
        *it = achievement;
    }
    SaveAchievementsData(list);
}

void SaveUtility::AddValueToAchievementData(Achievement achievement, int value) {
    auto list = LoadUtility::GetAchievementsData();
    const auto result = AddValueToAchievement(list, achievement, value);
    // The helper works on the copied list and reports whether it is worth saving. The save comes
    // before the notification, so a listener that reads the progress finds the new value.
    if (result.Save) SaveAchievementsData(list);
    NotifyCheckPoints(achievement, result.ReachedCheckPoints);
}

void SaveUtility::SetValueToAchievementData(Achievement achievement, int value) {
    auto list = LoadUtility::GetAchievementsData();
    const auto result = SetValueToAchievement(list, achievement, value);
    if (result.Save) SaveAchievementsData(list);
    NotifyCheckPoints(achievement, result.ReachedCheckPoints);
}

void SaveUtility::NotifyCheckPoints(Achievement achievement, const std::vector<int>& checkPoints) {
    // A missing instance or listener is passed over quietly here, unlike in Current, because the
    // notification is optional.
    if (current == nullptr || !current->achievementCheckPointReached) return;
    // A copy, in case a listener replaces itself while being told.
    const auto listener = current->achievementCheckPointReached;
    for (const int checkPoint : checkPoints) listener(achievement, checkPoint);
}

// --- Quests in progress -----------------------------------------------------------------

void SaveUtility::AddQuestToQuestsInProgress(const QuestData& quest) {
    CheckWritable(quest);
    Transact([&](GameData& data) { data.questsInProgress.push_back(quest); });
}

void SaveUtility::RemoveQuestFromQuestsInProgress(const QuestData& quest) {
    // The quest under way that has the quest's first adventurer in its party.
    const auto ids = quest.GetUnitIds();
    Transact([&](GameData& data) {
        // Without this test, front() on an empty list would be undefined behaviour. With no
        // adventurers nothing is removed, though the save still follows.
        if (ids.empty()) return;
        const std::string& first = ids.front();
        const auto& quests = data.questsInProgress;
        const auto it = std::ranges::find_if(quests, [&](const QuestData& q) {
            // All four places are compared, because the adventurer who comes first in the given
            // quest may stand in another place of the stored one.
            return q.Unit1Id == first || q.Unit2Id == first || q.Unit3Id == first || q.Unit4Id == first;
        });
        if (it != quests.end()) data.questsInProgress.Erase(static_cast<std::size_t>(it - quests.begin()));
    });
}

void SaveUtility::IncrementQuestInProgressDay() {
    Transact([](GameData& data) {
        // The days are counted on a copy, which then replaces the stored list in one step.
        auto quests = data.questsInProgress.ToVector();
        for (auto& quest : quests) quest.DaysElapsed = ClampToInt(std::int64_t{quest.DaysElapsed} + 1);
        data.questsInProgress = std::move(quests);
    });
}

// --- Numbers ----------------------------------------------------------------------------

void SaveUtility::IncrementDayAndSave() {
    // The last reachable day is the last: the day's formulas are bounded by it.
    Transact([](GameData& data) {
        // On the last day the number stays as it is, but the save still takes place.
        if (data.day < MAX_DAY) ++data.day;
    });
}

void SaveUtility::SaveDay(int day) {
    Transact([&](GameData& data) { data.day = day; });
}

void SaveUtility::AddUnitCapacity(int value) {
    Transact([&](GameData& data) { data.unitCapacity = ClampToInt(std::int64_t{data.unitCapacity} + value); });
}

void SaveUtility::IncrementUnitCapcityBy5() { AddUnitCapacity(5); }

void SaveUtility::SaveUnitCapacity(int value) {
    Transact([&](GameData& data) { data.unitCapacity = value; });
}

void SaveUtility::SetGold(int value) {
    // Tested before the transaction, so a negative amount raises before either manager is touched.
    // Zero is allowed.
    if (value < 0) throw GameError("Gold less than 0");
    Transact([&](GameData& data) { data.gold = value; });
}

void SaveUtility::AddGoldToSave(int gold) {
    Transact([&](GameData& data) {
        const std::int64_t result = std::int64_t{data.gold} + gold;
        // The amount may be negative to spend gold. With 30 in store, -30 leaves 0 and is
        // accepted, while -50 gives -20 and raises before data.gold is assigned.
        if (result < 0) throw GameError("Gold less than 0");
        data.gold = ClampToInt(result);
    });
}

void SaveUtility::ResetDayEndData() {
    Transact([](GameData& data) { data.InitDayEndData(); });
}

// --- Treasure chest counters ------------------------------------------------------------

void SaveUtility::DecrementTreasureChestCooldown() {
    // The treasure counters are changed by reading the whole record, altering one field and
    // storing the record again, so its other fields keep their values.
    auto treasure = StoredTreasure();
    treasure.Cooldown = ClampToInt(std::int64_t{treasure.Cooldown} - 1);
    SaveTreasureChestData(treasure);
}

void SaveUtility::SetTreasureChestCooldown(int value) {
    auto treasure = StoredTreasure();
    treasure.Cooldown = value;
    SaveTreasureChestData(treasure);
}

void SaveUtility::IncrementTreasureChestDayCount() {
    auto treasure = StoredTreasure();
    treasure.RegularChestDayCount = ClampToInt(std::int64_t{treasure.RegularChestDayCount} + 1);
    SaveTreasureChestData(treasure);
}

void SaveUtility::ResetTreasureChestDayCount() {
    auto treasure = StoredTreasure();
    treasure.RegularChestDayCount = 0;
    SaveTreasureChestData(treasure);
}

// --- Flags ------------------------------------------------------------------------------

void SaveUtility::SaveNewGamePlusStore(bool value) {
    Transact([&](GameData& data) { data.newGamePlusStore = value; });
}

void SaveUtility::SetGameOverChanceUsed(bool value) {
    Transact([&](GameData& data) { data.gameOverChanceUsed = value; });
}

void SaveUtility::SetDailyBonusRewarded(bool value) {
    Transact([&](GameData& data) { data.dailyBonusRewarded = value; });
}

void SaveUtility::SetBonusSlotAvailable(bool value) {
    Transact([&](GameData& data) { data.bonusSlotAvailable = value; });
}

void SaveUtility::SetTutorialComplete(bool value) {
    Transact([&](GameData& data) { data.tutorialComplete = value; });
}

void SaveUtility::SetTutorialGameOverComplete(bool value) {
    Transact([&](GameData& data) { data.tutorialGameOverComplete = value; });
}

void SaveUtility::IncrementUnitSlotsBought() {
    Transact([](GameData& data) { data.unitSlotsBought = ClampToInt(std::int64_t{data.unitSlotsBought} + 1); });
}

void SaveUtility::SetUnitSlotsBought(int value) {
    Transact([&](GameData& data) { data.unitSlotsBought = value; });
}

// --- Resets -----------------------------------------------------------------------------

void SaveUtility::ResetGame() {
    // Nothing is reset at this point: the flag is raised first, and the save that follows has
    // SaveData carry out the reset. Saving before raising the flag would leave the reset waiting
    // for some later save.
    Current().resetGame = true;
    DataPersistenceManager::SaveGame();
}

void SaveUtility::HardResetGame() {
    Current().hardResetGame = true;
    DataPersistenceManager::SaveGame();
}
