/*
 * Runs the game as a child process and judges it from outside: by exit status, printed text, the
 * saved files and the pixels of its screenshots. The fixture gives a test its own work folder, and
 * Headless writes the script there and starts the game with a fixed seed. WidgetsByName and RectOf
 * turn the printed screen parts into values and areas, which the screenshot test then measures in
 * the pictures. The tests of bad options and of a missing display call RunGuildhall directly,
 * because they need command lines that Headless would not build.
 */
#include <gtest/gtest.h>

#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "ChildProcess.h"
#include "PngPicture.h"
#include "app/GameStartManager.h"
#include "core/DataPersistenceManager.h"
#include "core/FileDataHandler.h"
#include "core/GameData.h"
#include "core/LoadUtility.h"
#include "records/GuildData.h"
#include "ui/Style.h"

// The real `guildhall` executable, run as a player's shell would run it, with a script.
class EndToEndTest : public ::testing::Test {
protected:
    void SetUp() override {
        const auto* info = ::testing::UnitTest::GetInstance()->current_test_info();
        // The process id and the test's name keep tests running side by side out of each other's
        // folders.
        work = std::filesystem::temp_directory_path() /
               ("guildhall-e2e-" + std::to_string(::getpid()) + "-" + info->name());
        // Process ids are reused, so a run that was killed may have left a folder of this name; an
        // old save in it would turn a first launch into a resumed game.
        std::filesystem::remove_all(work);
        std::filesystem::create_directories(work / "data");
    }
    // Runs after a failed ASSERT as well, so the saves and screenshots of a failing test are gone
    // afterwards.
    void TearDown() override { std::filesystem::remove_all(work); }

    // A brand-new guild starts past the tutorial unless the test plays it.
    bool playsTutorial = false;

    // Runs the headless game on the work folder's data folder with this script.
    ChildResult Headless(const std::string& script, std::vector<std::string> extra = {},
                         const std::filesystem::path& dataDir = {}) {
        const auto scriptFile = work / "script.txt";
        // The unnamed stream closes at the end of this statement, so the script is fully on disk
        // before the child starts. A second call in the same test overwrites it.
        std::ofstream(scriptFile) << script;
        std::vector<std::string> args{"--headless", "--data-dir", (dataDir.empty() ? work / "data" : dataDir).string(),
                                      "--content-dir", GUILDHALL_CONTENT_DIR, "--seed", "4242", "--script",
                                      scriptFile.string()};
        if (!playsTutorial) args.push_back("--skip-tutorial");
        args.insert(args.end(), extra.begin(), extra.end());
        return RunGuildhall(args, work);
    }

    // Every line of a widgets dump, by name (the last of a name wins, as it is drawn on top).
    static std::map<std::string, nlohmann::json> WidgetsByName(const std::string& out) {
        // A script should dump once: with two dumps in the output, a part missing from the later
        // one would keep its entry from the earlier one.
        std::map<std::string, nlohmann::json> widgets;
        std::istringstream lines(out);
        std::string line;
        while (std::getline(lines, line)) {
            if (line.empty()) continue;
            // Parsing throws on text that is not JSON, so a stray message on the standard output
            // fails the test.
            auto widget = nlohmann::json::parse(line);
            widgets[widget["name"].get<std::string>()] = widget;
        }
        return widgets;
    }

    static Rect RectOf(const nlohmann::json& widget) {
        return {widget["x"].get<float>(), widget["y"].get<float>(), widget["w"].get<float>(), widget["h"].get<float>()};
    }

    std::filesystem::path work;
};

TEST_F(EndToEndTest, FirstLaunchShowsDayOneAndQuitLeavesTheNewGameState) {
    const auto result = Headless("# a first launch\nwidgets\nwait 2\nquit\n");
    ASSERT_EQ(result.status, 0) << result.err;

    // The dump comes before the script's first wait, while the curtain still shows the day.
    const auto widgets = WidgetsByName(result.out);
    ASSERT_TRUE(widgets.contains("FadeTransition.text")) << result.out;
    EXPECT_EQ(widgets.at("FadeTransition.text")["text"], "Day 1");
    EXPECT_EQ(widgets.at("Header.dayText")["text"], "Day\n1");
    EXPECT_EQ(widgets.at("Header.goldText")["text"], "1000");

    const auto prefs = nlohmann::json::parse(ReadWhole(work / "data" / "preferences.json"));
    EXPECT_EQ(prefs["PREF_FirstPlay"], -1);
    EXPECT_EQ(prefs["PREF_WarningFire"], 1);
    EXPECT_FLOAT_EQ(prefs["PREF_BgmPref"].get<float>(), 0.75f);

    // Not const: the parts that start-up changes are checked one by one and put back to their
    // defaults, so that the single comparison at the end covers all the other fields.
    GameData saved = FileDataHandler::ReadSaveText(ReadWhole(work / "data" / "data.game"), SCRAMBLE_SAVE_BY_DEFAULT);
    // The first day's seven cards were dealt when the curtain lifted; the rest is the new game.
    const auto deck = saved.paperDecisionData;
    ASSERT_TRUE(deck.has_value());
    EXPECT_EQ(deck->size(), 7u);
    saved.paperDecisionData = GameData().paperDecisionData;
    // The guild starts at level 1 with its first three objectives, on the panel.
    const auto guild = saved.guildData;
    ASSERT_TRUE(guild.has_value());
    EXPECT_EQ(guild->Level, 1);
    EXPECT_EQ(guild->ObjectiveInfos.size(), 3u);
    EXPECT_TRUE(widgets.contains("Objective.text"));
    saved.guildData.reset();
    // Started past the tutorial (--skip-tutorial); the rest is the new game.
    saved.tutorialComplete = false;
    EXPECT_EQ(saved, GameData());
}

TEST_F(EndToEndTest, TheEndOfTheScriptQuitsWithTheFinalSave) {
    const auto result = Headless("frames 3\n");
    ASSERT_EQ(result.status, 0) << result.err;
    EXPECT_TRUE(std::filesystem::exists(work / "data" / "data.game"));
}

TEST_F(EndToEndTest, ScriptErrorsStopWithStatusTwoAndAClearMessage) {
    struct Case {
        const char* script;
        const char* message;
    };
    const Case cases[] = {
        {"wait 1\nwiat 2\nquit\n", "Script line 2: Unknown command \"wiat\""},
        {"wait 1\n\n# fine so far\nframes many\n", "Script line 4: \"frames\" needs a whole number"},
        {"wait 2\ntap Header.noSuchPart\n", "Script line 2: No screen part is named \"Header.noSuchPart\""},
        {"wait 2\ntap SettingsPopup.closeButton\n", "Script line 2: The screen part \"SettingsPopup.closeButton\" is hidden"},
        {"wait 1\nuntil SettingsPopup.closeButton 2\n",
         "Script line 2: The screen part \"SettingsPopup.closeButton\" was not shown within 2 seconds"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.script);
        const auto result = Headless(c.script);
        EXPECT_EQ(result.status, 2);
        EXPECT_NE(result.err.find(c.message), std::string::npos) << result.err;
    }
}

TEST_F(EndToEndTest, AMissingScriptOrBadOptionIsRefused) {
    auto result = RunGuildhall({"--headless", "--content-dir", GUILDHALL_CONTENT_DIR, "--script", (work / "none.txt").string()}, work);
    EXPECT_EQ(result.status, 2);
    EXPECT_NE(result.err.find("cannot be read"), std::string::npos) << result.err;

    result = RunGuildhall({"--headless", "--frame-dt", "-1"}, work);
    EXPECT_EQ(result.status, 2);

    result = RunGuildhall({"--script", "x.txt"}, work);  // a script needs --headless
    EXPECT_EQ(result.status, 2);

    // A folder that is not there, and a name too long to be looked at, in every mode.
    for (const auto& content : {work / "nowhere", work / std::string(300, 'c')}) {
        for (const std::string mode : {"--headless", "--autoplay"}) {
            std::vector<std::string> args{mode, "--content-dir", content.string()};
            // The mode takes a number of its own, which must directly follow it: the list becomes
            // --autoplay 1 --content-dir FOLDER.
            if (mode == "--autoplay") args.insert(args.begin() + 1, "1");
            result = RunGuildhall(args, work);
            // Status 1, not 2: the options are well formed, but the game cannot start with them.
            EXPECT_EQ(result.status, 1) << mode << " " << result.err;
            EXPECT_NE(result.err.find("content folder was not found"), std::string::npos) << result.err;
        }
    }
}

TEST_F(EndToEndTest, TheSameSeedAndScriptGiveTheSameSaveAndScreenshots) {
    const std::string script =
        "wait 0.3\nshot a.png\nwait 2.2\nswipe left\nwait 0.8\nswipe left\nwait 0.8\n"
        "tap MainScreen.settingsButton\nwait 0.5\nshot b.png\nquit\n";
    std::vector<std::string> saves, shotsA, shotsB;
    for (const char* run : {"one", "two"}) {
        // Separate data folders make both runs first launches; in a shared one the second would
        // carry on from the first one's save.
        const auto dataDir = work / run;
        std::filesystem::create_directories(dataDir);
        const auto result = Headless(script, {}, dataDir);
        ASSERT_EQ(result.status, 0) << result.err;
        saves.push_back(ReadWhole(dataDir / "data.game"));
        // Both runs write their screenshots to the same names in the work folder, so they are read
        // before the next run replaces them.
        shotsA.push_back(ReadWhole(work / "a.png"));
        shotsB.push_back(ReadWhole(work / "b.png"));
    }
    EXPECT_FALSE(saves[0].empty());
    EXPECT_EQ(saves[0], saves[1]);
    EXPECT_FALSE(shotsA[0].empty());
    // Compared inside EXPECT_TRUE because EXPECT_EQ would print the raw bytes of both pictures on
    // a failure.
    EXPECT_TRUE(shotsA[0] == shotsA[1]) << "the curtain screenshots differ";
    EXPECT_TRUE(shotsB[0] == shotsB[1]) << "the settings screenshots differ";
}

TEST_F(EndToEndTest, TheMainScreenScreenshotHasItsHeaderBackgroundAndParchmentPanel) {
    const auto result = Headless(
        "wait 2\nshot main.png\ntap MainScreen.settingsButton\nwait 0.5\nshot settings.png\nwidgets\nquit\n",
        {"--width", "540", "--height", "960"});
    ASSERT_EQ(result.status, 0) << result.err;
    // Dumped once the settings are open, so this one dump holds the areas of both the header and
    // the popup.
    const auto widgets = WidgetsByName(result.out);

    PngPicture main(work / "main.png");
    ASSERT_TRUE(main.Ok());
    EXPECT_EQ(main.Width(), 540);
    EXPECT_EQ(main.Height(), 960);

    // The header strip across the top differs from the hall below it.
    const Rect header = RectOf(widgets.at("Header.panel"));
    EXPECT_GT(header.h, 50.0f);
    EXPECT_LT(header.y, 10.0f);
    // A band across the full width, 300 pixels high, starting 40 pixels below the header to stay
    // clear of its edge.
    const Rect hall{0.0f, header.Bottom() + 40.0f, 540.0f, 300.0f};
    EXPECT_GT(PngPicture::Distance(main.Average(header), main.Average(hall)), 20);
    // The wooden background is drawn, not a flat fill.
    EXPECT_GT(main.DistinctColours(hall), 16);
    // The day and gold are written on the strip: light text on the wood.
    const Rect gold = RectOf(widgets.at("Header.goldText"));
    // The letters cover little of their box, so 2% of its pixels near the text colour is enough.
    EXPECT_GT(main.ShareNear(gold, Style::TextOnWood, 60), 0.02);

    // The settings panel is parchment.
    PngPicture settings(work / "settings.png");
    ASSERT_TRUE(settings.Ok());
    const Rect panel = RectOf(widgets.at("SettingsPopup.panel"));
    EXPECT_GT(panel.w, 200.0f);
    EXPECT_GT(settings.ShareNear(panel, Style::Parchment, 60), 0.4);
    // Behind the open popup the hall is dimmed.
    const Color lit = main.Average(hall);
    const Color dimmed = settings.Average(hall);
    // The sum of three channels must fall by more than 60, an average of 20 for each channel.
    EXPECT_LT(dimmed.r + dimmed.g + dimmed.b, lit.r + lit.g + lit.b - 60);
}

TEST_F(EndToEndTest, WithoutADisplayTheWindowSaysSoInOneLine) {
    // SDL fails to start its video when this variable names an unknown driver, so the test also
    // works on a machine that has a display.
    const auto result = RunGuildhall({"--data-dir", (work / "data").string(), "--content-dir", GUILDHALL_CONTENT_DIR},
                                     work, {{"SDL_VIDEODRIVER", "no-such-display"}});
    EXPECT_NE(result.status, 0);
    // Searching backwards from position 0 can only match at the very start, which makes this a
    // prefix check.
    EXPECT_EQ(result.err.rfind("Guildhall could not open a window (", 0), 0u) << result.err;
    EXPECT_NE(result.err.find("To run without a display use: guildhall --headless --script FILE\n"), std::string::npos);
    // The hint above ends with a line break; as the only one, it puts the reason and the hint on
    // the same line.
    EXPECT_EQ(std::count(result.err.begin(), result.err.end(), '\n'), 1) << result.err;
    // A window that fails to open must not leave a new game's save behind.
    EXPECT_FALSE(std::filesystem::exists(work / "data" / "data.game"));
}
