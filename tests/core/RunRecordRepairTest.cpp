/*
 * Writes saves with damaged perks or achievements, starts the game on them and checks what was
 * kept, what was logged and that the rest came through. SaveWith must run before Start, because
 * the damage is mended while the file is loaded. A log sink collects the messages for as long as a
 * test lasts. The last test turns to a run reset that is refused and must leave the state alone.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "../app/TestGame.h"
#include "core/DataPersistenceManager.h"
#include "core/FileDataHandler.h"
#include "core/GameDataText.h"
#include "platform/AtomicFile.h"
#include "core/LoadUtility.h"
#include "core/SaveUtility.h"
#include "day/UtilGeneral.h"
#include "platform/GameError.h"
#include "platform/Log.h"
#include "records/Achievement.h"
#include "records/NGPStoreItem.h"
#include "records/RecordJson.h"

// A save damaged where the records kept across runs live: the game starts, says what it
// mended in the log, and keeps the rest of the save.
class RunRecordRepairTest : public TestGame {
protected:
    void SetUp() override {
        TestGame::SetUp();
        // The sink holds a pointer to this fixture, so it must not outlive it; the one it replaces
        // is kept for TearDown. Everything above or beside Info counts as a warning here.
        previous_ = Log::SetSink([this](LogLevel level, const std::string& message) {
            if (level != LogLevel::Info) warnings.push_back(message);
        });
    }
    void TearDown() override {
        // Put back before the base class shuts down, so messages from that point no longer reach
        // this test's list.
        Log::SetSink(previous_);
        TestGame::TearDown();
    }

    // A guild on day 8 with 420 gold and one adventurer, the given perks and achievements.
    void SaveWith(const std::string& perks, const std::string& achievements) {
        // This form holds units, perks and achievements as plain text, so a damaged list can be
        // placed in the file without being parsed on the way.
        GameDataText data;
        data.tutorialComplete = true;
        data.day = 8;
        data.gold = 420;
        UnitData unit;
        unit.Id = "KEEP";
        unit.Name = "Kept";
        unit.ImageFileName = "male3.png";
        unit.Level = 2;
        unit.Potential = 1;
        data.units = ToCompactJson(std::vector<UnitData>{unit});
        data.ngpBoughtItems = perks;
        // An empty argument leaves the field as a new GameDataText has it, so the perk tests do
        // not damage the achievements too.
        if (!achievements.empty()) data.achievementData = achievements;
        std::string text = GameDataToJson(data);
        // The file must be in the form the game expects by default, or the whole save would be
        // unreadable instead of one list in it.
        if (SCRAMBLE_SAVE_BY_DEFAULT) text = FileDataHandler::EncryptDecrypt(text);
        std::filesystem::create_directories(dir);
        WriteFileAtomically(SaveFile(), text);
    }

    void ExpectTheRestKept() const {
        EXPECT_EQ(LoadUtility::GetDay(), 8);
        EXPECT_EQ(LoadUtility::GetGold(), 420);
        // Guards the front() below from an empty list. A failed ASSERT leaves only this helper;
        // the calling test goes on.
        ASSERT_EQ(LoadUtility::GetUnitsData().size(), 1u);
        EXPECT_EQ(LoadUtility::GetUnitsData().front().Id, "KEEP");
        EXPECT_TRUE(std::filesystem::exists(SaveFile()));
    }

    bool Warned(const std::string& part) const {
        return std::ranges::any_of(warnings, [&](const std::string& line) { return line.find(part) != std::string::npos; });
    }

    std::vector<std::string> warnings;

private:
    Log::Sink previous_;
};

TEST_F(RunRecordRepairTest, StoredPerksAreMendedAndTheSaveKept) {
    struct Case {
        const char* name;
        std::string stored;
        std::vector<NGPStoreItem> kept;
        // A part of the expected log line, enough to show which entry was dropped.
        std::string said;
    };
    using N = NGPStoreItem;
    // Good entries keep their stored order: [19,99,13] loses only 99 and gives DailyGold10, then
    // MotivationPlus. Of [0,1,2,3,0,3] the first four stay and the two repeats go.
    const std::vector<Case> cases{
        {"an unknown perk", "[19,99,13]", {N::DailyGold10, N::MotivationPlus}, "99"},
        {"more than four starters", "[0,1,2,3,0,3]", {N::UnitWarrior, N::UnitArcher, N::UnitMage, N::UnitRogue},
         "UnitWarrior (twice)"},
        {"a negative number and a text", "[-1,\"x\",4]", {N::UnitSlot3}, "-1"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // The game is stopped before its file is replaced, since only the next Start reads it.
        // Clearing the warnings afterwards keeps those of an earlier case from satisfying this
        // one.
        Stop();
        warnings.clear();
        SaveWith(c.stored, "");
        Start();
        ExpectTheRestKept();
        EXPECT_EQ(LoadUtility::GetNGPBoughtItems(), c.kept);
        EXPECT_TRUE(Warned(c.said)) << "the log says what was dropped";
        EXPECT_TRUE(Warned("bought perks"));
    }

    // Perks that are no list at all are forgotten, not the save.
    Stop();
    SaveWith("{\"perk\":1}", "");
    Start();
    ExpectTheRestKept();
    // No value at all, which is different from a list with nothing in it.
    EXPECT_EQ(LoadUtility::GetNGPBoughtItems(), std::nullopt);
}

TEST_F(RunRecordRepairTest, AchievementListMissingOrDoubledEntriesIsMended) {
    // DaysTotal twice (the one with more progress counts, wherever it stands) and DayHighest
    // twice (the earlier is further on), GoldEarnedTotal and the others missing, and an
    // achievement no game has.
    SaveWith("", R"([{"Achievement":0,"Progress":12,"IsComplete":false},)"
                 R"({"Achievement":1,"Progress":30,"IsComplete":false},)"
                 R"({"Achievement":1,"Progress":999,"IsComplete":false},)"
                 R"({"Achievement":0,"Progress":7,"IsComplete":false},)"
                 R"({"Achievement":77,"Progress":5,"IsComplete":false}])");
    Start();
    ExpectTheRestKept();
    const auto list = LoadUtility::GetAchievementsData();
    ASSERT_EQ(list.size(), static_cast<std::size_t>(AchievementCount));
    // One entry for each known achievement, together with the size checked above, leaves no room
    // for a doubled or unknown one.
    for (int number = 0; number < AchievementCount; ++number) {
        const auto achievement = static_cast<Achievement>(number);
        EXPECT_EQ(std::ranges::count(list, achievement, &AchievementData::Achievement), 1) << GetAchievementEnumName(achievement);
    }
    // The higher progress wins in both orders: 12 comes before 7, and 999 comes after 30. An
    // achievement missing from the file starts at 0.
    EXPECT_EQ(UtilGeneral::GetAchievementProgress(Achievement::DayHighest), 12);
    EXPECT_EQ(UtilGeneral::GetAchievementProgress(Achievement::DaysTotal), 999);
    EXPECT_EQ(UtilGeneral::GetAchievementProgress(Achievement::GoldEarnedTotal), 0);
    EXPECT_TRUE(Warned("a second DaysTotal (kept the one at 999)"));
    EXPECT_TRUE(Warned("a second DayHighest (kept the one at 12)"));
    EXPECT_TRUE(Warned("unknown achievement 77"));
    EXPECT_TRUE(Warned("GoldEarnedTotal"));

    // The mended list is what the next save holds, and it counts on from there.
    SaveUtility::AddValueToAchievementData(Achievement::DaysTotal, 1);
    // Read from what was saved, not from memory, to show that the completed list went out with
    // this change.
    EXPECT_EQ(SavedState().achievementData.size(), static_cast<std::size_t>(AchievementCount));
    EXPECT_EQ(UtilGeneral::GetAchievementProgress(Achievement::DaysTotal), 1000);
}

TEST_F(RunRecordRepairTest, RunResetWithMoreThanFourStartersIsRefusedBeforeAnythingChanges) {
    SaveWith("", "");
    Start();
    // A copy of the whole state, so that a change to any field it compares would show at the end.
    const GameData before = LoadUtility::GetGameData();
    using N = NGPStoreItem;
    try {
        // Five starters, with the mage twice, are one more than a run may begin with.
        UtilGeneral::ResetGame(std::vector<NGPStoreItem>{N::UnitWarrior, N::UnitArcher, N::UnitMage, N::UnitRogue, N::UnitMage}, 2);
        FAIL() << "no error";
    } catch (const GameError& error) {
        EXPECT_STREQ(error.what(), "NG+ exceeds max unit count of 4");
    }
    // Lets the game run on for a moment, so a change that was merely put off would also be caught.
    Run(1.0);
    EXPECT_EQ(LoadUtility::GetGameData(), before);
}
