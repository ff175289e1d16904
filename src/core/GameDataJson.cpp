#include "core/GameData.h"

#include <array>
#include <cstdint>
#include <limits>
#include <stdexcept>
#include <type_traits>

#include <nlohmann/json.hpp>

#include "core/JsonLimits.h"
#include "core/Utf16Text.h"

namespace {
using Json = nlohmann::json;

// One entry per stored field, in the order of the file's keys.
template <class Data, class Visitor>
void ForEachField(Data& data, Visitor&& visit) {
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

[[noreturn]] void WrongType(const char* key, const char* expected) {
    throw std::runtime_error(std::string("Save key \"") + key + "\" is not " + expected);
}

void ReadField(const Json& value, const char* key, std::string& field) {
    if (!value.is_string()) WrongType(key, "a text");
    field = value.get_ref<const std::string&>();
}

void ReadField(const Json& value, const char* key, bool& field) {
    if (!value.is_boolean()) WrongType(key, "true or false");
    field = value.get<bool>();
}

void ReadField(const Json& value, const char* key, int& field) {
    if (value.is_number_unsigned()) {
        const auto v = value.get<std::uint64_t>();
        if (v > static_cast<std::uint64_t>(std::numeric_limits<int>::max())) WrongType(key, "a 32-bit whole number");
        field = static_cast<int>(v);
    } else if (value.is_number_integer()) {
        const auto v = value.get<std::int64_t>();
        if (v < std::numeric_limits<int>::min() || v > std::numeric_limits<int>::max()) {
            WrongType(key, "a 32-bit whole number");
        }
        field = static_cast<int>(v);
    } else {
        WrongType(key, "a whole number");
    }
}

std::string_view WithoutByteOrderMark(std::string_view text) {
    constexpr std::string_view bom = "\xEF\xBB\xBF";
    if (text.substr(0, bom.size()) == bom) text.remove_prefix(bom.size());
    return text;
}

// Appends text as a JSON string. The nested record texts make up almost all of the file, so
// the escaped size is counted first and the string is filled in place. Text that is not valid
// UTF-8 is refused: the file must always read back.
void AppendJsonString(std::string& out, std::string_view text) {
    ValidateUtf8(text);
    // How many bytes each byte becomes: 1, 2 for a short escape, 6 for \u00XX.
    static constexpr auto width = [] {
        std::array<unsigned char, 256> w{};
        w.fill(1);
        for (int c = 0; c < 0x20; ++c) w[static_cast<size_t>(c)] = 6;
        for (const unsigned char c : {'"', '\\', '\b', '\f', '\n', '\r', '\t'}) w[c] = 2;
        return w;
    }();
    size_t escaped = 2;
    for (const char c : text) escaped += width[static_cast<unsigned char>(c)];

    const size_t at = out.size();
    out.resize(at + escaped);
    char* p = out.data() + at;
    *p++ = '"';
    for (const char ch : text) {
        const auto c = static_cast<unsigned char>(ch);
        if (width[c] == 1) {
            *p++ = ch;
            continue;
        }
        *p++ = '\\';
        switch (c) {
        case '"': *p++ = '"'; break;
        case '\\': *p++ = '\\'; break;
        case '\b': *p++ = 'b'; break;
        case '\f': *p++ = 'f'; break;
        case '\n': *p++ = 'n'; break;
        case '\r': *p++ = 'r'; break;
        case '\t': *p++ = 't'; break;
        default:
            static constexpr char hex[] = "0123456789abcdef";
            *p++ = 'u';
            *p++ = '0';
            *p++ = '0';
            *p++ = hex[c >> 4];
            *p++ = hex[c & 0x0F];
        }
    }
    *p = '"';
}

void AppendJsonValue(std::string& out, const std::string& text) { AppendJsonString(out, text); }
void AppendJsonValue(std::string& out, bool flag) { out += flag ? "true" : "false"; }
void AppendJsonValue(std::string& out, int number) { out += std::to_string(number); }
} // namespace

std::string GameDataToJson(const GameData& data) {
    size_t size = 1024;
    ForEachField(data, [&](const char*, const auto& field) {
        if constexpr (std::is_same_v<std::decay_t<decltype(field)>, std::string>) size += field.size() + field.size() / 4;
    });
    std::string out;
    out.reserve(size);
    out += "{\n";
    bool first = true;
    ForEachField(data, [&](const char* key, const auto& field) {
        if (!first) out += ",\n";
        first = false;
        out += "    \"";
        out += key;
        out += "\": ";
        AppendJsonValue(out, field);
    });
    out += "\n}";
    return out;
}

GameData GameDataFromJson(std::string_view text) {
    text = WithoutByteOrderMark(text);
    const Json::parser_callback_t limitDepth = [](int depth, Json::parse_event_t, Json&) {
        if (depth > MAX_JSON_DEPTH) throw std::runtime_error("Save file nested too deeply");
        return true;
    };
    const Json file = Json::parse(text.begin(), text.end(), limitDepth);
    if (!file.is_object()) throw std::runtime_error("Save file is not a JSON object");

    GameData data;
    ForEachField(data, [&](const char* key, auto& field) {
        if (const auto it = file.find(key); it != file.end()) ReadField(*it, key, field);
    });
    return data;
}
