#include "records/PaperDecision.h"

#include <cstddef>
#include <stdexcept>
#include <string_view>
#include <type_traits>
#include <utility>

#include "platform/GameError.h"
#include "records/JsonText.h"
#include "records/RecordFields.h"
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
// its type name: the cards, the applicant's UnitData with its Affinity records, and the trait
// and affinity lists. The reader below unwraps exactly these, following each record's fields.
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

template <class T>
constexpr bool HasTypeName = DeckText::TypeName<T>() != nullptr;

template <class T>
Json Untyped(const Json& typed);

// A record's plain form: its fields without the type name, those of its fields that carry a
// type name in the deck (by the record's field list) unwrapped in turn.
template <RecordFields::Listed Record>
Json UntypedRecord(const Json& typed) {
    ExpectType(typed, DeckText::TypeName<Record>());
    Json plain = Json::object();
    for (const auto& item : typed.items()) {
        const std::string& key = item.key();
        if (key == TypeKey) continue;
        bool unwrapped = false;
        RecordFields::ForEach<Record>([&](const auto& field) {
            using Field = RecordFields::TypeOf<decltype(field)>;
            if constexpr (HasTypeName<Field>) {
                if (key == field.Key) {
                    plain[key] = Untyped<Field>(item.value());
                    unwrapped = true;
                }
            }
        });
        if (!unwrapped) plain[key] = item.value();
    }
    return plain;
}

// A list's plain form: its values, each unwrapped when its type carries a type name.
template <class List>
Json UntypedList(const Json& typed) {
    using Entry = typename List::value_type;
    const Json& values = ListValues(typed, DeckText::TypeName<List>());
    if constexpr (!HasTypeName<Entry>) {
        return values;
    } else {
        Json plain = Json::array();
        for (const auto& entry : values) plain.push_back(Untyped<Entry>(entry));
        return plain;
    }
}

template <class T>
Json Untyped(const Json& typed) {
    if constexpr (RecordJson::IsVector<T>::value) {
        return UntypedList<T>(typed);
    } else {
        return UntypedRecord<T>(typed);
    }
}

template <class Card>
PaperDecision ReadCard(const Json& entry) {
    return RecordJson::FromValue<Card>(Untyped<Card>(entry), DeckText::TypeName<Card>());
}

PaperDecision ReadEntry(const Json& entry) {
    std::string typeName = TypeNameOf(entry, "A card");
    if (typeName == ResumeTypeName) return ReadCard<ResumeData>(entry);
    if (typeName == RequestTypeName) return ReadCard<RequestData>(entry);
    if (typeName == QuestTypeName) return ReadCard<QuestData>(entry);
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
    return std::visit([]<class Card>(const Card&) { return std::string(DeckText::TypeName<Card>()); }, decision);
}
