#pragma once
#include "records/RuleSettings.h"

// The fee the guild pays every night: the day end charges it, the status band announces it
// and a treasure chest's gold is weighed against it.
namespace GuildFeeRules {

// The fee of a day: 50 on days 1-4, 200 on days 5-9, 350 on days 10-14, ...
int ForDay(int day);
// The fee for the stored day.
int Tonight();

} // namespace GuildFeeRules
