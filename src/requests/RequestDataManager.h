#pragma once
#include <optional>
#include <string>
#include <vector>

#include "platform/Manager.h"
#include "records/RequestData.h"
#include "records/UnitData.h"
#include "requests/RequestTemplates.h"
#include "ui/Assistant.h"

// Writes the requests of the day's deck: from a fatigued adventurer who needs a break, from the
// guild's assistant, or from an adventurer of the roster. Every operation reads the day, the
// roster and the quests under way through LoadUtility and draws through Random; the requests
// already in the deck are handed in by the caller, in deck order.
class RequestDataManager : public Manager<RequestDataManager> {
public:
    // The requester id of the assistant's requests.
    static constexpr const char* ASSISTANT_ID = Assistant::ID;

    RequestDataManager() = default;

    // The next request for the deck. No adventurer named in exclusionListById becomes the
    // requester (the deck names one who has just left the roster).
    static RequestData GenerateRandomRequestData(const std::vector<RequestData>& requestsInDeck,
                                                 const std::vector<std::string>& exclusionListById = {});

    // A break for a fatigued adventurer who is in the guild and has not asked yet; none when
    // there is no such adventurer.
    static std::optional<RequestData> GenerateFatiguedUnitRequest(
        const std::vector<RequestData>& requestsInDeck, const std::vector<std::string>& exclusionListById = {});

    // One of the assistant's requests that the deck does not hold yet.
    static RequestData GenerateAssitantRequestData(const std::vector<RequestData>& requestsInDeck);

    // One of the requests open to this adventurer at its motivation.
    static RequestData GenerateUnitRequestData(const UnitData& requestingUnit,
                                               const std::vector<RequestData>& requestsInDeck);

    // False when the deck already holds a request of the same requester with the same text.
    static bool IsRequestDataUnique(const RequestData& request, const std::vector<RequestData>& requestsInDeck);

    // Unique, and when paid in motivation: the adventurer is not fatigued and has no other
    // request paid in motivation in the deck.
    static bool IsRequestDataValidForUnit(const RequestData& request, const UnitData& unit,
                                          const std::vector<RequestData>& requestsInDeck);

    // The gold base of a request's amounts: 80 ... 149 plus 10 a day.
    static int GetGoldRewardValue();
    static int GetGoldRewardValue(int day);

    // Silvia, the guild's assistant. She is never on the roster.
    static UnitData GetAssistantUnitData();

    // A request from the template for this requester: the template's word and each gold amount
    // are drawn afresh for the given day.
    static RequestData BuildRequest(const RequestTemplates::Template& requestTemplate, const std::string& unitDataId,
                                    int day);
};
