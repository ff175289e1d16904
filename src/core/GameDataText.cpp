/*
 * Converts a game state between its typed form, a form of plain numbers, flags and record texts,
 * and the JSON save file. Loading parses the file into texts and then reads each text into its
 * record; saving takes the same two steps the other way. The conversions walk the fields through
 * ForEachField, and overloading on the field's type picks the helper that reads or writes it.
 * Damage that stops a value from being read raises an exception at the step that meets it, while
 * ranges such as negative gold pass through unjudged.
 */
#include "core/GameDataText.h"

#include <cstdint>
#include <limits>
#include <optional>
#include <stdexcept>
#include <type_traits>
#include <vector>

#include <nlohmann/json.hpp>

#include "core/GameDataFields.h"
#include "core/JsonLimits.h"
#include "platform/GameError.h"
#include "records/JsonText.h"
#include "records/RecordJson.h"

namespace {
using Json = nlohmann::json;

// --- The file's JSON ------------------------------------------------------------------------

[[noreturn]] void WrongType(const char* key, const char* expected) {
    throw std::runtime_error(std::string("Save key \"") + key + "\" is not " + expected);
}

void ReadValue(const Json& value, const char* key, std::string& field) {
    if (!value.is_string()) WrongType(key, "a text");
    field = value.get_ref<const std::string&>();
}

void ReadValue(const Json& value, const char* key, bool& field) {
    if (!value.is_boolean()) WrongType(key, "true or false");
    field = value.get<bool>();
}

void ReadValue(const Json& value, const char* key, int& field) {
    // The unsigned case comes first because is_number_integer is also true for unsigned numbers,
    // and one past the 64-bit signed range would wrap if read as int64_t. So 3000000000 is refused
    // here, -5 takes the second branch, and 1.0 counts as a float and is refused at the end.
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
    // substr stops at the end of a short text, so fewer than three bytes simply compare unequal.
    // The result still points into the caller's characters.
    if (text.substr(0, bom.size()) == bom) text.remove_prefix(bom.size());
    return text;
}

void AppendJsonValue(JsonTextBuffer& out, const std::string& text) { out.String(text); }
// A string literal passed to AppendJsonValue would land here, since a pointer converts to bool
// before it converts to std::string; pass texts as std::string.
void AppendJsonValue(JsonTextBuffer& out, bool flag) { out.Raw(flag ? "true" : "false"); }
void AppendJsonValue(JsonTextBuffer& out, int number) { out.Number(number); }

// The state the text-only visits pass beside the texts, never looked at.
const GameData& Unused() {
    static const GameData none;
    return none;
}

// --- Records and their texts ----------------------------------------------------------------

// Written whole, by the records' own writers: what the save's writer puts together piece by
// piece must come out the same (see SaveFileText).
void ToText(const std::string& field, std::string& text) { text = field; }
void ToText(bool field, bool& text) { text = field; }
void ToText(int field, int& text) { text = field; }
template <class T>
void ToText(const RecordList<T>& field, std::string& text) {
    text = ToCompactJson(field.ToVector());
}
template <class T>
void ToText(const std::optional<T>& field, std::string& text) {
    // No record becomes the empty text, which ReadStoredRecord turns back into no record.
    text = field ? ToCompactJson(*field) : std::string();
}
template <class Cards, class PutAway>
void ToText(const DeckValue<Cards, PutAway>& deck, std::string& text) {
    // Three states share one text: cards give the whole deck, no cards with putAway set gives
    // "null", and no cards without it gives the empty text.
    if (deck.cards) {
        text = PaperDecisionsToTextWhole(deck.cards->ToVector());
    } else {
        text = deck.putAway ? "null" : "";
    }
}

// Reads one record text, naming its key when it holds no record.
template <class Read>
auto ReadRecord(const char* key, Read&& read) {
    // The read arrives as a callable so that it runs inside this try; a value already read by the
    // caller would throw before the key could be added.
    try {
        return read();
    } catch (const std::exception& error) {
        throw GameError(std::string("Save key \"") + key + "\" holds no valid record: " + error.what());
    }
}

void FromText(const char*, const std::string& text, std::string& field) { field = text; }
void FromText(const char*, bool text, bool& field) { field = text; }
void FromText(const char*, int text, int& field) { field = text; }
template <class T>
void FromText(const char* key, const std::string& text, RecordList<T>& field) {
    field = ReadRecord(key, [&] { return ReadStoredList<T>(text); });
}
template <class T>
void FromText(const char* key, const std::string& text, std::optional<T>& field) {
    field = ReadRecord(key, [&] { return ReadStoredRecord<T>(text); });
}
template <class Cards, class PutAway>
void FromText(const char* key, const std::string& text, DeckValue<Cards, PutAway>& deck) {
    // The deck is changed only after the read succeeds, so a text that throws leaves it as it was.
    auto cards = ReadRecord(key, [&] { return ReadStoredPaperDecisions(text); });
    if (cards) {
        deck.cards = RecordList<PaperDecision>(std::move(*cards));
    } else {
        deck.cards.reset();
    }
    // Both "" and "null" read as no cards, so the text itself must be compared to restore putAway.
    deck.putAway = !cards && text == "null";
}
} // namespace

GameDataText::GameDataText() : GameDataText(TextsOf(GameData())) {}

std::optional<std::vector<PaperDecision>> ReadStoredPaperDecisions(const std::string& text) {
    if (text.empty() || text == "null") return std::nullopt;
    CheckJsonDepth(text);
    return PaperDecisionsFromText(text);
}

GameDataText TextsOf(const GameData& data) {
    // Starts from Blank because the default constructor itself calls TextsOf; using it here would
    // recurse without end.
    GameDataText text{GameDataText::Blank{}};
    ForEachField(data, text, [](const char*, const auto& field, auto& fieldText) { ToText(field, fieldText); });
    return text;
}

GameData GameDataFromText(const GameDataText& text) {
    GameData data;
    ForEachField(data, text, [](const char* key, auto& field, const auto& fieldText) { FromText(key, fieldText, field); });
    return data;
}

std::string GameDataToJson(const GameDataText& data) {
    std::string text;
    {
        // The inner block ends the buffer's life before text is returned, so nothing its
        // destructor does can come after the result is taken.
        JsonTextBuffer out(text);
        out.Raw("{\n");
        bool first = true;
        ForEachField(Unused(), data, [&](const char* key, const auto&, const auto& field) {
            // The comma goes before every entry but the first, which leaves none trailing after
            // the last.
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

GameDataText GameDataTextFromJson(std::string_view text) {
    text = WithoutByteOrderMark(text);
    const Json::parser_callback_t limitDepth = [](int depth, Json::parse_event_t, Json&) {
        // The parser calls this as it goes, so throwing stops a deep file before the rest is read.
        // Returning true keeps the parsed value; false would discard it.
        if (depth > MAX_JSON_DEPTH) throw std::runtime_error("Save file nested too deeply");
        return true;
    };
    const Json file = Json::parse(text.begin(), text.end(), limitDepth);
    if (!file.is_object()) throw std::runtime_error("Save file is not a JSON object");

    GameDataText data;
    ForEachField(Unused(), data, [&](const char* key, const auto&, auto& field) {
        if (const auto it = file.find(key); it != file.end()) ReadValue(*it, key, field);
    });
    return data;
}

std::string GameDataToJson(const GameData& data) { return GameDataToJson(TextsOf(data)); }

// No range checks run on this path; ValidGameData is the one that adds them.
GameData GameDataFromJson(std::string_view text) { return GameDataFromText(GameDataTextFromJson(text)); }
