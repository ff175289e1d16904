#include <gtest/gtest.h>

#include <unistd.h>

#include <algorithm>
#include <filesystem>
#include <map>
#include <sstream>
#include <string>
#include <vector>

#include "ChildProcess.h"
#include "app/Autoplay.h"
#include "PngPicture.h"
#include "core/DataPersistenceManager.h"
#include "core/FileDataHandler.h"
#include "core/StoredText.h"
#include "day/DayEndPopup.h"
#include "progression/NGPStoreItem.h"
#include "units/UnitData.h"

// The balance simulator through the real executable: its figures, its determinism per seed
// however many runs go at once, its failures and its report.
namespace {

using Table = std::vector<std::map<std::string, std::string>>;

Table ReadCsv(const std::filesystem::path& file) {
    std::istringstream lines(ReadWhole(file));
    std::string line;
    std::vector<std::string> header;
    if (std::getline(lines, line)) {
        std::istringstream names(line);
        for (std::string name; std::getline(names, name, ',');) header.push_back(name);
    }
    Table table;
    while (std::getline(lines, line)) {
        std::map<std::string, std::string> row;
        std::istringstream fields(line);
        std::string field;
        for (const auto& name : header) {
            if (fields.peek() == '"') {
                // A quoted field: "" stands for one quote.
                fields.get();
                field.clear();
                for (char c; fields.get(c);) {
                    if (c == '"' && fields.peek() == '"') {
                        field += fields.get();
                    } else if (c == '"') {
                        fields.get();
                        break;
                    } else {
                        field += c;
                    }
                }
            } else {
                std::getline(fields, field, ',');
            }
            row[name] = field;
        }
        table.push_back(row);
    }
    return table;
}

int Int(const std::map<std::string, std::string>& row, const std::string& name) { return std::stoi(row.at(name)); }

class SimulatorTest : public ::testing::Test {
protected:
    void SetUp() override {
        const auto* info = ::testing::UnitTest::GetInstance()->current_test_info();
        work = std::filesystem::temp_directory_path() / ("guildhall-sim-" + std::to_string(::getpid()) + "-" + info->name());
        std::filesystem::remove_all(work);
        std::filesystem::create_directories(work);
    }
    void TearDown() override { std::filesystem::remove_all(work); }

    ChildResult Sim(const std::string& out, std::vector<std::string> more,
                    const std::vector<std::pair<std::string, std::string>>& environment = {},
                    const std::string& content = GUILDHALL_CONTENT_DIR) const {
        std::vector<std::string> args{"sim", "--out", (work / out).string(), "--content-dir", content};
        args.insert(args.end(), more.begin(), more.end());
        return RunGuildhall(args, work, environment, 120.0);
    }
    // No charts: the tests of the figures do not wait for the drawing.
    static inline const std::vector<std::pair<std::string, std::string>> NO_PYTHON{{"GUILDHALL_PYTHON", "/nonexistent"}};

    std::filesystem::path work;
};

} // namespace

// Every run's figures agree with its days and its quests, and each evening's row adds up: the
// gold after the fee is the gold before less the fee, and the fee is the evening's.
TEST_F(SimulatorTest, TheFiguresOfEveryRunAddUp) {
    for (const std::string policy : {"careful", "greedy"}) {
        SCOPED_TRACE(policy);
        const auto result = Sim(policy, {"--runs", "3", "--days", "6", "--seed", "40", "--jobs", "3", "--policy", policy}, NO_PYTHON);
        ASSERT_EQ(result.status, 0) << result.err;
        EXPECT_NE(result.out.find("days survived"), std::string::npos) << result.out;
        EXPECT_FALSE(std::filesystem::exists(work / policy / "failures.csv"));

        const Table runs = ReadCsv(work / policy / "runs.csv");
        const Table days = ReadCsv(work / policy / "days.csv");
        const Table quests = ReadCsv(work / policy / "quests.csv");
        ASSERT_EQ(runs.size(), 3u);
        for (int k = 0; k < 3; ++k) {
            const auto& run = runs[static_cast<std::size_t>(k)];
            const std::string seed = std::to_string(40 + k);
            EXPECT_EQ(run.at("seed"), seed);
            int paid = 0, unpaid = 0, sent = 0, succeeded = 0;
            for (const auto& day : days) {
                if (day.at("seed") != seed) continue;
                const int fee = Int(day, "fee");
                EXPECT_EQ(fee, DayEndPopup::GuildFeeForDay(Int(day, "day")));
                if (Int(day, "fee_paid") == 1) {
                    ++paid;
                    EXPECT_EQ(Int(day, "gold_before_fee") - fee, Int(day, "gold_after_fee"));
                } else {
                    ++unpaid;
                    EXPECT_LT(Int(day, "gold_before_fee"), fee);
                }
                EXPECT_LE(Int(day, "roster"), Int(day, "capacity"));
            }
            for (const auto& quest : quests) {
                if (quest.at("seed") != seed) continue;
                ++sent;
                succeeded += Int(quest, "succeeded");
                EXPECT_GT(Int(quest, "party"), 0);
            }
            // Every day played counts, a game over's too; a run ends at its first game over.
            EXPECT_EQ(Int(run, "days_survived"), paid + unpaid);
            EXPECT_LE(Int(run, "game_overs"), 1);
            EXPECT_TRUE(paid + unpaid == 6 || Int(run, "game_overs") == 1) << "a run plays all its days unless it ends";
            EXPECT_EQ(Int(run, "quests_started"), sent);
            EXPECT_LE(Int(run, "quests_succeeded") + Int(run, "quests_failed"), sent);
            EXPECT_GT(Int(run, "decisions"), 0);
        }
    }
}

// The run with seed S+k is the same whether it ran alone, one at a time or among others.
TEST_F(SimulatorTest, ARunIsTheSameWhateverRunsBesideIt) {
    const auto alone = Sim("alone", {"--runs", "1", "--days", "4", "--seed", "12", "--policy", "greedy"}, NO_PYTHON);
    const auto serial = Sim("serial", {"--runs", "3", "--days", "4", "--seed", "10", "--jobs", "1", "--policy", "greedy"}, NO_PYTHON);
    const auto parallel = Sim("parallel", {"--runs", "3", "--days", "4", "--seed", "10", "--jobs", "3", "--policy", "greedy"}, NO_PYTHON);
    ASSERT_EQ(alone.status, 0) << alone.err;
    ASSERT_EQ(serial.status, 0) << serial.err;
    ASSERT_EQ(parallel.status, 0) << parallel.err;
    for (const std::string file : {"runs.csv", "days.csv", "quests.csv"}) {
        EXPECT_EQ(ReadWhole(work / "serial" / file), ReadWhole(work / "parallel" / file)) << file;
        const Table one = ReadCsv(work / "alone" / file);
        Table third;
        for (const auto& row : ReadCsv(work / "parallel" / file)) {
            if (row.at("seed") == "12") third.push_back(row);
        }
        EXPECT_EQ(one, third) << file;
    }
}

// A run the game cannot play (here: its content is missing) stops with its seed, its day and
// the command that replays it; the others are still written, and the exit status says so.
TEST_F(SimulatorTest, AFailedRunIsWrittenWithTheCommandThatReplaysIt) {
    std::filesystem::create_directories(work / "no-content");
    const auto result = Sim("out", {"--runs", "2", "--days", "3", "--seed", "7", "--jobs", "2"}, NO_PYTHON,
                            (work / "no-content").string());
    EXPECT_EQ(result.status, 3) << result.err;
    const Table failures = ReadCsv(work / "out" / "failures.csv");
    ASSERT_EQ(failures.size(), 2u);
    EXPECT_EQ(failures[0].at("seed"), "7");
    EXPECT_EQ(failures[1].at("seed"), "8");
    EXPECT_FALSE(failures[0].at("message").empty());
    EXPECT_NE(failures[0].at("replay").find("--autoplay 3 --seed 7 --policy careful"), std::string::npos)
        << failures[0].at("replay");
    EXPECT_EQ(ReadCsv(work / "out" / "runs.csv").size(), 2u);
    EXPECT_NE(result.err.find("replay:"), std::string::npos) << result.err;
}

// Bad options are refused with a word on what was wrong, before any run.
TEST_F(SimulatorTest, BadOptionsAreRefused) {
    const struct {
        std::vector<std::string> args;
        const char* said;
    } cases[] = {
        {{"--policy", "reckless"}, "Unknown policy \"reckless\""},
        {{"--perks", "QuestSuccess5,Dragon"}, "Unknown store perk \"Dragon\""},
        {{"--runs", "0"}, "--runs"},
        {{"--days", "-3"}, "--days"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.said);
        const auto result = Sim("out", c.args, NO_PYTHON);
        EXPECT_EQ(result.status, 2);
        EXPECT_NE(result.err.find(c.said), std::string::npos) << result.err;
        EXPECT_FALSE(std::filesystem::exists(work / "out" / "runs.csv"));
    }
}

// --perks starts every run as the store does: the perks are the run's, and those that shape
// the start (a starter adventurer, roster places) are there on the first morning.
TEST_F(SimulatorTest, PerksAreBoughtAtTheRunStart) {
    const auto result = RunGuildhall({"--autoplay", "1", "--seed", "5", "--perks", "UnitWarrior,UnitSlot3,QuestSuccess5",
                                      "--data-dir", (work / "data").string(), "--content-dir", GUILDHALL_CONTENT_DIR},
                                     work, {}, 60.0);
    ASSERT_EQ(result.status, 0) << result.err;
    EXPECT_NE(result.out.find("run 1 begins: gold 1000 roster 1 capacity 6 perks UnitWarrior,UnitSlot3,QuestSuccess5"),
              std::string::npos)
        << result.out;
    const GameData saved = FileDataHandler::ReadSaveText(ReadWhole(work / "data" / "data.game"), SCRAMBLE_SAVE_BY_DEFAULT);
    EXPECT_EQ(ReadStoredList<NGPStoreItem>(saved.ngpBoughtItems),
              (std::vector<NGPStoreItem>{NGPStoreItem::UnitWarrior, NGPStoreItem::UnitSlot3, NGPStoreItem::QuestSuccess5}));
    const auto roster = ReadStoredList<UnitData>(saved.units);
    EXPECT_TRUE(std::ranges::any_of(roster, [](const UnitData& unit) { return unit.Id == "NGPWARRIOR"; }));

    // The simulator's runs start so too: the first evening's roster has the places.
    const auto sim = Sim("perks", {"--runs", "2", "--days", "1", "--perks", "UnitSlot3"}, NO_PYTHON);
    ASSERT_EQ(sim.status, 0) << sim.err;
    const Table days = ReadCsv(work / "perks" / "days.csv");
    ASSERT_EQ(days.size(), 2u);
    for (const auto& day : days) EXPECT_GE(Int(day, "capacity"), 6);
}

// A guild on the morning of day 20 without a coin: the evening's fee takes the emergency fund,
// and the fees after it end the run on day 29. The simulated player stops there unless it plays
// on, through the store into the next run.
TEST_F(SimulatorTest, ARunEndsAtItsFirstGameOverUnlessItPlaysOn) {
    for (const bool playOn : {false, true}) {
        SCOPED_TRACE(playOn ? "playing on" : "ending");
        const auto data = work / (playOn ? "on" : "end");
        GameData broke;
        broke.tutorialComplete = true;
        broke.day = 20;
        broke.gold = 0;
        std::filesystem::create_directories(data);
        ASSERT_TRUE(FileDataHandler(data, "data.game", SCRAMBLE_SAVE_BY_DEFAULT).Save(broke));

        AutoplayOptions options;
        options.days = 12;
        options.dataDir = data;
        options.contentDir = GUILDHALL_CONTENT_DIR;
        options.seed = 1;
        options.endAtGameOver = !playOn;
        std::vector<int> evenings;
        std::vector<int> runsEnded;
        options.watch.evening = [&](int day, int, bool) { evenings.push_back(day); };
        options.watch.runEnded = [&](int day) { runsEnded.push_back(day); };
        std::ostringstream out, err;
        AutoplayTally tally;
        ASSERT_EQ(RunAutoplay(options, out, err, &tally), 0) << err.str();
        ASSERT_FALSE(runsEnded.empty()) << out.str();
        EXPECT_EQ(runsEnded.front(), 29) << out.str();
        if (!playOn) {
            EXPECT_EQ(runsEnded.size(), 1u);
            EXPECT_TRUE(tally.gameOver);
            // Days 20 to 29, the second chance's evening among them.
            EXPECT_EQ(evenings.size(), 10u);
            EXPECT_EQ(evenings.back(), 29);
            EXPECT_EQ(out.str().find("run 2 begins"), std::string::npos) << out.str();
        } else {
            EXPECT_FALSE(tally.gameOver);
            EXPECT_NE(out.str().find("run 2 begins"), std::string::npos) << out.str();
            EXPECT_GT(evenings.size(), 12u) << "twelve paid evenings, and the unpaid ones besides";
        }
    }
}

// The report shows the four charts, drawn as pictures beside it; without matplotlib the
// figures and the report are still written and the player is told how to get the charts.
TEST_F(SimulatorTest, TheReportShowsItsChartsOrSaysHowToGetThem) {
    const auto drawn = Sim("drawn", {"--runs", "2", "--days", "3", "--seed", "1"});
    ASSERT_EQ(drawn.status, 0) << drawn.err;
    const std::string report = ReadWhole(work / "drawn" / "report.html");
    for (const std::string chart : {"days_survived.png", "gold_per_day.png", "quest_success.png", "guild_level.png"}) {
        SCOPED_TRACE(chart);
        EXPECT_NE(report.find("src=\"" + chart + "\""), std::string::npos);
        PngPicture picture(work / "drawn" / chart);
        ASSERT_TRUE(picture.Ok()) << drawn.err;
        EXPECT_GT(picture.Width(), 300);
    }

    const auto bare = Sim("bare", {"--runs", "1", "--days", "2"}, NO_PYTHON);
    EXPECT_EQ(bare.status, 0) << bare.err;
    EXPECT_NE(bare.err.find("apt-get install python3-matplotlib"), std::string::npos) << bare.err;
    EXPECT_NE(ReadWhole(work / "bare" / "report.html").find("python3-matplotlib"), std::string::npos);
    EXPECT_FALSE(std::filesystem::exists(work / "bare" / "days_survived.png"));
}
