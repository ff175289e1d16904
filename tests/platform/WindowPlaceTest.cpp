/*
 * Checks that a window's place and the full-screen choice survive a relaunch, and that unusable
 * stored values are turned down. Each test works in its own temporary directory, and a launch is
 * played by building a new Preferences on that directory, so the files there are all that one
 * launch hands to the next. Places are judged against two displays of different heights, which
 * shows that the answer depends on which display holds the window's top.
 */
#include "platform/WindowPlace.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <climits>
#include <filesystem>
#include <fstream>
#include <string>

#include "platform/Preferences.h"

namespace fs = std::filesystem;

namespace {
class WindowPlaceTest : public ::testing::Test {
protected:
    void SetUp() override {
        // The process id and the test's name keep tests running side by side out of each other's
        // directory; clearing it first drops what an interrupted run with the same id left.
        dir = fs::temp_directory_path() / ("guildhall-window-place-" + std::to_string(::getpid()) + "-" +
                                           ::testing::UnitTest::GetInstance()->current_test_info()->name());
        fs::remove_all(dir);
        fs::create_directories(dir);
    }
    void TearDown() override { fs::remove_all(dir); }
    // The temporary stream closes at the end of the statement, so the whole text is in the file
    // before a Preferences is built. An existing file is replaced, not added to.
    void WriteFile(const std::string& text) const { std::ofstream(dir / Preferences::FILE_NAME, std::ios::binary) << text; }

    fs::path dir;
};

// A laptop's screen with a taller one to its right, their tops level.
const std::vector<DisplayArea> TWO_DISPLAYS{{0, 0, 1920, 1080}, {1920, 0, 1200, 1920}};
}  // namespace

// The cases pin both limits from each side. With y = 1080 - 47, 47 rows remain above the first
// display's foot and the place is dropped; with 48 it is kept. The displays end at 1920 + 1200 =
// 3120, so x = 3120 - 100 leaves 100 columns and fails, while 128 pass.
TEST_F(WindowPlaceTest, APlaceIsKeptAcrossLaunchesOnlyWhereSomeDisplayShowsIt) {
    const struct {
        const char* what;
        WindowPlace place;
        bool kept;
    } cases[] = {
        {"the default, on the first display", {690, 60, 540, 960}, true},
        {"on the taller display, too tall for the first", {2000, 0, 1080, 1900}, true},
        {"across both displays, its top on the first", {1700, 100, 540, 960}, true},
        {"the smallest window", {0, 0, SMALLEST_WINDOW_WIDTH, SMALLEST_WINDOW_HEIGHT}, true},
        {"its top too near a display's foot to take hold of", {100, 1080 - 47, 540, 960}, false},
        {"its top just high enough to take hold of", {100, 1080 - 48, 540, 960}, true},
        {"narrower than the smallest", {100, 100, SMALLEST_WINDOW_WIDTH - 1, 960}, false},
        {"shorter than the smallest", {100, 100, 540, SMALLEST_WINDOW_HEIGHT - 1}, false},
        {"no size at all", {100, 100, 0, 0}, false},
        {"a negative size", {100, 100, -540, -960}, false},
        {"larger than any display", {0, 0, 4000, 3000}, false},
        {"taller than the display its top is on", {0, 0, 540, 1200}, false},
        {"left of every display", {-5000, 100, 540, 960}, false},
        {"its top above every display", {100, -200, 540, 960}, false},
        {"below every display", {100, 5000, 540, 960}, false},
        {"hanging off the right, too little of its top left on it", {3120 - 100, 100, 540, 960}, false},
        {"hanging off the right, enough of its top on it", {3120 - 128, 100, 540, 960}, true},
        {"the largest numbers an int holds", {INT_MAX, INT_MAX, INT_MAX, INT_MAX}, false},
        {"the smallest numbers an int holds", {INT_MIN, INT_MIN, 540, 960}, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        {
            // The inner scope ends the writing object's life before the reading one is built, as
            // between two launches.
            Preferences prefs(dir);
            RememberWindowPlace(prefs, c.place);
        }
        const Preferences again(dir);
        const auto remembered = RememberedWindowPlace(again, TWO_DISPLAYS);
        EXPECT_EQ(remembered.has_value(), c.kept);
        // A failed EXPECT does not stop the test, so the optional is checked again before it is
        // dereferenced.
        if (c.kept && remembered) {
            EXPECT_EQ(*remembered, c.place);
        }
        // The same verdict is asked for without storage between, which tells a fault in the
        // judging from one in the saving.
        EXPECT_EQ(DisplaysShow(c.place, TWO_DISPLAYS), c.kept);
        // With no display at all, nothing is shown.
        EXPECT_FALSE(RememberedWindowPlace(again, {}).has_value());
    }
}

TEST_F(WindowPlaceTest, AStoredPlaceThatIsIncompleteOrNoWholeNumberFallsBackToTheDefault) {
    const struct {
        const char* what;
        const char* file;
        bool kept;
    } cases[] = {
        {"all four", R"({"PREF_WindowX": 10, "PREF_WindowY": 20, "PREF_WindowWidth": 540, "PREF_WindowHeight": 960})", true},
        {"no height", R"({"PREF_WindowX": 10, "PREF_WindowY": 20, "PREF_WindowWidth": 540})", false},
        {"none", R"({})", false},
        {"a fraction", R"({"PREF_WindowX": 10.5, "PREF_WindowY": 20, "PREF_WindowWidth": 540, "PREF_WindowHeight": 960})", false},
        {"a text", R"({"PREF_WindowX": "10", "PREF_WindowY": 20, "PREF_WindowWidth": 540, "PREF_WindowHeight": 960})", false},
        {"a damaged file", R"({"PREF_WindowX": 10, )", false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        // Emptying the directory keeps one case's files from answering for the next, which matters
        // most for the damaged file.
        fs::remove_all(dir);
        fs::create_directories(dir);
        WriteFile(c.file);
        const Preferences prefs(dir);
        const auto remembered = RememberedWindowPlace(prefs, TWO_DISPLAYS);
        EXPECT_EQ(remembered.has_value(), c.kept);
        if (remembered) {
            // The parentheses keep the macro from splitting its arguments at the commas inside the
            // braces.
            EXPECT_EQ(*remembered, (WindowPlace{10, 20, 540, 960}));
        }
    }
}

TEST_F(WindowPlaceTest, TheFullScreenSettingIsOnOnlyWhenItSaysSo) {
    {
        Preferences prefs(dir);
        EXPECT_FALSE(FullScreenSetting(prefs)) << "a window to begin with";
        SetFullScreenSetting(prefs, true);
        EXPECT_TRUE(FullScreenSetting(prefs));
    }
    EXPECT_TRUE(FullScreenSetting(Preferences(dir))) << "kept across launches";
    // Whole numbers other than 1, and even 1.0, read as off.
    for (const char* file : {R"({"PREF_FullScreen": 2})", R"({"PREF_FullScreen": 1.0})", R"({"PREF_FullScreen": -1})"}) {
        SCOPED_TRACE(file);
        WriteFile(file);
        EXPECT_FALSE(FullScreenSetting(Preferences(dir)));
    }
}
