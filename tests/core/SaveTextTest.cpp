/*
 * Runs the save layer through chains of changes and compares the text it puts together from kept
 * pieces with GameDataToJson of the same state. The fixture tests go through SaveUtility and look
 * at both the text handed to the writer and the file; the SaveFileText tests call Make on one
 * object again and again. Order matters throughout, since a step starts from the texts the earlier
 * ones left behind. Adventurer and Deck give equal records for equal numbers, so a later line can
 * name or compare a record made earlier.
 */
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "StateFixture.h"
#include "core/DataPersistenceManager.h"
#include "core/GameData.h"
#include "core/LoadUtility.h"
#include "core/SaveBatch.h"
#include "core/SaveFileText.h"
#include "core/SaveUtility.h"
#include "records/PaperDecision.h"
#include "records/RecordJson.h"

// Only what a change touched is written again: the roster's other adventurers, the deck's
// other cards and the save file's other texts keep the text they had. What comes out must be
// exactly what writing everything afresh gives, or old saves and the file's format drift.
namespace {

// The fields repeat at different periods, so neighbours differ in nearly all of them. For i = 5
// this gives ADV10005, the quoted name, class 1, trait 5, male6.png, level 6, motivation 1,
// affinity 7 and cost 195. The names hold quotes and a non-ASCII letter, so the text must escape
// and encode correctly.
UnitData Adventurer(int i) {
    UnitData unit;
    unit.Id = "ADV" + std::to_string(10000 + i);
    unit.Name = i % 2 ? "Brenna \"Quick\"" : "Édouard";
    unit.Class = static_cast<UnitClass>(i % 4);
    unit.Traits = {static_cast<Trait>(i % 42)};
    unit.ImageFileName = "male" + std::to_string(i % 17 + 1) + ".png";
    unit.Level = 1 + i % 9;
    unit.Motivation = 1 + i % 5;
    unit.Affinities = {{AffinityType::Earth, 2 + i % 6}};
    unit.HireCost = 120 + 15 * i;
    return unit;
}

// The kinds follow the index: applicant, request, quest, then again. The offset changes what the
// cards say but not their kinds, so Deck(7, 3) shares no card with Deck(30) at the same place.
std::vector<PaperDecision> Deck(int cards, int offset = 0) {
    std::vector<PaperDecision> deck;
    for (int i = 0; i < cards; ++i) {
        if (i % 3 == 0) {
            ResumeData resume;
            resume.UnitData = Adventurer(500 + i + offset);
            deck.push_back(resume);
        } else if (i % 3 == 1) {
            RequestData request;
            request.UnitDataId = Adventurer(i).Id;
            request.Text = "Could I have\n" + std::to_string(50 + i + offset) + " gold?";
            deck.push_back(request);
        } else {
            QuestData quest;
            quest.JobName = "The \\ barrow " + std::to_string(i + offset);
            deck.push_back(quest);
        }
    }
    return deck;
}

class SaveText : public StateFixture {
protected:
    // The state as it stands after the step, and the bytes the step handed to the writer, which
    // made them from the texts it kept: they must be those of the state written afresh.
    void ExpectSaveWhole(const char* step) {
        const GameData state = LoadUtility::GetGameData();
        // Two comparisons, so that a failure tells a wrongly assembled text from one that was
        // right but did not reach the file.
        EXPECT_EQ(DataPersistenceManager::LastSaveText(), GameDataToJson(state)) << step;
        EXPECT_EQ(FileText(), GameDataToJson(state)) << step;
    }
};

TEST_F(SaveText, EveryChangeOfTheRosterTheDeckAndTheAchievementsWritesWhatAFreshWriteGives) {
    Start();
    struct Step {
        const char* name;
        // A plain function pointer: the lambdas capture nothing and work on the state the earlier
        // steps left.
        void (*change)();
    };
    const std::vector<Step> steps = {
        {"twelve hired", [] { for (int i = 0; i < 12; ++i) SaveUtility::AddUnitToSave(Adventurer(i)); }},
        {"a deck dealt", [] { SaveUtility::SavePaperDecisions(Deck(30)); }},
        {"the front card decided", [] {
             // Taking the front card moves all the others up one place, so a text remembered by
             // position alone would now belong to the wrong card.
             auto deck = *LoadUtility::GetPaperDecisionsData();
             deck.erase(deck.begin());
             SaveUtility::SavePaperDecisions(deck);
         }},
        {"a card in the middle changed", [] {
             auto deck = *LoadUtility::GetPaperDecisionsData();
             // With the front card gone, index 12 holds the card dealt as number 13, and 13 % 3 ==
             // 1 makes it a request. Another kind here would make std::get throw.
             std::get<RequestData>(deck[12]).Text = "Changed \"now\"";
             SaveUtility::SavePaperDecisions(deck);
         }},
        {"another deck", [] { SaveUtility::SavePaperDecisions(Deck(7, 3)); }},
        {"the front applicant investigated", [] { SaveUtility::UpdateFrontRequestDataWithInvestigatePurchased(); }},
        {"one adventurer changed", [] {
             // Nobody has left yet, so index 5 is Adventurer(5). The id stays as it was, because
             // the update finds its record by it.
             UnitData unit = LoadUtility::GetUnitsData().at(5);
             unit.Name = "Renamed — 🐉";
             SaveUtility::UpdateUnitFromSave(unit);
         }},
        {"the first and the last leave", [] {
             SaveUtility::RemoveUnitFromSave(Adventurer(0));
             SaveUtility::RemoveUnitFromSave(Adventurer(11));
         }},
        {"one not on the roster leaves", [] { SaveUtility::RemoveUnitFromSave(Adventurer(99)); }},
        {"everyone's motivation", [] { SaveUtility::AddMotivationToAllUnit(-4, false); }},
        {"an achievement counted", [] { SaveUtility::AddValueToAchievementData(Achievement::UnitsHiredTotal, 3); }},
        {"in one frame", [] {
             // The batch lives until the lambda returns, so it has ended before ExpectSaveWhole
             // compares anything.
             SaveBatch frame;
             SaveUtility::AddUnitToSave(Adventurer(40));
             SaveUtility::AddGoldToSave(-100);
             SaveUtility::SavePaperDecisions(std::nullopt);
         }},
        {"a run reset", [] { SaveUtility::ResetGame(); }},
        {"hired after it", [] { SaveUtility::AddUnitToSave(Adventurer(7)); }},
    };
    for (const Step& step : steps) {
        // Checked after each step, not once at the end: a later step could replace a stale text
        // and hide it.
        step.change();
        ExpectSaveWhole(step.name);
    }
}

TEST_F(SaveText, AnOlderStatePutBackIsWrittenAsItWas) {
    Start();
    for (int i = 0; i < 8; ++i) SaveUtility::AddUnitToSave(Adventurer(i));
    // A copy taken while Adventurer(3) is still at level 4, before the change to 40.
    const GameData before = LoadUtility::GetGameData();
    UnitData unit = Adventurer(3);
    unit.Level = 40;
    SaveUtility::UpdateUnitFromSave(unit);
    SaveUtility::SaveGameData(before);  // the roster goes back under the kept texts
    EXPECT_EQ(LoadUtility::GetUnit(unit.Id)->Level, Adventurer(3).Level);
    // One more hire makes another save on top of the restored roster, where a text left from level
    // 40 would show up.
    SaveUtility::AddUnitToSave(Adventurer(8));
    ExpectSaveWhole("hired after the older state came back");
}

TEST_F(SaveText, AViewOfTheRosterStaysAsItWasWhileTheRosterChanges) {
    Start();
    for (int i = 0; i < 4; ++i) SaveUtility::AddUnitToSave(Adventurer(i));
    // Taken before the changes. It must go on showing four adventurers, while fresh reads show
    // three and the new motivation.
    const LoadUtility::UnitsView view = LoadUtility::GetUnitsView();
    SaveUtility::RemoveUnitFromSave(Adventurer(0));
    UnitData changed = Adventurer(1);
    changed.Motivation = 5;
    SaveUtility::UpdateUnitFromSave(changed);
    ASSERT_EQ(view->size(), 4u);
    EXPECT_EQ(view->at(0).Id, Adventurer(0).Id);
    EXPECT_EQ(view->at(1), Adventurer(1));
    EXPECT_EQ(LoadUtility::GetUnitCount(), 3);
    EXPECT_EQ(LoadUtility::GetUnit(changed.Id)->Motivation, 5);
    EXPECT_FALSE(LoadUtility::GetUnit(Adventurer(0).Id));
}

TEST(SaveFileText, SavesInARowAreThoseWrittenAfresh) {
    SaveFileText texts;
    GameData data;
    for (int i = 0; i < 300; ++i) {
        // Changed as the game changes it: one adventurer at a time, the others the same records.
        data.units.push_back(Adventurer(i));
        // Both indices stay inside the roster: it grows by one each round and loses at most one in
        // eleven. At i = 3 index 1 is replaced, at i = 5 index 1 is erased.
        if (i % 7 == 3) data.units.Set(static_cast<std::size_t>(i / 2), Adventurer(1000 + i));
        if (i % 11 == 5) data.units.Erase(static_cast<std::size_t>(i / 3));
        data.gold += i;
        data.guildData = i % 2 ? std::nullopt : std::optional<GuildData>(GuildData{i, 0, 0, {}});
        if (i % 50 == 0) data.paperDecisionData = Deck(20, i);
        // A decision takes the front card away, changes one, or the deck is put away.
        auto& deck = data.paperDecisionData;
        // At 49, 149 and 249 the deck goes away with the flag set, at 99, 199 and 299 with it
        // clear, so a missing deck is saved under both values.
        if (i % 50 == 49) {
            deck.reset();
            data.paperDecisionDataPutAway = i % 100 == 49;
        } else if (deck && !deck->empty() && i % 3 == 0) {
            deck->Erase(0);
        } else if (deck && deck->size() > 4 && i % 3 == 1) {
            deck->Set(3, Deck(1, i).front());
        } else if (deck && i % 3 == 2) {
            // A card put back in front (an older state restored).
            auto cards = deck->ToVector();
            // The card put in front is a request for 51 + i gold, and it moves all the cards
            // behind it down one place.
            cards.insert(cards.begin(), Deck(2, i).back());
            deck = RecordList<PaperDecision>::Reusing(*deck, cards, [](const PaperDecision&) {});
        }
        ASSERT_EQ(texts.Make(data), GameDataToJson(data)) << i;
    }
    // A whole new roster, and an older state put back.
    const GameData older = data;
    std::vector<UnitData> units = data.units.ToVector();
    // 300 hired less 27 erased leaves 273, so the range is valid and 123 adventurers remain.
    units.erase(units.begin() + 100, units.begin() + 250);
    data.units = units;
    EXPECT_EQ(texts.Make(data), GameDataToJson(data));
    EXPECT_EQ(texts.Make(older), GameDataToJson(older));
    EXPECT_EQ(texts.Make(GameData{}), GameDataToJson(GameData{}));
}

TEST(SaveFileText, ARecordThatCannotBeWrittenRaisesAndTheNextSaveIsStillRight) {
    SaveFileText texts;
    GameData data;
    for (int i = 0; i < 5; ++i) data.units.push_back(Adventurer(i));
    ASSERT_EQ(texts.Make(data), GameDataToJson(data));
    GameData broken = data;
    UnitData unwritable = Adventurer(9);
    // The first byte opens a two-byte UTF-8 sequence and the second cannot continue one, so the
    // name is not valid UTF-8.
    unwritable.Name = "\xc3\x28";
    broken.units.Set(2, unwritable);
    EXPECT_THROW(texts.Make(broken), std::runtime_error);
    // The failed Make may have got partway. Erasing the first record also shifts the rest, so
    // leftovers from it would end up in the wrong place.
    data.units.Erase(0);
    EXPECT_EQ(texts.Make(data), GameDataToJson(data));
}

}  // namespace
