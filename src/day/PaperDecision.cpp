#include "day/PaperDecision.h"

#include <functional>
#include <initializer_list>
#include <utility>

#include "platform/GameError.h"

namespace {

using Ordered = nlohmann::ordered_json;
using Json = nlohmann::json;

constexpr const char* TypeKey = "$type";
constexpr const char* ValuesKey = "$values";

constexpr const char* DeckTypeName = "List<PaperDecision>";
constexpr const char* ResumeTypeName = "ResumeData";
constexpr const char* RequestTypeName = "RequestData";
constexpr const char* QuestTypeName = "QuestData";
constexpr const char* UnitTypeName = "UnitData";
constexpr const char* AffinityTypeName = "Affinity";
constexpr const char* TraitListTypeName = "List<Trait>";
constexpr const char* AffinityListTypeName = "List<Affinity>";

// ---- Writing ---------------------------------------------------------------------------------

Ordered TypedList(const char* typeName, Ordered values) {
    Ordered list = Ordered::object();
    list[TypeKey] = typeName;
    list[ValuesKey] = std::move(values);
    return list;
}

// The record's own fields behind its type name; the fields named in nested are rewritten by
// their converter (nested records and lists carry type names too).
using Converter = std::function<Ordered(const Ordered&)>;
Ordered Typed(const char* typeName, const Ordered& plain,
              std::initializer_list<std::pair<const char*, Converter>> nested = {}) {
    Ordered typed = Ordered::object();
    typed[TypeKey] = typeName;
    for (const auto& [key, value] : plain.items()) {
        const Converter* converter = nullptr;
        for (const auto& entry : nested) {
            if (key == entry.first) converter = &entry.second;
        }
        typed[key] = converter != nullptr ? (*converter)(value) : value;
    }
    return typed;
}

Ordered TypedTraits(const Ordered& traits) { return TypedList(TraitListTypeName, traits); }

Ordered TypedAffinities(const Ordered& affinities) {
    Ordered values = Ordered::array();
    for (const auto& affinity : affinities) values.push_back(Typed(AffinityTypeName, affinity));
    return TypedList(AffinityListTypeName, std::move(values));
}

Ordered TypedUnit(const Ordered& unit) {
    return Typed(UnitTypeName, unit, {{"Traits", TypedTraits}, {"Affinities", TypedAffinities}});
}

Ordered TypedEntry(const PaperDecision& decision) {
    if (const auto* resume = std::get_if<ResumeData>(&decision)) {
        return Typed(ResumeTypeName, Ordered(*resume), {{"UnitData", TypedUnit}, {"FakeTraits", TypedTraits}});
    }
    if (const auto* request = std::get_if<RequestData>(&decision)) return Typed(RequestTypeName, Ordered(*request));
    return Typed(QuestTypeName, Ordered(std::get<QuestData>(decision)));
}

// ---- Reading ---------------------------------------------------------------------------------

std::string TypeNameOf(const Json& object, std::string_view what) {
    if (!object.is_object()) {
        throw GameError(std::string(what) + " in the saved deck must be an object but is " + object.type_name());
    }
    auto found = object.find(TypeKey);
    if (found == object.end() || !found->is_string()) {
        throw GameError(std::string(what) + " in the saved deck has no type name");
    }
    return found->get<std::string>();
}

void ExpectType(const Json& object, const char* typeName) {
    std::string found = TypeNameOf(object, typeName);
    if (found != typeName) throw GameError(std::string("Expected ") + typeName + " in the saved deck but found " + found);
}

const Json& ListValues(const Json& list, const char* typeName) {
    ExpectType(list, typeName);
    auto values = list.find(ValuesKey);
    if (values == list.end() || !values->is_array()) {
        throw GameError(std::string(typeName) + " in the saved deck has no list of values");
    }
    return *values;
}

using Unwrapper = std::function<Json(const Json&)>;
// The record's plain form: its fields without the type name, nested records and lists unwrapped.
Json Untyped(const Json& typed, const char* typeName, std::initializer_list<std::pair<const char*, Unwrapper>> nested = {}) {
    ExpectType(typed, typeName);
    Json plain = Json::object();
    for (const auto& [key, value] : typed.items()) {
        if (key == TypeKey) continue;
        const Unwrapper* unwrapper = nullptr;
        for (const auto& entry : nested) {
            if (key == entry.first) unwrapper = &entry.second;
        }
        plain[key] = unwrapper != nullptr ? (*unwrapper)(value) : value;
    }
    return plain;
}

Json UntypedTraits(const Json& list) { return ListValues(list, TraitListTypeName); }

Json UntypedAffinities(const Json& list) {
    Json values = Json::array();
    for (const auto& affinity : ListValues(list, AffinityListTypeName)) values.push_back(Untyped(affinity, AffinityTypeName));
    return values;
}

Json UntypedUnit(const Json& unit) {
    return Untyped(unit, UnitTypeName, {{"Traits", UntypedTraits}, {"Affinities", UntypedAffinities}});
}

PaperDecision ReadEntry(const Json& entry) {
    std::string typeName = TypeNameOf(entry, "A card");
    if (typeName == ResumeTypeName) {
        return RecordJson::FromValue<ResumeData>(
            Untyped(entry, ResumeTypeName, {{"UnitData", UntypedUnit}, {"FakeTraits", UntypedTraits}}), ResumeTypeName);
    }
    if (typeName == RequestTypeName) {
        return RecordJson::FromValue<RequestData>(Untyped(entry, RequestTypeName), RequestTypeName);
    }
    if (typeName == QuestTypeName) return RecordJson::FromValue<QuestData>(Untyped(entry, QuestTypeName), QuestTypeName);
    throw GameError("Unknown type: " + typeName);
}

}  // namespace

std::string PaperDecisionsToText(const std::vector<PaperDecision>& decisions) {
    Ordered values = Ordered::array();
    for (const auto& decision : decisions) values.push_back(TypedEntry(decision));
    try {
        return TypedList(DeckTypeName, std::move(values)).dump(2);
    } catch (const nlohmann::json::exception& error) {
        throw GameError(std::string("The deck could not be written: ") + error.what());
    }
}

std::vector<PaperDecision> PaperDecisionsFromText(const std::string& text) {
    Json deck;
    try {
        deck = Json::parse(text);
    } catch (const nlohmann::json::exception& error) {
        throw GameError(std::string("Unreadable saved deck: ") + error.what());
    }
    try {
        std::vector<PaperDecision> decisions;
        for (const auto& entry : ListValues(deck, DeckTypeName)) decisions.push_back(ReadEntry(entry));
        return decisions;
    } catch (const nlohmann::json::exception& error) {
        throw GameError(std::string("Unreadable saved deck: ") + error.what());
    }
}

std::string GetPaperDecisionTypeName(const PaperDecision& decision) {
    if (std::holds_alternative<ResumeData>(decision)) return ResumeTypeName;
    if (std::holds_alternative<RequestData>(decision)) return RequestTypeName;
    return QuestTypeName;
}
