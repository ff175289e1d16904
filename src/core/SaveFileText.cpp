#include "core/SaveFileText.h"

#include <charconv>
#include <optional>
#include <type_traits>
#include <utility>

#include "core/GameDataFields.h"
#include "core/GameDataText.h"
#include "records/JsonText.h"
#include "records/PaperDecision.h"
#include "records/RecordJson.h"

class SaveFileText::Kept {
public:
    virtual ~Kept() = default;
};

namespace {
// A text as it stands inside the file's JSON string: escaped, without the quotes, between
// `before` and `after`.
std::string Escaped(std::string_view text, std::string_view before = {}, std::string_view after = {}) {
    std::string escaped;
    escaped.reserve(before.size() + text.size() + text.size() / 8 + after.size());
    escaped += before;
    {
        JsonTextBuffer out(escaped);
        out.StringContent(text);
    }
    escaped += after;
    return escaped;
}

template <class T>
std::string EscapedRecordText(const T& record) {
    return Escaped(ToCompactJson(record));
}

// The kept value of one field of the file, by the field's type.
template <class Field>
class KeptValue;

// What a list's JSON string is made of: an opening, each record's piece (a comma between two),
// a closing; a list of no records is Empty instead.
template <class T>
struct ListLayout {
    static std::string Piece(const T& record) { return EscapedRecordText(record); }
    static std::string Opening() { return "\"["; }
    static std::string Closing() { return "]\""; }
    static std::string Empty() { return "\"[]\""; }
};

// The deck: indented, with type names (see PaperDecisionText).
struct DeckLayout {
    static std::string Piece(const PaperDecision& card) {
        static const std::string cardOpening = Escaped(DeckCardOpening);
        return Escaped(PaperDecisionText(card), cardOpening);
    }
    static std::string Opening() { return Escaped(DeckOpening, "\""); }
    static std::string Closing() { return Escaped(DeckClosing, {}, "\""); }
    static std::string Empty() { return Escaped(PaperDecisionsToText({}), "\"", "\""); }
};

// A list of records: each record's piece, kept for that very record.
template <class T, class Layout>
class KeptList {
public:
    void AppendTo(std::string& out, const RecordList<T>& list) {
        if (!known_ || !list.SameList(list_)) Update(list);
        // Joined afresh each time: as quick as copying a joined text, and a change costs no
        // second copy.
        if (list.empty()) {
            out += empty_;
            return;
        }
        out += opening_;
        for (std::size_t i = 0; i < pieces_.size(); ++i) {
            if (i > 0) out += ',';
            out += pieces_[i];
        }
        out += closing_;
    }

private:
    void Update(const RecordList<T>& list) {
        // Where each record's piece comes from: the same record at the same place, or one place
        // on (a record taken out before it), or written now (in place of the record there, or
        // put in before it). Nothing kept changes until every new piece is made.
        constexpr std::size_t NEW = static_cast<std::size_t>(-1);
        std::vector<std::size_t> from(list.size(), NEW);
        std::vector<std::string> pieces(list.size());
        const std::size_t old = known_ ? list_.size() : 0;
        std::size_t j = 0;
        for (std::size_t i = 0; i < list.size(); ++i) {
            if (j < old && list.SameRecord(i, list_, j)) {
                from[i] = j++;
            } else if (j + 1 < old && list.SameRecord(i, list_, j + 1)) {
                from[i] = j + 1;
                j += 2;
            } else {
                pieces[i] = Layout::Piece(list[i]);
                const bool putIn = i + 1 < list.size() && j < old && list.SameRecord(i + 1, list_, j);
                if (j < old && !putIn) ++j;
            }
        }
        // Nothing below raises but for memory: the kept pieces are then forgotten.
        known_ = false;
        for (std::size_t i = 0; i < list.size(); ++i) {
            if (from[i] != NEW) pieces[i] = std::move(pieces_[from[i]]);
        }
        pieces_ = std::move(pieces);
        list_ = list;
        known_ = true;
    }

    const std::string opening_ = Layout::Opening(), closing_ = Layout::Closing(), empty_ = Layout::Empty();
    bool known_ = false;
    RecordList<T> list_;  // holds the records whose pieces are kept, so none is another's
    std::vector<std::string> pieces_;
};

template <class T>
class KeptValue<RecordList<T>> : public SaveFileText::Kept {
public:
    void AppendTo(std::string& out, const RecordList<T>& list) { list_.AppendTo(out, list); }

private:
    KeptList<T, ListLayout<T>> list_;
};

// The deck's cards, or the text of no deck.
template <class Cards, class PutAway>
class KeptValue<DeckValue<Cards, PutAway>> : public SaveFileText::Kept {
public:
    void AppendTo(std::string& out, const DeckValue<Cards, PutAway>& deck) {
        if (deck.cards) {
            cards_.AppendTo(out, *deck.cards);
        } else {
            out += deck.putAway ? "\"null\"" : "\"\"";
        }
    }

private:
    KeptList<PaperDecision, DeckLayout> cards_;
};

// A record that may be absent (an empty text): its escaped text, kept while it stays equal.
template <class T>
class KeptValue<std::optional<T>> : public SaveFileText::Kept {
public:
    void AppendTo(std::string& out, const std::optional<T>& record) {
        if (!value_ || record != record_) {
            value_ = record ? Escaped(ToCompactJson(*record), "\"", "\"") : std::string("\"\"");
            record_ = record;
        }
        out += *value_;
    }

private:
    std::optional<T> record_;
    std::optional<std::string> value_;  // none until the first save
};

void AppendNumber(std::string& out, int number) {
    char digits[16];
    out.append(digits, static_cast<std::size_t>(std::to_chars(digits, digits + sizeof digits, number).ptr - digits));
}

// The texts the state's visit passes beside it, never looked at.
const GameDataText& Unused() {
    static const GameDataText none;
    return none;
}
} // namespace

SaveFileText::SaveFileText() = default;
SaveFileText::~SaveFileText() = default;

std::string SaveFileText::Make(const GameData& data) {
    std::string text;
    text.reserve(lastSize_ + lastSize_ / 8 + 4096);
    text += "{\n";
    std::size_t at = 0;
    ForEachField(data, Unused(), [&](const char* key, const auto& field, const auto&) {
        if (at > 0) text += ",\n";
        text += "    \"";
        text += key;
        text += "\": ";
        using Field = std::decay_t<decltype(field)>;
        if constexpr (std::is_same_v<Field, bool>) {
            text += field ? "true" : "false";
        } else if constexpr (std::is_same_v<Field, int>) {
            AppendNumber(text, field);
        } else if constexpr (std::is_same_v<Field, std::string>) {
            AppendJsonString(text, field);  // the reserved text, which the game never fills
        } else {
            if (kept_.size() <= at) kept_.resize(at + 1);
            if (!kept_[at]) kept_[at] = std::make_unique<KeptValue<Field>>();
            static_cast<KeptValue<Field>&>(*kept_[at]).AppendTo(text, field);
        }
        ++at;
    });
    text += "\n}";
    lastSize_ = text.size();
    return text;
}
