#pragma once
#include <string>
#include <vector>

#include "day/PaperDecision.h"
#include "units/UnitData.h"

// The simulated player's judgement: what a careful guild master does with the front card,
// seen from the guild as it stands. It never gambles the evening's fee:
//   - an applicant is hired while there is room on the roster and the gold left after the
//     hire covers the reserve;
//   - a request is accepted when the guild can pay for it and it leaves the guild no poorer in
//     gold than a refusal would (an investment that pays back at once, a gift), or when what it
//     costs still leaves the reserve; a motivation cost is only paid while the
//     requester stays motivated (at least 1 left, so nobody is fatigued by it);
//   - a quest is rejected: no party can be sent yet, and a right swipe without one is refused.
namespace AutoplayPolicy {

// The guild as the player sees it when the card comes up.
struct GuildView {
    int day = 1;
    int gold = 0;
    int unitCapacity = 0;
    std::vector<UnitData> roster;
};

enum class Choice { Accept, Reject };

// Gold the player keeps untouched for what is sure to come: the fees of the coming five
// evenings (the fee rises every five days, and the guild earns little before its parties go
// out) and a margin.
inline constexpr int RESERVE_EVENINGS = 5;
inline constexpr int GOLD_MARGIN = 100;
int Reserve(int day);

Choice Choose(const PaperDecision& card, const GuildView& guild);

// "accept" or "reject".
std::string ChoiceName(Choice choice);

} // namespace AutoplayPolicy
