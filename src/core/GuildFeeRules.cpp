#include "core/GuildFeeRules.h"

#include <algorithm>
#include <limits>

#include "core/LoadUtility.h"
#include "records/RuleSettings.h"

namespace GuildFeeRules {

int ForDay(int day) {
    // A day before the first (a damaged save) is charged as the first.
    const long long weeks = std::max(day, 0) / Rules().GUILD_FEE_DAYS_TO_INCREASE;
    const long long fee = Rules().INITIAL_GUILD_FEE + weeks * Rules().GUILD_FEE_INCREASE;
    // Beyond any day a run reaches, the fee stops growing rather than wrapping round.
    return static_cast<int>(std::min<long long>(fee, std::numeric_limits<int>::max()));
}

int Tonight() { return ForDay(LoadUtility::GetDay()); }

} // namespace GuildFeeRules
