/*
 * Decides whether the texts of a save may become a game state, and mends two of its lists
 * beforehand. Validation checks the plain numbers, builds the state and checks that, throwing a
 * GameError at the first value out of range. Repair works on the raw texts instead, rewriting the
 * bought perks and the achievement list in place and describing each change in a line. Texts it
 * cannot make sense of stay untouched for validation to refuse, so repair has to run first to have
 * any effect.
 */
#include "core/GameDataValidation.h"

#include <algorithm>
#include <exception>
#include <optional>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "core/JsonLimits.h"
#include "platform/GameError.h"

namespace {
void CheckNotNegative(const char* key, int value) {
    if (value < 0) throw GameError(std::string("Save key \"") + key + "\" is negative: " + std::to_string(value));
}
} // namespace

void ValidateGameData(const GameData& data) {
    CheckNotNegative("gold", data.gold);
    CheckNotNegative("day", data.day);
    CheckNotNegative("unitCapacity", data.unitCapacity);
    CheckNotNegative("unitSlotsBought", data.unitSlotsBought);
    for (const auto& unit : data.units) {
        // Both ends are allowed: 1 and 5 pass, 0 and 6 throw.
        if (unit.Motivation < 1 || unit.Motivation > 5) {
            throw GameError("Save key \"units\" holds no valid record: Adventurer " + unit.Id + " has motivation " +
                            std::to_string(unit.Motivation));
        }
    }
}

GameData ValidGameData(const GameDataText& text) {
    // The numbers first, then the records in the order of their keys, then what they hold.
    CheckNotNegative("gold", text.gold);
    CheckNotNegative("day", text.day);
    CheckNotNegative("unitCapacity", text.unitCapacity);
    CheckNotNegative("unitSlotsBought", text.unitSlotsBought);
    // Throws a GameError naming the key when a text does not hold its record. ValidateGameData
    // then repeats the four number checks on the built state and adds the one on motivation.
    GameData data = GameDataFromText(text);
    ValidateGameData(data);
    return data;
}

namespace {
std::string Joined(const std::vector<std::string>& words) {
    std::string text;
    for (const auto& word : words) text += (text.empty() ? "" : ", ") + word;
    return text;
}

// The JSON of a stored text; none for an empty text or one that is not JSON (the validation
// refuses that one).
std::optional<nlohmann::json> ParsedOrNone(const std::string& text) {
    if (text.empty()) return std::nullopt;
    try {
        // Checked before parsing and inside the try, so a text refused for its depth also comes
        // back as none.
        CheckJsonDepth(text);
        return nlohmann::json::parse(text);
    } catch (const std::exception&) {
        return std::nullopt;
    }
}

// Keeps the first of each known perk in its old order and drops the rest. For [0, -1, 0] the text
// becomes a list of perk 0 alone, and the line names -1 and the repeated perk.
void RepairPerks(GameDataText& data, std::vector<std::string>& lines) {
    const auto parsed = ParsedOrNone(data.ngpBoughtItems);
    if (!parsed || parsed->is_null()) return;
    const nlohmann::json& json = *parsed;
    if (!json.is_array()) {
        lines.push_back("the bought perks were not a list and were forgotten");
        data.ngpBoughtItems = "null";
        return;
    }
    std::vector<NGPStoreItem> kept;
    std::vector<std::string> dropped;
    int starters = 0;
    for (const auto& entry : json) {
        if (!entry.is_number_integer()) {
            dropped.push_back(entry.dump());
            continue;
        }
        const auto number = entry.get<long long>();
        // The range is tested before the cast, so only numbers in the catalogue become an
        // NGPStoreItem and get their name looked up.
        if (number < 0 || number >= NGPStoreItemCount) {
            dropped.push_back(std::to_string(number));
            continue;
        }
        const auto item = static_cast<NGPStoreItem>(number);
        if (std::find(kept.begin(), kept.end(), item) != kept.end()) {
            dropped.push_back(GetNGPStoreItemEnumName(item) + " (twice)");
            continue;
        }
        // Relies on the starters being numbered from 0 up to UnitRogue. The count only feeds the
        // message; no perk is dropped because of it.
        if (number <= static_cast<int>(NGPStoreItem::UnitRogue)) ++starters;
        kept.push_back(item);
    }
    // With nothing dropped the stored text is left exactly as it was, not written anew.
    if (dropped.empty()) return;
    lines.push_back("the bought perks held " + Joined(dropped) + "; kept " + std::to_string(kept.size()) + " perks (" +
                    std::to_string(starters) + " of at most four starters)");
    data.ngpBoughtItems = ToCompactJson(kept);
}

// Aims at one entry for each known achievement: unknown ones are dropped, doubles merged and
// missing ones added.
void RepairAchievements(GameDataText& data, std::vector<std::string>& lines) {
    const auto parsed = ParsedOrNone(data.achievementData);
    if (!parsed || !parsed->is_array()) return;
    const nlohmann::json& json = *parsed;
    std::vector<AchievementData> kept;
    std::vector<std::string> dropped;
    for (const auto& entry : json) {
        AchievementData read;
        try {
            read = RecordJson::FromValue<AchievementData>(entry);
        } catch (const std::exception&) {
            // An entry of an unknown achievement is dropped; any other damage is refused below.
            if (entry.is_object() && entry.contains("Achievement") && entry["Achievement"].is_number_integer()) {
                const auto number = entry["Achievement"].get<long long>();
                if (number < 0 || number >= AchievementCount) {
                    dropped.push_back("unknown achievement " + std::to_string(number));
                    continue;
                }
            }
            // Gives up the whole repair. Neither data nor lines has been touched yet, so drops
            // noted so far leave no trace.
            return;
        }
        const auto earlier =
            std::find_if(kept.begin(), kept.end(), [&](const AchievementData& k) { return k.Achievement == read.Achievement; });
        if (earlier != kept.end()) {
            // Of two entries the one further on is kept (in the first one's place): no progress
            // the player made is lost.
            const bool further = read.Progress > earlier->Progress ||
                                 (read.Progress == earlier->Progress && read.IsComplete && !earlier->IsComplete);
            // Progress 3 followed by 5 leaves 5; at equal progress a complete entry replaces an
            // incomplete one, and a full tie keeps the first. This comes before the message, which
            // reports the progress that survived.
            if (further) *earlier = read;
            dropped.push_back("a second " + GetAchievementEnumName(read.Achievement) + " (kept the one at " +
                              std::to_string(earlier->Progress) + ")");
            continue;
        }
        kept.push_back(read);
    }
    std::vector<std::string> added;
    // Missing achievements go to the end in number order, so an empty list ends up holding all of
    // them at 0.
    for (int number = 0; number < AchievementCount; ++number) {
        const auto achievement = static_cast<Achievement>(number);
        if (std::find_if(kept.begin(), kept.end(), [&](const AchievementData& k) { return k.Achievement == achievement; }) ==
            kept.end()) {
            kept.push_back(AchievementData{achievement, 0, false});
            added.push_back(GetAchievementEnumName(achievement));
        }
    }
    if (dropped.empty() && added.empty()) return;
    std::string message = "the achievement list was mended:";
    if (!dropped.empty()) message += " dropped " + Joined(dropped) + ";";
    if (!added.empty()) message += " added " + Joined(added) + " at 0;";
    // Each part added above ends in a semicolon, and this removes the last one. The early return
    // guarantees at least one part; without it the colon would be cut instead.
    message.pop_back();
    lines.push_back(message);
    data.achievementData = ToCompactJson(kept);
}
} // namespace

std::vector<std::string> RepairRunRecords(GameDataText& data) {
    std::vector<std::string> lines;
    // The two repairs touch different texts and do not depend on each other; their order only sets
    // the order of the lines, of which there are at most two.
    RepairPerks(data, lines);
    RepairAchievements(data, lines);
    return lines;
}
