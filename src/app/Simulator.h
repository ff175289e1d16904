#pragma once
#include <cstdint>
#include <filesystem>
#include <iosfwd>
#include <optional>
#include <string>
#include <vector>

#include "app/AutoplayPolicy.h"
#include "records/NGPStoreItem.h"
#include "records/RuleSettings.h"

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
//   settings.json the rules' figures the experiment changed (an empty object: the game's own),
//                to be given back to `--settings`
//   experiment.json what was played: the policy, the days, the perks, the seeds, the shard,
//                the figures; `guildhall sim merge` joins only shards of one experiment
// A progress bar goes to `err` while it runs, the summary table to `out` at the end.
struct SimOptions {
    int runs = 100;
    int days = 60;
    std::uint64_t seed = 1;
    // 0: the number of cores.
    int jobs = 0;
    // The runs are cut into `shards` slices of seeds in order; only the `shard`-th (from 1) is
    // played here.
    int shard = 1;
    int shards = 1;
    // The rules' figures of the experiment (the game's own by default).
    RuleSettings rules;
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

// The runs of shard K of N: from run `first` (0 for the first seed), `count` of them. The
// slices are in seed order, as even as whole runs allow, and together hold every run once.
struct SimSlice {
    int first = 0;
    int count = 0;
};
SimSlice SimShardSlice(int runs, int shard, int shards);

// "2/5" to shard 2 of 5; none unless 1 <= K <= N.
std::optional<std::pair<int, int>> SimShardNamed(const std::string& text);

// Reads a settings file (a JSON object of NAME: value, as settings.json is written) into
// `rules`; the reason when it cannot, empty on success.
std::string ReadRuleSettingsFile(const std::filesystem::path& file, RuleSettings& rules);
// The figures that differ from the game's own, as a JSON object, one per line.
std::string ChangedRuleSettingsJson(const RuleSettings& rules);
// `guildhall sim --list-settings`: every figure with its default, its range and its meaning.
std::string RuleSettingsList();

// `guildhall sim merge`: joins the out folders of the shards of one experiment into the files
// one whole run writes. 0 when joined (3 when any run had failed), 2 when the shards do not
// make one whole experiment, 1 when a folder cannot be read or written.
int MergeSimShards(const std::vector<std::filesystem::path>& shards, const std::filesystem::path& outDir,
                   const std::filesystem::path& chartScript, const std::string& python, std::ostream& out,
                   std::ostream& err);

// `guildhall sim compare A B`: each figure's mean in A and in B, B less A and its 95 %
// confidence interval (Welch's); with an out folder, a report with both experiments' charts on
// the same axes. 0 when compared, 1 when a folder cannot be read or written.
int CompareSims(const std::filesystem::path& a, const std::filesystem::path& b, const std::filesystem::path& outDir,
                const std::filesystem::path& chartScript, const std::string& python, std::ostream& out,
                std::ostream& err);

// Student's t distribution: the value below which a share `p` (0.5 < p < 1) of it lies, for
// `degrees` degrees of freedom (any positive number, not only whole ones).
double StudentTQuantile(double p, double degrees);

// The difference of two samples' means (b less a) with its 95 % confidence interval by Welch's
// t test; `known` is false when either sample has fewer than two values.
struct MeanDifference {
    double meanA = 0;
    double meanB = 0;
    double difference = 0;
    double low = 0;
    double high = 0;
    bool known = false;
};
MeanDifference WelchDifference(const std::vector<double>& a, const std::vector<double>& b);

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
