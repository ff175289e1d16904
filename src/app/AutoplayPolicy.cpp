#include "app/AutoplayPolicy.h"

#include <algorithm>
#include <variant>

#include "day/DayEndPopup.h"
#include "requests/RequestDataManager.h"

namespace AutoplayPolicy {
namespace {

// The gold an outcome moves, as far as the player can tell before swiping.
int GoldOf(RequestRewardType type, int amount) {
    switch (type) {
    case RequestRewardType::GoldUp: return amount;
    case RequestRewardType::GoldDown: return -amount;
    default: return 0;
    }
}

int FeesFrom(int day, int evenings) {
    int fees = 0;
    for (int d = day; d < day + evenings; ++d) fees += DayEndPopup::GuildFeeForDay(d);
    return fees;
}

Choice ChooseApplicant(const ResumeData& resume, const GuildView& guild) {
    const bool room = static_cast<int>(guild.roster.size()) < guild.unitCapacity;
    const bool affordable = guild.gold - resume.UnitData.HireCost >= Reserve(guild.day);
    return room && affordable ? Choice::Accept : Choice::Reject;
}

// Whether the requester can spend the motivation and stay motivated.
bool CanSpendMotivation(const RequestData& request, const GuildView& guild) {
    if (request.UnitDataId == RequestDataManager::ASSISTANT_ID) return true;
    const auto requester = std::ranges::find(guild.roster, request.UnitDataId, &UnitData::Id);
    return requester != guild.roster.end() && !requester->Fatigued &&
           requester->Motivation - request.RequirementAmount >= 1;
}

Choice ChooseRequest(const RequestData& request, const GuildView& guild) {
    int cost = 0;
    switch (request.RequirementType) {
    case RequestRequirementType::Gold: cost = request.RequirementAmount; break;
    case RequestRequirementType::Motivation:
        if (!CanSpendMotivation(request, guild)) return Choice::Reject;
        break;
    case RequestRequirementType::None: break;
    }
    if (cost > guild.gold) return Choice::Reject;
    const int accepted = GoldOf(request.AcceptResultType, request.AcceptResultAmount) - cost;
    const int rejected = GoldOf(request.RejectResultType, request.RejectResultAmount);
    if (accepted >= rejected) return Choice::Accept;
    return guild.gold + accepted >= Reserve(guild.day) ? Choice::Accept : Choice::Reject;
}

} // namespace

int Reserve(int day) { return FeesFrom(day, RESERVE_EVENINGS) + GOLD_MARGIN; }

Choice Choose(const PaperDecision& card, const GuildView& guild) {
    if (const auto* resume = std::get_if<ResumeData>(&card)) return ChooseApplicant(*resume, guild);
    if (const auto* request = std::get_if<RequestData>(&card)) return ChooseRequest(*request, guild);
    return Choice::Reject;
}

std::string ChoiceName(Choice choice) { return choice == Choice::Accept ? "accept" : "reject"; }

} // namespace AutoplayPolicy
