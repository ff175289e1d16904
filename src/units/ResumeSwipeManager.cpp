#include "units/ResumeSwipeManager.h"

#include <algorithm>

#include "cards/PaperDecisionManager.h"
#include "core/GoldSum.h"
#include "core/LoadUtility.h"
#include "core/RosterQueries.h"
#include "core/SaveUtility.h"
#include "platform/GameError.h"
#include "platform/Random.h"
#include "progression/Objective.h"
#include "ui/Header.h"
#include "ui/RequestReplyToast.h"
#include "ui/SoundEffect.h"
#include "ui/ToastMessage.h"
#include "units/HiringRules.h"
#include "units/MaxSlotPopup.h"
#include "units/Resume.h"

Resume& ResumeSwipeManager::FrontResume() {
    auto* resume = dynamic_cast<Resume*>(PaperDecisionManager::GetFrontPaper());
    if (resume == nullptr) throw GameError("The front card is not an applicant's resume");
    return *resume;
}

void ResumeSwipeManager::AcceptSwipe() {
    // The card's record, with the investigation the player may have paid for.
    const ResumeData resume = FrontResume().GetResumeData();
    const UnitData& unit = resume.UnitData;

    bool atCapacity = false;
    try {
        atCapacity = RosterQueries::IsAtMaxUnitCapacity();
    } catch (const GameError&) {
        // A roster beyond its capacity cannot be hired into; the card goes back before the
        // error ends the decision, rather than staying where the finger let go.
        PaperDecisionManager::SwipeUnsuccessful();
        throw;
    }
    if (atCapacity) {
        if (HiringRules::CanOfferSlot(LoadUtility::GetUnitSlotsBought())) MaxSlotPopup::OpenMaxSlotPopup();
        PaperDecisionManager::SwipeUnsuccessful();
        return;
    }

    // A refused payment has already said "Not enough gold".
    if (!Header::AddToGold(-unit.HireCost, false)) {
        PaperDecisionManager::SwipeUnsuccessful();
        return;
    }

    DayEndData dayEnd = LoadUtility::GetDayEndData().value_or(DayEndData{});
    dayEnd.HiringGold = GoldSum(dayEnd.HiringGold, -std::int64_t{unit.HireCost});
    SaveUtility::SaveDayEndData(dayEnd);

    const bool discrepancy = HiringRules::IsDiscrepancyOnHire(resume);
    if (discrepancy) ToastMessage::ShowToast(HiringRules::DiscrepancyMessage(unit), ToastMessageType::Negative);
    SaveUtility::AddUnitToSave(unit);
    UpdateAchievement(unit);
    Objective::UpdateProgress(ObjectiveType::HireUnit, 1);
    // Someone who lied on the resume is hired all the same, but does not get to make a speech.
    if (!discrepancy) AcceptFlow(unit);
    PaperDecisionManager::SwipeSuccessful();
}

void ResumeSwipeManager::RejectSwipe() { PaperDecisionManager::SwipeSuccessful(); }

void ResumeSwipeManager::AcceptFlow(const UnitData& unit) {
    const auto& lines = HiringRules::GREETINGS;
    const std::string line = lines[static_cast<std::size_t>(Random::Range(0, static_cast<int>(lines.size())))];
    RequestReplyToast::ShowToast(line, unit, RequestRewardType::None, AffinityType::Water);
    SoundEffect::PlaySound("positive");
}

void ResumeSwipeManager::UpdateAchievement(const UnitData& unit) {
    const auto achievements = LoadUtility::GetAchievementsData();
    const auto allClasses = std::ranges::find(achievements, Achievement::HireAllClasses, &AchievementData::Achievement);
    const bool allClassesComplete = allClasses != achievements.end() && allClasses->IsComplete;
    for (Achievement achievement : HiringRules::HireAchievements(unit, *LoadUtility::GetUnitsView(), allClassesComplete)) {
        SaveUtility::AddValueToAchievementData(achievement, 1);
    }
}
