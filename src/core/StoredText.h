#pragma once
#include <optional>
#include <string>
#include <vector>

#include "core/JsonLimits.h"
#include "records/RecordJson.h"

// Reading the record texts kept inside the game state. An empty text and the word null both
// mean "no record". Every text is checked for runaway nesting before it is parsed, so a damaged
// save cannot drive the parser arbitrarily deep. A text that does not hold the record raises a
// GameError.

template <class T>
std::optional<T> ReadStoredRecord(const std::string& text) {
    if (text.empty()) return std::nullopt;
    CheckJsonDepth(text);
    return FromJsonText<std::optional<T>>(text);
}

// A list field with no record reads as the empty list.
template <class T>
std::vector<T> ReadStoredList(const std::string& text) {
    auto list = ReadStoredRecord<std::vector<T>>(text);
    return list ? std::move(*list) : std::vector<T>{};
}
