/*
 * Turns the front card into accept or reject, using the card, the guild's state as given and the
 * game's rules, and keeps no state of its own between calls. Choose picks the judgement by the
 * kind of card: applicants and requests are weighed in gold against ReserveOf, quests by the
 * success chance of BestParty. BestParty drops whoever IsAtHand refuses, then either weighs every
 * party or, when there are too many, grows one party member by member. Both searches take their
 * chances from QuestRules::EvaluateParty.
 */
#include "app/AutoplayPolicy.h"

#include <algorithm>
#include <climits>
#include <cstdint>
#include <variant>

#include "day/DayEndPopup.h"
#include "quests/QuestRules.h"
#include "records/RuleSettings.h"
#include "requests/RequestDataManager.h"

namespace AutoplayPolicy {
namespace {

// The gold an outcome moves, as far as the player can tell before swiping.
int GoldOf(RequestRewardType type, int amount) {
    // Rewards of another kind count as 0 gold, so a request that gives one is weighed like a
    // request that gives nothing.
    switch (type) {
    case RequestRewardType::GoldUp: return amount;
    case RequestRewardType::GoldDown: return -amount;
    default: return 0;
    }
}

// Counted in 64 bits, and given as at most the largest whole number: on the last days the fees
// of a few evenings come near it.
int FeesFrom(int day, int evenings) {
    long long fees = 0;
    for (int i = 0; i < evenings; ++i) {
        // The day is widened before `i` is added, so a day near INT_MAX is held at INT_MAX instead
        // of overflowing.
        fees += DayEndPopup::GuildFeeForDay(static_cast<int>(std::min<long long>(std::int64_t{day} + i, INT_MAX)));
    }
    return static_cast<int>(std::min<long long>(fees, INT_MAX));
}

// Gold equal to the reserve is enough: with 500 gold and a reserve of 400, a hire at 100 is
// accepted and one at 101 rejected.
Choice ChooseApplicant(const ResumeData& resume, const GuildView& guild) {
    const bool room = static_cast<int>(guild.roster.size()) < guild.unitCapacity;
    const bool affordable = guild.gold - resume.UnitData.HireCost >= ReserveOf(guild.style, guild.day);
    return room && affordable ? Choice::Accept : Choice::Reject;
}

// Whether the requester can spend the motivation and stay motivated.
bool CanSpendMotivation(const RequestData& request, const GuildView& guild) {
    // The assistant is let through before the roster is searched, so no motivation is checked for
    // her.
    if (request.UnitDataId == RequestDataManager::ASSISTANT_ID) return true;
    const auto requester = std::ranges::find(guild.roster, request.UnitDataId, &UnitData::Id);
    // A requester who is not on the roster cannot pay, and that test must stand first because the
    // others dereference the iterator. With motivation 3, a cost of 2 leaves 1 and passes; a cost
    // of 3 leaves 0 and fails.
    return requester != guild.roster.end() && !requester->Fatigued &&
           requester->Motivation - request.RequirementAmount >= 1;
}

Choice ChooseRequest(const RequestData& request, const GuildView& guild) {
    int cost = 0;
    // Only a gold requirement sets `cost`. A motivation requirement is settled here, and the
    // request is then weighed on its gold results alone.
    switch (request.RequirementType) {
    case RequestRequirementType::Gold: cost = request.RequirementAmount; break;
    case RequestRequirementType::Motivation:
        if (!CanSpendMotivation(request, guild)) return Choice::Reject;
        break;
    case RequestRequirementType::None: break;
    }
    // The price must be in hand before the reward comes, so even a request that pays back more
    // than it costs is refused here when the guild is short.
    if (cost > guild.gold) return Choice::Reject;
    // In 64 bits: a guild near the largest amount of gold may be offered more.
    const long long accepted = static_cast<long long>(GoldOf(request.AcceptResultType, request.AcceptResultAmount)) - cost;
    const long long rejected = GoldOf(request.RejectResultType, request.RejectResultAmount);
    // Paying 50 to receive 80 nets 30 against 0 for a refusal, and is accepted whatever the
    // reserve. Paying 50 for no gold nets -50, so it must leave the reserve whole, unless refusing
    // would cost 50 or more.
    if (accepted >= rejected) return Choice::Accept;
    return guild.gold + accepted >= ReserveOf(guild.style, guild.day) ? Choice::Accept : Choice::Reject;
}

bool HasTrait(const UnitData& unit, Trait trait) { return std::ranges::find(unit.Traits, trait) != unit.Traits.end(); }

int ChanceOf(const QuestData& quest, const std::vector<UnitData>& party, const GuildView& guild) {
    return QuestRules::EvaluateParty(quest, party, guild.perks).SuccessChance;
}

// Whether `candidate` beats `best`: a higher chance, or the same with fewer members.
bool Better(int chance, std::size_t size, const PartyChoice& best) {
    if (chance != best.successChance) return chance > best.successChance;
    // An equal chance never replaces an empty `best`, which has no size to compare with.
    return !best.party.empty() && size < best.party.size();
}

long long PartiesToWeigh(std::size_t candidates, int limit) {
    long long total = 0;
    long long ways = 1;
    for (int k = 1; k <= limit && k <= static_cast<int>(candidates); ++k) {
        // After step k, `ways` is the number of parties of exactly k members. Multiplying before
        // dividing keeps the division exact. With a limit of 4, 16 candidates give 16 + 120 + 560
        // + 1820 = 2516 parties, and 17 give 3213, which is past MOST_PARTIES_WEIGHED.
        ways = ways * static_cast<long long>(candidates - static_cast<std::size_t>(k) + 1) / k;
        total += ways;
    }
    return total;
}

// Every party of 1 ... limit members, in order.
void WeighAll(const QuestData& quest, const std::vector<UnitData>& candidates, int limit, const GuildView& guild,
              std::vector<UnitData>& party, std::size_t from, PartyChoice& best) {
    // The empty party of the outermost call is not weighed. A party with no chance is not kept as
    // the best, but the search still goes on from it, since another member may give it one.
    if (!party.empty()) {
        const int chance = ChanceOf(quest, party, guild);
        if (chance > 0 && Better(chance, party.size(), best)) best = {party, chance};
    }
    if (static_cast<int>(party.size()) == limit) return;
    // Starting the next level at i + 1 weighs each set of members once: A, B, C with a limit of 2
    // give A, AB, AC, B, BC, C. `party` is one shared buffer, so each push needs its pop.
    for (std::size_t i = from; i < candidates.size(); ++i) {
        party.push_back(candidates[i]);
        WeighAll(quest, candidates, limit, guild, party, i + 1, best);
        party.pop_back();
    }
}

// The candidates are taken by value because each member picked is erased from the list.
PartyChoice Greedy(const QuestData& quest, std::vector<UnitData> candidates, int limit, const GuildView& guild) {
    PartyChoice best;
    std::vector<UnitData> party;
    while (static_cast<int>(party.size()) < limit && !candidates.empty()) {
        // A new member must raise the chance above that of the party so far. When nobody does, the
        // search ends, and if nobody has a chance alone the result is the empty party.
        int bestChance = best.successChance;
        auto pick = candidates.end();
        for (auto it = candidates.begin(); it != candidates.end(); ++it) {
            party.push_back(*it);
            const int chance = ChanceOf(quest, party, guild);
            party.pop_back();
            if (chance > bestChance) {
                bestChance = chance;
                pick = it;
            }
        }
        if (pick == candidates.end()) break;
        party.push_back(*pick);
        // Erasing invalidates `pick`, so the member is copied into the party first.
        candidates.erase(pick);
        best = {party, bestChance};
    }
    return best;
}

Choice ChooseQuest(const QuestData& quest, const GuildView& guild) {
    // The empty party has a chance of 0, which is below both thresholds, so a quest nobody can
    // attempt is rejected in either style.
    const int worth = guild.style == Style::Greedy ? 1 : QUEST_WORTH_CHANCE;
    return BestParty(quest, guild).successChance >= worth ? Choice::Accept : Choice::Reject;
}

} // namespace

bool IsAtHand(const UnitData& unit, const QuestData& quest, const GuildView& guild) {
    if (unit.Fatigued || std::ranges::find(guild.away, unit.Id) != guild.away.end()) return false;
    // Resilient is tested before Strong, so a unit with both traits pays no motivation. Strong
    // replaces the quest's difficulty with a fixed cost from the rules. The rest must stay above
    // 0: motivation 3 against difficulty 3 is refused.
    if (HasTrait(unit, Trait::Resilient)) return true;
    const int cost = HasTrait(unit, Trait::Strong) ? Rules().TRAIT_STRONG_QUEST_COST : quest.Difficulty;
    return unit.Motivation - cost > 0;
}

PartyChoice BestParty(const QuestData& quest, const GuildView& guild) {
    std::vector<UnitData> candidates;
    for (const UnitData& unit : guild.roster) {
        if (IsAtHand(unit, quest, guild)) candidates.push_back(unit);
    }
    // A party limit of 0 or less still allows one member, and the upper bound keeps WeighAll at
    // most four members deep.
    const int limit = std::clamp(quest.PartyLimit, 1, 4);
    if (PartiesToWeigh(candidates.size(), limit) > MOST_PARTIES_WEIGHED) return Greedy(quest, candidates, limit, guild);
    PartyChoice best;
    std::vector<UnitData> party;
    WeighAll(quest, candidates, limit, guild, party, 0, best);
    return best;
}

int Reserve(int day) {
    // FeesFrom may already have returned INT_MAX, so the margin is added in 64 bits and the sum
    // capped again.
    return static_cast<int>(std::min<long long>(std::int64_t{FeesFrom(day, RESERVE_EVENINGS)} + GOLD_MARGIN, INT_MAX));
}

int ReserveOf(Style style, int day) { return style == Style::Greedy ? FeesFrom(day, 1) : Reserve(day); }

std::optional<Style> StyleNamed(const std::string& name) {
    if (name == "careful") return Style::Careful;
    if (name == "greedy") return Style::Greedy;
    return std::nullopt;
}

std::string StyleName(Style style) { return style == Style::Greedy ? "greedy" : "careful"; }

Choice Choose(const PaperDecision& card, const GuildView& guild) {
    if (const auto* resume = std::get_if<ResumeData>(&card)) return ChooseApplicant(*resume, guild);
    if (const auto* request = std::get_if<RequestData>(&card)) return ChooseRequest(*request, guild);
    // A card that holds anything but a quest by now makes std::get throw, so a new kind of card
    // needs its own branch above.
    return ChooseQuest(std::get<QuestData>(card), guild);
}

std::string ChoiceName(Choice choice) { return choice == Choice::Accept ? "accept" : "reject"; }

} // namespace AutoplayPolicy
