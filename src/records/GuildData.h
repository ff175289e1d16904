#pragma once
#include <optional>
#include <tuple>
#include <vector>

#include "records/RecordFields.h"
#include "records/RecordJson.h"

// What counts towards an objective. The numbers are stored.
enum class ObjectiveType { HireUnit = 0, SpendGold = 1, EarnGold = 2, QuestStarted = 3, QuestSuccess = 4, PaperDecision = 5 };
constexpr int EnumValueCount(ObjectiveType) { return 6; }

struct ObjectiveInfo {
    ObjectiveType Type = ObjectiveType::HireUnit;
    int RequirementAmount = 0;

    static constexpr auto Fields = std::tuple{
        RecordFields::Field{"Type", &ObjectiveInfo::Type},
        RecordFields::Field{"RequirementAmount", &ObjectiveInfo::RequirementAmount},
    };

    bool operator==(const ObjectiveInfo&) const = default;
};

// The guild's level and the objectives of that level, in the order they must be met, and what
// the guild has done in this run (the record is made anew with every run).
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
    // The run's gold earned (every gain the header counted) and quests that came home
    // successful. None when not known: a guild record from before they were counted, or one
    // made again in the middle of a run after the stored one was lost.
    std::optional<int> GoldEarned = std::nullopt;
    std::optional<int> QuestsWon = std::nullopt;

    static constexpr auto Fields = std::tuple{
        RecordFields::Field{"Level", &GuildData::Level},
        RecordFields::Field{"CurrentObjectiveIndex", &GuildData::CurrentObjectiveIndex},
        RecordFields::Field{"ObjectiveProgress", &GuildData::ObjectiveProgress},
        RecordFields::Field{"ObjectiveInfos", &GuildData::ObjectiveInfos},
        RecordFields::KeptWhileTrue{"LevelUpGiftDue", &GuildData::LevelUpGiftDue},
        RecordFields::KeptWhenKnown{"GoldEarned", &GuildData::GoldEarned},
        RecordFields::KeptWhenKnown{"QuestsWon", &GuildData::QuestsWon},
    };

    bool operator==(const GuildData&) const = default;
};
