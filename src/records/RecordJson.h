#pragma once
#include <cstdint>
#include <limits>
#include <optional>
#include <stdexcept>
#include <string>
#include <string_view>
#include <type_traits>
#include <utility>
#include <vector>

#include <nlohmann/json.hpp>

#include "platform/GameError.h"
#include "records/RecordFields.h"
#include "records/RecordTextWriter.h"

// Reading and writing the game's plain records as JSON.
//
// A record lists its fields once (see RecordFields.h), and the one pair of free functions
// below writes and reads every record that does:
//     template <RecordJson::JsonValue J> void to_json(J&, const Record&);
//     template <RecordJson::JsonValue J> void from_json(const J&, Record&);
// They work with nlohmann::json, nlohmann::ordered_json and RecordJson::TextWriter. Written
// with ordered_json or a TextWriter the keys come out in the order of the record's list, which
// is the order the save file keeps; the TextWriter writes the text directly, with no JSON tree
// in between, and is what the game writes with. Enumerations are written as their numbers, an
// absent optional value as null.
//
// Reading is strict, because a save file can be damaged or edited by hand: a missing key, a
// value of the wrong JSON type, a whole number outside 32 bits or an enumeration number outside
// its range raises a GameError and leaves the target record untouched. Keys a record does not
// know are ignored, so an older game can still read a newer file's records.
//
// Every enumeration stored in a record declares, next to itself,
//     constexpr int EnumValueCount(TheEnum) { return N; }
// (values 0 .. N-1), which the reader finds by argument-dependent lookup.
namespace RecordJson {

template <class J>
concept JsonValue = nlohmann::detail::is_basic_json<J>::value || IsTextWriter<J>::value;

template <class T>
struct IsVector : std::false_type {};
template <class T, class A>
struct IsVector<std::vector<T, A>> : std::true_type {};

template <class T>
struct IsOptional : std::false_type {};
template <class T>
struct IsOptional<std::optional<T>> : std::true_type {};

inline std::string Describe(std::string_view what) { return what.empty() ? std::string("value") : std::string(what); }

// The value stored under key of a record object.
template <JsonValue J>
const J& Field(const J& object, const char* key) {
    if (!object.is_object()) {
        throw GameError(std::string("Expected a record object holding \"") + key + "\" but found " + object.type_name());
    }
    auto found = object.find(key);
    if (found == object.end()) throw GameError(std::string("Missing key \"") + key + "\"");
    return *found;
}

template <JsonValue J>
int ToInt(const J& value, std::string_view what) {
    if (value.is_number_unsigned()) {
        auto number = value.template get<std::uint64_t>();
        if (number > static_cast<std::uint64_t>(std::numeric_limits<int>::max())) {
            throw GameError(Describe(what) + " is outside the range of a 32-bit whole number");
        }
        return static_cast<int>(number);
    }
    if (value.is_number_integer()) {
        auto number = value.template get<std::int64_t>();
        if (number < std::numeric_limits<int>::min() || number > std::numeric_limits<int>::max()) {
            throw GameError(Describe(what) + " is outside the range of a 32-bit whole number");
        }
        return static_cast<int>(number);
    }
    throw GameError(Describe(what) + " must be a whole number but is " + value.type_name());
}

// Reads a value of type T: bool, int, std::string, an enumeration (range-checked), a
// std::optional of one of those (null for absent), a std::vector of any of them, or a record
// with its own from_json.
template <class T, JsonValue J>
T FromValue(const J& value, std::string_view what = {}) {
    if constexpr (std::is_same_v<T, bool>) {
        if (!value.is_boolean()) throw GameError(Describe(what) + " must be true or false but is " + value.type_name());
        return value.template get<bool>();
    } else if constexpr (std::is_same_v<T, int>) {
        return ToInt(value, what);
    } else if constexpr (std::is_same_v<T, std::string>) {
        if (!value.is_string()) throw GameError(Describe(what) + " must be a text but is " + value.type_name());
        return value.template get<std::string>();
    } else if constexpr (std::is_enum_v<T>) {
        int number = ToInt(value, what);
        if (number < 0 || number >= EnumValueCount(T{})) {
            throw GameError(Describe(what) + " holds " + std::to_string(number) + ", which is not one of its values");
        }
        return static_cast<T>(number);
    } else if constexpr (IsOptional<T>::value) {
        if (value.is_null()) return T{};
        return T{FromValue<typename T::value_type>(value, what)};
    } else if constexpr (IsVector<T>::value) {
        if (!value.is_array()) throw GameError(Describe(what) + " must be a list but is " + value.type_name());
        T list;
        list.reserve(value.size());
        for (const auto& entry : value) list.push_back(FromValue<typename T::value_type>(entry, what));
        return list;
    } else {
        if (!value.is_object()) throw GameError(Describe(what) + " must be a record but is " + value.type_name());
        T record{};
        from_json(value, record);
        return record;
    }
}

// Reads the value stored under key of a record object.
template <class T, JsonValue J>
T Read(const J& object, const char* key) {
    return FromValue<T>(Field(object, key), key);
}

// Stores one field of the list under its key.
template <JsonValue J, class Record, class T>
void WriteField(J& json, const RecordFields::Field<Record, T>& field, const Record& record) {
    const T& value = record.*field.Member;
    if constexpr (IsOptional<T>::value && !IsTextWriter<J>::value) {
        if (value) {
            json[field.Key] = *value;
        } else {
            json[field.Key] = nullptr;
        }
    } else {
        json[field.Key] = value;
    }
}

template <JsonValue J, class Record>
void WriteField(J& json, const RecordFields::KeptWhileTrue<Record>& field, const Record& record) {
    if (record.*field.Member) json[field.Key] = true;
}

template <JsonValue J, class Record>
void WriteField(J& json, const RecordFields::KeptWhenKnown<Record>& field, const Record& record) {
    if (const std::optional<int>& value = record.*field.Member) json[field.Key] = *value;
}

// Reads one field of the list from its key into record.
template <JsonValue J, class Record, class T>
void ReadField(const J& json, const RecordFields::Field<Record, T>& field, Record& record) {
    record.*field.Member = Read<T>(json, field.Key);
}

template <JsonValue J, class Record>
void ReadField(const J& json, const RecordFields::KeptWhileTrue<Record>& field, Record& record) {
    if (json.find(field.Key) != json.end()) record.*field.Member = Read<bool>(json, field.Key);
}

template <JsonValue J, class Record>
void ReadField(const J& json, const RecordFields::KeptWhenKnown<Record>& field, Record& record) {
    if (json.find(field.Key) != json.end()) record.*field.Member = Read<std::optional<int>>(json, field.Key);
}

}  // namespace RecordJson

// The records live in the global namespace, where nlohmann's converters and the TextWriter
// find these two by argument-dependent lookup. A record is read into a copy and handed over
// whole, so a refused record leaves the target as it was.
template <RecordJson::JsonValue J, RecordFields::Listed Record>
void to_json(J& json, const Record& record) {
    json = J::object();
    RecordFields::ForEach<Record>([&](const auto& field) { RecordJson::WriteField(json, field, record); });
}

template <RecordJson::JsonValue J, RecordFields::Listed Record>
void from_json(const J& json, Record& record) {
    Record read{};
    RecordFields::ForEach<Record>([&](const auto& field) { RecordJson::ReadField(json, field, read); });
    record = std::move(read);
}

// The compact JSON text of a record or a list of records, keys in declaration order: the form
// kept inside the save file. A text field that is not UTF-8 cannot be written and raises a
// GameError.
template <class T>
std::string ToCompactJson(const T& value) {
    // The texts of one kind are about as long each time: start with room for the last one.
    static thread_local std::size_t lastSize = 0;
    std::string text;
    text.reserve(lastSize + lastSize / 8);
    try {
        RecordJson::AppendRecordText<RecordJson::CompactText>(text, value);
    } catch (const std::runtime_error& error) {
        throw GameError(std::string("A record could not be written: ") + error.what());
    }
    lastSize = text.size();
    return text;
}

// Parses a text written by ToCompactJson (any JSON whitespace is accepted). A text that is not
// JSON, or that does not hold a T, raises a GameError.
template <class T>
T FromJsonText(const std::string& text) {
    nlohmann::json json;
    try {
        json = nlohmann::json::parse(text);
    } catch (const nlohmann::json::exception& error) {
        throw GameError(std::string("Unreadable record text: ") + error.what());
    }
    try {
        return RecordJson::FromValue<T>(json);
    } catch (const nlohmann::json::exception& error) {
        throw GameError(std::string("Unreadable record text: ") + error.what());
    }
}
