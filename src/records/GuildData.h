#pragma once
#include <vector>

#include "records/RecordJson.h"

// What counts towards an objective. The numbers are stored.
enum class ObjectiveType { HireUnit = 0, SpendGold = 1, EarnGold = 2, QuestStarted = 3, QuestSuccess = 4, PaperDecision = 5 };
constexpr int EnumValueCount(ObjectiveType) { return 6; }

struct ObjectiveInfo {
    ObjectiveType Type = ObjectiveType::HireUnit;
    int RequirementAmount = 0;

    bool operator==(const ObjectiveInfo&) const = default;
};

// The guild's level and the objectives of that level, in the order they must be met.
struct GuildData {
    int Level = 0;
    // Equal to the number of objectives once all of them are met (the level-up is then due).
    int CurrentObjectiveIndex = 0;
    int ObjectiveProgress = 0;
    std::vector<ObjectiveInfo> ObjectiveInfos;
    // The level has been raised but the mayor's gift for it is not paid yet: a game closed
    // during the level-up scene pays it when it comes back. Stored only while true, so a
    // guild record without it reads as nothing owed.
    bool LevelUpGiftDue = false;

    bool operator==(const GuildData&) const = default;
};

template <RecordJson::JsonValue J>
void to_json(J& json, const ObjectiveInfo& info) {
    json = J::object();
    json["Type"] = info.Type;
    json["RequirementAmount"] = info.RequirementAmount;
}

template <RecordJson::JsonValue J>
void from_json(const J& json, ObjectiveInfo& info) {
    using RecordJson::Read;
    ObjectiveInfo read;
    read.Type = Read<ObjectiveType>(json, "Type");
    read.RequirementAmount = Read<int>(json, "RequirementAmount");
    info = read;
}

template <RecordJson::JsonValue J>
void to_json(J& json, const GuildData& data) {
    json = J::object();
    json["Level"] = data.Level;
    json["CurrentObjectiveIndex"] = data.CurrentObjectiveIndex;
    json["ObjectiveProgress"] = data.ObjectiveProgress;
    json["ObjectiveInfos"] = data.ObjectiveInfos;
    if (data.LevelUpGiftDue) json["LevelUpGiftDue"] = true;
}

template <RecordJson::JsonValue J>
void from_json(const J& json, GuildData& data) {
    using RecordJson::Read;
    GuildData read;
    read.Level = Read<int>(json, "Level");
    read.CurrentObjectiveIndex = Read<int>(json, "CurrentObjectiveIndex");
    read.ObjectiveProgress = Read<int>(json, "ObjectiveProgress");
    read.ObjectiveInfos = Read<std::vector<ObjectiveInfo>>(json, "ObjectiveInfos");
    if (json.find("LevelUpGiftDue") != json.end()) read.LevelUpGiftDue = Read<bool>(json, "LevelUpGiftDue");
    data = std::move(read);
}
