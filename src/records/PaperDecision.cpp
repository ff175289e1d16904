#include "records/PaperDecision.h"

#include <cstddef>
#include <functional>
#include <string_view>
#include <initializer_list>
#include <stdexcept>
#include <type_traits>
#include <utility>

#include "platform/GameError.h"
#include "records/JsonText.h"
#include "records/RecordTextWriter.h"

namespace {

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

// The deck's layout: indented by two spaces, every record and list of the deck's cards carrying
// its type name. These are exactly the records and lists the reader below unwraps: the cards,
// the applicant's UnitData with its Affinity records, and the trait and affinity lists.
struct DeckText {
    static constexpr int Indent = 2;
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

namespace {
// One card's text as it stands in the deck's list, two levels in.
std::string CardText(const PaperDecision& card) {
    std::string text;
    try {
        JsonTextBuffer buffer(text);
        RecordJson::TextWriter<DeckText>::Write(buffer, 2, card);
    } catch (const std::runtime_error& error) {
        throw GameError(std::string("The deck could not be written: ") + error.what());
    }
    return text;
}

constexpr std::string_view CardOpening = DeckCardOpening;
}  // namespace

std::string PaperDecisionText(const PaperDecision& card) { return CardText(card); }

std::string PaperDecisionsToTextWhole(const std::vector<PaperDecision>& decisions) {
    std::string text;
    try {
        RecordJson::AppendRecordText<DeckText>(text, decisions);
    } catch (const std::runtime_error& error) {
        throw GameError(std::string("The deck could not be written: ") + error.what());
    }
    return text;
}

std::string PaperDecisionsToText(const std::vector<PaperDecision>& decisions) {
    // A deck is saved after every decision, one card shorter or with one card changed: the last
    // deck written is kept card by card with each card's text, and only the cards that are not
    // among them are written. The text is joined as writing the whole deck would give it.
    struct LastDeck {
        std::vector<PaperDecision> cards;
        std::vector<std::string> texts;
    };
    thread_local LastDeck last;
    if (decisions.empty()) return PaperDecisionsToTextWhole(decisions);

    std::vector<std::string> texts(decisions.size());
    try {
        std::size_t j = 0;
        for (std::size_t i = 0; i < decisions.size(); ++i) {
            // The same card at the same place, or one place on (a card before it was taken out).
            if (j < last.cards.size() && last.cards[j] == decisions[i]) {
                texts[i] = std::move(last.texts[j++]);
            } else if (j + 1 < last.cards.size() && last.cards[j + 1] == decisions[i]) {
                texts[i] = std::move(last.texts[j + 1]);
                j += 2;
            } else {
                texts[i] = CardText(decisions[i]);
                if (j < last.cards.size()) ++j;
            }
        }
    } catch (...) {
        // Some kept texts were taken out already.
        last.cards.clear();
        last.texts.clear();
        throw;
    }
    std::size_t size = DeckOpening.size() + DeckClosing.size() + decisions.size() * (CardOpening.size() + 1);
    for (const auto& card : texts) size += card.size();
    std::string text;
    text.reserve(size);
    text += DeckOpening;
    for (std::size_t i = 0; i < texts.size(); ++i) {
        if (i > 0) text += ',';
        text += CardOpening;
        text += texts[i];
    }
    text += DeckClosing;
    // Emptied first: a copy that runs out of memory must not leave cards beside other texts.
    last.cards.clear();
    last.texts.clear();
    last.cards = decisions;
    last.texts = std::move(texts);
    return text;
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
