/*
 * Checks the text form of a deck of cards, where each card is a resume, a request or a quest.
 * PaperDecisionsToText writes an indented JSON object in which records and lists carry a "$type"
 * name, and PaperDecisionsFromText uses that name to pick the kind of card to build. The sample
 * cards are shared by the tests: some compare exact text, some go there and back, and others
 * damage a good deck and expect a GameError. The last test runs one deck through a row of changes
 * and compares each text with PaperDecisionsToTextWhole.
 */
#include <algorithm>
#include <functional>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "platform/GameError.h"
#include "records/PaperDecision.h"

namespace {

// Experience and Motivation are left alone on purpose of the text test, which expects their
// defaults of 0 and 5. The one fake trait is also among the unit's traits.
ResumeData SampleResume() {
    ResumeData resume;
    resume.UnitData.Id = "K3Y9QW2M";
    resume.UnitData.Name = "Oda";
    resume.UnitData.Class = UnitClass::Rogue;
    resume.UnitData.Traits = {Trait::Fast, Trait::Greedy};
    resume.UnitData.ImageFileName = "male7.png";
    resume.UnitData.Level = 2;
    resume.UnitData.Affinities = {{AffinityType::Earth, 1}, {AffinityType::Fire, 2}};
    resume.UnitData.Potential = 3;
    resume.UnitData.HireCost = 199;
    resume.FakeTraits = {Trait::Fast};
    return resume;
}

// The texts hold quotes, line breaks, a tab, a backslash, a character outside ASCII and an empty
// message, so a round trip also proves the escaping.
RequestData SampleRequest() {
    RequestData request;
    request.UnitDataId = "ASSISTANT";
    request.Text = "She said \"buy it\",\nthen left.\t\\o/ — ok";
    request.RequirementType = RequestRequirementType::Gold;
    request.RequirementAmount = 150;
    request.AcceptResultType = RequestRewardType::MotivationUpAll;
    request.AcceptResultAmount = 1;
    request.AcceptMessage = "Thanks!\r\n";
    request.RejectResultType = RequestRewardType::MotivationDown;
    request.RejectResultAmount = 1;
    request.RejectMessage = "";
    return request;
}

QuestData SampleQuest() {
    QuestData quest;
    quest.JobName = "Rescue the princess";
    quest.RewardGold = 300;
    quest.RewardExp = 2;
    quest.PartyLimit = 2;
    quest.Difficulty = 1;
    quest.Time = 1;
    quest.ReqWarrior = true;
    quest.ReqWater = 2;
    // The second slot is filled while the first stays empty, so a reader or writer that closed the
    // gap would be noticed.
    quest.Unit2Id = "K3Y9QW2M";
    return quest;
}

// The order matters: the damage tests reach for the resume at 0, the request at 1 and the quest at
// 2. The request at 3 equals the one at 1, so the deck also holds a repeated card.
std::vector<PaperDecision> SampleDeck() { return {SampleResume(), SampleRequest(), SampleQuest(), SampleRequest()}; }

}  // namespace

TEST(PaperDecisionText, IndentedWithTypeNames) {
    const std::string text = PaperDecisionsToText({SampleResume()});
    // Enums are written as numbers: Rogue is 3, Fast 20 and Greedy 35. The whole text is compared,
    // so indentation, key order and type names all count.
    EXPECT_EQ(text, R"({
  "$type": "List<PaperDecision>",
  "$values": [
    {
      "$type": "ResumeData",
      "UnitData": {
        "$type": "UnitData",
        "Id": "K3Y9QW2M",
        "Name": "Oda",
        "Class": 3,
        "Traits": {
          "$type": "List<Trait>",
          "$values": [
            20,
            35
          ]
        },
        "ImageFileName": "male7.png",
        "Level": 2,
        "Experience": 0,
        "Affinities": {
          "$type": "List<Affinity>",
          "$values": [
            {
              "$type": "Affinity",
              "Type": 1,
              "Value": 1
            },
            {
              "$type": "Affinity",
              "Type": 2,
              "Value": 2
            }
          ]
        },
        "Potential": 3,
        "Motivation": 5,
        "Fatigued": false,
        "HireCost": 199
      },
      "InvestigatePurchased": false,
      "FakeTraits": {
        "$type": "List<Trait>",
        "$values": [
          20
        ]
      }
    }
  ]
})");
    // An empty deck keeps its wrapper, with the empty list on a single line.
    EXPECT_EQ(PaperDecisionsToText({}), "{\n  \"$type\": \"List<PaperDecision>\",\n  \"$values\": []\n}");
}

TEST(PaperDecisionText, RequestAndQuestKeepTheirFieldOrder) {
    const std::string text = PaperDecisionsToText({SampleQuest()});
    // The six spaces belong to the check: a card's fields sit three levels deep at two spaces
    // each. The line breaks tie the fields to their order.
    EXPECT_NE(text.find("      \"$type\": \"QuestData\",\n      \"JobName\": \"Rescue the princess\",\n"), std::string::npos);
    EXPECT_NE(text.find("\"Unit1Id\": null,\n      \"Unit2Id\": \"K3Y9QW2M\",\n"), std::string::npos);
    const std::string request = PaperDecisionsToText({SampleRequest()});
    EXPECT_NE(request.find("      \"$type\": \"RequestData\",\n      \"UnitDataId\": \"ASSISTANT\",\n"), std::string::npos);
}

TEST(PaperDecisionText, RoundTripKeepsEveryCardAndItsKind) {
    const auto deck = SampleDeck();
    const auto back = PaperDecisionsFromText(PaperDecisionsToText(deck));
    ASSERT_EQ(back.size(), deck.size());
    // Cards of different kinds never compare equal, so this covers the kind as well as the
    // contents.
    EXPECT_EQ(back, deck);
    EXPECT_EQ(GetPaperDecisionTypeName(back[0]), "ResumeData");
    EXPECT_EQ(GetPaperDecisionTypeName(back[1]), "RequestData");
    EXPECT_EQ(GetPaperDecisionTypeName(back[2]), "QuestData");
    EXPECT_TRUE(PaperDecisionsFromText(PaperDecisionsToText({})).empty());

    // The deck text itself survives being stored as a string inside the save file.
    nlohmann::ordered_json outer;
    // Storing the deck as a string escapes it a second time: its quotes and backslashes gain
    // another backslash, which parsing the outer JSON has to take off exactly once.
    outer["paperDecisionData"] = PaperDecisionsToText(deck);
    const auto reread = nlohmann::ordered_json::parse(outer.dump(2))["paperDecisionData"].get<std::string>();
    EXPECT_EQ(PaperDecisionsFromText(reread), deck);
}

TEST(PaperDecisionText, ReaderAcceptsAnyWhitespaceAndKeyOrder) {
    // Plain nlohmann::json sorts its keys by name, unlike ordered_json, and dump() without an
    // argument writes no whitespace. "$type" still comes first in its object, because "$" sorts
    // before letters.
    nlohmann::json deck = nlohmann::json::parse(PaperDecisionsToText(SampleDeck()));
    EXPECT_EQ(PaperDecisionsFromText(deck.dump()), SampleDeck());
}

TEST(PaperDecisionText, UnknownCardTypeIsNamed) {
    nlohmann::ordered_json deck = nlohmann::ordered_json::parse(PaperDecisionsToText({SampleRequest()}));
    deck["$values"][0]["$type"] = "TutorialCard";
    try {
        PaperDecisionsFromText(deck.dump());
        // Reached only when nothing was thrown. Any exception other than GameError also fails the
        // test, since it is not caught here.
        FAIL() << "an unknown card was read";
    } catch (const GameError& error) {
        EXPECT_STREQ(error.what(), "Unknown type: TutorialCard");
    }
}

TEST(PaperDecisionText, DamagedDecksAreRefused) {
    using J = nlohmann::ordered_json;
    const J good = J::parse(PaperDecisionsToText(SampleDeck()));
    // Each entry breaks one thing in the deck, at the indexes SampleDeck fixes. Some leave a valid
    // name on the wrong contents: a resume labelled QuestData is a known card whose fields do not
    // fit. The gold of 4294967296 is 2 to the power of 32 and would turn into 0 if cut to 32 bits,
    // so it must be refused and not shortened.
    const std::vector<std::pair<const char*, std::function<void(J&)>>> defects{
        {"deck type missing", [](J& d) { d.erase("$type"); }},
        {"deck type wrong", [](J& d) { d["$type"] = "List<QuestData>"; }},
        {"deck type not text", [](J& d) { d["$type"] = 3; }},
        {"values missing", [](J& d) { d.erase("$values"); }},
        {"values not a list", [](J& d) { d["$values"] = J::object(); }},
        {"card not an object", [](J& d) { d["$values"][1] = 5; }},
        {"card null", [](J& d) { d["$values"][1] = nullptr; }},
        {"card without type", [](J& d) { d["$values"][2].erase("$type"); }},
        {"card type of a nested record", [](J& d) { d["$values"][1]["$type"] = "UnitData"; }},
        {"resume read as quest", [](J& d) { d["$values"][0]["$type"] = "QuestData"; }},
        {"plain trait list", [](J& d) { d["$values"][0]["UnitData"]["Traits"] = J::array({20}); }},
        {"trait list wrongly named", [](J& d) { d["$values"][0]["FakeTraits"]["$type"] = "List<Affinity>"; }},
        {"trait out of range", [](J& d) { d["$values"][0]["UnitData"]["Traits"]["$values"][0] = 42; }},
        {"affinity without type name", [](J& d) { d["$values"][0]["UnitData"]["Affinities"]["$values"][0].erase("$type"); }},
        {"affinity type out of range", [](J& d) { d["$values"][0]["UnitData"]["Affinities"]["$values"][1]["Type"] = 3; }},
        {"unit without type name", [](J& d) { d["$values"][0]["UnitData"].erase("$type"); }},
        {"unit missing a field", [](J& d) { d["$values"][0]["UnitData"].erase("Potential"); }},
        {"request reward out of range", [](J& d) { d["$values"][1]["AcceptResultType"] = 8; }},
        {"request text as number", [](J& d) { d["$values"][1]["Text"] = 1; }},
        {"quest slot as number", [](J& d) { d["$values"][2]["Unit3Id"] = 0; }},
        {"quest gold above 32 bits", [](J& d) { d["$values"][2]["RewardGold"] = 4294967296LL; }},
        {"quest flag as text", [](J& d) { d["$values"][2]["IsSuccessful"] = "false"; }},
    };
    for (const auto& [what, damage] : defects) {
        SCOPED_TRACE(what);
        // Every defect works on its own copy, so the failures cannot add up or hide one another.
        J damaged = good;
        damage(damaged);
        EXPECT_THROW(PaperDecisionsFromText(damaged.dump()), GameError);
    }
}

TEST(PaperDecisionText, TextsThatAreNotDecksAreRefused) {
    const std::string good = PaperDecisionsToText(SampleDeck());
    // First come texts that are empty or valid JSON of the wrong shape, then a good deck without
    // its closing brace, cut to a third, and without its opening brace. The 50000 open braces
    // check that very deep nesting also ends in a GameError.
    const std::vector<std::string> texts{
        "", "null", "[]", "{}", "\"deck\"", "17",
        good.substr(0, good.size() - 2),
        good.substr(0, good.size() / 3),
        good.substr(1),
        std::string(50000, '{'),
    };
    for (const auto& text : texts) {
        // Only the first 40 characters go into the trace, which keeps the long texts out of the
        // failure message.
        SCOPED_TRACE(text.substr(0, 40));
        EXPECT_THROW(PaperDecisionsFromText(text), GameError);
    }
}

TEST(PaperDecisionText, TextThatCannotBeWrittenRaisesAGameError) {
    RequestData broken = SampleRequest();
    // The byte c3 opens a two-byte character, and 28 cannot continue it.
    broken.Text = "\xc3\x28";  // not UTF-8
    EXPECT_THROW(PaperDecisionsToText({broken}), GameError);
}

namespace {
// The deck is saved after every decision: the cards kept from the last deck written keep
// their text, and the deck's text must be exactly that of the whole deck written afresh.
TEST(PaperDecisionText, EachDeckInARowIsWrittenAsTheWholeDeckWouldBe) {
    std::vector<PaperDecision> deck;
    // Five rounds of the four sample cards give 20 cards, many of them equal, so kept texts have
    // to be matched with cards that repeat.
    for (int i = 0; i < 5; ++i) {
        for (auto& card : SampleDeck()) deck.push_back(card);
    }
    // Index 5 is the second card of the second round, a request, so std::get finds the kind it
    // asks for.
    std::get<RequestData>(deck[5]).Text = "the fifth";
    // Changes the card at half the size, whatever its kind, so the deck must not be empty. After
    // the two steps that drop 3 of the 20 cards, 17 are left and index 8 is taken: a request,
    // whose amount goes from 150 to 157.
    const auto changeMiddle = [](std::vector<PaperDecision>& d) {
        PaperDecision& card = d[d.size() / 2];
        if (auto* request = std::get_if<RequestData>(&card)) {
            request->RequirementAmount += 7;
        } else if (auto* resume = std::get_if<ResumeData>(&card)) {
            resume->UnitData.HireCost += 7;
        } else {
            std::get<QuestData>(card).JobName += " (changed)";
        }
    };
    struct Step {
        const char* name;
        std::function<void(std::vector<PaperDecision>&)> change;
    };
    // The steps act on one deck in turn, so their order is part of the test. The sizes run 20, 20,
    // 19, 17, 17, 18, 19, 19, 1, 0 and 4. The second step changes nothing and so writes the same
    // deck twice in a row; the reversal keeps the cards but moves them; the last step starts again
    // from an empty deck.
    const std::vector<Step> steps = {
        {"as dealt", [](auto&) {}},
        {"the same again", [](auto&) {}},
        {"front decided", [](auto& d) { d.erase(d.begin()); }},
        {"the two in front decided", [](auto& d) { d.erase(d.begin(), d.begin() + 2); }},
        {"one in the middle changed", changeMiddle},
        {"a card put at the end", [](auto& d) { d.push_back(SampleQuest()); }},
        {"a card put in front", [](auto& d) { d.insert(d.begin(), SampleResume()); }},
        {"shuffled", [](auto& d) { std::reverse(d.begin(), d.end()); }},
        {"one card left", [](auto& d) { d.resize(1); }},
        {"none left", [](auto& d) { d.clear(); }},
        {"a new deal", [](auto& d) { d = SampleDeck(); }},
    };
    for (const Step& step : steps) {
        step.change(deck);
        // Called after every step, so that what was kept from the step before is put to use.
        // Leaving a step out would change what the next one tests.
        EXPECT_EQ(PaperDecisionsToText(deck), PaperDecisionsToTextWhole(deck)) << step.name;
    }
}
}  // namespace
