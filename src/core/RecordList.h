#pragma once
#include <compare>
#include <cstddef>
#include <initializer_list>
#include <iterator>
#include <memory>
#include <stdexcept>
#include <utility>
#include <vector>

// A list of records in the game state (the roster, the quests under way, the achievements,
// the deck), read like a const std::vector<T>.
//
// Copies share: each record is held once, never changed, by every copy of the list that has
// it. A copy of the state (a reader's, the writer thread's, the state held across a step)
// therefore costs one pointer per list, and a change of one adventurer copies the list's
// pointers, never the other adventurers. A change gives the changed list its own pointers
// first, so a copy taken before it (a view) stays as it was, on any thread.
//
// That a record is the very same one as before (SameRecord) tells the save's writer that its
// text is the one it wrote last time.
template <class T>
class RecordList {
    using Shared = std::shared_ptr<const T>;
    using Pointers = std::vector<Shared>;

public:
    class const_iterator {
    public:
        using iterator_category = std::random_access_iterator_tag;
        using iterator_concept = std::random_access_iterator_tag;
        using value_type = T;
        using difference_type = std::ptrdiff_t;
        using pointer = const T*;
        using reference = const T&;

        const_iterator() = default;
        explicit const_iterator(const Shared* at) : at_(at) {}

        reference operator*() const { return **at_; }
        pointer operator->() const { return at_->get(); }
        reference operator[](difference_type n) const { return *at_[n]; }
        const_iterator& operator++() { ++at_; return *this; }
        const_iterator operator++(int) { const_iterator was = *this; ++at_; return was; }
        const_iterator& operator--() { --at_; return *this; }
        const_iterator operator--(int) { const_iterator was = *this; --at_; return was; }
        const_iterator& operator+=(difference_type n) { at_ += n; return *this; }
        const_iterator& operator-=(difference_type n) { at_ -= n; return *this; }
        friend const_iterator operator+(const_iterator it, difference_type n) { return it += n; }
        friend const_iterator operator+(difference_type n, const_iterator it) { return it += n; }
        friend const_iterator operator-(const_iterator it, difference_type n) { return it -= n; }
        friend difference_type operator-(const_iterator a, const_iterator b) { return a.at_ - b.at_; }
        friend bool operator==(const_iterator a, const_iterator b) { return a.at_ == b.at_; }
        friend auto operator<=>(const_iterator a, const_iterator b) { return a.at_ <=> b.at_; }

    private:
        const Shared* at_ = nullptr;
    };
    using iterator = const_iterator;
    using value_type = T;
    using size_type = std::size_t;
    using difference_type = std::ptrdiff_t;
    using reference = const T&;
    using const_reference = const T&;

    // A look at the list that stays as it is while held, whatever changes meanwhile.
    class View {
    public:
        explicit View(RecordList list) : list_(std::move(list)) {}
        const RecordList& operator*() const { return list_; }
        const RecordList* operator->() const { return &list_; }

    private:
        RecordList list_;
    };

    RecordList() = default;
    RecordList(const std::vector<T>& records) { Fill(records.begin(), records.end()); }
    RecordList(std::vector<T>&& records) {
        Fill(std::make_move_iterator(records.begin()), std::make_move_iterator(records.end()));
    }
    RecordList(std::initializer_list<T> records) { Fill(records.begin(), records.end()); }

    std::size_t size() const { return pointers_ ? pointers_->size() : 0; }
    bool empty() const { return size() == 0; }
    const_iterator begin() const { return const_iterator(pointers_ ? pointers_->data() : nullptr); }
    const_iterator end() const { return begin() + static_cast<difference_type>(size()); }
    const T& operator[](std::size_t index) const { return *(*pointers_)[index]; }
    const T& at(std::size_t index) const {
        if (index >= size()) throw std::out_of_range("RecordList::at");
        return (*this)[index];
    }
    const T& front() const { return (*this)[0]; }
    const T& back() const { return (*this)[size() - 1]; }

    // The caller's own copy of the records.
    std::vector<T> ToVector() const { return std::vector<T>(begin(), end()); }

    // The changes. A record given is copied in; the others stay the very same.
    void push_back(T record) {
        Pointers pointers = Copy();
        pointers.push_back(std::make_shared<const T>(std::move(record)));
        Keep(std::move(pointers));
    }
    void Set(std::size_t index, T record) {
        Pointers pointers = Copy();
        pointers.at(index) = std::make_shared<const T>(std::move(record));
        Keep(std::move(pointers));
    }
    void Erase(std::size_t index) {
        Pointers pointers = Copy();
        pointers.erase(pointers.begin() + static_cast<difference_type>(index));
        Keep(std::move(pointers));
    }

    // The list `records`, where a record equal to one of `earlier` at the same place (or one
    // place on, where a record was taken out before it; or one place back, where one was put
    // in before it) is that very record. `fresh` is called with every other record first, and
    // may raise: then nothing is made.
    template <class Fresh>
    static RecordList Reusing(const RecordList& earlier, std::vector<T> records, Fresh&& fresh) {
        const std::size_t old = earlier.size();
        std::vector<const Shared*> kept(records.size(), nullptr);
        std::size_t j = 0;
        for (std::size_t i = 0; i < records.size(); ++i) {
            if (j < old && earlier[j] == records[i]) {
                kept[i] = &(*earlier.pointers_)[j++];
            } else if (j + 1 < old && earlier[j + 1] == records[i]) {
                kept[i] = &(*earlier.pointers_)[j + 1];
                j += 2;
            } else {
                fresh(records[i]);
                const bool putIn = i + 1 < records.size() && j < old && earlier[j] == records[i + 1];
                if (j < old && !putIn) ++j;
            }
        }
        Pointers pointers;
        pointers.reserve(records.size());
        for (std::size_t i = 0; i < records.size(); ++i) {
            pointers.push_back(kept[i] != nullptr ? *kept[i] : std::make_shared<const T>(std::move(records[i])));
        }
        RecordList list;
        list.Keep(std::move(pointers));
        return list;
    }

    // Whether the two lists are copies of each other that neither has changed since.
    bool SameList(const RecordList& other) const { return pointers_ == other.pointers_; }
    // Whether the record at `index` is the very record at `otherIndex` of other.
    bool SameRecord(std::size_t index, const RecordList& other, std::size_t otherIndex) const {
        return (*pointers_)[index] == (*other.pointers_)[otherIndex];
    }

    friend bool operator==(const RecordList& a, const RecordList& b) {
        if (a.SameList(b)) return true;
        if (a.size() != b.size()) return false;
        for (std::size_t i = 0; i < a.size(); ++i) {
            if (!a.SameRecord(i, b, i) && !(a[i] == b[i])) return false;
        }
        return true;
    }
    friend bool operator==(const RecordList& a, const std::vector<T>& b) {
        if (a.size() != b.size()) return false;
        for (std::size_t i = 0; i < a.size(); ++i) {
            if (!(a[i] == b[i])) return false;
        }
        return true;
    }

private:
    template <class It>
    void Fill(It first, It last) {
        Pointers pointers;
        for (; first != last; ++first) pointers.push_back(std::make_shared<const T>(*first));
        Keep(std::move(pointers));
    }
    Pointers Copy() const { return pointers_ ? *pointers_ : Pointers{}; }
    void Keep(Pointers pointers) {
        // Made whole before it replaces the old: a change that runs out of memory changes nothing.
        pointers_ = pointers.empty() ? nullptr : std::make_shared<const Pointers>(std::move(pointers));
    }

    // None for the empty list.
    std::shared_ptr<const Pointers> pointers_;
};
