#pragma once
#include <cstdint>
#include <filesystem>
#include <iosfwd>
#include <optional>
#include <string>
#include <vector>

#include "app/AutoplayPolicy.h"
#include "records/NGPStoreItem.h"

// The balance simulator: many seeded runs of the simulated player (Autoplay), each a headless
// game of its own on its own data folder in a child process of its own, `jobs` at a time. The
// run with seed S+k plays the same whatever else runs beside it. It writes to the out folder:
//   runs.csv     one row per run
//   days.csv     one row per run and evening
//   quests.csv   one row per quest sent off (its difficulty, party, chance, drawn outcome)
//   failures.csv one row per run stopped by a game error or a broken invariant, with the
//                command that replays it (only when there are any)
//   report.html  the summary and the charts beside it as PNG files, drawn by the chart script
//                (tools/simcharts.py, matplotlib) when it can run.
// A progress bar goes to `err` while it runs, the summary table to `out` at the end.
struct SimOptions {
    int runs = 100;
    int days = 60;
    std::uint64_t seed = 1;
    // 0: the number of cores.
    int jobs = 0;
    AutoplayPolicy::Style style = AutoplayPolicy::Style::Careful;
    std::vector<NGPStoreItem> perks;
    // A run goes on past the game over that ends it, into the next runs (through the store),
    // until its days are played; otherwise it ends there.
    bool playOn = false;
    std::filesystem::path outDir = "sim";
    std::filesystem::path contentDir;
    // The game's executable as the replay command names it.
    std::string program = "guildhall";
    // The chart script; empty or missing: no charts, with a word on how to get them.
    std::filesystem::path chartScript;
    std::string python = "python3";
    // The bar redraws itself in place on a terminal; elsewhere a line now and then.
    bool terminal = false;
};

// "QuestSuccess5,DailyGold10" to the perks; none when a name is unknown (`unknown` tells it).
std::optional<std::vector<NGPStoreItem>> PerksNamed(const std::string& list, std::string& unknown);

// Where the chart script lies beside a build's executable (build/<preset>/tools/simcharts.py).
std::filesystem::path DefaultChartScript(const char* argv0);

// Returns 0 when every run played out, 2 for bad options, 1 when the out folder cannot be
// written, 3 when any run failed.
int RunSim(const SimOptions& options, std::ostream& out, std::ostream& err);

// The figures a finished run leaves, in runs.csv's order.
struct SimRunFigures {
    std::uint64_t seed = 0;
    int daysSurvived = 0;
    int gameOvers = 0;
    int guildLevel = 0;
    long long goldEarned = 0;
    int questsStarted = 0;
    int questsSucceeded = 0;
    int questsFailed = 0;
    int hired = 0;
    int dismissed = 0;
    int fatigued = 0;
    int decisions = 0;
};

// The summary table of these runs, as the simulator prints it: per figure its mean, 10th
// percentile, median, 90th percentile and largest value, one line each.
std::string SimSummaryTable(const std::vector<SimRunFigures>& runs);
