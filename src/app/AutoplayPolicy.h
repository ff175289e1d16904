#pragma once
#include <optional>
#include <string>
#include <vector>

#include "records/NGPStoreItem.h"
#include "records/PaperDecision.h"
#include "records/UnitData.h"

// The simulated player's judgement: what a careful guild master does with the front card,
// seen from the guild as it stands. It never gambles the evening's fee:
//   - an applicant is hired while there is room on the roster and the gold left after the
//     hire covers the reserve;
//   - a request is accepted when the guild can pay for it and it leaves the guild no poorer in
//     gold than a refusal would (an investment that pays back at once, a gift), or when what it
//     costs still leaves the reserve; a motivation cost is only paid while the
//     requester stays motivated (at least 1 left, so nobody is fatigued by it);
//   - a quest is taken on with the party of the best success chance it can find among the
//     adventurers at hand (not away, not fatigued, and not left fatigued by the quest's
//     motivation cost), as small as that chance allows, when that chance is worth the journey;
//     otherwise it is rejected.
//
// The greedy guild master plays for the quests instead: every quest that any party at hand can
// attempt is taken on with the best such party, whatever its chance, and the gold kept back is
// only the evening's fee.
namespace AutoplayPolicy {

enum class Style { Careful, Greedy };

// The style's name on the command line ("careful", "greedy"); none for an unknown name.
std::optional<Style> StyleNamed(const std::string& name);
std::string StyleName(Style style);

// The guild as the player sees it when the card comes up.
struct GuildView {
    Style style = Style::Careful;
    int day = 1;
    int gold = 0;
    int unitCapacity = 0;
    std::vector<UnitData> roster;
    // The identifiers of the adventurers away on quests.
    std::vector<std::string> away;
    std::vector<NGPStoreItem> perks;
};

enum class Choice { Accept, Reject };

// Gold the player keeps untouched for what is sure to come: the fees of the coming five
// evenings (the fee rises every five days, and the guild earns little before its parties go
// out) and a margin.
inline constexpr int RESERVE_EVENINGS = 5;
inline constexpr int GOLD_MARGIN = 100;
int Reserve(int day);
// The gold the style keeps back on `day`: the careful reserve, or the greedy evening's fee.
int ReserveOf(Style style, int day);

// A quest is worth sending a party on from this success chance up.
inline constexpr int QUEST_WORTH_CHANCE = 60;
// Above this many parties to weigh, the search adds the best next member one at a time instead.
inline constexpr long long MOST_PARTIES_WEIGHED = 3000;

struct PartyChoice {
    std::vector<UnitData> party; // empty: nobody can go
    int successChance = 0;
};
// The best party for the quest from the adventurers at hand, within its party limit: the
// highest chance, then the fewest members. Every party is weighed while there are few enough;
// otherwise members are added greedily while the chance rises.
PartyChoice BestParty(const QuestData& quest, const GuildView& guild);
// Whether the adventurer can go on the quest without being fatigued by it.
bool IsAtHand(const UnitData& unit, const QuestData& quest, const GuildView& guild);

Choice Choose(const PaperDecision& card, const GuildView& guild);

// "accept" or "reject".
std::string ChoiceName(Choice choice);

} // namespace AutoplayPolicy
