#pragma once
#include "core/RecordJson.h"

// The treasure chest's counters, kept in the save file so they carry over days and restarts.
struct TreasureChestData {
    // Coming rolls that are skipped; 3 after a chest is found.
    int Cooldown = 0;
    // Regular chests given today.
    int RegularChestDayCount = 0;

    bool operator==(const TreasureChestData&) const = default;
};

template <RecordJson::JsonValue J>
void to_json(J& json, const TreasureChestData& data) {
    json = J::object();
    json["Cooldown"] = data.Cooldown;
    json["RegularChestDayCount"] = data.RegularChestDayCount;
}

template <RecordJson::JsonValue J>
void from_json(const J& json, TreasureChestData& data) {
    using RecordJson::Read;
    TreasureChestData read;
    read.Cooldown = Read<int>(json, "Cooldown");
    read.RegularChestDayCount = Read<int>(json, "RegularChestDayCount");
    data = read;
}
