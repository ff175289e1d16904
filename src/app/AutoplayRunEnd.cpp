/*
 * Takes the simulated player from a game over to the first card of the next run.
 * PlayThroughGameOver taps through the closing screens, then either lets the run go on after a
 * second chance or, with the store open, stops there or hands over to Shop. Shop reaches the new
 * run through the store's own buttons, while StartRunWithPerks calls the reset directly. Both
 * compare a save from before the reset with one from after it, and a broken expectation is thrown
 * as AutoplayFailure.
 */
#include <algorithm>
#include <ostream>

#include "app/Autoplay.h"
#include "app/Game.h"
#include "app/HeadlessDriver.h"
#include "app/StateInvariants.h"
#include "cards/PaperDecisionManager.h"
#include "core/LoadUtility.h"
#include "day/DayCycle.h"
#include "day/GameOver.h"
#include "platform/Scene.h"
#include "platform/Time.h"
#include "progression/AchievementQueries.h"
#include "progression/NewGamePlusPopup.h"
#include "ui/Cutscene.h"
#include "ui/FadeTransition.h"
#include "ui/ToastMessage.h"

// The simulated player through the end of a run: the game over's dialogue, the store and the
// first day of the next run.
namespace {
// The longest the game over, the quotation and the store's introduction may take together.
constexpr double LONGEST_GAME_OVER = 120.0;

int GameOvers() { return AchievementQueries::GetAchievementProgress(Achievement::GameOversCount); }
} // namespace

void Autoplay::PlayThroughGameOver(int day) {
    // Read before any tap, because both endings are checked against it: a second chance must leave
    // the count as it was, and the store must find it exactly one higher.
    const int gameOversBefore = GameOvers();
    RunUntil(
        [&] {
            // Two things end the wait: the store is open, or the game-over screen is gone and
            // night has fallen, which is the second chance. The test after the wait tells them
            // apart by the store alone.
            if (NewGamePlusPopup::IsActive()) return true;
            if (!GameOver::IsShown() && NightHasFallen(day)) return true;
            // The assistant's own lines on the game-over screen; her dialogue scenes are read
            // as every interruption is.
            if (!Cutscene::IsActive() && PartShown("GameOver.continueButton")) driver_.Tap("GameOver.continueButton");
            // The run's summary, read at a glance.
            if (PartShown("GameOver.summaryContinueButton")) driver_.Tap("GameOver.summaryContinueButton");
            return false;
        },
        LONGEST_GAME_OVER, "the end of the game over on day " + std::to_string(day));

    if (!NewGamePlusPopup::IsActive()) {
        // The emergency fund: the run goes on with the next day.
        deckDealt_ = false;
        Frames(1);
        const GameData saved = Saved();
        if (!saved.gameOverChanceUsed) throw AutoplayFailure("day " + std::to_string(day) + ": a second chance left the chance unused");
        if (GameOvers() != gameOversBefore) throw AutoplayFailure("day " + std::to_string(day) + ": a second chance counted a game over");
        out_ << "day " << day << " second chance: gold " << LoadUtility::GetGold() << std::endl;
        CheckState("the second chance of day " + std::to_string(day));
        return;
    }

    const GameData saved = Saved();
    if (!saved.newGamePlusStore) throw AutoplayFailure("run " + std::to_string(run_) + ": the store opened but a restart would skip it");
    // A game over counted twice fails as surely as one not counted, and the message gives the
    // difference.
    if (GameOvers() != gameOversBefore + 1) {
        throw AutoplayFailure("run " + std::to_string(run_) + ": the game over was counted " +
                              std::to_string(GameOvers() - gameOversBefore) + " times");
    }
    out_ << "run " << run_ << " ended on day " << day << std::endl;
    // The watcher is optional, and is told before the choice below, so it hears of the end whether
    // or not the player goes on to the store.
    if (watch_.runEnded) watch_.runEnded(day);
    // Here the player returns with the store unvisited, and `runOver_` records that the run is
    // finished.
    if (endAtGameOver_) {
        runOver_ = true;
        return;
    }
    Shop();
}

// The first wait lets the guild come up fully, so that `ended` is the save of a guild in play; the
// second waits for the guild made by the reset. `run_` is not raised, unlike in Shop, so this
// start keeps the current run's number.
void Autoplay::StartRunWithPerks() {
    RunUntil([this] { return FrontCardReady(); }, LONGEST_GAME_OVER, "the first card of the guild");
    const GameData ended = Saved();
    // As the store does on leaving it: the run reset with the perks.
    DayCycle::ResetGame(perks_, 0);
    RunUntil([this] { return FrontCardReady(); }, LONGEST_GAME_OVER, "the first card of the run with perks");
    const GameData next = Saved();
    // Faults are gathered before anything is thrown, so one failure names them together, separated
    // by "; ".
    std::vector<std::string> faults = RunResetFaults(ended, next);
    if (next.day != 1) faults.push_back("the run begins on day " + std::to_string(next.day));
    // A save without a list of bought items counts as an empty list, so it matches when no perks
    // were asked for. The lists are compared in order: the same perks in another order are a
    // fault.
    if (next.ngpBoughtItems.value_or(std::vector<NGPStoreItem>{}) != perks_) faults.push_back("the perks were not bought");
    if (!faults.empty()) {
        std::string text;
        for (const auto& fault : faults) text += (text.empty() ? "" : "; ") + fault;
        throw AutoplayFailure("the start of the run with perks: " + text);
    }
    deckDealt_ = false;
    placesBeyondTheGuild_ = 0;
    out_ << "run " << run_ << " begins: gold " << next.gold << " roster " << next.units.size()
         << " capacity " << next.unitCapacity << " perks " << (perks_.empty() ? "none" : GetNGPStoreItemNames(perks_)) << std::endl;
}

void Autoplay::Shop() {
    // PlayThroughGameOver comes here only after NewGamePlusPopup::IsActive() was true, and
    // `current` is dereferenced on that ground.
    NewGamePlusPopup& store = *NewGamePlusPopup::current;
    RunUntil([&] { return store.closeButtonIsActive && !FadeTransition::IsFadeInProgress(); }, LONGEST_GAME_OVER,
             "the store to open");
    // Taken before the first purchase, as the state that the new run's save is compared with.
    const GameData ended = Saved();

    std::string bought;
    for (const NGPRow* row : store.Rows()) {
        // The points are read again for each row, so whatever a purchase has used up is no longer
        // counted for the rows after it. Without named perks, each unlocked row that the points
        // still cover is bought, in the store's order.
        if (row->IsLocked() || row->itemInfo.Cost > store.GetAchievementPoints()) continue;
        // Perks named for every run are the only ones bought, where the store sells them.
        if (!perks_.empty() && std::ranges::find(perks_, row->itemInfo.Item) == perks_.end()) continue;
        driver_.Tap("NewGamePlusPopup.row." + GetNGPStoreItemEnumName(row->itemInfo.Item));
        ThrowOnGameError();
        // The tick is the proof that the tap bought something; without this check a missed tap
        // would only show as a perk absent from the next run.
        if (!row->IsTicked()) throw AutoplayFailure("the store did not take " + GetNGPStoreItemEnumName(row->itemInfo.Item));
        bought += (bought.empty() ? "" : ",") + GetNGPStoreItemEnumName(row->itemInfo.Item);
    }
    driver_.Tap("NewGamePlusPopup.closeButton");
    ThrowOnGameError();
    RunUntil([this] { return FrontCardReady(); }, LONGEST_GAME_OVER, "the first card of the next run");

    const GameData next = Saved();
    std::vector<std::string> faults = RunResetFaults(ended, next);
    if (next.day != 1) faults.push_back("the new run begins on day " + std::to_string(next.day));
    if (!faults.empty()) {
        std::string text;
        for (const auto& fault : faults) text += (text.empty() ? "" : "; ") + fault;
        throw AutoplayFailure("the run reset after run " + std::to_string(run_) + ": " + text);
    }
    // Raised only after the checks, so that a failed reset is reported under the number of the run
    // that ended.
    ++run_;
    deckDealt_ = false;
    placesBeyondTheGuild_ = 0;
    out_ << "run " << run_ << " begins: gold " << next.gold << " roster " << next.units.size()
         << " capacity " << next.unitCapacity << " perks " << (bought.empty() ? "none" : bought) << std::endl;
}
