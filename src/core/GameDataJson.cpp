/*
 * Turns the game state into the save file's JSON text and back. One field list, ForEachField,
 * drives both writers and the reader, so a key is spelled the same way in each. The writers put
 * the text together by hand, one of them with a cache that carries data from one save to the next.
 * The reader parses the whole text first, then checks each value's type before storing it.
 */
#include "core/GameData.h"

#include <charconv>
#include <cstdint>
#include <type_traits>
#include <limits>
#include <stdexcept>

#include <nlohmann/json.hpp>

#include "core/JsonLimits.h"
#include "core/SaveTextCache.h"
#include "records/JsonText.h"

namespace {
using Json = nlohmann::json;

// One entry per stored field, in the order of the file's keys.
template <class Data, class Visitor>
void ForEachField(Data& data, Visitor&& visit) {
    // The order here is the order in the written file; reading looks each value up by its key. A
    // renamed key is no longer found in older files, so its field would keep the starting value.
    visit("achievements", data.achievements);
    visit("tutorialComplete", data.tutorialComplete);
    visit("tutorialGameOverComplete", data.tutorialGameOverComplete);
    visit("day", data.day);
    visit("gold", data.gold);
    visit("units", data.units);
    visit("resumesData", data.resumesData);
    visit("requestsData", data.requestsData);
    visit("questsData", data.questsData);
    visit("questsInProgress", data.questsInProgress);
    visit("questCompleteTracker", data.questCompleteTracker);
    visit("paperDecisionData", data.paperDecisionData);
    visit("dayEndData", data.dayEndData);
    visit("unitCapacity", data.unitCapacity);
    visit("achievementData", data.achievementData);
    visit("newGamePlusStore", data.newGamePlusStore);
    visit("ngpBoughtItems", data.ngpBoughtItems);
    visit("guildData", data.guildData);
    visit("treasureChestData", data.treasureChestData);
    visit("gameOverChanceUsed", data.gameOverChanceUsed);
    visit("dailyBonusRewarded", data.dailyBonusRewarded);
    visit("bonusSlotAvailable", data.bonusSlotAvailable);
    visit("unitSlotsBought", data.unitSlotsBought);
}

// Never returns, so the readers below can use the value straight after their check.
[[noreturn]] void WrongType(const char* key, const char* expected) {
    throw std::runtime_error(std::string("Save key \"") + key + "\" is not " + expected);
}

void ReadField(const Json& value, const char* key, std::string& field) {
    if (!value.is_string()) WrongType(key, "a text");
    field = value.get_ref<const std::string&>();
}

// Only true and false pass; a 0 or 1 in the file is refused.
void ReadField(const Json& value, const char* key, bool& field) {
    if (!value.is_boolean()) WrongType(key, "true or false");
    field = value.get<bool>();
}

void ReadField(const Json& value, const char* key, int& field) {
    // Tested first because is_number_integer also holds for unsigned numbers, which is how the
    // parser stores those without a minus sign.
    if (value.is_number_unsigned()) {
        const auto v = value.get<std::uint64_t>();
        // Checked before the narrowing cast: 3000000000 is refused here instead of turning into a
        // negative number.
        if (v > static_cast<std::uint64_t>(std::numeric_limits<int>::max())) WrongType(key, "a 32-bit whole number");
        field = static_cast<int>(v);
    } else if (value.is_number_integer()) {
        const auto v = value.get<std::int64_t>();
        if (v < std::numeric_limits<int>::min() || v > std::numeric_limits<int>::max()) {
            WrongType(key, "a 32-bit whole number");
        }
        field = static_cast<int>(v);
    } else {
        // A number written with a fraction or exponent, such as 5.0, lands here too, even if its
        // value is whole.
        WrongType(key, "a whole number");
    }
}

std::string_view WithoutByteOrderMark(std::string_view text) {
    constexpr std::string_view bom = "\xEF\xBB\xBF";
    // A text shorter than the mark, even an empty one, is fine: substr then gives what there is
    // and the comparison fails.
    if (text.substr(0, bom.size()) == bom) text.remove_prefix(bom.size());
    return text;
}

void AppendJsonValue(JsonTextBuffer& out, const std::string& text) { out.String(text); }
void AppendJsonValue(JsonTextBuffer& out, bool flag) { out.Raw(flag ? "true" : "false"); }
void AppendJsonValue(JsonTextBuffer& out, int number) { out.Number(number); }
} // namespace

std::string GameDataToJson(const GameData& data, SaveTextCache& cache) {
    // Room made once, ahead: files in a row are about as long; nothing is filled only to be
    // overwritten.
    std::string text;
    // After a file of 8000 bytes this reserves 8000 + 1000 + 4096 = 13096.
    text.reserve(cache.lastSize + cache.lastSize / 8 + 4096);
    text += "{\n";
    bool first = true;
    std::size_t textField = 0;
    ForEachField(data, [&](const char* key, const auto& field) {
        if (!first) text += ",\n";
        first = false;
        text += "    \"";
        text += key;
        text += "\": ";
        using Field = std::decay_t<decltype(field)>;
        if constexpr (std::is_same_v<Field, std::string>) {
            // Texts are matched to cache slots by visiting order alone, so a text field added or
            // moved in the list shifts the slots of those after it.
            cache.texts.at(textField++).AppendTo(text, field);
        } else if constexpr (std::is_same_v<Field, bool>) {
            text += field ? "true" : "false";
        } else {
            // The longest int, -2147483648, takes 11 characters, so to_chars cannot run out of
            // room and its error code needs no check.
            char number[16];
            text.append(number, static_cast<std::size_t>(std::to_chars(number, number + sizeof number, field).ptr - number));
        }
    });
    text += "\n}";
    cache.lastSize = text.size();
    return text;
}

std::string GameDataToJson(const GameData& data) {
    std::string text;
    {
        JsonTextBuffer out(text);
        out.Raw("{\n");
        bool first = true;
        ForEachField(data, [&](const char* key, const auto& field) {
            // The comma goes before each entry but the first, so none trails the last one.
            if (!first) out.Raw(",\n");
            first = false;
            out.Raw("    \"");
            out.Raw(key);
            out.Raw("\": ");
            AppendJsonValue(out, field);
        });
        out.Raw("\n}");
    }
    return text;
}

GameData GameDataFromJson(std::string_view text) {
    text = WithoutByteOrderMark(text);
    const Json::parser_callback_t limitDepth = [](int depth, Json::parse_event_t, Json&) {
        // Thrown during the parse, so a text nested too deeply is given up before its whole tree
        // is built. A depth equal to the limit still passes.
        if (depth > MAX_JSON_DEPTH) throw std::runtime_error("Save file nested too deeply");
        return true;
    };
    // Malformed JSON raises the library's parse_error, which is a std::exception but not a
    // std::runtime_error.
    const Json file = Json::parse(text.begin(), text.end(), limitDepth);
    if (!file.is_object()) throw std::runtime_error("Save file is not a JSON object");

    // Starts as a brand-new game, so a key absent from the file keeps that value: without "gold"
    // the player has the starting gold.
    GameData data;
    ForEachField(data, [&](const char* key, auto& field) {
        // Keys outside the list are ignored. A key that is present but null is refused as a wrong
        // type, not treated as absent.
        if (const auto it = file.find(key); it != file.end()) ReadField(*it, key, field);
    });
    return data;
}
