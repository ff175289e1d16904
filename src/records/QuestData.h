#pragma once
#include <optional>
#include <string>
#include <tuple>
#include <vector>

#include "records/RecordFields.h"
#include "records/RecordJson.h"

// A quest: on a card of the deck, under way, or finished and waiting to be viewed.
struct QuestData {
    std::string JobName;
    int RewardGold = 0;
    int RewardExp = 0;
    int PartyLimit = 0;
    int Difficulty = 0;
    int Time = 0;
    int DaysElapsed = 0;
    bool ReqWarrior = false;
    bool ReqArcher = false;
    bool ReqMage = false;
    bool ReqRogue = false;
    int ReqEarth = 0;
    int ReqFire = 0;
    int ReqWater = 0;
    // Party slots 1 to 4; no value (null in the save file) while a slot is empty.
    std::optional<std::string> Unit1Id;
    std::optional<std::string> Unit2Id;
    std::optional<std::string> Unit3Id;
    std::optional<std::string> Unit4Id;
    int SuccessChance = 0;
    bool IsSuccessful = false;

    static constexpr auto Fields = std::tuple{
        RecordFields::Field{"JobName", &QuestData::JobName},
        RecordFields::Field{"RewardGold", &QuestData::RewardGold},
        RecordFields::Field{"RewardExp", &QuestData::RewardExp},
        RecordFields::Field{"PartyLimit", &QuestData::PartyLimit},
        RecordFields::Field{"Difficulty", &QuestData::Difficulty},
        RecordFields::Field{"Time", &QuestData::Time},
        RecordFields::Field{"DaysElapsed", &QuestData::DaysElapsed},
        RecordFields::Field{"ReqWarrior", &QuestData::ReqWarrior},
        RecordFields::Field{"ReqArcher", &QuestData::ReqArcher},
        RecordFields::Field{"ReqMage", &QuestData::ReqMage},
        RecordFields::Field{"ReqRogue", &QuestData::ReqRogue},
        RecordFields::Field{"ReqEarth", &QuestData::ReqEarth},
        RecordFields::Field{"ReqFire", &QuestData::ReqFire},
        RecordFields::Field{"ReqWater", &QuestData::ReqWater},
        RecordFields::Field{"Unit1Id", &QuestData::Unit1Id},
        RecordFields::Field{"Unit2Id", &QuestData::Unit2Id},
        RecordFields::Field{"Unit3Id", &QuestData::Unit3Id},
        RecordFields::Field{"Unit4Id", &QuestData::Unit4Id},
        RecordFields::Field{"SuccessChance", &QuestData::SuccessChance},
        RecordFields::Field{"IsSuccessful", &QuestData::IsSuccessful},
    };

    // All twenty fields equal; an empty slot equals only an empty slot. Removing a finished quest
    // from the quests under way relies on this.
    bool operator==(const QuestData&) const = default;
    int GetHashCode() const;

    // The assigned adventurers' identifiers in slot order, skipping empty slots (absent or "").
    std::vector<std::string> GetUnitIds() const;
    bool IsUnitsEmpty() const;
};
