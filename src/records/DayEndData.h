#pragma once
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

    bool operator==(const DayEndData&) const = default;
};

template <RecordJson::JsonValue J>
void to_json(J& json, const DayEndData& data) {
    json = J::object();
    json["HiringGold"] = data.HiringGold;
    json["InvestigateGold"] = data.InvestigateGold;
    json["TreasureChestGold"] = data.TreasureChestGold;
    json["RequestGold"] = data.RequestGold;
    json["GuildTaskGold"] = data.GuildTaskGold;
    json["GuildLevelGold"] = data.GuildLevelGold;
    json["QuestRewardGold"] = data.QuestRewardGold;
    json["GuildPaymentPaid"] = data.GuildPaymentPaid;
}

template <RecordJson::JsonValue J>
void from_json(const J& json, DayEndData& data) {
    using RecordJson::Read;
    DayEndData read;
    read.HiringGold = Read<int>(json, "HiringGold");
    read.InvestigateGold = Read<int>(json, "InvestigateGold");
    read.TreasureChestGold = Read<int>(json, "TreasureChestGold");
    read.RequestGold = Read<int>(json, "RequestGold");
    read.GuildTaskGold = Read<int>(json, "GuildTaskGold");
    read.GuildLevelGold = Read<int>(json, "GuildLevelGold");
    read.QuestRewardGold = Read<int>(json, "QuestRewardGold");
    read.GuildPaymentPaid = Read<bool>(json, "GuildPaymentPaid");
    data = read;
}
