/*
 * Turns the deck of paper cards into JSON text and back. Writing hands the cards to RecordJson
 * with DeckText, which adds a type name to each record and list. Reading goes the other way in two
 * steps: ReadEntry picks the card type by its name, then the Untyped helpers check and strip the
 * type names so that RecordJson::FromValue gets plain records. A deck that does not fit this form
 * ends in a GameError.
 */
#include "day/PaperDecision.h"

#include <functional>
#include <initializer_list>
#include <stdexcept>
#include <type_traits>
#include <utility>

#include "platform/GameError.h"

namespace {

using Json = nlohmann::json;

constexpr const char* TypeKey = "$type";
constexpr const char* ValuesKey = "$values";

// These names are both written into the save and compared on reading, so changing one makes decks
// saved with the old name fail to load.
constexpr const char* DeckTypeName = "List<PaperDecision>";
constexpr const char* ResumeTypeName = "ResumeData";
constexpr const char* RequestTypeName = "RequestData";
constexpr const char* QuestTypeName = "QuestData";
constexpr const char* UnitTypeName = "UnitData";
constexpr const char* AffinityTypeName = "Affinity";
constexpr const char* TraitListTypeName = "List<Trait>";
constexpr const char* AffinityListTypeName = "List<Affinity>";

// ---- Writing ---------------------------------------------------------------------------------

// The deck's layout: indented by two spaces, every record and list of the deck's cards carrying
// its type name. These are exactly the records and lists the reader below unwraps: the cards,
// the applicant's UnitData with its Affinity records, and the trait and affinity lists.
struct DeckText {
    static constexpr int Indent = 2;
    // A type not listed here yields nullptr. A new kind of card needs its name here and a branch
    // in ReadEntry, which throws on names it does not know.
    template <class T>
    static constexpr const char* TypeName() {
        if constexpr (std::is_same_v<T, std::vector<PaperDecision>>) return DeckTypeName;
        if constexpr (std::is_same_v<T, ResumeData>) return ResumeTypeName;
        if constexpr (std::is_same_v<T, RequestData>) return RequestTypeName;
        if constexpr (std::is_same_v<T, QuestData>) return QuestTypeName;
        if constexpr (std::is_same_v<T, UnitData>) return UnitTypeName;
        if constexpr (std::is_same_v<T, Affinity>) return AffinityTypeName;
        if constexpr (std::is_same_v<T, std::vector<Trait>>) return TraitListTypeName;
        if constexpr (std::is_same_v<T, std::vector<Affinity>>) return AffinityListTypeName;
        return nullptr;
    }
};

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

// Lists are stored as an object that holds a type name and the array under $values. The result is
// a reference into list, so list must outlive it.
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

// The traits themselves carry no type name, so taking the array out of its wrapper is enough;
// affinities are records and need unwrapping one by one.
Json UntypedTraits(const Json& list) { return ListValues(list, TraitListTypeName); }

Json UntypedAffinities(const Json& list) {
    Json values = Json::array();
    for (const auto& affinity : ListValues(list, AffinityListTypeName)) values.push_back(Untyped(affinity, AffinityTypeName));
    return values;
}

Json UntypedUnit(const Json& unit) {
    return Untyped(unit, UnitTypeName, {{"Traits", UntypedTraits}, {"Affinities", UntypedAffinities}});
}

// Only a resume holds typed records or lists inside it, so the other two cards lose just their own
// type name.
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
    // A deck is written for its save and, just before, to see whether the save is needed at
    // all: the same cards twice, so the last deck written is kept with its text.
    struct LastDeck {
        std::vector<PaperDecision> decisions;
        std::string text;
        bool known = false;
    };
    // One copy per thread, so no lock is needed. The cards are compared by value, so any changed
    // card leads to a fresh text.
    thread_local LastDeck last;
    if (last.known && last.decisions == decisions) return last.text;

    std::string text;
    // Successive decks tend to be of similar length, so the last size plus some slack saves
    // regrowing the string.
    text.reserve(last.text.size() + 1024);
    try {
        RecordJson::AppendRecordText<DeckText>(text, decisions);
    } catch (const std::runtime_error& error) {
        throw GameError(std::string("The deck could not be written: ") + error.what());
    }
    last.known = false;  // stays so if a copy below runs out of memory
    last.decisions = decisions;
    last.text = text;
    last.known = true;
    return text;
}

// One bad card fails the whole deck; no partial list is returned. The GameErrors thrown by the
// helpers pass through with their own message, and the catch blocks reword just the JSON library's
// errors.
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
    // Reached by whatever is neither of the first two, so a further card type would need its own
    // test above.
    return QuestTypeName;
}
