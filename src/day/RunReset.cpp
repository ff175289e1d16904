/*
 * Starts a new run: it wipes the current save, applies the perks bought for the next run, empties
 * the list views and moves on to the first day. ResetGame checks its input at once, then hands the
 * work to a routine that waits for the decision papers to clear before it touches the save.
 * GetStarterUnit is the one table that tells unit perks from the rest, and both the party-size
 * check and the granting of units rely on it.
 */
#include "day/DayCycle.h"

#include <algorithm>

#include "cards/PaperDecisionManager.h"
#include "core/LoadUtility.h"
#include "core/SaveUtility.h"
#include "platform/GameError.h"
#include "platform/Log.h"
#include "quests/QuestListPopup.h"
#include "quests/QuestUnitList.h"
#include "records/RuleSettings.h"
#include "units/UnitsListPopup.h"

namespace {
UnitData Starter(const char* name, const char* id, const char* image, UnitClass unitClass, Affinity first,
                 Affinity second, Trait trait) {
    UnitData unit;
    unit.Id = id;
    unit.Name = name;
    unit.Class = unitClass;
    unit.Traits = {trait};
    unit.ImageFileName = image;
    unit.Level = 1;
    unit.Affinities = {first, second};
    unit.Potential = 3;
    unit.HireCost = 0;
    return unit;
}

// A perk listed twice counts twice, matching the loop in ResetGameRoutine, which adds a unit for
// each entry.
int CountStarters(const std::vector<NGPStoreItem>& perks) {
    return static_cast<int>(std::ranges::count_if(perks, [](NGPStoreItem perk) { return DayCycle::GetStarterUnit(perk).has_value(); }));
}

// Takes the perks by value so that they live in the coroutine's frame across the wait. A co_await
// added after the wipe would split the work over several frames and let a half-built run be seen.
Routine ResetGameRoutine(std::optional<std::vector<NGPStoreItem>> ngpItems, int leftOverAP) {
    const RoutineHandle clearing = PaperDecisionManager::ClearPaperDecisiions();
    const auto cleared = [clearing] { return !clearing.IsRunning(); };
    co_await Until(cleared);

    // From the wipe to the first day's transition everything happens in this one frame, so the
    // save file holds either the ended run (and the store still to visit) or the new run whole.
    SaveUtility::ResetGame();
    // No value skips perks and gold alike; an empty list still stores an empty purchase and pays
    // out the leftover points.
    if (ngpItems) {
        SaveUtility::SaveNGPBoughtItems(*ngpItems);
        SaveUtility::AddGoldToSave(leftOverAP * Rules().LEFTOVER_POINT_GOLD);
        for (const NGPStoreItem perk : *ngpItems) {
            if (auto starter = DayCycle::GetStarterUnit(perk)) SaveUtility::AddUnitToSave(*starter);
            if (perk == NGPStoreItem::UnitSlot3) SaveUtility::AddUnitCapacity(Rules().PERK_UNIT_SLOT_3);
            if (perk == NGPStoreItem::UnitSlot6) SaveUtility::AddUnitCapacity(Rules().PERK_UNIT_SLOT_6);
            if (perk == NGPStoreItem::UnitSlot9) SaveUtility::AddUnitCapacity(Rules().PERK_UNIT_SLOT_9);
        }
        // A full party of the four starters gets a place to spare.
        if (LoadUtility::GetUnitCount() == DayCycle::MAX_STARTERS) SaveUtility::AddUnitCapacity(1);
    }
    UnitsListPopup::ClearScrollView();
    QuestUnitList::ClearScrollView();
    QuestListPopup::ClearScrollView();
    DayCycle::TransitionToNextDay();
}
} // namespace

// Returns no value for perks that grant no unit, such as the slot perks, so callers can pass any
// perk.
std::optional<UnitData> DayCycle::GetStarterUnit(NGPStoreItem perk) {
    using A = AffinityType;
    switch (perk) {
    case NGPStoreItem::UnitWarrior:
        return Starter("Lancelot", "NGPWARRIOR", "male1001.png", UnitClass::Warrior, {A::Fire, 5}, {A::Earth, 5}, Trait::Strong);
    case NGPStoreItem::UnitArcher:
        return Starter("Artemis", "NGPARCHER", "female1001.png", UnitClass::Archer, {A::Water, 5}, {A::Earth, 5},
                       Trait::TeamPlayer);
    case NGPStoreItem::UnitMage:
        return Starter("Lucy", "NGPMAGE1", "female1002.png", UnitClass::Mage, {A::Fire, 5}, {A::Water, 5}, Trait::Cheerful);
    case NGPStoreItem::UnitRogue:
        return Starter("Akatsuki", "NGPROGUE", "female1003.png", UnitClass::Rogue, {A::Fire, 5}, {A::Earth, 5},
                       Trait::LoneWolf);
    default:
        return std::nullopt;
    }
}

// Both checks run before the routine starts, so their errors reach the caller directly.
RoutineHandle DayCycle::ResetGame(std::optional<std::vector<NGPStoreItem>> ngpItems, int leftOverAP) {
    // Refused before anything is wiped: the ended run and its store stay as they were.
    if (ngpItems && CountStarters(*ngpItems) > static_cast<int>(MAX_STARTERS)) {
        throw GameError("NG+ exceeds max unit count of 4");
    }
    if (leftOverAP < 0) throw GameError("Unspent points less than 0: " + std::to_string(leftOverAP));
    return Routines::Start(ResetGameRoutine(std::move(ngpItems), leftOverAP));
}

// With transitionDay false only the save is wiped, and no new day begins.
void DayCycle::HardReset(bool transitionDay) {
    SaveUtility::HardResetGame();
    if (transitionDay) ResetGame(std::nullopt, 0);
}
