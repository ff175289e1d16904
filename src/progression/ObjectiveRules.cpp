#include "progression/ObjectiveRules.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <limits>

#include <nlohmann/json.hpp>

#include "core/JsonLimits.h"
#include "platform/Random.h"
#include "units/UtilGeneral.h"

namespace ObjectiveRules {
namespace {

// A uniform whole number from lo to hi, both included.
int Between(int lo, int hi) { return Random::Range(lo, hi + 1); }

int CeilDiv(int value, int divisor) { return (value + divisor - 1) / divisor; }

int RequirementFor(ObjectiveType type, int level) {
    switch (type) {
        case ObjectiveType::HireUnit: return 1;
        case ObjectiveType::SpendGold: return Between(80, 99) * level;
        case ObjectiveType::EarnGold: return Between(50, 79) * level;
        case ObjectiveType::QuestStarted: return Between(CeilDiv(level, 2), CeilDiv(level, 2) + 1);
        case ObjectiveType::QuestSuccess: return Between(CeilDiv(level, 3), CeilDiv(level, 3) + 1);
        case ObjectiveType::PaperDecision: return Between(CeilDiv(level, 3) + 3, CeilDiv(level, 3) + 6);
    }
    return 1;
}

bool IsAlwaysChosen(ObjectiveType type) {
    return type == ObjectiveType::SpendGold || type == ObjectiveType::QuestStarted || type == ObjectiveType::PaperDecision;
}

// A whole number stored under key, if there is one.
std::optional<int> WholeNumber(const nlohmann::json& object, const char* key) {
    const auto found = object.find(key);
    if (found == object.end() || !found->is_number_integer()) return std::nullopt;
    const auto number = found->get<std::int64_t>();
    if (number < std::numeric_limits<int>::min() || number > std::numeric_limits<int>::max()) return std::nullopt;
    return static_cast<int>(number);
}

// The objectives as stored, or none when one of them is not a playable objective.
std::optional<std::vector<ObjectiveInfo>> PlayableObjectives(const nlohmann::json& object, std::string& fault) {
    const auto found = object.find("ObjectiveInfos");
    if (found == object.end() || !found->is_array()) {
        fault = "it has no list of objectives";
        return std::nullopt;
    }
    std::vector<ObjectiveInfo> infos;
    for (const auto& entry : *found) {
        const auto type = entry.is_object() ? WholeNumber(entry, "Type") : std::nullopt;
        const auto amount = entry.is_object() ? WholeNumber(entry, "RequirementAmount") : std::nullopt;
        if (!type || *type < 0 || *type >= EnumValueCount(ObjectiveType{})) {
            fault = "an objective has an unknown type";
            return std::nullopt;
        }
        if (!amount || *amount <= 0) {
            fault = "an objective asks for " + (amount ? std::to_string(*amount) : std::string("no amount"));
            return std::nullopt;
        }
        infos.push_back({static_cast<ObjectiveType>(*type), *amount});
    }
    return infos;
}

} // namespace

std::vector<ObjectiveInfo> GenerateObjectiveInfos(int level) {
    const std::size_t count = level < 5 ? 3 : 4;
    std::vector<ObjectiveType> pool{ObjectiveType::HireUnit,     ObjectiveType::SpendGold,
                                    ObjectiveType::EarnGold,     ObjectiveType::QuestStarted,
                                    ObjectiveType::QuestSuccess, ObjectiveType::PaperDecision};
    std::vector<ObjectiveType> chosen;
    for (ObjectiveType type : pool) {
        if (chosen.size() == count) break;
        if (IsAlwaysChosen(type)) chosen.push_back(type);
    }
    if (level % 2 == 0) chosen.push_back(ObjectiveType::HireUnit);
    std::erase_if(pool, [&](ObjectiveType type) { return std::find(chosen.begin(), chosen.end(), type) != chosen.end(); });
    while (chosen.size() < count) {
        const auto index = static_cast<std::size_t>(Random::Range(0, static_cast<int>(pool.size())));
        chosen.push_back(pool[index]);
        pool.erase(pool.begin() + static_cast<std::ptrdiff_t>(index));
    }

    UtilGeneral::Shuffle(chosen);
    if (auto hire = std::find(chosen.begin(), chosen.end(), ObjectiveType::HireUnit); hire != chosen.end()) {
        chosen.erase(hire);
        chosen.insert(chosen.begin(), ObjectiveType::HireUnit);
    }

    std::vector<ObjectiveInfo> infos;
    for (std::size_t i = 0; i < count; ++i) infos.push_back({chosen[i], RequirementFor(chosen[i], level)});
    return infos;
}

std::string ObjectiveText(const ObjectiveInfo& info) {
    const std::string amount = std::to_string(info.RequirementAmount);
    switch (info.Type) {
        case ObjectiveType::HireUnit: return "Hire " + amount + " time";
        case ObjectiveType::SpendGold: return "Spend " + amount + " gold";
        case ObjectiveType::EarnGold: return "Earn " + amount + " gold";
        case ObjectiveType::QuestStarted: return "Start " + amount + " quest";
        case ObjectiveType::QuestSuccess: return "Succeed in " + amount + " quest";
        case ObjectiveType::PaperDecision: return "Accept/Reject " + amount + " times";
    }
    return amount;
}

int ProgressPercent(int progress, int requirement) {
    if (requirement <= 0) return 100;
    const float ratio = static_cast<float>(progress) / static_cast<float>(requirement) * 100.0f;
    return static_cast<int>(std::floor(ratio));
}

int DailyGoldBonus(int level, const std::vector<NGPStoreItem>& perks) {
    // A level never goes past 100, so the sum stays far inside an int.
    level = std::clamp(level, FIRST_LEVEL, MAX_LEVEL);
    int bonus = level >= 2 ? 10 * (level * (level + 1) / 2) : 0;
    for (NGPStoreItem perk : perks) {
        switch (perk) {
            case NGPStoreItem::DailyGold10: bonus += 10; break;
            case NGPStoreItem::DailyGold25: bonus += 25; break;
            case NGPStoreItem::DailyGold50: bonus += 50; break;
            case NGPStoreItem::DailyGold100: bonus += 100; break;
            default: break;
        }
    }
    return bonus;
}

int LevelUpGift(int level) { return (std::clamp(level, FIRST_LEVEL, MAX_LEVEL) / 2) * 500 + 500; }

std::optional<Repaired> RepairGuildText(const std::string& text) {
    if (text.empty()) return std::nullopt;
    nlohmann::json json;
    try {
        CheckJsonDepth(text);
        json = nlohmann::json::parse(text);
    } catch (const std::exception&) {
        return std::nullopt;
    }
    if (!json.is_object()) return std::nullopt;
    const auto storedLevel = WholeNumber(json, "Level");
    if (!storedLevel) return std::nullopt;

    Repaired result;
    GuildData& guild = result.guild;
    guild.Level = std::clamp(*storedLevel, FIRST_LEVEL, MAX_LEVEL);
    if (guild.Level != *storedLevel) {
        result.repairs.push_back("the level " + std::to_string(*storedLevel) + " is outside 1 .. 100; it is now " +
                                 std::to_string(guild.Level));
    }

    std::string fault;
    if (auto infos = PlayableObjectives(json, fault)) {
        guild.ObjectiveInfos = std::move(*infos);
        const auto index = WholeNumber(json, "CurrentObjectiveIndex");
        const auto progress = WholeNumber(json, "ObjectiveProgress");
        const int count = static_cast<int>(guild.ObjectiveInfos.size());
        if (!index || *index < 0 || *index > count) {
            result.repairs.push_back("the objective index " + (index ? std::to_string(*index) : std::string("is missing and")) +
                                     " is outside 0 .. " + std::to_string(count) + "; the level's objectives start again");
            guild.CurrentObjectiveIndex = 0;
            guild.ObjectiveProgress = 0;
        } else {
            guild.CurrentObjectiveIndex = *index;
            guild.ObjectiveProgress = progress.value_or(0);
            if (!progress || *progress < 0) {
                result.repairs.push_back("the objective progress is not a count; it starts again from 0");
                guild.ObjectiveProgress = 0;
            }
        }
    } else {
        // No objectives: the objective panel sets the level's objectives anew when it is set up.
        result.repairs.push_back(fault + "; the objectives of level " + std::to_string(guild.Level) + " are set anew");
        guild.ObjectiveInfos.clear();
        guild.CurrentObjectiveIndex = 0;
        guild.ObjectiveProgress = 0;
    }
    if (const auto due = json.find("LevelUpGiftDue"); due != json.end()) {
        guild.LevelUpGiftDue = due->is_boolean() && due->get<bool>();
    }
    return result;
}

std::vector<std::string> RepairStoredGuild(GameDataText& data) {
    const std::string& text = data.guildData;
    if (text.empty() || text == "null") return {};
    const auto repaired = RepairGuildText(text);
    if (!repaired) {
        data.guildData.clear();
        return {"The saved guild record cannot be read; the guild starts again at level 1"};
    }
    std::vector<std::string> notes;
    for (const auto& repair : repaired->repairs) notes.push_back("The saved guild record was mended: " + repair);
    if (!notes.empty()) data.guildData = ToCompactJson(repaired->guild);
    return notes;
}

} // namespace ObjectiveRules
