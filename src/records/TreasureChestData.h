#pragma once
#include "records/RecordJson.h"

// The treasure chest's counters, kept in the save file so they carry over days and restarts.
struct TreasureChestData {
    // Coming rolls that are skipped; 3 after a chest is found.
    int Cooldown = 0;
    // Regular chests given today.
    int RegularChestDayCount = 0;
    // A chest has been found and not yet opened: a game closed before the tap shows it again
    // when it comes back. Stored only while true, so a record without it reads as no chest.
    bool ChestFound = false;

    bool operator==(const TreasureChestData&) const = default;
};

template <RecordJson::JsonValue J>
void to_json(J& json, const TreasureChestData& data) {
    json = J::object();
    json["Cooldown"] = data.Cooldown;
    json["RegularChestDayCount"] = data.RegularChestDayCount;
    if (data.ChestFound) json["ChestFound"] = true;
}

template <RecordJson::JsonValue J>
void from_json(const J& json, TreasureChestData& data) {
    using RecordJson::Read;
    TreasureChestData read;
    read.Cooldown = Read<int>(json, "Cooldown");
    read.RegularChestDayCount = Read<int>(json, "RegularChestDayCount");
    if (json.find("ChestFound") != json.end()) read.ChestFound = Read<bool>(json, "ChestFound");
    data = read;
}
