#pragma once
#include <cstddef>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "records/RecordJson.h"

// A list of records kept in the state as one compact text (the roster, the quests under way,
// the achievements), held here both as records and as each record's own text.
//
// Reads hand out the records without a copy: a view that the caller may keep. A view never
// changes under its holder: a change made while one is held works on a copy of the list, so a
// caller that walks the roster and changes adventurers one by one walks the roster as it was.
//
// A change writes the text of the records it changed and nothing else: the list's text is
// joined from the records' texts kept here, as writing the whole list would give it. The texts
// are a function of the records alone (a record's text is empty until it is first needed), so
// they stay right whatever the state's text is; the records count for a read only when the
// stored text is exactly the text they were read from or made into.
template <class T>
class StoredListCache {
public:
    using View = std::shared_ptr<const std::vector<T>>;

    // The records of text: the ones kept here when text is theirs, else parsed afresh.
    template <class Parse>
    View Read(const std::string& text, Parse&& parse) {
        Sync(text, parse);
        return records_;
    }

    // The changes. Each gives the list's new text (the caller stores it) and keeps the records
    // for the reads that follow. A record that cannot be written (a text that is not UTF-8)
    // raises before anything changes here.
    template <class Parse>
    const std::string& Append(const std::string& text, Parse&& parse, const T& record) {
        Sync(text, parse);
        std::string piece = ToCompactJson(record);
        FillPieces();
        auto& records = Own();
        records.push_back(record);
        pieces_.push_back(std::move(piece));
        return Join();
    }

    template <class Parse>
    const std::string& Replace(const std::string& text, Parse&& parse, std::size_t index, const T& record) {
        Sync(text, parse);
        std::string piece = ToCompactJson(record);
        FillPieces();
        Own()[index] = record;
        pieces_[index] = std::move(piece);
        return Join();
    }

    template <class Parse>
    const std::string& Erase(const std::string& text, Parse&& parse, std::size_t index) {
        Sync(text, parse);
        FillPieces();
        auto& records = Own();
        records.erase(records.begin() + static_cast<std::ptrdiff_t>(index));
        pieces_.erase(pieces_.begin() + static_cast<std::ptrdiff_t>(index));
        return Join();
    }

    // A whole new list: a record equal to one kept here at the same place (or one place on,
    // where a record was taken out before it) keeps its text; only the others are written.
    const std::string& Assign(std::vector<T> records) {
        Keep(std::move(records), true);
        return Join();
    }

private:
    // Makes the records those of text.
    template <class Parse>
    void Sync(const std::string& text, Parse& parse) {
        if (records_ && filled_ && source_ == text) return;
        std::vector<T> parsed = parse(text);  // a text that does not parse changes nothing
        filled_ = false;
        source_ = text;
        // An earlier state put back (a step undone, a state restored) keeps most of its
        // records, and their texts with them.
        Keep(std::move(parsed), false);
        filled_ = true;
    }

    // Makes records the list, each with the text of an equal record kept here at the same
    // place or one place on. With write, the records met nowhere are written now; without,
    // their text is left unknown until it is needed.
    void Keep(std::vector<T> records, bool write) {
        std::vector<std::string> pieces(records.size());
        const std::vector<T>* old = records_.get();
        const std::size_t oldSize = old != nullptr ? old->size() : 0;
        std::size_t j = 0;
        for (std::size_t i = 0; i < records.size(); ++i) {
            if (j < oldSize && (*old)[j] == records[i]) {
                pieces[i] = std::move(pieces_[j++]);
            } else if (j + 1 < oldSize && (*old)[j + 1] == records[i]) {
                pieces[i] = std::move(pieces_[j + 1]);
                j += 2;
            } else {
                // Taken-out texts leave empty ones behind, which only means "not known".
                if (write) pieces[i] = ToCompactJson(records[i]);
                if (j < oldSize) ++j;
            }
        }
        records_ = std::make_shared<std::vector<T>>(std::move(records));
        pieces_ = std::move(pieces);
    }

    // The list to change: a copy when a reader holds a view of it.
    std::vector<T>& Own() {
        if (records_.use_count() > 1) records_ = std::make_shared<std::vector<T>>(*records_);
        return *records_;
    }

    // Writes the records whose text is not known yet (those just read from a text).
    void FillPieces() {
        for (std::size_t i = 0; i < pieces_.size(); ++i) {
            if (pieces_[i].empty()) pieces_[i] = ToCompactJson((*records_)[i]);
        }
    }

    const std::string& Join() {
        FillPieces();
        std::size_t size = 2 + pieces_.size();
        for (const auto& piece : pieces_) size += piece.size();
        // Emptied first: a text that runs out of memory must not leave the records beside an
        // older text.
        filled_ = false;
        source_.clear();
        source_.reserve(size);
        source_ += '[';
        for (std::size_t i = 0; i < pieces_.size(); ++i) {
            if (i > 0) source_ += ',';
            source_ += pieces_[i];
        }
        source_ += ']';
        filled_ = true;
        return source_;
    }

    std::string source_;
    std::shared_ptr<std::vector<T>> records_;
    std::vector<std::string> pieces_;
    bool filled_ = false;
};
