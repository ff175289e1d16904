#include "requests/RequestDataManager.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "core/LoadUtility.h"
#include "core/RosterQueries.h"
#include "platform/Log.h"
#include "platform/Random.h"
#include "records/RuleSettings.h"
#include "ui/Assistant.h"

namespace {

// Chance that the assistant speaks up rather than someone picked from the guild.

template <class T>
const T& DrawOne(const std::vector<T>& choices) {
    return choices[static_cast<std::size_t>(Random::Range(0, static_cast<int>(choices.size())))];
}

bool Contains(const std::vector<std::string>& ids, const std::string& id) {
    return std::find(ids.begin(), ids.end(), id) != ids.end();
}

// One card of the adventurer is enough, whatever its text or cost.
bool HasRequestInDeck(const std::string& unitId, const std::vector<RequestData>& requestsInDeck) {
    return std::any_of(requestsInDeck.begin(), requestsInDeck.end(),
                       [&unitId](const RequestData& request) { return request.UnitDataId == unitId; });
}

// A template's amount: its points, or its share of a fresh gold value times the factor of its kind.
int DrawAmount(const RequestTemplates::Amount& amount, int day, double kindFactor) {
    if (!amount.UsesGold) return amount.Points;
    const double gold = static_cast<double>(RequestDataManager::GetGoldRewardValue(day)) * amount.GoldFactor * kindFactor;
    if (gold >= static_cast<double>(std::numeric_limits<int>::max())) return std::numeric_limits<int>::max();
    return static_cast<int>(std::trunc(gold));
}

void AppendBuilt(std::vector<RequestData>& requests, std::span<const RequestTemplates::Template> templates,
                 const std::string& unitDataId, int day) {
    for (const auto& requestTemplate : templates) {
        requests.push_back(RequestDataManager::BuildRequest(requestTemplate, unitDataId, day));
    }
}

// Builds the candidate requests and draws one of the acceptable ones: the same as drawing again
// and again until one is acceptable, but it ends. A word drawn into a text can make a request
// that the deck already holds, so a build without any acceptable request is tried afresh a few
// times; after that there is none.
constexpr int MAX_BUILDS = 10;

// Each attempt calls build again, since only a fresh word can change the outcome. Drawing from the
// filtered list gives every acceptable request of that build the same chance. An empty result
// tells the caller to use its own fallback.
template <class Build, class Acceptable>
std::optional<RequestData> DrawAcceptable(Build&& build, Acceptable&& acceptable) {
    for (int attempt = 0; attempt < MAX_BUILDS; ++attempt) {
        std::vector<RequestData> choices;
        for (RequestData& request : build()) {
            if (acceptable(request)) choices.push_back(std::move(request));
        }
        if (!choices.empty()) return DrawOne(choices);
    }
    return std::nullopt;
}

// Ids of the adventurers away on a quest that still has days to run. A quest whose days are
// all done no longer holds its party, even before it is resolved.
std::vector<std::string> GetIdsOfUnitsStillQuesting() {
    std::vector<std::string> ids;
    for (const QuestData& quest : LoadUtility::GetQuestsInProgress()) {
        // A quest with Time 3 and DaysElapsed 3 has 0 days left and is skipped; with 2 elapsed its
        // party still counts as away. The subtraction is done in long long so that it cannot
        // overflow int.
        if (static_cast<long long>(quest.Time) - quest.DaysElapsed <= 0) continue;
        for (std::string& id : quest.GetUnitIds()) ids.push_back(std::move(id));
    }
    return ids;
}

}  // namespace

RequestData RequestDataManager::GenerateRandomRequestData(const std::vector<RequestData>& requestsInDeck,
                                                          const std::vector<std::string>& exclusionListById) {
    if (auto fatiguedRequest = GenerateFatiguedUnitRequest(requestsInDeck, exclusionListById)) {
        return *std::move(fatiguedRequest);
    }
    if (Random::Value() <= Rules().ASSISTANT_REQUEST_CHANCE) return GenerateAssitantRequestData(requestsInDeck);

    // Anyone at the guild may ask, the assistant included.
    const std::vector<std::string> questing = GetIdsOfUnitsStillQuesting();
    std::vector<UnitData> candidates;
    const LoadUtility::UnitsView roster = LoadUtility::GetUnitsView();
    for (const UnitData& unit : *roster) {
        if (Contains(questing, unit.Id) || Contains(exclusionListById, unit.Id)) continue;
        candidates.push_back(unit);
    }
    if (!Contains(exclusionListById, ASSISTANT_ID)) candidates.push_back(GetAssistantUnitData());
    if (candidates.empty()) {
        // Only when the caller excluded the assistant herself: she asks anyway rather than nobody.
        Log::Warning("RequestDataManager: every requester was excluded; the assistant asks instead.");
        return GenerateAssitantRequestData(requestsInDeck);
    }

    const UnitData& requester = DrawOne(candidates);
    if (requester.Id == ASSISTANT_ID) return GenerateAssitantRequestData(requestsInDeck);
    return GenerateUnitRequestData(requester, requestsInDeck);
}

std::optional<RequestData> RequestDataManager::GenerateFatiguedUnitRequest(
    const std::vector<RequestData>& requestsInDeck, const std::vector<std::string>& exclusionListById) {
    std::vector<UnitData> fatigued;
    for (UnitData& unit : RosterQueries::GetFatiguedUnits(true)) {
        if (HasRequestInDeck(unit.Id, requestsInDeck) || Contains(exclusionListById, unit.Id)) continue;
        fatigued.push_back(std::move(unit));
    }
    if (fatigued.empty()) return std::nullopt;
    const UnitData& unit = DrawOne(fatigued);
    return BuildRequest(RequestTemplates::FatiguedUnit(), unit.Id, LoadUtility::GetDay());
}

RequestData RequestDataManager::GenerateAssitantRequestData(const std::vector<RequestData>& requestsInDeck) {
    const int day = LoadUtility::GetDay();
    // The day is read once and captured, so all attempts use the same day for their gold amounts.
    const auto build = [day] {
        std::vector<RequestData> built;
        AppendBuilt(built, RequestTemplates::Assistant(), ASSISTANT_ID, day);
        return built;
    };
    const auto unique = [&requestsInDeck](const RequestData& request) {
        return IsRequestDataUnique(request, requestsInDeck);
    };
    if (auto request = DrawAcceptable(build, unique)) return *std::move(request);

    Log::Warning("RequestDataManager: the deck already holds every request of the assistant; one is repeated.");
    // The drawn reference points into the temporary list, which lives until the return value has
    // been copied from it. At least one assistant template must exist for this draw.
    return DrawOne(build());
}

RequestData RequestDataManager::GenerateUnitRequestData(const UnitData& requestingUnit,
                                                        const std::vector<RequestData>& requestsInDeck) {
    const int day = LoadUtility::GetDay();
    // Which template groups are open depends on motivation: at 0 the always and low groups, from 1
    // to 4 all three, and at 5 the always and motivated groups.
    const auto build = [&requestingUnit, day] {
        std::vector<RequestData> built;
        AppendBuilt(built, RequestTemplates::UnitAlways(), requestingUnit.Id, day);
        // Spending motivation needs some to spend; a fully motivated adventurer needs no cheering up.
        if (requestingUnit.Motivation != 0) {
            AppendBuilt(built, RequestTemplates::UnitMotivated(), requestingUnit.Id, day);
        }
        if (requestingUnit.Motivation <= 4) {
            AppendBuilt(built, RequestTemplates::UnitLowMotivation(), requestingUnit.Id, day);
        }
        return built;
    };
    const auto valid = [&requestingUnit, &requestsInDeck](const RequestData& request) {
        return IsRequestDataValidForUnit(request, requestingUnit, requestsInDeck);
    };
    if (auto request = DrawAcceptable(build, valid)) return *std::move(request);

    // Every request open to the adventurer is already in the deck: one is repeated, but never
    // one paid in motivation, which a fatigued adventurer could not pay.
    Log::Warning("RequestDataManager: the deck already holds every request of " + requestingUnit.Id +
                 "; one is repeated.");
    // The draw needs at least one entry, so the templates open to an adventurer must include one
    // that is not paid in motivation.
    std::vector<RequestData> payable;
    for (RequestData& request : build()) {
        if (request.RequirementType != RequestRequirementType::Motivation) payable.push_back(std::move(request));
    }
    return DrawOne(payable);
}

// Amounts are left out of the comparison: the same text from the same requester is a duplicate
// even when the gold differs. A different drawn word makes a different text and so a new request.
bool RequestDataManager::IsRequestDataUnique(const RequestData& request,
                                             const std::vector<RequestData>& requestsInDeck) {
    return std::none_of(requestsInDeck.begin(), requestsInDeck.end(), [&request](const RequestData& inDeck) {
        return inDeck.UnitDataId == request.UnitDataId && inDeck.Text == request.Text;
    });
}

bool RequestDataManager::IsRequestDataValidForUnit(const RequestData& request, const UnitData& unit,
                                                   const std::vector<RequestData>& requestsInDeck) {
    if (request.RequirementType == RequestRequirementType::Motivation) {
        // Fatigue is judged from the record passed in, so the caller has to hand over a current
        // one.
        if (unit.Fatigued) return false;
        const bool asksMotivationAlready =
            std::any_of(requestsInDeck.begin(), requestsInDeck.end(), [&unit](const RequestData& inDeck) {
                return inDeck.UnitDataId == unit.Id && inDeck.RequirementType == RequestRequirementType::Motivation;
            });
        if (asksMotivationAlready) return false;
    }
    return IsRequestDataUnique(request, requestsInDeck);
}

int RequestDataManager::GetGoldRewardValue() { return GetGoldRewardValue(LoadUtility::GetDay()); }

int RequestDataManager::GetGoldRewardValue(int day) {
    return Random::Range(Rules().REQUEST_GOLD_MIN, Rules().REQUEST_GOLD_MAX) + Rules().REQUEST_GOLD_PER_DAY * day;
}

UnitData RequestDataManager::GetAssistantUnitData() { return Assistant::Unit(); }

RequestData RequestDataManager::BuildRequest(const RequestTemplates::Template& requestTemplate,
                                             const std::string& unitDataId, int day) {
    RequestData request;
    request.UnitDataId = unitDataId;
    request.Text = std::string(requestTemplate.TextBefore);
    if (!requestTemplate.Words.empty()) {
        const auto index = Random::Range(0, static_cast<int>(requestTemplate.Words.size()));
        request.Text += requestTemplate.Words[static_cast<std::size_t>(index)];
    }
    request.Text += requestTemplate.TextAfter;
    request.RequirementType = requestTemplate.RequirementType;
    request.RequirementAmount = DrawAmount(requestTemplate.RequirementAmount, day, Rules().REQUEST_PRICE_FACTOR);
    request.AcceptResultType = requestTemplate.AcceptResultType;
    request.AcceptResultAmount = DrawAmount(requestTemplate.AcceptResultAmount, day, Rules().REQUEST_REWARD_FACTOR);
    request.AcceptMessage = std::string(requestTemplate.AcceptMessage);
    request.RejectResultType = requestTemplate.RejectResultType;
    request.RejectResultAmount = DrawAmount(requestTemplate.RejectResultAmount, day, Rules().REQUEST_REWARD_FACTOR);
    request.RejectMessage = std::string(requestTemplate.RejectMessage);
    return request;
}
