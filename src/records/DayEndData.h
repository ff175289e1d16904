/*
 * Holds one day's gold as seven separate amounts plus a payment flag. Everything starts at zero or
 * false, so a default-constructed value is an empty day.
 */
#pragma once
#include <tuple>

#include "records/RecordFields.h"
#include "records/RecordJson.h"

// The day's gold breakdown, reset whenever a day's fee has been paid.
struct DayEndData {
    int HiringGold = 0;
    int InvestigateGold = 0;
    int TreasureChestGold = 0;
    int RequestGold = 0;
    int GuildTaskGold = 0;
    int GuildLevelGold = 0;
    int QuestRewardGold = 0;
    bool GuildPaymentPaid = false;

    // Pairs each member with its text name. A new member needs its own entry here, as the table is
    // not derived from the struct.
    static constexpr auto Fields = std::tuple{
        RecordFields::Field{"HiringGold", &DayEndData::HiringGold},
        RecordFields::Field{"InvestigateGold", &DayEndData::InvestigateGold},
        RecordFields::Field{"TreasureChestGold", &DayEndData::TreasureChestGold},
        RecordFields::Field{"RequestGold", &DayEndData::RequestGold},
        RecordFields::Field{"GuildTaskGold", &DayEndData::GuildTaskGold},
        RecordFields::Field{"GuildLevelGold", &DayEndData::GuildLevelGold},
        RecordFields::Field{"QuestRewardGold", &DayEndData::QuestRewardGold},
        RecordFields::Field{"GuildPaymentPaid", &DayEndData::GuildPaymentPaid},
    };

    // Compares the members themselves, not the table, so equal gold with a different payment flag
    // is unequal.
    bool operator==(const DayEndData&) const = default;
};
