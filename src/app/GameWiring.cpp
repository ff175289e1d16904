#include "app/GameWiring.h"

#include <string>
#include <utility>
#include <vector>

#include "cards/PaperDecisionManager.h"
#include "day/DayCycle.h"
#include "day/DayEndPopup.h"
#include "platform/Random.h"
#include "progression/NewGamePlusPopup.h"
#include "progression/Objective.h"
#include "progression/TreasureChest.h"
#include "quests/Quest.h"
#include "quests/QuestCompleteChecker.h"
#include "quests/QuestDataManager.h"
#include "quests/QuestUnitList.h"
#include "quests/QuestUnitRow.h"
#include "requests/RequestDataManager.h"
#include "requests/RequestForm.h"
#include "ui/FadeTransition.h"
#include "ui/Header.h"
#include "units/ApplicantContent.h"
#include "units/Resume.h"
#include "units/ResumeDataManager.h"
#include "units/UnitDetailsSingle.h"
#include "units/UnitsListPopup.h"

namespace GameWiring {
namespace {

void ConnectGold() {
    // The gold ledger feeds the gold objectives.
    Header::onGoldSpent = [](int spent) { Objective::UpdateProgress(ObjectiveType::SpendGold, spent); };
    Header::onGoldEarned = [](int earned) { Objective::UpdateProgress(ObjectiveType::EarnGold, earned); };
}

void ConnectCurtain() {
    // The day curtain sets up the new day behind it and pays the daily bonus when it lifts.
    FadeTransition::setupNewDay = [] { DayCycle::SetupNewDay(); };
    FadeTransition::awardDailyGold = [] { DayCycle::AwardDailyGold(); };
}

void ConnectDeck() {
    auto& hooks = PaperDecisionManager::hooks;
    // The three kinds of card; each card names its own handler.
    hooks.applicantCard = [](Node& deck, const ResumeData& record) -> PaperCard& { return Resume::Create(deck, record); };
    hooks.requestCard = [](Node& deck, const RequestData& record) -> PaperCard& { return RequestForm::Create(deck, record); };
    hooks.questCard = [](Node& deck, const QuestData& record) -> PaperCard& { return Quest::Create(deck, record); };

    hooks.generators.applicant = [](const std::vector<ResumeData>& generated) {
        return ResumeDataManager::GenerateResumeData(generated);
    };
    hooks.generators.quest = [] { return QuestDataManager::GenerateRandomQuestData(); };
    hooks.generators.request = [](const std::vector<RequestData>& inDeck) {
        return RequestDataManager::GenerateRandomRequestData(inDeck);
    };
    hooks.replacementRequest = [](const std::vector<RequestData>& inDeck, const std::vector<std::string>& excluded) {
        return RequestDataManager::GenerateRandomRequestData(inDeck, excluded);
    };
    hooks.readDealContentAhead = [] { ApplicantContent::ReadApplicantContentAhead(); };

    // What follows a decision: a finished quest shown first, the decisions counted, the chest
    // roll when the next card comes up, the objective check, and the day end after the last card.
    hooks.completedQuestShowing = [] { return QuestCompleteChecker::IsCompletedQuestBeingShown(); };
    hooks.decided = [] { Objective::UpdateProgress(ObjectiveType::PaperDecision, 1); };
    hooks.advanced = [] { TreasureChest::RollForTreasureChest(); };
    hooks.settled = [] { Objective::StartCheckForCompleteObjective(); };
    hooks.dayEnded = [] { DayEndPopup::InitDayEnd(); };
}

void ConnectScreens() {
    // The objective check and the request card's typing wait while a finished quest or a chest
    // shows.
    Objective::isCompletedQuestBeingShown = [] { return QuestCompleteChecker::IsCompletedQuestBeingShown(); };
    RequestForm::isTreasureChestActive = [] { return TreasureChest::IsActive(); };
    // The roster and the party screen: a long press on a party row opens the adventurer's
    // details, and a dismissed adventurer leaves the party screen's list and parties.
    QuestUnitRow::onLongPress = [](const UnitData& unit) {
        if (UnitDetailsSingle::current != nullptr) UnitDetailsSingle::DisplayUnitDetails(unit);
    };
    UnitDetailsSingle::unitLeft = [](const std::string& unitId) {
        QuestUnitList::RemoveUnitFromScrollview(unitId);
        QuestUnitList::RemoveUnitFromParties(unitId);
    };
    // The resets of a run: the store's, and the roster footer's start-over.
    NewGamePlusPopup::resetRun = [](std::vector<NGPStoreItem> bought, int pointsLeft) {
        DayCycle::ResetGame(std::move(bought), pointsLeft);
    };
    UnitsListPopup::startOver = [] { DayCycle::HardReset(true); };
}

} // namespace

void Connect() {
    ConnectGold();
    ConnectCurtain();
    ConnectDeck();
    ConnectScreens();
}

} // namespace GameWiring
