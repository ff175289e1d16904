#include <gtest/gtest.h>

#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <map>
#include <set>
#include <string>
#include <vector>

#include "ChildProcess.h"
#include "TestGame.h"
#include "app/StateInvariants.h"
#include "core/FileDataHandler.h"
#include "progression/TreasureChest.h"
#include "records/Achievement.h"
#include "records/DayEndData.h"
#include "records/GuildData.h"
#include "records/PaperDecision.h"
#include "records/RecordJson.h"
#include "records/TreasureChestData.h"
#include "requests/RequestDataManager.h"

// A level-up and a treasure chest reach the save file whole, whenever the game is killed: the
// real game runs as a child process through a swipe that raises the guild (or finds a chest),
// the assistant's lines and the gift (or the tap on the chest), and ends itself (SIGKILL) at
// each of its saves. After every kill the file holds one of the few whole states of that
// sequence, every one of them is left by some kill, and a game carried on from it pays the gift
// (or the chest) once, never twice, and keeps the level.
namespace {

constexpr int START_GOLD = 1000;
// Short of twice the fee of day 2 (50): a chest is found one roll in four and is golden.
constexpr int POOR_GOLD = 90;

RequestData Errand() {
    RequestData request;
    request.UnitDataId = RequestDataManager::ASSISTANT_ID;
    request.Text = "Could you sign the ledger?";
    request.AcceptMessage = "Thank you!";
    request.RejectMessage = "Maybe later.";
    return request;
}

UnitData AtHome() {
    UnitData unit;
    unit.Id = "HOME0001";
    unit.Name = "Brynn";
    unit.ImageFileName = "male3.png";
    unit.Level = 1;
    unit.Affinities = {{AffinityType::Earth, 1}, {AffinityType::Fire, 1}};
    unit.Potential = 1;
    unit.Motivation = 2;
    unit.HireCost = 100;
    return unit;
}

int Progress(const GameData& state, Achievement achievement) {
    for (const auto& entry : state.achievementData) {
        if (entry.Achievement == achievement) return entry.Progress;
    }
    return 0;
}

class GuildCrashSafetyTest : public TestGame {
protected:
    void SetUp() override {
        TestGame::SetUp();
        // Apart from the test game's own folder, which the search for a seed fills afresh.
        work = std::filesystem::temp_directory_path() / ("guildhall-guild-crash-" + std::to_string(::getpid()));
        std::filesystem::remove_all(work);
        std::filesystem::create_directories(work);
    }
    void TearDown() override {
        std::filesystem::remove_all(work);
        TestGame::TearDown();
    }

    std::filesystem::path Data() const { return work / "data"; }

    // Day 2 of a guild past its tutorial, with the assistant's errands in the deck.
    static GameData Morning(int gold, const GuildData& guild, int chestCooldown, int errands = 5) {
        GameData morning;
        morning.tutorialComplete = true;
        morning.day = 2;
        morning.gold = gold;
        morning.dailyBonusRewarded = true;
        morning.units = std::vector<UnitData>{AtHome()};
        morning.dayEndData = DayEndData{};
        morning.paperDecisionData =
            std::vector<PaperDecision>(static_cast<std::size_t>(errands), Errand());
        morning.guildData = guild;
        morning.treasureChestData = TreasureChestData{chestCooldown, 0};
        return morning;
    }
    void Prepare(const GameData& morning, const std::filesystem::path& folder) const {
        std::filesystem::remove_all(folder);
        std::filesystem::create_directories(folder);
        ASSERT_TRUE(FileDataHandler(folder, "data.game", SCRAMBLE_SAVE_BY_DEFAULT).Save(morning));
    }

    std::vector<std::string> Arguments(std::uint64_t seed, const std::filesystem::path& script) const {
        return {"--headless", "--seed",        std::to_string(seed),   "--data-dir", Data().string(),
                "--content-dir", GUILDHALL_CONTENT_DIR, "--script", script.string()};
    }

    GameData Saved() const {
        GameData state;
        try {
            state = FileDataHandler::ReadSaveText(ReadWhole(Data() / "data.game"), SCRAMBLE_SAVE_BY_DEFAULT);
        } catch (const std::exception& error) {
            ADD_FAILURE() << "the save file is torn: " << error.what();
        }
        for (const auto& fault : StateInvariantFaults(state)) ADD_FAILURE() << fault;
        for (const auto& fault : GuildInvariantFaults(state)) ADD_FAILURE() << fault;
        return state;
    }

    // Kills the scripted run at each of its saves, as the save is handed to the writer and once
    // it is on disk, names the whole state each kill left (or fails), and carries the game on
    // from it with a day of the simulated player. Every whole state in `expected` must be what
    // some save on disk left.
    template <class WholeState, class CarriedOn>
    void KillAtEachSave(const GameData& morning, std::uint64_t seed, const std::string& script,
                        const std::set<std::string>& expected, WholeState&& wholeState, CarriedOn&& carriedOn) {
        const auto scriptFile = work / "script.txt";
        std::ofstream(scriptFile) << script;
        Prepare(morning, Data());
        const ChildResult whole = RunGuildhall(Arguments(seed, scriptFile), work);
        ASSERT_EQ(whole.status, 0) << whole.err;
        ASSERT_EQ(wholeState(Saved()), "done") << "the unhurt run did not reach its end";

        std::map<std::string, int> written;
        std::string order;
        const long long saves = KillAtEverySave(Arguments(seed, scriptFile), work, [&] { Prepare(morning, Data()); },
                                                [&](long long save, KillPoint point) {
            const std::string state = wholeState(Saved());
            if (point == KillPoint::Written) {
                ++written[state];
                order += state + "; ";
            }
            if (HasFailure()) {
                ADD_FAILURE() << "killed at " << Describe(save, point) << " in state " << state;
                return;
            }
            const ChildResult resumed = RunGuildhall({"--autoplay", "1", "--seed", std::to_string(save), "--data-dir",
                                                      Data().string(), "--content-dir", GUILDHALL_CONTENT_DIR},
                                                     work);
            EXPECT_EQ(resumed.status, 0) << resumed.out << resumed.err;
            carriedOn(state, Saved());
        });
        ASSERT_FALSE(HasFailure());
        std::printf("states the %lld saves left: %s\n", saves, order.c_str());
        std::set<std::string> reached;
        for (const auto& [state, count] : written) reached.insert(state);
        EXPECT_EQ(reached, expected) << order;
    }

    std::filesystem::path work;
};

} // namespace

TEST_F(GuildCrashSafetyTest, AKilledLevelUpKeepsTheLevelAndPaysTheGiftOnce) {
    // One decision from the level-up.
    GuildData guild;
    guild.Level = 1;
    guild.CurrentObjectiveIndex = 2;
    guild.ObjectiveInfos = {{ObjectiveType::SpendGold, 90}, {ObjectiveType::QuestStarted, 1}, {ObjectiveType::PaperDecision, 1}};
    // Four errands and the three rolls a found chest skips: no roll of the day can find a chest
    // (the day's last card rolls none), so the gold earned is the gift's alone.
    const GameData morning = Morning(START_GOLD, guild, 3, 4);
    // The swipe, the task-complete display, the assistant's three lines read to their end, the
    // gift and its pile.
    const std::string script =
        "wait 2\nswipe left\nuntil Cutscene.continueButton\n"
        "wait 2.5\ntap Cutscene.continueButton\nwait 2.5\ntap Cutscene.continueButton\n"
        "wait 2.5\ntap Cutscene.continueButton\nwait 3\nquit\n";

    const auto wholeState = [](const GameData& saved) -> std::string {
        const auto stored = saved.guildData;
        if (!stored) {
            ADD_FAILURE() << "the guild is gone";
            return "";
        }
        const int goldEarned = Progress(saved, Achievement::GoldEarnedTotal);
        if (stored->Level == 1) {
            EXPECT_EQ(saved.unitCapacity, 3);
            EXPECT_EQ(saved.gold, START_GOLD);
            EXPECT_EQ(Progress(saved, Achievement::GuildLevel), 0);
            return stored->CurrentObjectiveIndex == 3 ? "every objective met" : "before";
        }
        EXPECT_EQ(stored->Level, 2);
        EXPECT_EQ(saved.unitCapacity, 4);
        EXPECT_EQ(Progress(saved, Achievement::GuildLevel), 2);
        if (stored->LevelUpGiftDue) {
            EXPECT_EQ(saved.gold, START_GOLD);
            EXPECT_EQ(goldEarned, 0);
            return "raised, gift owed";
        }
        // The gift and its motivation came in one write.
        EXPECT_EQ(saved.gold, START_GOLD + 1000);
        EXPECT_EQ(goldEarned, 1000);
        EXPECT_EQ(saved.units.front().Motivation, 5);
        return "done";
    };
    const auto carriedOn = [](const std::string&, const GameData& saved) {
        const auto stored = saved.guildData;
        ASSERT_TRUE(stored.has_value());
        EXPECT_EQ(stored->Level, 2);
        EXPECT_FALSE(stored->LevelUpGiftDue);
        // Gold earned: the gift once, and the next morning's bonus of level 2 if it came.
        const int earned = Progress(saved, Achievement::GoldEarnedTotal);
        EXPECT_TRUE(earned == 1000 || earned == 1030) << earned;
    };
    KillAtEachSave(morning, 9, script, {"before", "every objective met", "raised, gift owed", "done"}, wholeState, carriedOn);
}

TEST_F(GuildCrashSafetyTest, AKilledChestIsNeverPaidTwice) {
    GuildData guild;
    guild.Level = 1;
    guild.ObjectiveInfos = {{ObjectiveType::QuestStarted, 1}, {ObjectiveType::SpendGold, 90}, {ObjectiveType::PaperDecision, 4}};
    const GameData morning = Morning(POOR_GOLD, guild, 0);

    // The seed whose first roll finds the chest, found by playing the same morning here.
    std::uint64_t seed = 0;
    for (std::uint64_t candidate = 1; candidate < 60 && seed == 0; ++candidate) {
        Prepare(morning, dir);
        Start(candidate);
        Run(2.0);
        Swipe(false);
        Run(1.0);
        if (TreasureChest::IsActive()) seed = candidate;
        Stop();
    }
    ASSERT_NE(seed, 0u) << "no seed finds a chest at the first swipe";

    const std::string script =
        "wait 2\nswipe left\nuntil Cutscene.continueButton\nwait 1.5\ntap Cutscene.continueButton\n"
        "until TreasureChest.goldenChest\ntap TreasureChest.goldenChest\nwait 3\nquit\n";
    const auto wholeState = [](const GameData& saved) -> std::string {
        const auto chest = saved.treasureChestData.value_or(TreasureChestData{});
        const DayEndData breakdown = saved.dayEndData.value_or(DayEndData{});
        const int opened = Progress(saved, Achievement::TreasureBoxOpened);
        if (chest.Cooldown == 0) {
            EXPECT_EQ(saved.gold, POOR_GOLD);
            EXPECT_EQ(opened, 0);
            return "before";
        }
        EXPECT_EQ(chest.Cooldown, 3);
        if (opened == 0) {
            EXPECT_TRUE(chest.ChestFound);
            EXPECT_EQ(saved.gold, POOR_GOLD);
            EXPECT_EQ(breakdown.TreasureChestGold, 0);
            return "found";
        }
        EXPECT_FALSE(chest.ChestFound);
        // The gold, the count and the day's line came in one write.
        EXPECT_EQ(opened, 1);
        const int gold = saved.gold - POOR_GOLD;
        EXPECT_EQ(breakdown.TreasureChestGold, gold);
        EXPECT_GE(gold, 200);
        EXPECT_LE(gold, 298);
        EXPECT_EQ(gold % 2, 0);
        return "done";
    };
    const auto carriedOn = [](const std::string& before, const GameData& saved) {
        // The day goes on to its evening and the next morning: a chest found before the kill
        // shows again and is paid, once.
        const int opened = Progress(saved, Achievement::TreasureBoxOpened);
        EXPECT_LE(opened, 1);
        if (before == "found" || before == "done") {
            EXPECT_EQ(opened, 1) << before;
        }
        EXPECT_FALSE(saved.treasureChestData->ChestFound);
        const int earned = Progress(saved, Achievement::GoldEarnedTotal);
        EXPECT_LE(earned, 298) << "more gold came in than one chest holds";
    };
    KillAtEachSave(morning, seed, script, {"before", "found", "done"}, wholeState, carriedOn);
}
