/*
 * Spoils one valid adventurer record in many single ways and checks that it is refused both as a
 * parsed tree, through from_json, and as text, through FromJsonText. Sample supplies the valid
 * record, and the tests either damage its JSON tree or replace a piece of its written text. The
 * remaining tests cover numbers at and beyond the limits of int, texts that hold no record, a name
 * that cannot be written as JSON, and the wording of the error.
 */
#include <functional>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "platform/GameError.h"
#include "records/UnitData.h"

// A damaged or hand-edited save file must never crash the game or produce a half-read record:
// every defect below raises a GameError.
namespace {

// The tests below depend on these values. They search the written text for "Level":2 and "Class":2
// and replace exactly 9 characters, so a level of 20 would leave a stray 0 behind, and the defect
// table edits Affinities[0] and [1], so two entries are needed.
UnitData Sample() {
    UnitData unit;
    unit.Id = "ID000001";
    unit.Name = "Bram";
    unit.Class = UnitClass::Mage;
    unit.Traits = {Trait::Fast};
    unit.ImageFileName = "male3.png";
    unit.Level = 2;
    unit.Affinities = {{AffinityType::Fire, 1}, {AffinityType::Water, 2}};
    unit.Potential = 1;
    unit.HireCost = 200;
    return unit;
}

struct Defect {
    const char* What;
    std::function<void(nlohmann::ordered_json&)> Damage;
};

}  // namespace

TEST(RecordJsonStrictness, DamagedUnitRecordsAreRefused) {
    using J = nlohmann::ordered_json;
    // Each entry makes one change. The numbers 42, 4 and 3 lie just past the highest trait, class
    // and affinity type (41, 3 and 2). 4294967296 is 2 to the 32nd: cut down to 32 bits before the
    // range check it would become 0, a valid class. Likewise the largest unsigned 64-bit number
    // would turn into -1 if taken as signed.
    const std::vector<Defect> defects{
        {"missing key", [](J& j) { j.erase("HireCost"); }},
        {"text as number", [](J& j) { j["Id"] = 7; }},
        {"number as text", [](J& j) { j["Level"] = "2"; }},
        {"number as decimal", [](J& j) { j["Level"] = 2.0; }},
        {"number as bool", [](J& j) { j["Level"] = true; }},
        {"bool as number", [](J& j) { j["Fatigued"] = 0; }},
        {"null text", [](J& j) { j["Name"] = nullptr; }},
        {"null list", [](J& j) { j["Traits"] = nullptr; }},
        {"list as object", [](J& j) { j["Traits"] = J::object(); }},
        {"trait as text", [](J& j) { j["Traits"] = J::array({"Fast"}); }},
        {"trait 42", [](J& j) { j["Traits"] = J::array({42}); }},
        {"trait -1", [](J& j) { j["Traits"] = J::array({-1}); }},
        {"class 4", [](J& j) { j["Class"] = 4; }},
        {"affinity not an object", [](J& j) { j["Affinities"] = J::array({1, 2}); }},
        {"affinity type 3", [](J& j) { j["Affinities"][0]["Type"] = 3; }},
        {"affinity without value", [](J& j) { j["Affinities"][1].erase("Value"); }},
        {"level above 32 bits", [](J& j) { j["Level"] = 2147483648LL; }},
        {"level below 32 bits", [](J& j) { j["Level"] = -2147483649LL; }},
        {"largest unsigned", [](J& j) { j["Level"] = 18446744073709551615ULL; }},
        {"enum number above 32 bits", [](J& j) { j["Class"] = 4294967296LL; }},
    };
    const J good = Sample();
    for (const auto& defect : defects) {
        SCOPED_TRACE(defect.What);
        // A fresh copy for each defect keeps the damage from adding up, so a refusal is owed to
        // this defect alone.
        J damaged = good;
        defect.Damage(damaged);
        UnitData target = Sample();
        // The name differs from the "Bram" in the damaged record. HireCost is written last, so a
        // reader filling the target directly would already have replaced the name before finding
        // that key missing.
        target.Name = "untouched";
        EXPECT_THROW(from_json(damaged, target), GameError);
        EXPECT_EQ(target.Name, "untouched");
        EXPECT_THROW(FromJsonText<UnitData>(damaged.dump()), GameError);
    }
}

TEST(RecordJsonStrictness, ExtremeButValidNumbersAreRead) {
    UnitData unit = Sample();
    unit.Level = 2147483647;
    // Written as a subtraction because 2147483648 does not fit an int, so the lowest int cannot be
    // spelled as one negated int literal.
    unit.Experience = -2147483647 - 1;
    EXPECT_EQ(FromJsonText<UnitData>(ToCompactJson(unit)), unit);
    std::string text = ToCompactJson(Sample());
    std::string bigLevel = text;
    // 1e400 is beyond the range of a double, and the 30 digits further down fit no 64-bit integer.
    bigLevel.replace(bigLevel.find("\"Level\":2"), 9, "\"Level\":1e400");
    EXPECT_THROW(FromJsonText<UnitData>(bigLevel), GameError);
    std::string hugeLevel = text;
    hugeLevel.replace(hugeLevel.find("\"Level\":2"), 9, "\"Level\":123456789012345678901234567890");
    EXPECT_THROW(FromJsonText<UnitData>(hugeLevel), GameError);
}

TEST(RecordJsonStrictness, TextsThatAreNotRecordsAreRefused) {
    const std::string good = ToCompactJson(Sample());
    // The two cuts of the good text end halfway and just before the closing brace. The bytes FF
    // and FE occur in no UTF-8 text, and the 100000 open brackets must end in an error, not in an
    // exhausted stack.
    const std::vector<std::string> texts{
        "",
        "   ",
        "null",
        "[]",
        "42",
        "\"UnitData\"",
        "{",
        good.substr(0, good.size() / 2),
        good.substr(0, good.size() - 1),
        good + "}",
        good + " trailing",
        "{\"Id\":\"\xff\xfe\"}",
        std::string(100000, '['),
    };
    for (const auto& text : texts) {
        SCOPED_TRACE(text.substr(0, 60));
        EXPECT_THROW(FromJsonText<UnitData>(text), GameError);
    }
    EXPECT_THROW(FromJsonText<std::vector<UnitData>>("{}"), GameError);
    EXPECT_THROW(FromJsonText<std::vector<UnitData>>("[1]"), GameError);
    // One bad entry refuses the whole list, even after a good one.
    EXPECT_THROW(FromJsonText<std::vector<UnitData>>("[" + good + ",null]"), GameError);
}

TEST(RecordJsonStrictness, TextThatIsNotUtf8CannotBeWritten) {
    UnitData unit = Sample();
    // C3 opens a two-byte UTF-8 sequence, but 28 is a plain "(" and cannot continue it.
    unit.Name = "\xc3\x28";
    EXPECT_THROW(ToCompactJson(unit), GameError);
}

TEST(RecordJsonStrictness, ErrorsNameTheOffendingKey) {
    std::string text = ToCompactJson(Sample());
    text.replace(text.find("\"Class\":2"), 9, "\"Class\":9");
    try {
        FromJsonText<UnitData>(text);
        // Reached only if nothing was thrown, so a silent success cannot pass.
        FAIL() << "class 9 was read";
    } catch (const GameError& error) {
        EXPECT_NE(std::string(error.what()).find("Class"), std::string::npos) << error.what();
    }
}
