#include "app/GameStartManager.h"

#include "cards/PaperDecisionManager.h"
#include "core/DataPersistenceManager.h"
#include "core/LoadUtility.h"
#include "core/SaveUtility.h"
#include "day/DayCycle.h"
#include "progression/AchievementPopup.h"
#include "progression/NewGamePlusPopup.h"
#include "progression/Objective.h"
#include "progression/TreasureChest.h"
#include "quests/QuestCompleteChecker.h"
#include "quests/QuestListPopup.h"
#include "quests/QuestUnitList.h"
#include "tutorial/Tutorial.h"
#include "ui/BackgroundMusic.h"
#include "ui/FadeTransition.h"
#include "ui/Header.h"
#include "ui/SettingsPopup.h"
#include "ui/SoundEffect.h"
#include "units/UnitsListPopup.h"

void GameStartManager::Start() {
    // The state is loaded before anything reads it.
    DataPersistenceManager::SetupDataPersistenceManager();
    SettingsPopup::InitialPrefSetup();

    // A player who never finished the tutorial starts from a brand-new game on every launch,
    // achievements and tutorial flags included.
    if (!LoadUtility::GetTutorialComplete()) DayCycle::HardReset(false);

    BackgroundMusic::UpdateVolume();
    SoundEffect::UpdateVolume();

    AchievementPopup::SetupAchievements();
    NewGamePlusPopup::InitNewGamePlusStore();

    Header::SetupHeader();

    Objective::SetupObjective();
    UnitsListPopup::InitialScrollViewPopulate();
    QuestUnitList::InitialScrollViewPopulate();
    QuestListPopup::InitRows();

    // Read again: the reset above may have changed it.
    if (LoadUtility::GetTutorialComplete()) {
        Tutorial::Hide();
        if (LoadUtility::GetNewGamePlusStore()) {
            // The run ended and the player had not left the New Game Plus store yet.
            NewGamePlusPopup::OpenNewGamePlusStore();
        } else {
            // Quests that finished while the game was closed come home first.
            QuestCompleteChecker::CheckQuests();
            // The day's deck is restored or dealt once the opening curtain has lifted, with a
            // chest found before the game was closed over it.
            PaperDecisionManager::SetupPaperDecision();
            TreasureChest::ResumeFoundChest();
        }
    } else if (current != nullptr && current->newGuildSkipsTutorial) {
        SaveUtility::SetTutorialComplete(true);
        Tutorial::Hide();
        // A brand-new guild has no quests out: the check ends at once, and the deck (which
        // waits for it) follows.
        QuestCompleteChecker::CheckQuests();
        PaperDecisionManager::SetupPaperDecision();
    } else {
        // The first day is the tutorial's: its practice cards stand in for the deck, which is
        // first dealt on day 2.
        Tutorial::StartTutorial();
    }

    FadeTransition::InitialDay();
}
