#include "core/GameStartManager.h"

#include "core/DataPersistenceManager.h"
#include "core/Header.h"
#include "core/LoadUtility.h"
#include "core/SaveUtility.h"
#include "day/FadeTransition.h"
#include "day/PaperDecisionManager.h"
#include "progression/Objective.h"
#include "progression/TreasureChest.h"
#include "quests/QuestUnitList.h"
#include "ui/BackgroundMusic.h"
#include "ui/SettingsPopup.h"
#include "ui/SoundEffect.h"

namespace {
// The full reset without a day change (UtilGeneral::HardReset(false) once the run reset
// exists): the saved state becomes a brand-new game, day 1 and 1000 gold, achievements and
// tutorial flags cleared, and is written.
void HardResetWithoutTransition() { SaveUtility::HardResetGame(); }
} // namespace

void GameStartManager::Start() {
    // The state is loaded before anything reads it.
    DataPersistenceManager::SetupDataPersistenceManager();
    SettingsPopup::InitialPrefSetup();

    // A player who never finished the tutorial starts from a brand-new game on every launch,
    // achievements and tutorial flags included.
    if (!LoadUtility::GetTutorialComplete()) HardResetWithoutTransition();

    BackgroundMusic::UpdateVolume();
    SoundEffect::UpdateVolume();

    // The achievement list is built here once it exists (AchievementPopup::SetupAchievements).
    // The New Game Plus store's rows are made here once it exists
    // (NewGamePlusPopup::InitNewGamePlusStore).

    Header::SetupHeader();

    Objective::SetupObjective();
    QuestUnitList::InitialScrollViewPopulate();
    // The roster list and the quest list's empty rows are built here once they exist
    // (UnitsListPopup::InitialScrollViewPopulate, QuestListPopup::InitRows).

    // Read again: the reset above may have changed it.
    if (LoadUtility::GetTutorialComplete()) {
        // The tutorial's screens are hidden here once it exists (Tutorial::Hide).
        if (LoadUtility::GetNewGamePlusStore()) {
            // The run ended and the player had not left the New Game Plus store yet: the store
            // opens again here once it exists (NewGamePlusPopup::OpenNewGamePlusStore).
        } else {
            // Quests that finished while the game was closed are checked here once quests
            // come back from their journeys (QuestCompleteChecker::CheckQuests).
            // The day's deck is restored or dealt once the opening curtain has lifted, with a
            // chest found before the game was closed over it.
            PaperDecisionManager::SetupPaperDecision();
            TreasureChest::ResumeFoundChest();
        }
    } else {
        // The tutorial starts here once it exists (Tutorial::StartTutorial). Until then a new
        // guild simply plays its first day: the deck is dealt as on any other day, so the game
        // can be played. The tutorial takes this branch over and deals its own practice cards.
        if (NEW_GUILD_SKIPS_TUTORIAL) SaveUtility::SetTutorialComplete(true);
        PaperDecisionManager::SetupPaperDecision();
    }

    FadeTransition::InitialDay();
}
