#include "app/GameWiring.h"

#include <string>
#include <vector>

#include "cards/PaperDecisionManager.h"
#include "day/DayCycle.h"
#include "day/DayEndPopup.h"
#include "platform/Random.h"
#include "progression/Objective.h"
#include "progression/TreasureChest.h"
#include "quests/Quest.h"
#include "quests/QuestCompleteChecker.h"
#include "quests/QuestDataManager.h"
#include "requests/RequestDataManager.h"
#include "requests/RequestForm.h"
#include "ui/FadeTransition.h"
#include "ui/Header.h"
#include "units/ApplicantContent.h"
#include "units/Resume.h"
#include "units/ResumeDataManager.h"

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

} // namespace

void Connect() {
    ConnectGold();
    ConnectCurtain();
    ConnectDeck();
}

} // namespace GameWiring
