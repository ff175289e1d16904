/*
 * Checks a list that shares its records between copies: that it reads and compares like a vector,
 * that a change stays out of the copies and views taken earlier, and that a list built from plain
 * records takes over what it can from an earlier one. Equality and identity are asked apart,
 * because two lists can hold equal records without sharing one. SharedWith turns the identity
 * answers into places, so a test can state the expected sharing as one vector.
 */
#include "core/RecordList.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <stdexcept>
#include <string>
#include <vector>

// The state's lists: read like vectors, copied by sharing their records, changed without
// touching a copy taken before.
namespace {

// Notes compare by their text, so two separate records with the same text are equal; only
// SameRecord and SameList tell them apart.
struct Note {
    std::string text;
    bool operator==(const Note&) const = default;
};

std::vector<Note> Notes(std::initializer_list<const char*> texts) {
    std::vector<Note> notes;
    for (const char* text : texts) notes.push_back({text});
    return notes;
}

// Which records of `list` are the very records of `earlier`, by place in `earlier`; -1 for
// one of its own.
std::vector<int> SharedWith(const RecordList<Note>& list, const RecordList<Note>& earlier) {
    std::vector<int> places;
    for (std::size_t i = 0; i < list.size(); ++i) {
        int place = -1;
        for (std::size_t j = 0; j < earlier.size(); ++j) {
            // The search runs on after a match, so a record standing twice in `earlier` would be
            // reported at its later place.
            if (list.SameRecord(i, earlier, j)) place = static_cast<int>(j);
        }
        places.push_back(place);
    }
    return places;
}

TEST(RecordListTest, ReadsLikeAVectorAndComparesByItsRecords) {
    const RecordList<Note> list = Notes({"a", "b", "c"});
    ASSERT_EQ(list.size(), 3u);
    EXPECT_EQ(list.front().text, "a");
    EXPECT_EQ(list.back().text, "c");
    EXPECT_EQ(list[1].text, "b");
    EXPECT_THROW(list.at(3), std::out_of_range);
    EXPECT_EQ(std::ranges::find(list, std::string("c"), &Note::text) - list.begin(), 2);
    EXPECT_EQ(list.ToVector(), Notes({"a", "b", "c"}));
    EXPECT_EQ(list, Notes({"a", "b", "c"}));
    EXPECT_EQ(list, RecordList<Note>(Notes({"a", "b", "c"}))) << "equal records, though not the same ones";
    EXPECT_FALSE(list == Notes({"a", "b"}));
    EXPECT_TRUE(RecordList<Note>().empty());
    EXPECT_EQ(RecordList<Note>(), RecordList<Note>(std::vector<Note>{}));
}

TEST(RecordListTest, AChangeLeavesEveryCopyTakenBeforeAsItWasAndSharesTheRest) {
    RecordList<Note> list = Notes({"a", "b", "c", "d"});
    const RecordList<Note> before = list;
    // Made from the list itself, not from `before`, so it must go on showing the four old records
    // while that list changes three times.
    const RecordList<Note>::View view(list);
    EXPECT_TRUE(list.SameList(before));

    // Places count in the list as it stands at each call: a b c d becomes a B c d, then B c d,
    // then B c d e.
    list.Set(1, {"B"});
    list.Erase(0);
    list.push_back({"e"});
    EXPECT_EQ(list, Notes({"B", "c", "d", "e"}));
    EXPECT_EQ(before, Notes({"a", "b", "c", "d"}));
    EXPECT_EQ(*view, Notes({"a", "b", "c", "d"}));
    EXPECT_EQ(view->size(), 4u);
    EXPECT_FALSE(list.SameList(before));
    EXPECT_EQ(SharedWith(list, before), (std::vector<int>{-1, 2, 3, -1})) << "the untouched records are the same ones";
}

TEST(RecordListTest, ANewListKeepsTheRecordsThatStandAsTheyStood) {
    const RecordList<Note> earlier = Notes({"a", "b", "c", "d", "e"});
    struct Case {
        const char* what;
        std::vector<Note> records;
        // For each record of the new list, its place in `earlier` or -1; `fresh` holds the texts
        // the callback must receive, in order.
        std::vector<int> shared;
        std::vector<std::string> fresh;
    };
    const std::vector<Case> cases = {
        {"the same", Notes({"a", "b", "c", "d", "e"}), {0, 1, 2, 3, 4}, {}},
        {"the front taken out", Notes({"b", "c", "d", "e"}), {1, 2, 3, 4}, {}},
        {"two apart taken out", Notes({"a", "c", "e"}), {0, 2, 4}, {}},
        {"one changed", Notes({"a", "b", "X", "d", "e"}), {0, 1, -1, 3, 4}, {"X"}},
        {"one put in front", Notes({"X", "a", "b", "c", "d", "e"}), {-1, 0, 1, 2, 3, 4}, {"X"}},
        {"one put at the end", Notes({"a", "b", "c", "d", "e", "X"}), {0, 1, 2, 3, 4, -1}, {"X"}},
        {"all new", Notes({"V", "W"}), {-1, -1}, {"V", "W"}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        std::vector<std::string> fresh;
        const auto list = RecordList<Note>::Reusing(earlier, c.records, [&](const Note& note) { fresh.push_back(note.text); });
        EXPECT_EQ(list, c.records);
        EXPECT_EQ(SharedWith(list, earlier), c.shared);
        EXPECT_EQ(fresh, c.fresh) << "only the records not kept are looked at";
    }
}

TEST(RecordListTest, ANewRecordThatIsRefusedMakesNoList) {
    const RecordList<Note> earlier = Notes({"a", "b"});
    RecordList<Note> list = earlier;
    // The callback throws before Reusing returns, so the assignment never takes place and `list`
    // still shares everything with `earlier`.
    EXPECT_THROW(list = RecordList<Note>::Reusing(earlier, Notes({"a", "bad"}),
                                                  [](const Note& note) {
                                                      if (note.text == "bad") throw std::runtime_error("refused");
                                                  }),
                 std::runtime_error);
    EXPECT_TRUE(list.SameList(earlier));
}

}  // namespace
