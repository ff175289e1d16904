/*
 * Carries out the player's answer to the request card at the front of the deck. Both answers stop
 * the typing, check that the outcome can be applied, apply it, show the reply and report the swipe
 * as successful. Accepting also takes the cost, after the check and before the reward. A failed
 * check or a refused gold payment reports the swipe as unsuccessful instead. Gold gained or spent
 * here is also added to the day-end record.
 */
#include "requests/RequestSwipeManager.h"

#include <optional>
#include <algorithm>
#include <cstdint>
#include <limits>
#include <string>

#include "cards/PaperDecisionManager.h"
#include "core/LoadUtility.h"
#include "core/RosterQueries.h"
#include "core/SaveUtility.h"
#include "platform/GameError.h"
#include "platform/Log.h"
#include "platform/Random.h"
#include "records/RuleSettings.h"
#include "requests/RequestDataManager.h"
#include "requests/RequestForm.h"
#include "ui/GameLook.h"
#include "ui/Header.h"
#include "ui/RequestReplyToast.h"

namespace {

// Adds in 64 bits and clamps, so 2147483647 + 5 stays 2147483647 instead of overflowing, which is
// undefined for int.
int SaturatingAdd(int a, int b) {
    const std::int64_t sum = std::int64_t{a} + b;
    return static_cast<int>(std::clamp<std::int64_t>(sum, std::numeric_limits<int>::min(),
                                                     std::numeric_limits<int>::max()));
}

bool HasTrait(const UnitData& unit, Trait trait) { return std::ranges::find(unit.Traits, trait) != unit.Traits.end(); }

// The message is a reference into the request, so an Outcome must not outlive the request it was
// made from.
struct Outcome {
    RequestRewardType type;
    int amount;
    const std::string& message;
};

Outcome OutcomeOf(const RequestData& request, bool isAcceptReward) {
    if (isAcceptReward) return {request.AcceptResultType, request.AcceptResultAmount, request.AcceptMessage};
    return {request.RejectResultType, request.RejectResultAmount, request.RejectMessage};
}

[[noreturn]] void UnknownOutcome(RequestRewardType type) {
    throw GameError("Request Reward Result Type " + std::to_string(static_cast<int>(type)) + " not yet implemented?");
}

// Relies on the enum's values running from 0 without gaps; a value outside that range can only
// come from a cast or from stored data.
bool IsKnownOutcome(RequestRewardType type) {
    const int value = static_cast<int>(type);
    return value >= 0 && value < EnumValueCount(RequestRewardType{});
}

} // namespace

RequestForm& RequestSwipeManager::FrontForm() {
    // The cast gives null both for another kind of card and for no card at all, so both end in the
    // same error.
    auto* form = dynamic_cast<RequestForm*>(PaperDecisionManager::GetFrontPaper());
    if (form == nullptr) throw GameError("The front card is not a request");
    return *form;
}

UnitData RequestSwipeManager::CurrentRequester(const RequestData& request) {
    if (request.UnitDataId == RequestDataManager::ASSISTANT_ID) return RequestDataManager::GetAssistantUnitData();
    return RosterQueries::GetUnitDataFromId(request.UnitDataId);
}

// Raises whatever can be foreseen to fail while nothing has been paid or changed yet: an unknown
// outcome type, a requester who cannot be found, or a stat raise for someone with fewer than two
// affinities.
void RequestSwipeManager::CheckOutcome(const RequestData& request, bool isAcceptReward) {
    const Outcome outcome = OutcomeOf(request, isAcceptReward);
    if (!IsKnownOutcome(outcome.type)) UnknownOutcome(outcome.type);
    const UnitData requester = CurrentRequester(request);
    if (outcome.type == RequestRewardType::StatUp && requester.Affinities.size() < 2) {
        throw GameError("No two affinities to raise for: " + requester.Id);
    }
    // The reply must be showable too: the portrait's path is checked here.
    GameLook::GetUnitImageAsSprite(requester);
}

// Runs the checks and, on a GameError, reports the swipe as unsuccessful before passing the error
// on. Other exceptions go through without that report.
template <class Checks>
void RequestSwipeManager::RefuseOnError(Checks&& checks) {
    try {
        checks();
    } catch (const GameError&) {
        PaperDecisionManager::SwipeUnsuccessful();
        throw;
    }
}

void RequestSwipeManager::AcceptSwipe() {
    RequestForm& form = FrontForm();
    form.StopTextAnimation();
    const RequestData request = form.GetRequestData();
    // Must stay ahead of both payments, or a request that fails the check would already have cost
    // gold or motivation.
    RefuseOnError([&] { CheckOutcome(request, true); });

    if (request.RequirementType == RequestRequirementType::Motivation) {
        UnitData requester;
        RefuseOnError([&] { requester = RosterQueries::GetUnitDataFromId(request.UnitDataId); });
        if (requester.Fatigued) Log::Error("RequestError: Attemptng to use motivation when fatigued.");
        SaveUtility::AddMotivationToUnit(requester, -request.RequirementAmount);
    }

    if (request.RequirementType == RequestRequirementType::Gold) {
        // A refused payment has already said "Not enough gold".
        if (!Header::AddToGold(-request.RequirementAmount, false)) {
            PaperDecisionManager::SwipeUnsuccessful();
            return;
        }
        // The cost is entered as a negative amount: paying 30 for a reward of 100 moves the day's
        // request gold by -30 and then by +100, 70 in all.
        AddToRequestGold(-request.RequirementAmount);
    }

    ApplyResultReward(true, form);
    PaperDecisionManager::SwipeSuccessful();
}

void RequestSwipeManager::RejectSwipe() {
    RequestForm& form = FrontForm();
    form.StopTextAnimation();
    // Rejecting takes no cost, so the check covers only the reject outcome.
    RefuseOnError([&] { CheckOutcome(form.GetRequestData(), false); });
    ApplyResultReward(false, form);
    PaperDecisionManager::SwipeSuccessful();
}

int RequestSwipeManager::GoldUpAmount(int amount, const UnitData& requester) {
    if (!HasTrait(requester, Trait::Charismatic)) return amount;
    // Worked out as double and clamped before the cast, because converting a double outside int's
    // range is undefined. The cast drops the fraction: a factor of 1.25 would turn 50 into 62.
    const double raised = static_cast<double>(amount) * Rules().CHARISMATIC_GOLD_FACTOR;
    return static_cast<int>(std::clamp(raised, static_cast<double>(std::numeric_limits<int>::min()),
                                       static_cast<double>(std::numeric_limits<int>::max())));
}

void RequestSwipeManager::AddToRequestGold(int amount) {
    // A day without a saved record starts from a default one. The whole record is read, changed
    // and saved, so its other fields are kept.
    DayEndData dayEnd = LoadUtility::GetDayEndData().value_or(DayEndData{});
    dayEnd.RequestGold = SaturatingAdd(dayEnd.RequestGold, amount);
    SaveUtility::SaveDayEndData(dayEnd);
}

void RequestSwipeManager::ApplyResultReward(bool isAcceptReward, const RequestForm& requestForm) {
    const RequestData& request = requestForm.GetRequestData();
    const Outcome outcome = OutcomeOf(request, isAcceptReward);
    const int amount = outcome.amount;
    if (!IsKnownOutcome(outcome.type)) UnknownOutcome(outcome.type);
    // Looked up again now, so a motivation cost just paid is part of the record.
    UnitData requester = CurrentRequester(request);
    // Only StatUp sets this; for the other outcomes the value is just a filler for the toast's
    // argument.
    AffinityType element = AffinityType::Water;
    // What the toast says changed, signed.
    std::optional<int> change;

    switch (outcome.type) {
        case RequestRewardType::None: break;
        case RequestRewardType::GoldUp: {
            // The raised amount is used for the chest, the day-end record and the toast alike, so
            // the three agree.
            const int gold = GoldUpAmount(amount, requester);
            Header::AddToGold(gold, false);
            AddToRequestGold(gold);
            change = gold;
            break;
        }
        case RequestRewardType::GoldDown: {
            // The charge may empty the chest but is never refused; the breakdown records what
            // was actually taken.
            const int before = LoadUtility::GetGold();
            Header::AddToGold(-amount, true);
            // With 40 in the chest and a charge of 60 that empties it, this gives -40, not -60.
            change = LoadUtility::GetGold() - before;
            AddToRequestGold(*change);
            break;
        }
        case RequestRewardType::MotivationUp:
            SaveUtility::AddMotivationToUnit(requester, amount);
            change = amount;
            break;
        case RequestRewardType::MotivationDown:
            SaveUtility::AddMotivationToUnit(requester, -amount);
            change = -amount;
            break;
        case RequestRewardType::MotivationUpAll:
            SaveUtility::AddMotivationToAllUnit(amount, false);
            // The toast shows the amount each adventurer was given, not a total over the roster.
            change = amount;
            break;
        case RequestRewardType::MotivationDownAll:
            SaveUtility::AddMotivationToAllUnit(-amount, false);
            change = -amount;
            break;
        case RequestRewardType::StatUp: {
            // Picks between the first two affinities, which is why CheckOutcome asks for at least
            // two.
            const auto index = static_cast<std::size_t>(Random::Range(0, 2));
            if (index >= requester.Affinities.size()) {
                throw GameError("No two affinities to raise for: " + requester.Id);
            }
            // A reference into the local record, so the same requester carries the raise to the
            // save below and to the toast.
            Affinity& raised = requester.Affinities[index];
            raised.Value = SaturatingAdd(raised.Value, amount);
            element = raised.Type;
            change = amount;
            SaveUtility::UpdateUnitFromSave(requester);
            break;
        }
    }

    // Comes after the switch, so the change has been made by the time the reply shows. For None
    // the change is left empty, which differs from a change of 0.
    RequestReplyToast::ShowToast(outcome.message, requester, outcome.type, element, change);
}
