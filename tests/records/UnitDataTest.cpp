/*
 * Pins down the value behaviour of UnitData: equality, difference listing, hashing, copying,
 * defaults, enum names and JSON text. Most tests start from one sample record built in SampleUnit
 * and then edit a copy of it. A shared table of one-field edits drives both the equality and the
 * hash tests, so the two are held to the same list of fields. The JSON tests write a record to
 * compact text or a JSON object, read it back and compare with the record's own operator==, which
 * makes them depend on the equality tests holding.
 */
#include <functional>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "records/UnitData.h"

namespace {

// Returns a fresh record on each call, so tests may edit theirs freely. Two traits and two
// different affinities are needed because the edits below swap, drop and index list entries.
UnitData SampleUnit() {
    UnitData unit;
    unit.Id = "AB12CD34";
    unit.Name = "Mira";
    unit.Class = UnitClass::Archer;
    unit.Traits = {Trait::Strong, Trait::Greedy};
    unit.ImageFileName = "female12.png";
    unit.Level = 3;
    unit.Experience = 2;
    unit.Affinities = {{AffinityType::Earth, 3}, {AffinityType::Water, 2}};
    unit.Potential = 2;
    unit.Motivation = 4;
    unit.Fatigued = false;
    unit.HireCost = 180;
    return unit;
}

// Field must be spelled exactly as GetDifferentProperties reports it, since the text is compared
// with that result and is not just a label.
struct SingleFieldChange {
    const char* Field;
    std::function<void(UnitData&)> Change;
};

// Every edit assumes a record equal to SampleUnit and must alter just one field of it. An edit
// that assigned the sample's own value would leave the records equal and fail the tests. A new
// UnitData field needs an entry here to be covered.
const std::vector<SingleFieldChange>& SingleFieldChanges() {
    static const std::vector<SingleFieldChange> changes{
        {"Id", [](UnitData& u) { u.Id = "AB12CD35"; }},
        {"Id", [](UnitData& u) { u.Id = "ab12cd34"; }},  // identifiers are case-sensitive
        {"Name", [](UnitData& u) { u.Name = "Mara"; }},
        {"Class", [](UnitData& u) { u.Class = UnitClass::Rogue; }},
        {"Traits", [](UnitData& u) { u.Traits = {Trait::Greedy, Trait::Strong}; }},  // order matters
        {"Traits", [](UnitData& u) { u.Traits.pop_back(); }},
        {"Traits", [](UnitData& u) { u.Traits.clear(); }},
        {"ImageFileName", [](UnitData& u) { u.ImageFileName = "female13.png"; }},
        {"Level", [](UnitData& u) { u.Level = 4; }},
        {"Experience", [](UnitData& u) { u.Experience = 0; }},
        {"Affinities", [](UnitData& u) { u.Affinities[1].Value = 3; }},
        {"Affinities", [](UnitData& u) { u.Affinities[0].Type = AffinityType::Fire; }},
        {"Affinities", [](UnitData& u) { std::swap(u.Affinities[0], u.Affinities[1]); }},
        {"Affinities", [](UnitData& u) { u.Affinities.pop_back(); }},
        {"Potential", [](UnitData& u) { u.Potential = 3; }},
        {"Motivation", [](UnitData& u) { u.Motivation = 5; }},
        {"Fatigued", [](UnitData& u) { u.Fatigued = true; }},
        {"HireCost", [](UnitData& u) { u.HireCost = 181; }},
    };
    return changes;
}

}  // namespace

TEST(UnitDataEquality, EveryFieldTakesPart) {
    const UnitData original = SampleUnit();
    for (const auto& change : SingleFieldChanges()) {
        SCOPED_TRACE(change.Field);
        UnitData changed = original;
        change.Change(changed);
        // Both operand orders are tried, so a comparison that looks at one side only, such as
        // looping over the shorter list, is caught.
        EXPECT_FALSE(changed == original);
        EXPECT_FALSE(original == changed);
        // With one difference the result is the bare name, without a separator.
        EXPECT_EQ(original.GetDifferentProperties(changed), change.Field);
        EXPECT_EQ(changed.GetDifferentProperties(original), change.Field);
    }
}

TEST(UnitDataEquality, EqualRecordsHashEqual) {
    UnitData a = SampleUnit();
    UnitData b = SampleUnit();
    EXPECT_TRUE(a == b);
    EXPECT_EQ(a.GetHashCode(), b.GetHashCode());
    // Equal records give the word "none", not an empty string.
    EXPECT_EQ(a.GetDifferentProperties(b), "none");
    // A separately built trait list with the same content hashes the same.
    b.Traits = std::vector<Trait>{Trait::Strong, Trait::Greedy};
    EXPECT_EQ(a.GetHashCode(), b.GetHashCode());
}

TEST(UnitDataEquality, SingleFieldChangesChangeTheHash) {
    const UnitData original = SampleUnit();
    for (const auto& change : SingleFieldChanges()) {
        UnitData changed = original;
        change.Change(changed);
        // Swapping two affinities keeps their sum of hashes, so only the other changes must move it.
        if (std::string(change.Field) == "Affinities" && changed.Affinities.size() == 2 &&
            changed.Affinities[0] == original.Affinities[1]) {
            // The list hash ignores order: Earth 3 gives 8993 + 23 + 3 = 9019 and Water 2 gives
            // 8995, and their sum is the same either way round. Equality still sees the swap, so
            // equal hashes don't imply equal records.
            EXPECT_EQ(changed.GetHashCode(), original.GetHashCode());
            continue;
        }
        EXPECT_NE(changed.GetHashCode(), original.GetHashCode()) << change.Field;
    }
}

TEST(UnitDataEquality, DifferentPropertiesListsNamesInDeclarationOrder) {
    UnitData a = SampleUnit();
    UnitData b = a;
    b.Experience = 0;
    b.Level = 4;
    // Experience was changed first but is listed second: the order comes from the record's
    // declaration, not from the edits.
    EXPECT_EQ(a.GetDifferentProperties(b), "Level, Experience");
    b.Id = "OTHER";
    b.HireCost = 1;
    EXPECT_EQ(a.GetDifferentProperties(b), "Id, Level, Experience, HireCost");
}

TEST(UnitDataHash, FollowsTheWrappingRecipe) {
    // An affinity hashes to 8993 + 23 * type + value, with Water as 0, Earth as 1 and Fire as 2.
    // These exact numbers are fixed here, so a different hash formula fails even if it is
    // consistent with equality.
    EXPECT_EQ((Affinity{AffinityType::Water, 0}.GetHashCode()), 8993);
    EXPECT_EQ((Affinity{AffinityType::Fire, 5}.GetHashCode()), 8993 + 23 * 2 + 5);
    // The value cancels the rest: 8993 + 23 - 9016 = 0.
    EXPECT_EQ((Affinity{AffinityType::Earth, -8993 - 23}.GetHashCode()), 0);

    // Huge values wrap rather than overflow (sanitizers would catch signed overflow).
    UnitData unit = SampleUnit();
    unit.Level = 2147483647;
    // The smallest int is written as a subtraction because the literal 2147483648 doesn't fit in
    // an int.
    unit.HireCost = -2147483647 - 1;
    unit.Affinities = {{AffinityType::Fire, 2147483647}, {AffinityType::Water, 2147483647}};
    UnitData same = unit;
    EXPECT_EQ(unit.GetHashCode(), same.GetHashCode());
}

TEST(UnitDataCopy, CopyUnitDataGivesAnEqualIndependentRecord) {
    UnitData source = SampleUnit();
    UnitData target;
    // The target starts with three traits against the source's two, so a copy that appended or
    // overwrote only the first entries would leave extras behind.
    target.Traits = {Trait::Slow, Trait::Sleepy, Trait::Cautious};
    target.CopyUnitData(source);
    EXPECT_EQ(target, source);
    // Editing the copy's lists must not reach the source, which is compared with a new sample
    // below.
    target.Traits.push_back(Trait::Fast);
    target.Affinities[0].Value = 99;
    EXPECT_EQ(source, SampleUnit());

    // Copying a record onto itself must keep its lists; clearing the target before reading the
    // source would lose them.
    target.CopyUnitData(target);
    EXPECT_EQ(target.Affinities[0].Value, 99);
}

TEST(UnitDataDefaults, NewRecordStartsMotivated) {
    UnitData unit;
    EXPECT_EQ(unit.Motivation, 5);
    EXPECT_EQ(unit.Level, 0);
    EXPECT_FALSE(unit.Fatigued);
    EXPECT_TRUE(unit.Traits.empty());
    EXPECT_TRUE(unit.Affinities.empty());
}

TEST(UnitDataNames, EnumerationNames) {
    EXPECT_EQ(GetUnitClassName(UnitClass::Rogue), "Rogue");
    EXPECT_EQ(GetAffinityTypeName(AffinityType::Earth), "Earth");
    // A value without a name is given as its decimal number, negative ones included, instead of an
    // error.
    EXPECT_EQ(GetAffinityTypeName(static_cast<AffinityType>(7)), "7");
    EXPECT_EQ(GetUnitClassName(static_cast<UnitClass>(-1)), "-1");
}

TEST(UnitDataJson, CompactTextHasKeysInDeclarationOrder) {
    // Enums are written as numbers, so renumbering Archer (1), Strong (1) or Greedy (35) changes
    // the stored text.
    EXPECT_EQ(ToCompactJson(SampleUnit()),
              R"({"Id":"AB12CD34","Name":"Mira","Class":1,"Traits":[1,35],"ImageFileName":"female12.png","Level":3,)"
              R"("Experience":2,"Affinities":[{"Type":1,"Value":3},{"Type":0,"Value":2}],"Potential":2,"Motivation":4,)"
              R"("Fatigued":false,"HireCost":180})");
}

TEST(UnitDataJson, RoundTripsThroughBothJsonKinds) {
    UnitData unit = SampleUnit();
    // The name holds a quote, a line break, a backslash and a non-ASCII letter, so the round trip
    // covers JSON escaping and UTF-8.
    unit.Name = "Quote \" and\nbreak \\ é";
    EXPECT_EQ(FromJsonText<UnitData>(ToCompactJson(unit)), unit);

    // nlohmann::json sorts its keys while ordered_json keeps insertion order. Reading must
    // therefore find fields by name, not by position.
    nlohmann::json unordered = unit;
    EXPECT_EQ(unordered.get<UnitData>(), unit);
    nlohmann::ordered_json ordered = unit;
    EXPECT_EQ(ordered.get<UnitData>(), unit);

    std::vector<UnitData> roster{unit, SampleUnit(), UnitData{}};
    EXPECT_EQ(FromJsonText<std::vector<UnitData>>(ToCompactJson(roster)), roster);
    // An empty list is written as an empty array, not as null.
    EXPECT_EQ(ToCompactJson(std::vector<UnitData>{}), "[]");
    EXPECT_TRUE(FromJsonText<std::vector<UnitData>>("[]").empty());
}

TEST(UnitDataJson, ReadsAnyWhitespaceAndIgnoresUnknownKeys) {
    std::string text = ToCompactJson(SampleUnit());
    nlohmann::ordered_json pretty = nlohmann::ordered_json::parse(text);
    // A key the record doesn't know is skipped, so text with additional fields still loads.
    pretty["AddedInALaterVersion"] = 12;
    EXPECT_EQ(FromJsonText<UnitData>(pretty.dump(4)), SampleUnit());
}
