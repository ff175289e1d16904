#pragma once
#include <optional>
#include <string>
#include <vector>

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

    // All twenty fields equal; an empty slot equals only an empty slot. Removing a finished quest
    // from the quests under way relies on this.
    bool operator==(const QuestData&) const = default;
    int GetHashCode() const;

    // The assigned adventurers' identifiers in slot order, skipping empty slots (absent or "").
    std::vector<std::string> GetUnitIds() const;
    bool IsUnitsEmpty() const;
};

template <RecordJson::JsonValue J>
void to_json(J& json, const QuestData& quest) {
    using RecordJson::OptionalText;
    json = J::object();
    json["JobName"] = quest.JobName;
    json["RewardGold"] = quest.RewardGold;
    json["RewardExp"] = quest.RewardExp;
    json["PartyLimit"] = quest.PartyLimit;
    json["Difficulty"] = quest.Difficulty;
    json["Time"] = quest.Time;
    json["DaysElapsed"] = quest.DaysElapsed;
    json["ReqWarrior"] = quest.ReqWarrior;
    json["ReqArcher"] = quest.ReqArcher;
    json["ReqMage"] = quest.ReqMage;
    json["ReqRogue"] = quest.ReqRogue;
    json["ReqEarth"] = quest.ReqEarth;
    json["ReqFire"] = quest.ReqFire;
    json["ReqWater"] = quest.ReqWater;
    json["Unit1Id"] = OptionalText<J>(quest.Unit1Id);
    json["Unit2Id"] = OptionalText<J>(quest.Unit2Id);
    json["Unit3Id"] = OptionalText<J>(quest.Unit3Id);
    json["Unit4Id"] = OptionalText<J>(quest.Unit4Id);
    json["SuccessChance"] = quest.SuccessChance;
    json["IsSuccessful"] = quest.IsSuccessful;
}

template <RecordJson::JsonValue J>
void from_json(const J& json, QuestData& quest) {
    using RecordJson::Read;
    using OptionalText = std::optional<std::string>;
    QuestData read;
    read.JobName = Read<std::string>(json, "JobName");
    read.RewardGold = Read<int>(json, "RewardGold");
    read.RewardExp = Read<int>(json, "RewardExp");
    read.PartyLimit = Read<int>(json, "PartyLimit");
    read.Difficulty = Read<int>(json, "Difficulty");
    read.Time = Read<int>(json, "Time");
    read.DaysElapsed = Read<int>(json, "DaysElapsed");
    read.ReqWarrior = Read<bool>(json, "ReqWarrior");
    read.ReqArcher = Read<bool>(json, "ReqArcher");
    read.ReqMage = Read<bool>(json, "ReqMage");
    read.ReqRogue = Read<bool>(json, "ReqRogue");
    read.ReqEarth = Read<int>(json, "ReqEarth");
    read.ReqFire = Read<int>(json, "ReqFire");
    read.ReqWater = Read<int>(json, "ReqWater");
    read.Unit1Id = Read<OptionalText>(json, "Unit1Id");
    read.Unit2Id = Read<OptionalText>(json, "Unit2Id");
    read.Unit3Id = Read<OptionalText>(json, "Unit3Id");
    read.Unit4Id = Read<OptionalText>(json, "Unit4Id");
    read.SuccessChance = Read<int>(json, "SuccessChance");
    read.IsSuccessful = Read<bool>(json, "IsSuccessful");
    quest = std::move(read);
}
