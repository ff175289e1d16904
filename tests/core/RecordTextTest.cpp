/*
 * Compares two ways of turning records into JSON: the direct writers against the same records put
 * through an ordered_json tree and dumped. Unit, Request and Quest build records around one text,
 * and AwkwardTexts supplies the texts, so difficult strings pass through whole records as well as
 * through AppendJsonString alone. Decks need a reference builder of their own, because their text
 * carries type names and an indent. Refusals are compared too: where the library throws on bytes
 * that are not UTF-8, the writers must throw as well.
 */
#include <climits>
#include <cstdint>
#include <random>
#include <string>
#include <vector>

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include "core/GameData.h"
#include "platform/GameError.h"
#include "records/Achievement.h"
#include "records/DayEndData.h"
#include "records/GuildData.h"
#include "records/JsonText.h"
#include "records/NGPStoreItem.h"
#include "records/PaperDecision.h"
#include "records/QuestCompleteTracker.h"
#include "records/TreasureChestData.h"

// The record texts are written straight into a string; every save file ever written holds
// them as nlohmann's dump of the same record made them, so the two must agree to the byte.
namespace {

using Ordered = nlohmann::ordered_json;

// Ordered keeps fields in the order they were put in, where plain nlohmann::json would sort them
// by name. dump() without an indent gives the compact form that ToCompactJson has to match.
template <class T>
std::string TreeText(const T& value) {
    return Ordered(value).dump();
}

// Texts that exercise every escape, multi-byte characters of each length and blocks of eight
// bytes with something to escape at every position.
const std::vector<std::string>& AwkwardTexts() {
    // Built on the first call and kept, so the returned reference stays valid for the rest of the
    // run and the tests share one list.
    static const std::vector<std::string> texts = [] {
        // The text with a nul inside is given its length, 10, because a bare literal would end
        // after its first three characters. The last entry holds the characters on either side of
        // the surrogate range and the highest one Unicode allows, all of which must still be
        // accepted.
        std::vector<std::string> list = {
            "",
            "Bram",
            "She said \"buy it\",\nthen left.\t\\o/",
            "\b\f\n\r\t\x01\x1f\x7f",
            "caf\xc3\xa9 \xe2\x80\x94 \xf0\x9f\x98\x80 \xe2\x80\xa8 \xef\xbb\xbf",
            std::string("nul\0inside", 10),
            "\xed\x9f\xbf\xee\x80\x80\xf4\x8f\xbf\xbf",
        };
        // Characters across the end of a block and of the pieces a long text is written in.
        for (const size_t length : {1021u, 1022u, 1023u, 1024u, 2047u, 3000u}) {
            // After 1021 letters the four-byte character takes offsets 1021 to 1024 and so lies
            // across offset 1024; after 1023 only its first byte stands before that offset, and
            // after 1024 it begins right there.
            list.push_back(std::string(length, 'a') + "\xf0\x9f\x98\x80\"\n" + std::string(40, 'b'));
            // Each quote becomes two characters, so the written text outgrows its source: 1024
            // quotes alone give 2048 characters.
            list.push_back(std::string(length, '"') + "\xe2\x82\xac");
        }
        // Offsets 0 to 32 put each special piece at every position of four blocks of eight and at
        // the start of a fifth, with nine plain letters behind it.
        for (int at = 0; at < 33; ++at) {
            for (const char* special : {"\"", "\\", "\n", "\x02", "\xc3\xa9", "\xe2\x82\xac"}) {
                list.push_back(std::string(static_cast<size_t>(at), 'a') + special + std::string(9, 'z'));
            }
        }
        return list;
    }();
    return texts;
}

// Level and Experience get opposite signs from one number, and the two int limits give the longest
// numbers a field can hold. An even number makes the unit fatigued, so callers that count upward
// cover both values.
UnitData Unit(const std::string& text, int number) {
    UnitData unit;
    unit.Id = text;
    unit.Name = "Name " + text;
    unit.Class = UnitClass::Archer;
    unit.Traits = {Trait::Fast, Trait::Greedy, Trait::Restful};
    unit.ImageFileName = text + ".png";
    unit.Level = number;
    unit.Experience = -number;
    unit.Affinities = {{AffinityType::Earth, number}, {AffinityType::Water, 2}};
    unit.Potential = INT_MAX;
    unit.Motivation = INT_MIN;
    unit.Fatigued = number % 2 == 0;
    unit.HireCost = 0;
    return unit;
}

RequestData Request(const std::string& text) {
    RequestData request;
    request.UnitDataId = text;
    request.Text = text + "\n" + text;
    request.RequirementType = RequestRequirementType::Gold;
    request.RequirementAmount = 150;
    request.AcceptResultType = RequestRewardType::MotivationUpAll;
    request.AcceptMessage = text;
    request.RejectMessage = "";
    return request;
}

QuestData Quest(const std::string& text, bool withParty) {
    QuestData quest;
    quest.JobName = text;
    quest.RewardGold = -40;
    quest.ReqMage = true;
    // With a party the first slot holds the text and the third an empty string, while the others
    // stay as a new QuestData has them; without one, no slot is touched.
    if (withParty) {
        quest.Unit1Id = text;
        quest.Unit3Id = "";
    }
    return quest;
}

// The deck's text as it was first written: each card's ordered_json tree with the type names
// put in ahead of the fields, dumped with an indent of two.
Ordered TypedList(const char* name, Ordered values) {
    // The type name has to go in before the values, since the tree dumps its keys in the order
    // they were added.
    Ordered list = Ordered::object();
    list["$type"] = name;
    list["$values"] = std::move(values);
    return list;
}

Ordered Typed(const char* name, const Ordered& plain) {
    Ordered typed = Ordered::object();
    typed["$type"] = name;
    // Keys are told apart by name alone. A résumé's unit goes through this function again, which
    // is how the trait and affinity lists inside it get their type names too; each affinity is
    // wrapped singly before its list is.
    for (const auto& [key, value] : plain.items()) {
        if (key == "UnitData") {
            typed[key] = Typed("UnitData", value);
        } else if (key == "Traits" || key == "FakeTraits") {
            typed[key] = TypedList("List<Trait>", value);
        } else if (key == "Affinities") {
            Ordered affinities = Ordered::array();
            for (const auto& affinity : value) affinities.push_back(Typed("Affinity", affinity));
            typed[key] = TypedList("List<Affinity>", affinities);
        } else {
            typed[key] = value;
        }
    }
    return typed;
}

std::string TreeDeckText(const std::vector<PaperDecision>& deck) {
    Ordered values = Ordered::array();
    for (const auto& card : deck) {
        const std::string name = GetPaperDecisionTypeName(card);
        // The visit hands over the record inside the variant, so the tree is made from the
        // record's own fields and the card's type name is added around them.
        values.push_back(std::visit([&](const auto& record) { return Typed(name.c_str(), Ordered(record)); }, card));
    }
    return TypedList("List<PaperDecision>", values).dump(2);
}

}  // namespace

TEST(RecordText, StringsAreEscapedAsTheTreeEscapesThem) {
    for (const auto& text : AwkwardTexts()) {
        SCOPED_TRACE(testing::PrintToString(text));
        std::string written;
        AppendJsonString(written, text);
        EXPECT_EQ(written, nlohmann::json(text).dump());
    }
}

TEST(RecordText, MixedTextsAreEscapedAsTheTreeEscapesThem) {
    // Random texts built from plain runs, escapes, characters of every length and bytes that
    // are no UTF-8 at all; the tree refuses exactly the texts the writer refuses.
    const std::vector<std::string> pieces = {"a",   "plain text", "\"",     "\\",     "\n",   "\x01", "\x7f",
                                             "\t",  "\xc3\xa9",   "\xe2\x82\xac", "\xf0\x9f\x98\x80", "\xc3", "\xff", "\xed\xa0\x80",
                                             "                "};
    // The seed is fixed and the draws use the raw generator with a remainder, so every run tries
    // the same 3000 texts and a failure can be repeated.
    std::mt19937 random(20240611);
    for (int round = 0; round < 3000; ++round) {
        std::string text;
        const int count = static_cast<int>(random() % 60);
        for (int i = 0; i < count; ++i) {
            // Broken bytes are rare, so that most texts are written whole.
            size_t piece = random() % pieces.size();
            // Places 11 to 13 in `pieces` are the broken ones, so a piece put in ahead of them
            // would shift these numbers. Seven times in eight they turn into "a", which leaves
            // about one broken piece in forty.
            if ((piece == 11 || piece == 12 || piece == 13) && random() % 8 != 0) piece = 0;
            text += pieces[piece];
        }
        SCOPED_TRACE(testing::PrintToString(text));
        std::string expected;
        bool refused = false;
        try {
            expected = nlohmann::json(text).dump();
        } catch (const nlohmann::json::type_error&) {
            refused = true;
        }
        // Text already in the string must survive, which shows that the writer appends instead of
        // replacing.
        std::string written = "before";
        if (refused) {
            EXPECT_THROW(AppendJsonString(written, text), std::runtime_error);
        } else {
            AppendJsonString(written, text);
            EXPECT_EQ(written, "before" + expected);
        }
    }
}

TEST(RecordText, EveryRecordIsWrittenAsTheTreeWritesIt) {
    // Raised before use, so the units run from -2 through 0 into the positive numbers and cover
    // the minus sign on both Level and Experience.
    int number = -3;
    for (const auto& text : AwkwardTexts()) {
        SCOPED_TRACE(testing::PrintToString(text));
        ++number;
        const UnitData unit = Unit(text, number);
        EXPECT_EQ(ToCompactJson(unit), TreeText(unit));
        EXPECT_EQ(ToCompactJson(std::vector<UnitData>{unit, Unit(text + text, -number)}),
                  TreeText(std::vector<UnitData>{unit, Unit(text + text, -number)}));
        EXPECT_EQ(ToCompactJson(ResumeData{unit, true, {Trait::Fast}}), TreeText(ResumeData{unit, true, {Trait::Fast}}));
        EXPECT_EQ(ToCompactJson(Request(text)), TreeText(Request(text)));
        EXPECT_EQ(ToCompactJson(std::vector<QuestData>{Quest(text, true), Quest(text, false)}),
                  TreeText(std::vector<QuestData>{Quest(text, true), Quest(text, false)}));

        QuestCompleteTracker tracker;
        tracker.CompletedQuest = {Quest(text, true), Quest(text, false)};
        tracker.QuestViewedIndex = number;
        // The first tracker has an empty list between two filled ones, and the second is left at
        // its defaults, so separators are tested around nothing as well.
        tracker.LevelledUnitTrackers = {{{{1, 2}, {}, {-3}}, 4, 5, {6, 7}, text}, {}};
        EXPECT_EQ(ToCompactJson(tracker), TreeText(tracker));
    }
}

TEST(RecordText, SmallRecordsAndEmptyListsAreWrittenAsTheTreeWritesThem) {
    const GuildData guild{4, 1, 3, {{ObjectiveType::HireUnit, 2}, {ObjectiveType::EarnGold, 1500}}};
    EXPECT_EQ(ToCompactJson(guild), TreeText(guild));
    EXPECT_EQ(ToCompactJson(GuildData{}), TreeText(GuildData{}));
    const DayEndData dayEnd{240, -50, 0, 120, INT_MIN, INT_MAX, 600, true};
    EXPECT_EQ(ToCompactJson(dayEnd), TreeText(dayEnd));
    EXPECT_EQ(ToCompactJson(TreasureChestData{2, 7}), TreeText(TreasureChestData{2, 7}));
    EXPECT_EQ(ToCompactJson(NewAchievementList()), TreeText(NewAchievementList()));
    const std::vector<NGPStoreItem> items{NGPStoreItem::MotivationPlus, NGPStoreItem::QuestGold10};
    EXPECT_EQ(ToCompactJson(items), TreeText(items));
    // Compared with the literal text, so that the form of an empty list is fixed here without
    // relying on the tree.
    EXPECT_EQ(ToCompactJson(std::vector<NGPStoreItem>{}), "[]");
    EXPECT_EQ(ToCompactJson(std::vector<UnitData>{}), "[]");
    EXPECT_EQ(ToCompactJson(QuestCompleteTracker{}), TreeText(QuestCompleteTracker{}));
}

TEST(RecordText, DeckIsWrittenAsTheTreeWritesIt) {
    std::vector<PaperDecision> deck;
    int number = 0;
    for (const auto& text : AwkwardTexts()) {
        ++number;
        // The flag follows every second number and the trait every third: 1 has neither, 2 the
        // flag, 3 the trait and 6 both.
        deck.emplace_back(ResumeData{Unit(text, number), number % 2 == 0, number % 3 ? std::vector<Trait>{} : std::vector<Trait>{Trait::Fast}});
        deck.emplace_back(Request(text));
        deck.emplace_back(Quest(text, number % 2 == 0));
    }
    EXPECT_EQ(PaperDecisionsToText(deck), TreeDeckText(deck));
    ResumeData bare;
    // Even with an indent, the library writes an empty array as [] on one line, and the deck
    // writer must do the same inside a typed list.
    bare.UnitData.Traits.clear();
    bare.UnitData.Affinities.clear();
    EXPECT_EQ(PaperDecisionsToText({bare}), TreeDeckText({bare}));
    EXPECT_EQ(PaperDecisionsToText({}), TreeDeckText({}));
}

TEST(RecordText, TextThatIsNotUtf8IsRefusedWherever) {
    // Among these are a lead byte followed by a plain character, bytes that cannot begin a
    // character, a surrogate, a value above the Unicode range, overlong forms and characters cut
    // off at the end of the text.
    for (const std::string bad : {"\xc3\x28", "\xff", "abcdefgh\xed\xa0\x80", "\xf4\x90\x80\x80", "\xc0\xaf", "end\xe2\x82",
                                  "\xe0\x80\x80", "\xf0\x80\x80\x80", "\x80", "ok\xc3"}) {
        SCOPED_TRACE(testing::PrintToString(bad));
        EXPECT_THROW(nlohmann::json(bad).dump(), nlohmann::json::type_error);
        std::string written;
        EXPECT_THROW(AppendJsonString(written, bad), std::runtime_error);
        // The record and deck writers must report the bad text as a GameError, while
        // AppendJsonString and the whole save are held only to std::runtime_error.
        EXPECT_THROW(ToCompactJson(Unit(bad, 1)), GameError);
        EXPECT_THROW(PaperDecisionsToText({Request(bad)}), GameError);
        GameData data;
        data.units = {Unit(bad, 1)};
        EXPECT_THROW(GameDataToJson(data), std::runtime_error);
    }
}
