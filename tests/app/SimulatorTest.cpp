#include <gtest/gtest.h>

#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <cmath>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <map>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "ChildProcess.h"
#include "PngPicture.h"
#include "app/Autoplay.h"
#include "app/Simulator.h"
#include "core/DataPersistenceManager.h"
#include "core/FileDataHandler.h"
#include "day/DayEndPopup.h"
#include "records/NGPStoreItem.h"
#include "records/RuleSettings.h"
#include "records/UnitData.h"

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
    EXPECT_EQ(saved.ngpBoughtItems,
              (std::vector<NGPStoreItem>{NGPStoreItem::UnitWarrior, NGPStoreItem::UnitSlot3, NGPStoreItem::QuestSuccess5}));
    const auto roster = saved.units;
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

namespace {
// The data folders of the runs of the simulator `sim`, in the system's memory.
std::vector<std::filesystem::path> RunFoldersOf(pid_t sim) {
    std::vector<std::filesystem::path> folders;
    const std::string prefix = "guildhall-sim-run-" + std::to_string(sim) + "-";
    std::error_code error;
    for (const auto& entry : std::filesystem::directory_iterator("/dev/shm", error)) {
        if (entry.path().filename().string().starts_with(prefix)) folders.push_back(entry.path());
    }
    return folders;
}

// The processes whose parent is `parent`.
std::vector<pid_t> ChildrenOf(pid_t parent) {
    std::vector<pid_t> children;
    std::error_code error;
    for (const auto& entry : std::filesystem::directory_iterator("/proc", error)) {
        const std::string name = entry.path().filename().string();
        if (name.find_first_not_of("0123456789") != std::string::npos) continue;
        // "pid (command) state ppid ...": the command may hold spaces, so read after its ")".
        const std::string stat = ReadWhole(entry.path() / "stat");
        const auto close = stat.rfind(')');
        if (close == std::string::npos) continue;
        std::istringstream fields(stat.substr(close + 1));
        std::string state;
        long long ppid = 0;
        if (fields >> state >> ppid && ppid == parent) children.push_back(static_cast<pid_t>(std::stoll(name)));
    }
    return children;
}

bool Alive(pid_t pid) { return ::kill(pid, 0) == 0 || errno != ESRCH; }

// Waits for the first line the process writes to `file`; false when it ended first (or, as a
// guard against a hang, after two minutes).
bool FirstLineIn(const std::filesystem::path& file, pid_t pid) {
    const auto until = std::chrono::steady_clock::now() + std::chrono::minutes(2);
    while (std::chrono::steady_clock::now() < until) {
        if (ReadWhole(file).find('\n') != std::string::npos) return true;
        int status = 0;
        if (::waitpid(pid, &status, WNOHANG) == pid) return false;
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
    return false;
}

// The raw wait status of `pid` once it has ended (killed after two minutes, as a guard).
int EndOf(pid_t pid) {
    const auto until = std::chrono::steady_clock::now() + std::chrono::minutes(2);
    int status = 0;
    pid_t waited = 0;
    while ((waited = ::waitpid(pid, &status, WNOHANG)) == 0 && std::chrono::steady_clock::now() < until) {
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
    if (waited == 0) {
        ADD_FAILURE() << "still running";
        ::kill(pid, SIGKILL);
        ::waitpid(pid, &status, 0);
    }
    return status;
}
} // namespace

// A simulator whose runs would go on for days, stopped from outside as a shell stops it: its
// runs end with it, and no run leaves its data folder in the system's memory.
TEST_F(SimulatorTest, AStoppedSimulatorLeavesNoRunOrRunFolderBehind) {
    for (const int signal : {SIGTERM, SIGINT}) {
        SCOPED_TRACE(::strsignal(signal));
        // What the last one wrote is not taken for this one's first line.
        std::filesystem::remove(work / "child.err");
        const pid_t sim = StartGuildhall({"sim", "--out", (work / "out").string(), "--content-dir", GUILDHALL_CONTENT_DIR,
                                          "--runs", "6", "--jobs", "2", "--days", "100000", "--play-on"},
                                         work, NO_PYTHON);
        ASSERT_GT(sim, 0);
        // The progress bar's first line comes once the first runs are under way.
        ASSERT_TRUE(FirstLineIn(work / "child.err", sim)) << ReadWhole(work / "child.err");
        const auto runs = ChildrenOf(sim);
        EXPECT_EQ(runs.size(), 2u);
        EXPECT_EQ(RunFoldersOf(sim).size(), 2u) << "each run under way plays in its own folder";

        ::kill(sim, signal);
        const int status = EndOf(sim);
        EXPECT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == signal) << "ended as the signal says: " << status;
        EXPECT_TRUE(RunFoldersOf(sim).empty());
        for (const pid_t run : runs) EXPECT_FALSE(Alive(run)) << run;
        EXPECT_NE(ReadWhole(work / "child.err").find("sim: stopped after 0 of 6 runs by signal"), std::string::npos)
            << ReadWhole(work / "child.err");
        EXPECT_FALSE(std::filesystem::exists(work / "out" / "runs.csv"));
    }
}

// A run that crashes is a failed run like any other: written with the command that replays it,
// and its folder is taken away all the same.
TEST_F(SimulatorTest, ACrashedRunLeavesNoFolderBehind) {
    const pid_t sim = StartGuildhall({"sim", "--out", (work / "out").string(), "--content-dir", GUILDHALL_CONTENT_DIR,
                                      "--runs", "1", "--days", "100000", "--play-on", "--seed", "5"},
                                     work, NO_PYTHON);
    ASSERT_GT(sim, 0);
    ASSERT_TRUE(FirstLineIn(work / "child.err", sim)) << ReadWhole(work / "child.err");
    const auto runs = ChildrenOf(sim);
    ASSERT_EQ(runs.size(), 1u);
    ASSERT_EQ(RunFoldersOf(sim).size(), 1u);
    // As an uncaught exception or a failed check ends it.
    ::kill(runs[0], SIGABRT);
    const int status = EndOf(sim);
    ASSERT_TRUE(WIFEXITED(status)) << status;
    EXPECT_EQ(WEXITSTATUS(status), 3) << ReadWhole(work / "child.err");
    EXPECT_TRUE(RunFoldersOf(sim).empty());
    const Table failures = ReadCsv(work / "out" / "failures.csv");
    ASSERT_EQ(failures.size(), 1u);
    EXPECT_EQ(failures[0].at("seed"), "5");
    EXPECT_NE(failures[0].at("message").find("the run crashed (signal " + std::to_string(SIGABRT) + ")"), std::string::npos)
        << failures[0].at("message");
}

// A simulator killed outright (SIGKILL leaves it no moment to tidy up) takes its runs with it,
// and the next simulator takes their folders away; a running simulator's folders stay.
TEST_F(SimulatorTest, TheFoldersOfASimulatorKilledOutrightGoAtTheNextStart) {
    const pid_t killed = StartGuildhall({"sim", "--out", (work / "killed").string(), "--content-dir",
                                         GUILDHALL_CONTENT_DIR, "--runs", "2", "--jobs", "2", "--days", "100000"},
                                        work, NO_PYTHON);
    ASSERT_GT(killed, 0);
    ASSERT_TRUE(FirstLineIn(work / "child.err", killed)) << ReadWhole(work / "child.err");
    const auto runs = ChildrenOf(killed);
    const auto left = RunFoldersOf(killed);
    ASSERT_EQ(left.size(), 2u);
    ::kill(killed, SIGKILL);
    EndOf(killed);
    for (const pid_t run : runs) {
        // The runs are sent SIGKILL as their simulator dies; they are gone once reaped.
        const auto until = std::chrono::steady_clock::now() + std::chrono::minutes(1);
        while (Alive(run) && std::chrono::steady_clock::now() < until) std::this_thread::sleep_for(std::chrono::milliseconds(10));
        EXPECT_FALSE(Alive(run)) << run;
    }
    // One of a simulator still running: this test's own process stands for it.
    const auto running = std::filesystem::path("/dev/shm") / ("guildhall-sim-run-" + std::to_string(::getpid()) + "-test");
    std::filesystem::create_directories(running);

    const auto next = Sim("next", {"--runs", "1", "--days", "1"}, NO_PYTHON);
    ASSERT_EQ(next.status, 0) << next.err;
    for (const auto& folder : left) EXPECT_FALSE(std::filesystem::exists(folder)) << folder;
    EXPECT_TRUE(std::filesystem::exists(running));
    std::filesystem::remove_all(running);
}

// The summary table gives every figure room of its own, however wide: each column ends at the
// same place on every line, with space before each figure.
TEST(SimSummaryTest, EveryColumnIsAsWideAsItsWidestFigure) {
    const auto run = [](long long gold, int decisions) {
        SimRunFigures figures;
        figures.daysSurvived = 60;
        figures.goldEarned = gold;
        figures.decisions = decisions;
        return figures;
    };
    const std::vector<std::vector<SimRunFigures>> cases{
        {run(1200, 40), run(1500, 41)},
        {run(2848864127LL, 2147483647), run(12739315, 7)},
        {run(9223372036854775807LL, 2147483647), run(-9223372036854775807LL, -2147483647)},
        {run(28488641, 1), run(12739315, 2), run(2848864, 3)},
    };
    for (const auto& runs : cases) {
        const std::string table = SimSummaryTable(runs);
        SCOPED_TRACE(table);
        std::istringstream lines(table);
        std::vector<std::string> rows;
        for (std::string line; std::getline(lines, line);) rows.push_back(line);
        ASSERT_EQ(rows.size(), 12u) << "the heads and eleven figures";
        // Where each column ends on the heads' line.
        std::vector<std::size_t> ends;
        for (std::size_t at = 0; at < rows[0].size(); ++at) {
            if (rows[0][at] != ' ' && (at + 1 == rows[0].size() || rows[0][at + 1] == ' ')) ends.push_back(at + 1);
        }
        ASSERT_EQ(ends.size(), 7u) << "\"per run\" is two words, then five heads";
        ends.erase(ends.begin(), ends.begin() + 2);
        for (std::size_t r = 1; r < rows.size(); ++r) {
            const std::string& row = rows[r];
            EXPECT_EQ(row.size(), ends.back()) << row;
            std::size_t from = 0;
            for (const std::size_t end : ends) {
                ASSERT_LE(end, row.size()) << row;
                const auto begin = row.find_last_of(' ', end - 1);
                ASSERT_NE(begin, std::string::npos) << row;
                EXPECT_GT(begin, from) << "a figure runs into the one before it: " << row;
                const std::string figure = row.substr(begin + 1, end - begin - 1);
                EXPECT_FALSE(figure.empty()) << row;
                EXPECT_NO_THROW((void)std::stod(figure)) << figure;
                from = end;
            }
        }
    }
}

// --- The lab: the rules' figures as settings, shards, comparisons ----------------------------

namespace {
const char* const WRITTEN_ALIKE[] = {"runs.csv", "days.csv", "quests.csv", "settings.json", "experiment.json"};

void WriteText(const std::filesystem::path& file, const std::string& text) { std::ofstream(file, std::ios::binary) << text; }
} // namespace

// An experiment plays its changed figures and writes them beside its CSV files and into its
// report; a settings file does what the same --set does, and settings.json given back plays the
// experiment again.
TEST_F(SimulatorTest, AnExperimentPlaysItsFiguresAndWritesThemBesideItsRuns) {
    const auto game = Sim("game", {"--runs", "2", "--days", "11", "--seed", "3"}, NO_PYTHON);
    ASSERT_EQ(game.status, 0) << game.err;
    EXPECT_EQ(ReadWhole(work / "game" / "settings.json"), "{}\n");
    EXPECT_NE(ReadWhole(work / "game" / "report.html").find("the game's own"), std::string::npos);

    const auto set = Sim("set", {"--runs", "2", "--days", "11", "--seed", "3", "--set", "GUILD_FEE_INCREASE=300", "--set",
                                 "GUILD_FEE_DAYS_TO_INCREASE=4", "--set", "CHEST_RICH_THRESHOLD=0.9"},
                         NO_PYTHON);
    ASSERT_EQ(set.status, 0) << set.err;
    for (const auto& day : ReadCsv(work / "set" / "days.csv")) {
        EXPECT_EQ(Int(day, "fee"), 50 + Int(day, "day") / 4 * 300) << "day " << day.at("day");
    }
    EXPECT_EQ(ReadWhole(work / "set" / "settings.json"),
              "{\n  \"GUILD_FEE_INCREASE\": 300,\n  \"GUILD_FEE_DAYS_TO_INCREASE\": 4,\n  \"CHEST_RICH_THRESHOLD\": 0.9\n}\n");
    const std::string report = ReadWhole(work / "set" / "report.html");
    EXPECT_NE(report.find("<code>GUILD_FEE_INCREASE</code></td><td>300</td><td>150</td>"), std::string::npos) << report;
    EXPECT_NE(ReadWhole(work / "set" / "days.csv"), ReadWhole(work / "game" / "days.csv"));

    const auto file = Sim("file", {"--runs", "2", "--days", "11", "--seed", "3", "--settings",
                                   (work / "set" / "settings.json").string()},
                          NO_PYTHON);
    ASSERT_EQ(file.status, 0) << file.err;
    for (const char* name : WRITTEN_ALIKE) EXPECT_EQ(ReadWhole(work / "file" / name), ReadWhole(work / "set" / name)) << name;
}

TEST_F(SimulatorTest, BadFiguresAndShardsAreRefusedBeforeAnyRun) {
    WriteText(work / "words.json", "GUILD_FEE_INCREASE = 300");
    WriteText(work / "unknown.json", "{\"GUILD_FEE_RAISE\": 300}");
    WriteText(work / "text.json", "{\"GUILD_FEE_INCREASE\": \"300\"}");
    const struct {
        std::vector<std::string> args;
        const char* said;
    } cases[] = {
        {{"--set", "GUILD_FEE_RAISE=300"}, "unknown setting \"GUILD_FEE_RAISE\""},
        {{"--set", "GUILD_FEE_INCREASE"}, "is not NAME=VALUE"},
        {{"--set", "GUILD_FEE_INCREASE=-150"}, "out of its range"},
        {{"--set", "CHEST_GOLD_MIN=150"}, "CHEST_GOLD_MIN (150) must be below CHEST_GOLD_MAX (150)"},
        {{"--settings", (work / "none.json").string()}, "cannot read"},
        {{"--settings", (work / "words.json").string()}, "is not a JSON object of figures"},
        {{"--settings", (work / "unknown.json").string()}, "unknown setting \"GUILD_FEE_RAISE\""},
        {{"--settings", (work / "text.json").string()}, "GUILD_FEE_INCREASE takes a number"},
        {{"--shard", "3/2"}, "--shard takes K/N"},
        {{"--shard", "0/2"}, "--shard takes K/N"},
        {{"--shard", "two"}, "--shard takes K/N"},
        {{"--runs", "2", "--shard", "1/3"}, "N <= --runs"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.said);
        const auto result = Sim("out", c.args, NO_PYTHON);
        EXPECT_EQ(result.status, 2);
        EXPECT_NE(result.err.find(c.said), std::string::npos) << result.err;
        EXPECT_FALSE(std::filesystem::exists(work / "out" / "runs.csv"));
    }
}

TEST_F(SimulatorTest, TheFiguresAreListedWithTheirDefaultsRangesAndMeanings) {
    const auto result = RunGuildhall({"sim", "--list-settings"}, work, {}, 60.0);
    ASSERT_EQ(result.status, 0) << result.err;
    std::istringstream lines(result.out);
    std::map<std::string, std::string> listed;
    for (std::string line; std::getline(lines, line);) listed[line.substr(0, line.find(' '))] = line;
    EXPECT_EQ(listed.size(), AllRuleSettings().size() + 1) << "a head and one line per figure";
    for (const RuleSetting& setting : AllRuleSettings()) {
        const std::string name(setting.name);
        ASSERT_TRUE(listed.contains(name)) << name;
        std::istringstream words(listed[name]);
        std::string listedName, value;
        words >> listedName >> value;
        EXPECT_EQ(value, setting.ValueText(RuleSettings{})) << listed[name];
        EXPECT_NE(listed[name].find(setting.RangeText() + ": " + std::string(setting.meaning)), std::string::npos)
            << listed[name];
    }
    EXPECT_NE(listed["GUILD_FEE_DAYS_TO_INCREASE"].find(" 5 "), std::string::npos) << listed["GUILD_FEE_DAYS_TO_INCREASE"];
}

// Shards played one by one (as GNU parallel, a batch system's array job or ssh would start
// them) join into exactly the files of the whole run, whatever order they are named in.
TEST_F(SimulatorTest, ShardsJoinIntoExactlyTheFilesOfTheWholeRun) {
    const std::vector<std::string> experiment{"--runs", "5", "--days", "6", "--seed", "30", "--policy", "greedy",
                                              "--set", "GUILD_FEE_INCREASE=400"};
    const auto whole = Sim("whole", experiment, NO_PYTHON);
    ASSERT_EQ(whole.status, 0) << whole.err;
    for (const std::string shard : {"1", "2", "3"}) {
        std::vector<std::string> args = experiment;
        args.insert(args.end(), {"--shard", shard + "/3", "--jobs", "1"});
        const auto played = Sim("shard" + shard, args, NO_PYTHON);
        ASSERT_EQ(played.status, 0) << played.err;
    }
    EXPECT_EQ(ReadCsv(work / "shard2" / "runs.csv").size(), 2u) << "runs 31 and 32";
    const auto merged = RunGuildhall({"sim", "merge", (work / "shard3").string(), (work / "shard1").string(),
                                      (work / "shard2").string(), "--out", (work / "merged").string()},
                                     work, NO_PYTHON, 60.0);
    ASSERT_EQ(merged.status, 0) << merged.err;
    for (const char* name : WRITTEN_ALIKE) {
        EXPECT_EQ(ReadWhole(work / "merged" / name), ReadWhole(work / "whole" / name)) << name;
    }
    EXPECT_NE(merged.out.find("days survived"), std::string::npos) << merged.out;
    const std::string report = ReadWhole(work / "merged" / "report.html");
    EXPECT_NE(report.find("seeds 30 to 34"), std::string::npos) << report;
    EXPECT_NE(report.find("<code>GUILD_FEE_INCREASE</code>"), std::string::npos) << report;
}

TEST_F(SimulatorTest, ShardsOfDifferentExperimentsOrWithSeedsMissingOrTwiceAreNotJoined) {
    const auto play = [&](const std::string& out, const std::string& shard, std::vector<std::string> more = {}) {
        std::vector<std::string> args{"--runs", "4", "--seed", "8", "--shard", shard};
        if (std::ranges::find(more, "--days") == more.end()) args.insert(args.end(), {"--days", "3"});
        args.insert(args.end(), more.begin(), more.end());
        const auto result = Sim(out, args, NO_PYTHON);
        ASSERT_EQ(result.status, 0) << result.err;
    };
    play("a", "1/2");
    play("b", "2/2");
    play("b-fee", "2/2", {"--set", "INITIAL_GUILD_FEE=60"});
    play("b-greedy", "2/2", {"--policy", "greedy"});
    play("b-long", "2/2", {"--days", "4"});
    play("a-quarter", "1/4");
    std::filesystem::create_directories(work / "empty");
    const struct {
        std::vector<std::string> shards;
        const char* said;
    } cases[] = {
        {{"a"}, "do not hold every seed from 8 to 11; missing 2, the first 10"},
        {{"a", "b", "a-quarter"}, "seed 8 is in both"},
        {{"a", "b", "b"}, "is in both"},
        {{"a", "b-fee"}, "is a shard of another experiment"},
        {{"a", "b-greedy"}, "is a shard of another experiment"},
        {{"a", "b-long"}, "is a shard of another experiment"},
        {{"a", "empty"}, "not the out folder of a guildhall sim"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.said);
        std::vector<std::string> args{"sim", "merge"};
        for (const auto& shard : c.shards) args.push_back((work / shard).string());
        args.insert(args.end(), {"--out", (work / "merged").string()});
        const auto result = RunGuildhall(args, work, NO_PYTHON, 60.0);
        EXPECT_NE(result.status, 0);
        EXPECT_NE(result.err.find(c.said), std::string::npos) << result.err;
        EXPECT_FALSE(std::filesystem::exists(work / "merged" / "runs.csv"));
    }
}

// Two experiments side by side: each figure's two means, their difference and its interval;
// the report draws both on the same axes.
TEST_F(SimulatorTest, TwoExperimentsAreComparedFigureByFigure) {
    ASSERT_EQ(Sim("a", {"--runs", "3", "--days", "12", "--seed", "1"}, NO_PYTHON).status, 0);
    ASSERT_EQ(Sim("b", {"--runs", "3", "--days", "12", "--seed", "1", "--set", "GUILD_FEE_INCREASE=600"}, NO_PYTHON).status, 0);
    const auto compared = RunGuildhall({"sim", "compare", (work / "a").string(), (work / "b").string(), "--out",
                                        (work / "ab").string()},
                                       work, {}, 60.0);
    ASSERT_EQ(compared.status, 0) << compared.err;
    std::map<std::string, std::vector<std::string>> rows;
    std::istringstream lines(compared.out);
    for (std::string line; std::getline(lines, line);) {
        for (const std::string figure : {"days survived", "game overs", "gold earned", "guild level", "quest success (%)",
                                         "adventurers hired", "fatigued"}) {
            if (!line.starts_with(figure)) continue;
            std::istringstream words(line.substr(figure.size()));
            for (std::string word; words >> word;) rows[figure].push_back(word);
        }
    }
    ASSERT_EQ(rows.size(), 7u) << compared.out;
    for (const auto& [figure, cells] : rows) {
        SCOPED_TRACE(figure);
        // mean A, mean B, B - A, low "to" high
        ASSERT_EQ(cells.size(), 6u) << compared.out;
        const double a = std::stod(cells[0]), b = std::stod(cells[1]), d = std::stod(cells[2]);
        EXPECT_NEAR(d, b - a, 0.011);
        EXPECT_LE(std::stod(cells[3]), d);
        EXPECT_GE(std::stod(cells[5]), d);
    }
    // The same days' gold for a dearer fee: less of it is kept, and the fee's column is the
    // changed one.
    const Table daysB = ReadCsv(work / "b" / "days.csv");
    for (const auto& day : daysB) EXPECT_EQ(Int(day, "fee"), 50 + Int(day, "day") / 5 * 600);
    const std::string report = ReadWhole(work / "ab" / "report.html");
    for (const std::string chart : {"compare_days_survived.png", "compare_gold_per_day.png", "compare_quest_success.png",
                                    "compare_guild_level.png"}) {
        SCOPED_TRACE(chart);
        EXPECT_NE(report.find("src=\"" + chart + "\""), std::string::npos);
        PngPicture picture(work / "ab" / chart);
        ASSERT_TRUE(picture.Ok()) << compared.err;
    }
    EXPECT_NE(report.find("<code>GUILD_FEE_INCREASE</code></td><td>600</td>"), std::string::npos);
}

// Student's t and Welch's interval against the printed tables.
TEST(SimStatisticsTest, TheIntervalIsWelchsAt95PerCent) {
    const struct {
        double degrees;
        double t;
    } table[] = {{1, 12.706}, {2, 4.303}, {5, 2.571}, {10, 2.228}, {30, 2.042}, {120, 1.980}, {1e7, 1.960}};
    for (const auto& row : table) EXPECT_NEAR(StudentTQuantile(0.975, row.degrees), row.t, 0.0006) << row.degrees;
    EXPECT_NEAR(StudentTQuantile(0.95, 10), 1.812, 0.0006);

    // Two samples of two, each of variance 2: 2 degrees of freedom, half width 4.303 x sqrt(2).
    const MeanDifference pair = WelchDifference({0, 2}, {1, 3});
    EXPECT_TRUE(pair.known);
    EXPECT_DOUBLE_EQ(pair.difference, 1);
    EXPECT_NEAR(pair.low, 1 - 4.303 * std::sqrt(2.0), 0.002);
    EXPECT_NEAR(pair.high, 1 + 4.303 * std::sqrt(2.0), 0.002);
    // Unequal spreads: the degrees of freedom are Welch's, not the pooled n - 2.
    const MeanDifference uneven = WelchDifference({1, 2, 3, 4, 5}, {2, 4, 6, 8, 10});
    const double degrees = 2.5 * 2.5 / (0.5 * 0.5 / 4 + 2.0 * 2.0 / 4);
    EXPECT_NEAR(uneven.high - uneven.difference, StudentTQuantile(0.975, degrees) * std::sqrt(2.5), 1e-9);
    EXPECT_GT(uneven.high - uneven.difference, 2.306 * std::sqrt(2.5)) << "wider than with 8 degrees";
    // No spread: the difference is exact; one run alone: no interval.
    const MeanDifference same = WelchDifference({4, 4, 4}, {6, 6});
    EXPECT_TRUE(same.known);
    EXPECT_EQ(same.low, 2);
    EXPECT_EQ(same.high, 2);
    EXPECT_FALSE(WelchDifference({4}, {6, 7}).known);
}

// Runs that fail in shards are joined as the whole run writes them; a failed run of an
// experiment is replayed by the simulator with the experiment's figures, which the game alone
// cannot play.
TEST_F(SimulatorTest, FailedRunsAreJoinedAndAnExperimentsAreReplayedWithItsFigures) {
    std::filesystem::create_directories(work / "no-content");
    const std::string content = (work / "no-content").string();
    const std::vector<std::string> experiment{"--runs", "3", "--days", "2", "--seed", "4"};
    const auto whole = Sim("whole", experiment, NO_PYTHON, content);
    EXPECT_EQ(whole.status, 3) << whole.err;
    for (const std::string shard : {"1", "2"}) {
        std::vector<std::string> args = experiment;
        args.insert(args.end(), {"--shard", shard + "/2"});
        EXPECT_EQ(Sim("shard" + shard, args, NO_PYTHON, content).status, 3);
    }
    const auto merged = RunGuildhall({"sim", "merge", (work / "shard1").string(), (work / "shard2").string(), "--out",
                                      (work / "merged").string()},
                                     work, NO_PYTHON, 60.0);
    EXPECT_EQ(merged.status, 3) << merged.err;
    EXPECT_EQ(ReadWhole(work / "merged" / "failures.csv"), ReadWhole(work / "whole" / "failures.csv"));
    EXPECT_EQ(ReadCsv(work / "merged" / "failures.csv").size(), 3u);

    const auto changed = Sim("changed", {"--runs", "1", "--days", "2", "--seed", "4", "--set", "STARTING_GOLD=500"},
                             NO_PYTHON, content);
    EXPECT_EQ(changed.status, 3) << changed.err;
    const Table failures = ReadCsv(work / "changed" / "failures.csv");
    ASSERT_EQ(failures.size(), 1u);
    EXPECT_NE(failures[0].at("replay").find(" sim --runs 1 --days 2 --seed 4 --policy careful --settings " +
                                             (work / "changed" / "settings.json").string()),
              std::string::npos)
        << failures[0].at("replay");
}
