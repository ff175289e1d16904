#pragma once

// The fee the guild pays every night: the day end charges it, the status band announces it
// and a treasure chest's gold is weighed against it.
namespace GuildFeeRules {

inline constexpr int INITIAL_GUILD_FEE = 50;
inline constexpr int GUILD_FEE_INCREASE = 150;
inline constexpr int GUILD_FEE_DAYS_TO_INCREASE = 5;

// The fee of a day: 50 on days 1-4, 200 on days 5-9, 350 on days 10-14, ...
int ForDay(int day);
// The fee for the stored day.
int Tonight();

} // namespace GuildFeeRules
