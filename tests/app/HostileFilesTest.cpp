#include <gtest/gtest.h>

#include <sys/stat.h>
#include <sys/sysmacros.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <csignal>
#include <filesystem>
#include <fstream>
#include <functional>
#include <map>
#include <string>
#include <thread>
#include <vector>

#include <nlohmann/json.hpp>

#include "ChildProcess.h"
#include "PngPicture.h"
#include "core/DataPersistenceManager.h"
#include "core/FileDataHandler.h"
#include "core/GameLimits.h"
#include "core/LoadUtility.h"
#include "records/PaperDecision.h"

namespace fs = std::filesystem;

// The real executable started on a data folder holding files a player's system or an attacker
// could leave there. Each run has a time limit: a start that hangs fails instead of stalling.
class HostileFilesTest : public ::testing::Test {
protected:
    void SetUp() override {
        const auto* info = ::testing::UnitTest::GetInstance()->current_test_info();
        work = fs::temp_directory_path() / ("guildhall-hostile-" + std::to_string(::getpid()) + "-" + info->name());
        fs::remove_all(work);
        fs::create_directories(work / "data");
    }
    void TearDown() override { fs::remove_all(work); }

    ChildResult Headless(const std::string& script) {
        std::ofstream(work / "script.txt") << script;
        return RunGuildhall({"--headless", "--data-dir", (work / "data").string(), "--content-dir", GUILDHALL_CONTENT_DIR,
                             "--seed", "99", "--script", (work / "script.txt").string()},
                            work, {}, 60.0);
    }

    fs::path Data(const std::string& name) const { return work / "data" / name; }

    fs::path work;
};

TEST_F(HostileFilesTest, PreferencesThatAreAPipeOrALinkToADeviceNeitherHangNorExhaustTheStart) {
    const std::pair<const char*, std::function<void(const fs::path&)>> cases[]{
        {"Pipe", [](const fs::path& p) { ASSERT_EQ(::mkfifo(p.c_str(), 0644), 0); }},
        {"LinkToAnEndlessDevice", [](const fs::path& p) { fs::create_symlink("/dev/zero", p); }},
    };
    for (const auto& [name, make] : cases) {
        SCOPED_TRACE(name);
        fs::remove_all(work / "data");
        fs::create_directories(work / "data");
        make(Data("preferences.json"));

        const auto result = Headless("wait 1\nquit\n");
        ASSERT_FALSE(result.timedOut);
        ASSERT_EQ(result.status, 0) << result.err;
        EXPECT_NE(result.err.find("Damaged preference file"), std::string::npos) << result.err;
        // The thing itself is kept aside, and the settings start afresh in a file of their own.
        EXPECT_TRUE(fs::exists(fs::symlink_status(Data("preferences.json.damaged"))));
        ASSERT_TRUE(fs::is_regular_file(fs::symlink_status(Data("preferences.json"))));
        EXPECT_EQ(nlohmann::json::parse(ReadWhole(Data("preferences.json")))["PREF_FirstPlay"], -1);
    }
}

TEST_F(HostileFilesTest, ARequestOfOneEndlessWordIsShownAndShotWithoutACrash) {
    RequestData request;
    request.UnitDataId = "ASSISTANT";
    request.Text = std::string(120000, 'W');
    request.RequirementType = RequestRequirementType::Gold;
    request.RequirementAmount = 10;
    request.AcceptResultType = RequestRewardType::GoldUp;
    request.AcceptResultAmount = 20;
    GameData data;
    data.tutorialComplete = true;
    data.day = 2;
    data.paperDecisionData = std::vector<PaperDecision>{request, request};
    ASSERT_TRUE(FileDataHandler(work / "data", "data.game", SCRAMBLE_SAVE_BY_DEFAULT).Save(data));

    // Long enough for the card's text to be typed out in full.
    const auto result = Headless("wait 8\nshot word.png\nquit\n");
    ASSERT_FALSE(result.timedOut);
    ASSERT_EQ(result.status, 0) << result.err.substr(0, 2000);
    PngPicture shot(work / "word.png");
    ASSERT_TRUE(shot.Ok());
    EXPECT_EQ(shot.Width(), 1080);

    // The stored text was cut to a sane length, and the original save kept beside it.
    const GameData saved = FileDataHandler::ReadSaveText(ReadWhole(Data("data.game")), SCRAMBLE_SAVE_BY_DEFAULT);
    const auto deck = saved.paperDecisionData;
    ASSERT_TRUE(deck.has_value());
    ASSERT_FALSE(deck->empty());
    EXPECT_EQ(std::get<RequestData>(deck->front()).Text.size(), MAX_STORED_TEXT_BYTES);
    bool kept = false;
    for (const auto& entry : fs::directory_iterator(work / "data")) {
        kept = kept || entry.path().filename().string().starts_with("data.game.repaired-");
    }
    EXPECT_TRUE(kept);
}

namespace {
// Every entry under `folder` with what it holds, to see that nothing there changed.
std::map<std::string, std::string> Contents(const fs::path& folder) {
    std::map<std::string, std::string> contents;
    for (const auto& entry : fs::recursive_directory_iterator(folder)) {
        const auto status = entry.symlink_status();
        std::string& what = contents[entry.path().lexically_relative(folder).string()];
        if (fs::is_symlink(status)) {
            what = "-> " + fs::read_symlink(entry.path()).string();
        } else if (fs::is_regular_file(status)) {
            what = ReadWhole(entry.path());
        } else {
            what = "(" + std::to_string(static_cast<int>(status.type())) + ")";
        }
    }
    return contents;
}
} // namespace

// The save is a link to someone else's file, a pipe, a device or nothing, in another folder:
// the game starts a new guild without waiting on it or reading it without end, keeps the link
// itself aside in the data folder and tells the player its name, and changes nothing outside
// the data folder.
TEST_F(HostileFilesTest, ASaveThatLinksOutOfTheDataFolderIsKeptAsideAsTheLinkAndWhatItPointsToStays) {
    const fs::path elsewhere = work / "elsewhere";
    fs::create_directories(elsewhere);
    std::ofstream(elsewhere / "notes.txt") << "Shopping: bread, candles.\n";
    ASSERT_EQ(::mkfifo((elsewhere / "pipe").c_str(), 0644), 0);
    // A device of the test's own where the system lets one be made (the real ones are never used).
    const bool device = ::mknod((elsewhere / "zero").c_str(), S_IFCHR | 0666, ::makedev(1, 5)) == 0;
    const std::pair<const char*, fs::path> cases[]{
        {"someone's notes", elsewhere / "notes.txt"},
        {"a pipe", elsewhere / "pipe"},
        {"an endless device", device ? elsewhere / "zero" : elsewhere / "pipe"},
        {"nothing", elsewhere / "saves" / "data.game"},
    };
    for (const auto& [name, target] : cases) {
        SCOPED_TRACE(name);
        fs::remove_all(work / "data");
        fs::create_directories(work / "data");
        fs::create_symlink(target, Data("data.game"));
        const auto before = Contents(elsewhere);

        const auto result = Headless("wait 2\nquit\n");
        ASSERT_FALSE(result.timedOut);
        ASSERT_EQ(result.status, 0) << result.err;
        EXPECT_EQ(Contents(elsewhere), before);
        const auto told = result.err.find("The player was told that the damaged save was kept as " +
                                          Data("data.game.unreadable-").string());
        EXPECT_NE(told, std::string::npos) << result.err;
        std::vector<fs::path> kept;
        for (const auto& entry : fs::directory_iterator(work / "data")) {
            if (entry.path().filename().string().starts_with("data.game.unreadable-")) kept.push_back(entry.path());
        }
        ASSERT_EQ(kept.size(), 1u);
        ASSERT_TRUE(fs::is_symlink(fs::symlink_status(kept[0])));
        EXPECT_EQ(fs::read_symlink(kept[0]), target);
        // The new guild is saved in a file of its own.
        ASSERT_TRUE(fs::is_regular_file(fs::symlink_status(Data("data.game"))));
        EXPECT_NO_THROW(FileDataHandler::ReadSaveText(ReadWhole(Data("data.game")), SCRAMBLE_SAVE_BY_DEFAULT));
    }
}

// A lock file that is a folder or a link (to nowhere or not) would let the game run unlocked,
// and a second copy share the guild: the game does not start, says why and what to do, and
// leaves the folder as it was.
TEST_F(HostileFilesTest, ALockFileThatIsAFolderOrALinkStopsTheGameWithAWord) {
    const fs::path elsewhere = work / "elsewhere";
    fs::create_directories(elsewhere);
    const std::pair<const char*, std::function<void(const fs::path&)>> cases[]{
        {"a folder", [](const fs::path& p) { fs::create_directories(p); }},
        {"a link to nowhere", [&](const fs::path& p) { fs::create_symlink(elsewhere / "data.game.lock", p); }},
        {"a link to a file", [&](const fs::path& p) {
             std::ofstream(elsewhere / "lock") << "";
             fs::create_symlink(elsewhere / "lock", p);
         }},
    };
    for (const auto& [name, make] : cases) {
        SCOPED_TRACE(name);
        fs::remove_all(work / "data");
        fs::create_directories(work / "data");
        make(Data("data.game.lock"));
        const auto before = Contents(work / "data");
        const auto elsewhereBefore = Contents(elsewhere);

        const auto result = Headless("wait 1\nquit\n");
        ASSERT_FALSE(result.timedOut);
        EXPECT_EQ(result.status, 1) << result.err;
        EXPECT_NE(result.err.find("Guildhall could not start: The data folder's lock file " + Data("data.game.lock").string()),
                  std::string::npos)
            << result.err;
        EXPECT_NE(result.err.find("remove it and start again"), std::string::npos) << result.err;
        EXPECT_EQ(Contents(work / "data"), before);
        EXPECT_EQ(Contents(elsewhere), elsewhereBefore);
    }
}

// The window reads what it finds in the data folder before the game starts, to record the
// session: a save that links to a pipe elsewhere neither holds the window up nor is read.
TEST_F(HostileFilesTest, TheWindowStartsOnASaveThatLinksToAPipe) {
    fs::create_directories(work / "elsewhere");
    ASSERT_EQ(::mkfifo((work / "elsewhere" / "pipe").c_str(), 0644), 0);
    fs::create_symlink(work / "elsewhere" / "pipe", Data("data.game"));
    const pid_t pid = StartGuildhall({"--data-dir", (work / "data").string(), "--content-dir", GUILDHALL_CONTENT_DIR,
                                      "--seed", "3"},
                                     work, {{"SDL_VIDEODRIVER", "dummy"}, {"SDL_AUDIODRIVER", "dummy"}});
    ASSERT_GT(pid, 0);
    // The new guild's first save is the sign that the game is up.
    bool started = false;
    int status = 0;
    bool ended = false;
    for (int i = 0; i < 6000 && !started && !ended; ++i) {
        started = fs::is_regular_file(fs::symlink_status(Data("data.game")));
        ended = ::waitpid(pid, &status, WNOHANG) == pid;
        if (!started && !ended) std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
    if (!ended) {
        ::kill(pid, SIGTERM);
        ::waitpid(pid, &status, 0);
    }
    const std::string err = ReadWhole(work / "child.err");
    if (!started && err.find("could not open a window") != std::string::npos) GTEST_SKIP() << err;
    ASSERT_TRUE(started) << err;
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << err;
    EXPECT_NE(err.find("This session cannot be recorded"), std::string::npos) << err;
    EXPECT_TRUE(fs::is_fifo(work / "elsewhere" / "pipe"));
}
