#include <random>
#include <utility>
#include <stdexcept>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "core/KeptJsonString.h"
#include "records/JsonText.h"

// A save's long texts are escaped again only where they changed since the last save; the
// string must always be exactly the whole text escaped afresh.
namespace {

std::string Whole(const std::string& text) {
    std::string out;
    AppendJsonString(out, text);
    return out;
}

std::string Kept(KeptJsonString& kept, const std::string& text) {
    std::string out = "prefix:";
    kept.AppendTo(out, text);
    return out.substr(7);
}

// Pieces an edit is made of: plain text, escapes of every kind, and characters of two, three
// and four bytes, so that an edit meets each kind at its edges.
const std::vector<std::string> PIECES = {
    "{\"Id\":\"ADV10001\",\"Name\":\"Aldric\"}", "\\", "\n", "\t", "\x01", "é", "—", "🐉", "plain words ", "\"",
};

std::string RandomText(std::mt19937& random, std::size_t pieces) {
    std::string text;
    for (std::size_t i = 0; i < pieces; ++i) text += PIECES[random() % PIECES.size()];
    return text;
}

struct EditCase {
    const char* name;
    std::size_t length;   // pieces in the text
    int edits;
};

class KeptJsonStringEdits : public ::testing::TestWithParam<EditCase> {};

TEST_P(KeptJsonStringEdits, EveryEditGivesTheWholeTextEscaped) {
    std::mt19937 random(20240611);
    KeptJsonString kept;
    std::string text = RandomText(random, GetParam().length);
    ASSERT_EQ(Kept(kept, text), Whole(text));
    for (int edit = 0; edit < GetParam().edits; ++edit) {
        // A stretch of whole pieces replaced, taken out or put in, anywhere: the start, the
        // end, across the kept positions of a long text.
        std::vector<std::size_t> starts{0};
        for (std::size_t at = 0; at < text.size();) {
            at += 1;
            while (at < text.size() && (static_cast<unsigned char>(text[at]) & 0xC0) == 0x80) ++at;
            starts.push_back(at);
        }
        std::size_t from = starts[random() % starts.size()];
        std::size_t to = starts[random() % starts.size()];
        if (to < from) std::swap(from, to);
        // Replaced, taken out, put in.
        const int kind = edit % 3;
        const std::string inserted = kind == 1 ? std::string() : RandomText(random, 1 + random() % 40);
        text = text.substr(0, from) + inserted + text.substr(kind == 2 ? from : to);
        ASSERT_EQ(Kept(kept, text), Whole(text)) << "after edit " << edit;
    }
}

INSTANTIATE_TEST_SUITE_P(Texts, KeptJsonStringEdits,
                         ::testing::Values(EditCase{"Short", 12, 200}, EditCase{"LongerThanItsMarks", 4000, 150},
                                           EditCase{"Empty", 0, 50}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(KeptJsonString, OneRecordChangedInALongListLeavesTheRestAsItWas) {
    KeptJsonString kept;
    std::string roster = "[";
    for (int i = 0; i < 1000; ++i) roster += std::string(i ? "," : "") + "{\"Id\":\"ADV" + std::to_string(10000 + i) + "\",\"Name\":\"Édouard\",\"Motivation\":3}";
    roster += "]";
    ASSERT_EQ(Kept(kept, roster), Whole(roster));
    for (const auto& [from, to] : {std::pair<std::string, std::string>{"ADV10500\",\"Name\":\"Édouard\",\"Motivation\":3", "ADV10500\",\"Name\":\"Édouard\",\"Motivation\":5"},
                                   {"\"ADV10000\",\"Name\":\"É", "\"ADV10000\",\"Name\":\"È"},
                                   {"ADV10999\",\"Name\":\"Édouard\",\"Motivation\":3}]", "ADV10999\",\"Name\":\"Édouard\",\"Motivation\":3},{\"Id\":\"NEW\\\"ONE\"}]"}}) {
        roster.replace(roster.find(from), from.size(), to);
        ASSERT_EQ(Kept(kept, roster), Whole(roster)) << to;
    }
}

TEST(KeptJsonString, TextThatIsNotUtf8IsRefusedAndTheNextTextIsStillRight) {
    KeptJsonString kept;
    const std::string good = "[\"Aldric\",\"Brenna\"]";
    ASSERT_EQ(Kept(kept, good), Whole(good));
    std::string bad = good;
    bad[3] = static_cast<char>(0xC3);  // a lead byte with no continuation
    std::string out;
    EXPECT_THROW(kept.AppendTo(out, bad), std::runtime_error);
    const std::string next = "[\"Aldric\",\"Brenda\"]";
    EXPECT_EQ(Kept(kept, next), Whole(next));
    EXPECT_EQ(Kept(kept, good), Whole(good));
}

}  // namespace
