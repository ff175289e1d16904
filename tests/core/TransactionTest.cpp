/*
 * Checks SaveUtility's changes against three copies of the state: the one LoadUtility reads, the
 * manager's gameData and the text on disk. One test runs a table of changes that must be refused
 * and expects all three to stay put. The other makes a chain of accepted changes inside one
 * SaveBatch, where the first two copies must agree after each change while no file write is
 * counted. Both start from the adventurer, gold and guild saved in SetUp.
 */
#include <gtest/gtest.h>

#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "../ErrorText.h"
#include "StateFixture.h"
#include "core/SaveBatch.h"

// A change is made where the state is read and then handed to the save-file manager; one that
// raises must leave the state that is read, the manager's state and the file as they were,
// inside a frame's scope as well as outside one.
namespace {

class TransactionTest : public StateFixture {
protected:
    void SetUp() override {
        StateFixture::SetUp();
        Start();
        SaveUtility::AddUnitToSave(MakeUnit("A", 3));
        // The refusal table depends on this amount: taking 41 from 40 would leave -1.
        SaveUtility::SetGold(40);
        SaveUtility::SaveGuildData({2, 0, 1, {{ObjectiveType::HireUnit, 2}}});
    }
    static long long Writes() { return DataPersistenceManager::FileWriteCount(); }
    static const GameData& ManagerState() { return DataPersistenceManager::current->gameData; }
};

// The byte 0xC3 opens a two-byte character, but 0x28 is an ordinary bracket and cannot continue
// it, so the name has no valid form as JSON text.
UnitData Unwritable(const std::string& id) {
    UnitData unit;
    unit.Id = id;
    unit.Name = "\xc3\x28";  // not UTF-8
    return unit;
}

struct Refusal {
    const char* name;
    std::function<void()> change;
};

// The table is built once, on the first call, but its changes run only when the test invokes them,
// by which time SetUp has started the state layer.
const std::vector<Refusal>& Refusals() {
    static const std::vector<Refusal> refusals = {
        {"GoldBelowZero", [] { SaveUtility::AddGoldToSave(-41); }},
        {"NegativeGold", [] { SaveUtility::SetGold(-1); }},
        {"UnwritableNewAdventurer", [] { SaveUtility::AddUnitToSave(Unwritable("B")); }},
        {"UnwritableChangedAdventurer", [] { SaveUtility::UpdateUnitFromSave(Unwritable("A")); }},
        {"UnwritableDeck",
         [] {
             RequestData request;
             request.Text = "\xff";
             SaveUtility::SavePaperDecisions(std::vector<PaperDecision>{request});
         }},
        {"UnwritableQuest",
         [] {
             QuestData quest;
             // These three bytes would encode the surrogate U+D800, which UTF-8 does not allow.
             quest.JobName = "\xed\xa0\x80";
             SaveUtility::AddQuestToQuestsInProgress(quest);
         }},
        {"FrontIsNoApplicant", [] { SaveUtility::UpdateFrontRequestDataWithInvestigatePurchased(); }},
    };
    return refusals;
}

}  // namespace

TEST_F(TransactionTest, ARefusedChangeLeavesEveryCopyOfTheStateAsItWas) {
    // Both snapshots are taken once, before the loops, so damage done by one refusal cannot become
    // the baseline for the next.
    const GameData before = LoadUtility::GetGameData();
    const std::string file = FileText();
    for (const bool inFrame : {false, true}) {
        for (const auto& refusal : Refusals()) {
            SCOPED_TRACE(std::string(refusal.name) + (inFrame ? " in a frame" : ""));
            const long long writes = Writes();
            {
                // The frame exists only on the second pass. It closes at the end of this block, so
                // the checks below also cover whatever closing it does.
                std::optional<SaveBatch> frame;
                if (inFrame) frame.emplace();
                EXPECT_NE(ErrorText(refusal.change), "no error");
                // Asked while the frame is still open, since a refused change must not be left
                // waiting for a later write.
                EXPECT_FALSE(DataPersistenceManager::HasUnsavedChanges());
            }
            EXPECT_EQ(LoadUtility::GetGameData(), before);
            EXPECT_EQ(ManagerState(), before);
            EXPECT_EQ(LoadUtility::GetUnitsData(), std::vector<UnitData>{MakeUnit("A", 3)});
            EXPECT_EQ(LoadUtility::GetGold(), 40);
            EXPECT_EQ(Writes(), writes);
            EXPECT_EQ(FileText(), file);
        }
    }
}

TEST_F(TransactionTest, EveryChangeIsHandedToTheManagerAndReadAtOnce) {
    const long long writes = Writes();
    // Stays open to the end of the test, which is why the write count in the last line must equal
    // the one taken above.
    SaveBatch frame;
    const auto same = [&] { return LoadUtility::GetGameData() == ManagerState(); };
    SaveUtility::AddGoldToSave(-15);
    EXPECT_EQ(LoadUtility::GetGold(), 25);
    EXPECT_TRUE(same());
    SaveUtility::AddUnitToSave(MakeUnit("B"));
    EXPECT_EQ(LoadUtility::GetUnitsData().size(), 2u);
    EXPECT_TRUE(same());
    GuildData guild = *LoadUtility::GetGuildData();
    guild.ObjectiveProgress = 2;
    SaveUtility::SaveGuildData(guild);
    guild.Level = 50;  // the caller's own copy
    EXPECT_EQ(LoadUtility::GetGuildData()->ObjectiveProgress, 2);
    EXPECT_EQ(LoadUtility::GetGuildData()->Level, 2);
    EXPECT_TRUE(same());
    SaveUtility::SetTreasureChestCooldown(4);
    SaveUtility::DecrementTreasureChestCooldown();
    EXPECT_EQ(LoadUtility::GetTreasureData()->Cooldown, 3);
    EXPECT_TRUE(same());
    // A whole state handed over replaces what was read, cached records included.
    GameData replaced = LoadUtility::GetGameData();
    replaced.guildData = GuildData{7, 0, 0, {}};
    replaced.treasureChestData = std::nullopt;
    SaveUtility::SaveGameData(replaced);
    EXPECT_EQ(LoadUtility::GetGuildData()->Level, 7);
    EXPECT_FALSE(LoadUtility::GetTreasureData());
    EXPECT_TRUE(same());
    EXPECT_EQ(Writes(), writes);
}
