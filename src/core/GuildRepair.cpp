/*
 * Turns a stored guild record into one the game can play with, or finds that nothing in it can be
 * kept. RepairStoredGuild hands the text to RepairGuildText, which parses it, fills a fresh
 * GuildData field by field and collects lines on what it mended. Only when there are such lines is
 * the state's text written anew from that record. A whole-number level is the one field a record
 * cannot do without.
 */
#include "core/GuildRepair.h"

#include <algorithm>
#include <cstdint>
#include <exception>
#include <limits>
#include <utility>

#include <nlohmann/json.hpp>

#include "core/GameLimits.h"
#include "core/JsonLimits.h"
#include "records/RecordJson.h"

namespace GuildRepair {
namespace {

// A whole number stored under key, if there is one.
std::optional<int> WholeNumber(const nlohmann::json& object, const char* key) {
    const auto found = object.find(key);
    // A number written with a fraction, such as 3.0, is parsed as floating point, so it counts as
    // absent just like a text or a missing key.
    if (found == object.end() || !found->is_number_integer()) return std::nullopt;
    const auto number = found->get<std::int64_t>();
    if (number < std::numeric_limits<int>::min() || number > std::numeric_limits<int>::max()) return std::nullopt;
    return static_cast<int>(number);
}

// The objectives as stored, or none when one of them is not a playable objective.
std::optional<std::vector<ObjectiveInfo>> PlayableObjectives(const nlohmann::json& object, std::string& fault) {
    // One bad entry rejects the whole list: leaving out just that entry would shift the positions
    // that CurrentObjectiveIndex refers to.
    const auto found = object.find("ObjectiveInfos");
    if (found == object.end() || !found->is_array()) {
        fault = "it has no list of objectives";
        return std::nullopt;
    }
    std::vector<ObjectiveInfo> infos;
    for (const auto& entry : *found) {
        // An entry that is not an object yields no type, so it ends in the unknown type fault
        // below.
        const auto type = entry.is_object() ? WholeNumber(entry, "Type") : std::nullopt;
        const auto amount = entry.is_object() ? WholeNumber(entry, "RequirementAmount") : std::nullopt;
        // The range is checked before the cast further down, so no number without an enumeration
        // value gets into the record.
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

std::optional<Repaired> RepairGuildText(const std::string& text) {
    if (text.empty()) return std::nullopt;
    nlohmann::json json;
    try {
        // The nesting is measured before the parser runs, so that a text of runaway depth never
        // reaches it.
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
    // A level off the scale moves to the nearer end: 250 becomes 100 and 0 becomes 1.
    guild.Level = std::clamp(*storedLevel, FIRST_GUILD_LEVEL, MAX_GUILD_LEVEL);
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
        // An index equal to the count is accepted: with 3 objectives 0 to 3 pass, while 4 or a
        // missing index sets both index and progress back to 0.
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
    // Without the key the field keeps GuildData's own default; a value that is not a boolean
    // counts as false.
    if (const auto due = json.find("LevelUpGiftDue"); due != json.end()) {
        guild.LevelUpGiftDue = due->is_boolean() && due->get<bool>();
    }
    // The run's counts: a record without them does not know them; one that is not a count is
    // forgotten rather than shown as a false figure.
    for (const auto& [key, member] : {std::pair{"GoldEarned", &GuildData::GoldEarned}, std::pair{"QuestsWon", &GuildData::QuestsWon}}) {
        const auto found = json.find(key);
        // An absent or null count is an ordinary unknown, not damage, so it adds no repair line
        // and causes no rewrite.
        if (found == json.end() || found->is_null()) continue;
        const auto count = WholeNumber(json, key);
        // 0 is a valid count; a negative one such as -5 leaves the member at its default and is
        // quoted in the repair line.
        if (count && *count >= 0) {
            guild.*member = *count;
        } else {
            result.repairs.push_back(std::string("the run's ") + (member == &GuildData::GoldEarned ? "gold earned" : "quests won") +
                                     " " + found->dump() + " is not a count; it is no longer known");
        }
    }
    return result;
}

std::vector<std::string> RepairStoredGuild(GameDataText& data) {
    const std::string& text = data.guildData;
    // Having no record is a normal state, so it returns before RepairGuildText, whose empty result
    // would be reported below as an unreadable record.
    if (text.empty() || text == "null") return {};
    const auto repaired = RepairGuildText(text);
    if (!repaired) {
        data.guildData.clear();
        return {"The saved guild record cannot be read; the guild starts again at level 1"};
    }
    std::vector<std::string> notes;
    for (const auto& repair : repaired->repairs) notes.push_back("The saved guild record was mended: " + repair);
    // A record without repair lines keeps its stored text exactly as it was.
    if (!notes.empty()) data.guildData = ToCompactJson(repaired->guild);
    return notes;
}

} // namespace GuildRepair
