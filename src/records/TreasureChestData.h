#pragma once
#include <tuple>

#include "records/RecordFields.h"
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

    static constexpr auto Fields = std::tuple{
        RecordFields::Field{"Cooldown", &TreasureChestData::Cooldown},
        RecordFields::Field{"RegularChestDayCount", &TreasureChestData::RegularChestDayCount},
        RecordFields::KeptWhileTrue{"ChestFound", &TreasureChestData::ChestFound},
    };

    bool operator==(const TreasureChestData&) const = default;
};
