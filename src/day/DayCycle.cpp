#include "day/DayCycle.h"

#include <algorithm>

#include "cards/PaperDecisionManager.h"
#include "core/LoadUtility.h"
#include "core/SaveUtility.h"
#include "progression/Objective.h"
#include "quests/QuestCompleteChecker.h"
#include "records/Achievement.h"
#include "records/NGPStoreItem.h"
#include "records/RuleSettings.h"
#include "ui/Cutscene.h"
#include "ui/FadeTransition.h"
#include "ui/Header.h"

void DayCycle::TransitionToNextDay() {
    SaveUtility::IncrementDayAndSave();
    SaveUtility::AddValueToAchievementData(Achievement::DaysTotal, 1);
    SaveUtility::IncrementQuestInProgressDay();

    // A night's rest; the guild's comfortable quarters, once bought, add to it.
    int rest = Rules().NIGHT_MOTIVATION;
    if (auto perks = LoadUtility::GetNGPBoughtItems()) {
        if (std::find(perks->begin(), perks->end(), NGPStoreItem::MotivationPlus) != perks->end()) {
            rest = Rules().MOTIVATION_PLUS_NIGHT_MOTIVATION;
        }
    }
    SaveUtility::AddMotivationToAllUnit(rest, true);

    SaveUtility::ResetTreasureChestDayCount();
    FadeTransition::TransitionDay();
}

void DayCycle::SetupNewDay() {
    Objective::SetupObjective();
    if (Header::current != nullptr) Header::SetupHeader();
    // Quests that came back overnight are shown; the deck below waits while they are.
    QuestCompleteChecker::CheckQuests();
    if (PaperDecisionManager::current != nullptr) PaperDecisionManager::NewDayPaperDecision();
}

void DayCycle::AwardDailyGold() { Routines::Start(DailyGold()); }

Routine DayCycle::DailyGold() {
    if (Objective::GetDailyGoldBonus() <= 0 || LoadUtility::GetDailyBonusRewarded()) co_return;

    co_await While([] { return FadeTransition::IsFadeInProgress() || Cutscene::IsActive(); });

    // Another payment may have gone through while this one waited (a dialogue kept both
    // waiting): the bonus is paid once a day.
    if (LoadUtility::GetDailyBonusRewarded()) co_return;
    // Worked out again: the guild may have levelled while it waited.
    Header::AddToGold(Objective::GetDailyGoldBonus(), false, "Daily Bonus");
    SaveUtility::SetDailyBonusRewarded(true);
}
