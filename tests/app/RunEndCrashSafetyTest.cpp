#include <gtest/gtest.h>

#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <map>
#include <string>
#include <vector>

#include "ChildProcess.h"
#include "app/StateInvariants.h"
#include "core/DataPersistenceManager.h"
#include "core/FileDataHandler.h"
#include "day/GameOver.h"
#include "records/Achievement.h"
#include "records/PaperDecision.h"
#include "records/RecordJson.h"
#include "records/UnitData.h"

// The end of a run survives a kill at any instant. The real game runs as a child process from
// an evening it cannot pay, through the game over, the emergency fund or the conclusion, the
// quotation, the store's introduction and its perks, to the first card of the next run, and
// ends itself at each of its saves. Every save left behind must load and hold one whole stage
// of that way (each stage is left by some save), never a second grant of the fund, a game over counted twice, a store skipped or a new
// run with the old run's roster; and the game must carry on from it to the next evening.
namespace {

constexpr int DAY = 5;

UnitData OldHand(const std::string& id, int level) {
    UnitData unit;
    unit.Id = id;
    unit.Name = "Old hand " + id;
    unit.ImageFileName = "male4.png";
    unit.Level = level;
    unit.Affinities = {{AffinityType::Earth, 2}, {AffinityType::Fire, 1}};
    unit.Potential = 2;
    unit.Motivation = 2;
    unit.HireCost = 80;
    return unit;
}

int Progress(const GameData& state, Achievement achievement) {
    for (const auto& entry : state.achievementData) {
        if (entry.Achievement == achievement) return entry.Progress;
    }
    return -1;
}

int Count(const std::string& text, const std::string& needle) {
    int count = 0;
    for (auto at = text.find(needle); at != std::string::npos; at = text.find(needle, at + needle.size())) ++count;
    return count;
}

class RunEndCrashSafetyTest : public ::testing::Test {
protected:
    void SetUp() override {
        work = std::filesystem::temp_directory_path() / ("guildhall-runend-crash-" + std::to_string(::getpid()));
        std::filesystem::remove_all(work);
        std::filesystem::create_directories(work);
    }
    void TearDown() override { std::filesystem::remove_all(work); }

    std::filesystem::path Data() const { return work / "data"; }

    // The unpaid evening of day 5: no gold, the deck used up, two old hands on the roster.
    GameData Evening(bool chanceUsed) const {
        GameData data;
        data.tutorialComplete = true;
        data.day = DAY;
        data.gold = 0;
        data.units = std::vector<UnitData>{OldHand("OLD1", 3), OldHand("OLD2", 6)};
        data.paperDecisionData = std::vector<PaperDecision>{};
        data.gameOverChanceUsed = chanceUsed;
        auto achievements = NewAchievementList();
        achievements[static_cast<std::size_t>(Achievement::AcceptsTotal)].Progress = 100;  // 3 points
        data.achievementData = achievements;
        return data;
    }

    void Prepare(const GameData& state) const {
        std::filesystem::remove_all(Data());
        std::filesystem::create_directories(Data());
        ASSERT_TRUE(FileDataHandler(Data(), "data.game", SCRAMBLE_SAVE_BY_DEFAULT).Save(state));
    }

    std::vector<std::string> Arguments(const std::string& script) const {
        return {"--headless", "--seed", "11", "--data-dir", Data().string(), "--content-dir", GUILDHALL_CONTENT_DIR,
                "--script", (work / script).string()};
    }

    GameData LoadSaved() const {
        GameData state;
        try {
            state = FileDataHandler::ReadSaveText(ReadWhole(Data() / "data.game"), SCRAMBLE_SAVE_BY_DEFAULT);
        } catch (const std::exception& error) {
            ADD_FAILURE() << "the save file does not load: " << error.what();
        }
        for (const auto& fault : StateInvariantFaults(state)) ADD_FAILURE() << fault;
        return state;
    }

    // Plays the prepared way once unhurt, then ends it at each of its saves, as the save is
    // handed to the writer and once it is on disk; after each kill `stage` names (and checks)
    // the saved state, and the simulated player carries on from it, its output checked by
    // `resumed`. Gives how often each stage was left on disk.
    template <class Stage, class Resumed>
    std::map<std::string, int> KillAcross(const GameData& start, const std::string& script, Stage&& stage,
                                          Resumed&& resumed) {
        Prepare(start);
        const ChildResult whole = RunGuildhall(Arguments(script), work);
        EXPECT_EQ(whole.status, 0) << whole.err;
        std::map<std::string, int> written;
        written["whole: " + stage(LoadSaved())]++;
        std::string order;
        const long long saves = KillAtEverySave(Arguments(script), work, [&] { Prepare(start); },
                                                [&](long long save, KillPoint point) {
            const std::string name = stage(LoadSaved());
            if (point == KillPoint::Written) {
                ++written[name];
                order += name + "; ";
            }
            if (HasFailure()) {
                ADD_FAILURE() << "killed at " << Describe(save, point) << " in stage " << name;
                return;
            }
            const ChildResult carried = RunGuildhall({"--autoplay", "1", "--seed", std::to_string(save), "--data-dir",
                                                      Data().string(), "--content-dir", GUILDHALL_CONTENT_DIR},
                                                     work);
            EXPECT_EQ(carried.status, 0) << carried.out << carried.err;
            resumed(name, carried.out, LoadSaved());
        });
        std::printf("stages the %lld saves left: %s\n", saves, order.c_str());
        return written;
    }

    std::filesystem::path work;
};

} // namespace

TEST_F(RunEndCrashSafetyTest, TheEmergencyFundIsGrantedOnceWhateverTheKill) {
    std::ofstream(work / "chance.txt") << "until Cutscene.continueButton 20\nwait 2\ntap Cutscene.continueButton\n"
                                          "wait 3\ntap Cutscene.continueButton\nwait 6\nquit\n";
    const auto stage = [](const GameData& saved) -> std::string {
        EXPECT_EQ(Progress(saved, Achievement::GameOversCount), 0) << "a rescued run is not counted";
        EXPECT_FALSE(saved.newGamePlusStore);
        if (!saved.gameOverChanceUsed) {
            EXPECT_EQ(saved.day, DAY);
            EXPECT_EQ(saved.gold, 0);
            return "unpaid evening";
        }
        // The grant and the night are one: the fund and the next day together.
        EXPECT_EQ(saved.day, DAY + 1);
        EXPECT_GE(saved.gold, GameOver::EmergencyFund(DAY));
        return "rescued";
    };
    const auto resumed = [](const std::string& stageName, const std::string& out, const GameData& saved) {
        EXPECT_EQ(Count(out, "second chance"), stageName == "unpaid evening" ? 1 : 0) << out;
        EXPECT_EQ(Count(out, "ended on day"), 0) << out;
        EXPECT_TRUE(saved.gameOverChanceUsed);
        EXPECT_EQ(saved.day, DAY + 2);
    };
    const auto seen = KillAcross(Evening(false), "chance.txt", stage, resumed);
    EXPECT_EQ(seen.count("unpaid evening"), 1u);
    EXPECT_EQ(seen.count("rescued"), 1u);
}

TEST_F(RunEndCrashSafetyTest, TheRunEndsOnceAndTheStoreIsNeverSkipped) {
    std::string script = "until GameOver.continueButton 20\nwait 2.5\ntap GameOver.continueButton\nwait 3\n"
                         "tap GameOver.continueButton\nuntil Cutscene.continueButton 20\n";
    for (int line = 0; line < 7; ++line) script += "wait 3\ntap Cutscene.continueButton\n";
    script += "until NewGamePlusPopup.closeButton 10\nwait 1\ntap NewGamePlusPopup.row.UnitSlot3\n"
              "tap NewGamePlusPopup.closeButton\nwait 6\nquit\n";
    std::ofstream(work / "end.txt") << script;
    const GameData ended = Evening(true);

    const auto stage = [&](const GameData& saved) -> std::string {
        const int gameOvers = Progress(saved, Achievement::GameOversCount);
        const auto roster = saved.units;
        if (gameOvers == 0) {
            EXPECT_FALSE(saved.newGamePlusStore);
            EXPECT_EQ(saved.day, DAY);
            EXPECT_EQ(roster.size(), 2u);
            return "unpaid evening";
        }
        EXPECT_EQ(gameOvers, 1) << "one game over, counted once";
        if (saved.newGamePlusStore) {
            EXPECT_EQ(saved.day, DAY);
            EXPECT_EQ(roster.size(), 2u) << "the ended run waits in the file until the store is left";
            return "store pending";
        }
        // Past the store: the new run whole, never the old roster.
        EXPECT_EQ(saved.day, 1);
        EXPECT_TRUE(saved.tutorialGameOverComplete) << "the store was reached through its introduction";
        for (const auto& fault : RunResetFaults(ended, saved)) ADD_FAILURE() << fault;
        return "new run";
    };
    const auto resumed = [](const std::string& stageName, const std::string& out, const GameData& saved) {
        EXPECT_EQ(Count(out, "ended on day"), stageName == "unpaid evening" ? 1 : 0) << out;
        EXPECT_EQ(Count(out, "begins:"), stageName == "new run" ? 0 : 1) << out;
        EXPECT_EQ(Progress(saved, Achievement::GameOversCount), 1) << out;
        EXPECT_FALSE(saved.newGamePlusStore);
        EXPECT_EQ(saved.day, 2);
    };
    const auto seen = KillAcross(ended, "end.txt", stage, resumed);
    for (const char* name : {"unpaid evening", "store pending", "new run"}) EXPECT_EQ(seen.count(name), 1u) << name;
}
