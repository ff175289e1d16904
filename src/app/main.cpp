/*
 * Turns the command line into an options struct for one way of running and returns that run's exit
 * code. Options are first declared with their checks, then parsed, then tested in a fixed order:
 * the sim subcommands, the save import, the replay, the autoplay, the headless script and last the
 * window. Each branch returns, so the first match wins and the order is part of the behaviour. A
 * refused argument ends with 2 before a mode has started; a folder that cannot be found gives 1.
 */
#include <unistd.h>

#include <cstdlib>
#include <iostream>
#include <string>

#include <CLI/CLI.hpp>

#include "app/Autoplay.h"
#include "app/HeadlessDriver.h"
#include "app/ImportSave.h"
#include "app/KillAtSave.h"
#include "app/LaunchSettings.h"
#include "app/Replay.h"
#include "app/Simulator.h"
#include "app/WindowMode.h"
#include "platform/sdl/SdlPreferencePath.h"

// The game's entry point: the window by default, the headless driver with --headless.
int main(int argc, char** argv) {
    CLI::App app{"Guildhall: run an adventurers' guild one day at a time.\n"
                 "Drag the front card right to accept it, left to reject it."};

    // CLI11 keeps references to these variables and writes them during app.parse, so they must
    // live at least until then. The values set here are what remains when an option is not given.
    bool headless = false;
    std::string dataDir;
    std::string contentDir;
    std::string seedText;
    // 0 only means that no size was given. The modes have different default sizes, so the code
    // below asks the option's count and leaves the default of the mode's own struct alone
    // otherwise.
    int width = 0;
    int height = 0;
    float frameDt = 1.0f / 60.0f;
    std::string script = "-";
    bool benchFirstFrame = false;
    int autoplayDays = 0;
    std::string shotsDir;
    std::string frameLog;
    std::string recordFile;
    std::string replayFile;
    long long shotsEvery = 0;
    long long untilFrame = 0;
    std::string policy = "careful";
    std::string perks;
    std::string renderer = "auto";
    bool watchedWindow = false;

    auto* headlessFlag = app.add_flag("--headless", headless, "Run without a window, driven by a script");
    app.add_option("--data-dir", dataDir,
                   "Folder of the save file and the settings (window: the platform's per-user folder; "
                   "headless: a fresh temporary folder)");
    app.add_option("--content-dir", contentDir, "Folder of the packed content (default: the build tree's)");
    // Read as text and checked here: a number type would take "-1" or a number past the largest
    // as the largest seed without a word.
    const CLI::Validator seedCheck(SeedRefusal, "");
    // The type name is set by hand because the option is bound to a string, and the help would
    // otherwise call it TEXT.
    auto* seedOption = app.add_option("--seed", seedText, "Seed of the random source (default: from the time)")
                           ->check(seedCheck)
                           ->type_name("UINT");
    auto* widthOption = app.add_option("--width", width, "Screen width in pixels (window 540, headless 1080)")
                            ->check(CLI::PositiveNumber);
    auto* heightOption = app.add_option("--height", height, "Screen height in pixels (window 960, headless 1920)")
                             ->check(CLI::PositiveNumber);
    auto* frameDtOption = app.add_option("--frame-dt", frameDt, "Headless: seconds of game time per frame (default 1/60)")
                              ->check(CLI::PositiveNumber);
    // needs works one way: --script demands --headless, while --headless alone is fine and reads
    // the script from standard input through the initial "-".
    app.add_option("--script", script, "Headless: the script to run, - for standard input (default)")
        ->needs(headlessFlag);
    bool skipTutorial = false;
    app.add_flag("--skip-tutorial", skipTutorial, "Headless: a brand-new guild starts past the tutorial")
        ->needs(headlessFlag);
    // The empty group keeps this option out of the help text; it still parses as usual.
    app.add_flag("--bench-first-frame", benchFirstFrame, "Quit after the first drawn frame and report its time")
        ->group("")
        ->excludes(headlessFlag);
    auto* autoplayOption =
        app.add_option("--autoplay", autoplayDays, "Headless: the game plays itself for DAYS days, one line per day")
            ->check(CLI::Range(1, 100000));
    auto* shotsOption = app.add_option("--shots", shotsDir,
                                       "Autoplay: a picture of every evening's bill in DIR (dayN.png); "
                                       "replay: the folder of the --shots-every pictures (default: the current folder)");
    auto* recordOption =
        app.add_option("--record", recordFile, "Record the session (window, headless or autoplay) into FILE, for --replay");
    auto* replayOption = app.add_option("--replay", replayFile,
                                        "Replay a recorded session headless, frame for frame, to the same save file");
    auto* shotsEveryOption =
        app.add_option("--shots-every", shotsEvery, "Replay: a picture every N frames (frame-NNNNNN.png)")
            ->check(CLI::PositiveNumber)
            ->needs(replayOption);
    // Zero is allowed here, unlike for --shots-every, so the value 0 cannot stand for "not given";
    // the option's count decides that further down.
    auto* untilFrameOption = app.add_option("--until-frame", untilFrame, "Replay: stop after frame N")
                                 ->check(CLI::NonNegativeNumber)
                                 ->needs(replayOption);
    auto* windowFlag = app.add_flag("--window", watchedWindow,
                                    "Autoplay and replay: play in a real window, paced to the display, to watch or "
                                    "to time it with --frame-log");
    windowFlag->excludes(headlessFlag);
    // A CLI11 validator accepts by returning an empty string and refuses by returning the message.
    // Asking RendererPreferenceNamed here is what lets the later code dereference its result
    // without a test: \"gpux\" ends the parse with 'auto, gpu or cpu, not "gpux"'.
    const CLI::Validator rendererCheck(
        [](std::string& name) {
            return RendererPreferenceNamed(name) ? std::string() : "auto, gpu or cpu, not \"" + name + "\"";
        },
        "");
    auto* rendererOption =
        app.add_option("--renderer", renderer,
                       "Window: auto (default: the graphics card where there is one, otherwise the CPU), gpu or cpu")
            ->check(rendererCheck)
            ->type_name("auto|gpu|cpu")
            ->excludes(headlessFlag);
    app.add_option("--policy", policy, "Autoplay: the simulated player, careful (default) or greedy")
                             ->needs(autoplayOption);
    app.add_option("--perks", perks, "Autoplay: store perks bought at every run start (A,B,...); the play begins with a new run, "
                   "as after the store")
                            ->needs(autoplayOption);

    std::string importFile;
    auto* importOption = app.add_option("--import-save", importFile,
                                        "Replace the data folder's run (--data-dir, or the window's folder) by the run "
                                        "in an exported save FILE, keeping the replaced one beside it as "
                                        "data.game.replaced-<time>; then exit (0: imported, the next start plays it; "
                                        "2: the file is not a whole export and nothing was changed)")
                             ->type_name("FILE");
    // get_option throws for a name that is not declared yet, so this loop has to stay below the
    // declarations of all five options. An exclusion counts in both directions, so declaring it on
    // the import alone is enough.
    for (const char* other : {"--headless", "--autoplay", "--replay", "--record", "--bench-first-frame"}) {
        importOption->excludes(app.get_option(other));
    }

    // guildhall sim: the balance simulator.
    SimOptions sim;
    // The subcommand fills its own variables, apart from those of the main command: a --seed
    // written before the word sim lands in seedText and does not reach the simulator.
    std::string simPolicy = "careful";
    std::string simPerks;
    std::string simOut = "sim";
    std::string simContent;
    auto* simCommand = app.add_subcommand(
        "sim", "The balance simulator: many seeded runs of the simulated player, their figures and their charts");
    simCommand->add_option("--runs", sim.runs, "Number of runs (default 100)")->check(CLI::Range(1, 10000000));
    simCommand->add_option("--days", sim.days, "Most days of a run (default 60)")->check(CLI::Range(1, 100000));
    std::string simSeedText;
    auto* simSeedOption = simCommand->add_option("--seed", simSeedText, "Seed of the first run; run k has seed S+k (default 1)")
                              ->check(seedCheck)
                              ->type_name("UINT");
    simCommand->add_option("--jobs", sim.jobs, "Runs played at a time (default: the number of cores)")
        ->check(CLI::Range(1, 1024));
    simCommand->add_option("--policy", simPolicy, "The simulated player: careful (default) or greedy");
    simCommand->add_option("--perks", simPerks,
                           "Store perks bought at every run start (A,B,...); the first run then starts as a run after "
                           "the store, past the tutorial");
    simCommand->add_flag("--play-on", sim.playOn,
                         "A run goes on through its game overs into the next runs (default: it ends at the first)");
    simCommand->add_option("--out", simOut, "Folder of the CSV files and the report (default: sim)");
    simCommand->add_option("--content-dir", simContent, "Folder of the packed content (default: the build tree's)");
    std::vector<std::string> simSets;
    // A vector option would by default swallow every plain argument after it. expected(1) limits
    // each --set to one value, and take_all keeps the values of all repetitions in the order
    // given, which the loop that applies them relies on.
    simCommand->add_option("--set", simSets, "Change one of the rules' figures for this experiment (repeatable; see --list-settings)")
        ->type_name("NAME=VALUE")
        ->expected(1)
        ->take_all();
    std::string simSettingsFile;
    simCommand->add_option("--settings", simSettingsFile,
                           "A JSON file of the rules' figures to change ({\"GUILD_FEE_INCREASE\": 300}), before any --set")
        ->type_name("FILE");
    bool simListSettings = false;
    simCommand->add_flag("--list-settings", simListSettings, "List the rules' figures: name, default, range and meaning");
    std::string simShardText;
    simCommand->add_option("--shard", simShardText, "Play only the K-th of N even slices of the runs' seeds (1/1: all)")
        ->type_name("K/N");
    std::vector<std::string> mergeShards;
    std::string mergeOut;
    // merge and compare hang below sim, not below the main command, so sim counts as parsed too
    // whenever one of them is used.
    auto* mergeCommand = simCommand->add_subcommand(
        "merge", "Join the out folders of the shards of one experiment into the files one whole run writes");
    mergeCommand->add_option("shards", mergeShards, "The shards' out folders")->required();
    mergeCommand->add_option("--out", mergeOut, "Folder of the joined files and the report")->required();
    std::vector<std::string> compareFolders;
    std::string compareOut;
    auto* compareCommand = simCommand->add_subcommand(
        "compare", "Compare two experiments: each figure's means, their difference and its 95 % confidence interval");
    // Exactly two folders are enforced at parse time, which is why the call below may index 0 and
    // 1 without looking at the size.
    compareCommand->add_option("folders", compareFolders, "The out folders of experiments A and B")->required()->expected(2);
    // Not required, unlike the --out of merge: without it CompareSims receives an empty path.
    compareCommand->add_option("--out", compareOut, "Folder of a report with the charts of both on the same axes");

    // None of these has a field filled in the replay branch below, so accepting one next to
    // --replay would drop it silently; excluding it makes the conflict an error.
    for (auto* other : {static_cast<CLI::Option*>(headlessFlag), seedOption, widthOption, heightOption, frameDtOption,
                        autoplayOption, recordOption}) {
        replayOption->excludes(other);
    }
    recordOption->excludes(app.get_option("--bench-first-frame"));
    // A replay starts every guild as a player's would: a session that skipped the tutorial
    // could not be replayed.
    recordOption->excludes(app.get_option("--skip-tutorial"));
    replayOption->excludes(app.get_option("--bench-first-frame"));
    app.add_option("--frame-log", frameLog,
                   "Window and headless: one line per frame in FILE: number, game CPU, drawing CPU and wall "
                   "time in ms, what was written (autoplay and replay: with --window)");
    // Autoplay is tested before the window mode, so without this exclusion the benchmark flag
    // would be ignored when both are given.
    app.get_option("--bench-first-frame")->excludes(autoplayOption);
    app.get_option("--script")->excludes(autoplayOption);

    try {
        app.parse(argc, argv);
        // These rules are written by hand because needs with several options demands all of them,
        // while here one of two is enough. Throwing CLI11's own error inside the try gives them
        // the same message form and exit code as the built-in checks, for example "--shots
        // requires --autoplay or --replay".
        if (frameDtOption->count() > 0 && !headless && autoplayOption->count() == 0) {
            throw CLI::RequiresError("--frame-dt", "--headless or --autoplay");
        }
        if (shotsOption->count() > 0 && autoplayOption->count() == 0 && replayOption->count() == 0) {
            throw CLI::RequiresError("--shots", "--autoplay or --replay");
        }
        if (windowFlag->count() > 0 && autoplayOption->count() == 0 && replayOption->count() == 0) {
            throw CLI::RequiresError("--window", "--autoplay or --replay");
        }
        // A frame log is refused only for an autoplay or replay without --window. A plain window
        // run or a headless script passes this test, since neither option is counted there.
        if (app.get_option("--frame-log")->count() > 0 && windowFlag->count() == 0 &&
            (autoplayOption->count() > 0 || replayOption->count() > 0)) {
            throw CLI::RequiresError("--frame-log with --autoplay or --replay", "--window");
        }
        // The renderer matters only where a window is opened; --headless is already excluded on
        // the option itself, which leaves these two modes to test.
        if (rendererOption->count() > 0 && windowFlag->count() == 0 &&
            (autoplayOption->count() > 0 || replayOption->count() > 0)) {
            throw CLI::RequiresError("--renderer with --autoplay or --replay", "--window");
        }
    } catch (const CLI::ParseError& error) {
        // app.exit prints the help or the error and returns CLI11's code. A request for help is
        // thrown as a ParseError as well but yields 0; every other code is folded into 2, the code
        // this program uses for a bad command line.
        return app.exit(error) == 0 ? 0 : 2;
    }

    // Shared by sim and autoplay. Names are resolved after the parse, so a wrong one is reported
    // here and the caller turns the empty result into exit code 2.
    auto styleOf = [](const std::string& name) {
        const auto style = AutoplayPolicy::StyleNamed(name);
        if (!style) std::cerr << "Unknown policy \"" << name << "\": careful or greedy\n";
        return style;
    };
    // PerksNamed reports the name it did not recognise through its second argument, which is used
    // only when the result is empty.
    auto perksOf = [](const std::string& list) {
        std::string unknown;
        auto named = PerksNamed(list, unknown);
        if (!named) std::cerr << "Unknown store perk \"" << unknown << "\" (for example QuestSuccess5,DailyGold10)\n";
        return named;
    };
    // Fills both arguments. Later assignments win: plain "python3" from the path, then
    // /usr/bin/python3 if it exists, then GUILDHALL_PYTHON, which therefore beats both.
    const auto chartsAndPython = [&argv](std::filesystem::path& script, std::string& python) {
        script = DefaultChartScript(argv[0]);
        python = "python3";
        // Debian's own Python, whose matplotlib is python3-matplotlib, before any other on the path.
        if (std::filesystem::exists("/usr/bin/python3")) python = "/usr/bin/python3";
        if (const char* chosen = std::getenv("GUILDHALL_PYTHON")) python = chosen;
    };
    // Has to come before the tests of simCommand: sim is parsed as well in these two cases, and
    // the branch below would start a whole simulation.
    if (mergeCommand->parsed() || compareCommand->parsed()) {
        std::filesystem::path script;
        std::string python;
        chartsAndPython(script, python);
        if (mergeCommand->parsed()) {
            const std::vector<std::filesystem::path> shards(mergeShards.begin(), mergeShards.end());
            return MergeSimShards(shards, mergeOut, script, python, std::cout, std::cerr);
        }
        return CompareSims(compareFolders[0], compareFolders[1], compareOut, script, python, std::cout, std::cerr);
    }
    // Answers before any settings file, seed or content folder is looked at, so the list can be
    // printed without a valid experiment.
    if (simCommand->parsed() && simListSettings) {
        std::cout << RuleSettingsList();
        return 0;
    }
    if (simCommand->parsed()) {
        // The file goes first and the --set values after it in command-line order, so the more
        // specific one wins: 300 for GUILD_FEE_INCREASE in the file and --set
        // GUILD_FEE_INCREASE=250 end as 250. The first refusal stops with 2, before a run is
        // played.
        if (!simSettingsFile.empty()) {
            if (const std::string refused = ReadRuleSettingsFile(simSettingsFile, sim.rules); !refused.empty()) {
                std::cerr << "sim --settings: " << refused << "\n";
                return 2;
            }
        }
        for (const std::string& set : simSets) {
            // Splits at the first equals sign only: "A=1=2" gives the name "A" and the value
            // "1=2". The npos case must be caught before the substr calls, since npos + 1 wraps to
            // 0 and the whole text would be taken as the value.
            const auto equals = set.find('=');
            const std::string refused = equals == std::string::npos
                                            ? "\"" + set + "\" is not NAME=VALUE"
                                            : SetRuleSetting(sim.rules, set.substr(0, equals), set.substr(equals + 1));
            if (!refused.empty()) {
                std::cerr << "sim --set: " << refused << "\n";
                return 2;
            }
        }
        // Without --shard the defaults of SimOptions stay. A text that does not parse is an error
        // here and not a fallback, because a slice played by mistake as the whole would spoil a
        // later merge.
        if (!simShardText.empty()) {
            const auto shard = SimShardNamed(simShardText);
            if (!shard) {
                std::cerr << "sim --shard takes K/N with 1 <= K <= N, not \"" << simShardText << "\"\n";
                return 2;
            }
            sim.shard = shard->first;
            sim.shards = shard->second;
        }
        // Both lookups are made before either is tested, so a wrong policy and a wrong perk are
        // reported in the same attempt.
        const auto style = styleOf(simPolicy);
        const auto named = perksOf(simPerks);
        if (!style || !named) return 2;
        sim.style = *style;
        sim.perks = *named;
        // Dereferenced without a test: this relies on seedCheck having refused unreadable text
        // during the parse. Keep that check on the option if it is ever declared anew.
        if (simSeedOption->count() > 0) sim.seed = *SeedFromText(simSeedText);
        sim.outDir = simOut;
        sim.contentDir = simContent.empty() ? DefaultContentDir(argv[0]) : std::filesystem::path(simContent);
        // Returns 1, not 2: the command line was well formed but the folder it leads to is not
        // usable.
        if (!ContentFolderFound(sim.contentDir, std::cerr)) return 1;
        sim.program = argv[0];
        chartsAndPython(sim.chartScript, sim.python);
        // Descriptor 2 is standard error. Asking about it and not standard output means that "sim
        // > figures.txt" typed at a terminal still counts as one.
        sim.terminal = ::isatty(2) != 0;
        return RunSim(sim, std::cout, std::cerr);
    }

    // Stands ahead of the content folder and the seed, as the import needs neither. The per-user
    // folder is asked for only when --data-dir is absent; where the platform has none to give, the
    // message points to that option.
    if (importOption->count() > 0) {
        std::filesystem::path folder = dataDir;
        if (folder.empty()) {
            try {
                folder = PlatformDataFolder("Guildhall", "Guildhall");
            } catch (const std::exception& error) {
                std::cerr << error.what() << " (name the folder with --data-dir)\n";
                return 1;
            }
        }
        return RunImportSave(importFile, folder, std::cout, std::cerr);
    }

    // Placed after the simulator and the import, so both have returned by now and only the modes
    // that play a game reach it. A false result ends the program with 2.
    if (!ArmKillAtSaveFromEnvironment(std::cerr)) return 2;
    const std::filesystem::path content = contentDir.empty() ? DefaultContentDir(argv[0]) : std::filesystem::path(contentDir);
    // An empty optional leaves the choice of a seed to the mode; RunWindow, for one, then takes it
    // from the time.
    const std::optional<std::uint64_t> chosenSeed = seedOption->count() > 0 ? SeedFromText(seedText) : std::nullopt;
    // From here on the order settles which mode runs when several flags are given. --headless may
    // stand next to --autoplay, for example, and the autoplay then wins because it is tested
    // first.
    if (replayOption->count() > 0) {
        ReplayOptions options;
        options.recording = replayFile;
        options.dataDir = dataDir;
        options.contentDir = content;
        // Copied only when given, so that the struct's own defaults keep their meaning; the local
        // 0 would otherwise overwrite them.
        if (shotsEveryOption->count() > 0) options.shotsEvery = shotsEvery;
        if (!shotsDir.empty()) options.shotsDir = shotsDir;
        // The count and not the value is asked, because --until-frame 0 is a valid request.
        if (untilFrameOption->count() > 0) options.untilFrame = untilFrame;
        options.window = watchedWindow;
        // Cannot be empty for a given name, as the check used the same lookup. The initial "auto"
        // is not run through that check, so it has to remain a name the lookup knows.
        options.renderer = *RendererPreferenceNamed(renderer);
        options.frameLog = frameLog;
        return RunReplay(options, std::cout, std::cerr);
    }
    if (autoplayOption->count() > 0) {
        AutoplayOptions options;
        options.days = autoplayDays;
        options.dataDir = dataDir;
        options.contentDir = content;
        options.seed = chosenSeed;
        options.shotsDir = shotsDir;
        if (widthOption->count() > 0) options.width = width;
        if (heightOption->count() > 0) options.height = height;
        // Copied without asking the count, unlike the sizes: the initial 1/60 is already the
        // default.
        options.frameDt = frameDt;
        options.record = recordFile;
        options.window = watchedWindow;
        options.renderer = *RendererPreferenceNamed(renderer);
        options.frameLog = frameLog;
        // In a window the play is shown at the window's size.
        if (watchedWindow) {
            // Overrides the sizes set above, so that a size not given comes from the window's
            // defaults and not from the autoplay's. --autoplay 5 --window --width 600 thus plays
            // at 600 x 960. Reading them from a fresh WindowRunOptions keeps the two window modes
            // in step.
            options.width = widthOption->count() > 0 ? width : WindowRunOptions{}.width;
            options.height = heightOption->count() > 0 ? height : WindowRunOptions{}.height;
        }
        const auto style = styleOf(policy);
        const auto named = perksOf(perks);
        // The lookups have already printed what was wrong; nothing has been played or written at
        // this point.
        if (!style || !named) return 2;
        options.style = *style;
        options.perks = *named;
        return RunAutoplay(options, std::cout, std::cerr);
    }
    // Only a scripted run gets here, since --autoplay has returned above and --replay excludes
    // --headless.
    if (headless) {
        HeadlessRunOptions options;
        options.dataDir = dataDir;
        options.contentDir = content;
        options.seed = chosenSeed;
        if (widthOption->count() > 0) options.width = width;
        if (heightOption->count() > 0) options.height = height;
        options.frameDt = frameDt;
        options.script = script;
        options.skipTutorial = skipTutorial;
        options.frameLog = frameLog;
        options.record = recordFile;
        return RunHeadless(options, std::cout, std::cerr);
    }

    // The fallback when no other mode was chosen. An empty dataDir is passed on as it is, and
    // RunWindow replaces it by the per-user folder.
    WindowRunOptions options;
    options.dataDir = dataDir;
    options.contentDir = content;
    options.seed = chosenSeed;
    if (widthOption->count() > 0) options.width = width;
    if (heightOption->count() > 0) options.height = height;
    // One of the two is enough: with --width 600 alone the window opens at 600 x 960 and its
    // remembered place is left aside.
    options.sizeGiven = widthOption->count() > 0 || heightOption->count() > 0;
    options.benchFirstFrame = benchFirstFrame;
    options.frameLog = frameLog;
    options.record = recordFile;
    options.renderer = *RendererPreferenceNamed(renderer);
    return RunWindow(options, std::cout, std::cerr);
}
