#include <gtest/gtest.h>

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <map>
#include <sstream>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "ChildProcess.h"
#include "core/DataPersistenceManager.h"
#include "core/FileDataHandler.h"
#include "core/GameData.h"
#include "core/LoadUtility.h"
#include "day/DayEndPopup.h"
#include "records/DayEndData.h"
#include "records/PaperDecision.h"
#include "records/RecordJson.h"
#include "requests/RequestDataManager.h"

// A player's progress survives leaving the game in every way a player or a phone leaves it:
// closing the window, losing the focus, being sent to the background and then killed, and a
// second copy of the game opened on the same guild. The real executable, as a player runs it.
namespace {

namespace fs = std::filesystem;

class ProgressKeptTest : public ::testing::Test {
protected:
    void SetUp() override {
        const auto* info = ::testing::UnitTest::GetInstance()->current_test_info();
        work = fs::temp_directory_path() / ("guildhall-kept-" + std::to_string(::getpid()) + "-" + info->name());
        fs::remove_all(work);
        fs::create_directories(work);
    }
    void TearDown() override { fs::remove_all(work); }

    fs::path Data() const { return work / "data"; }

    std::vector<std::string> HeadlessArguments(const std::string& script) const {
        const auto file = work / "script.txt";
        std::ofstream(file) << script;
        return {"--headless", "--data-dir", Data().string(), "--content-dir", GUILDHALL_CONTENT_DIR,
                "--seed", "31", "--script", file.string()};
    }
    ChildResult Headless(const std::string& script) const { return RunGuildhall(HeadlessArguments(script), work); }

    GameData Saved() const {
        return FileDataHandler::ReadSaveText(ReadWhole(Data() / "data.game"), SCRAMBLE_SAVE_BY_DEFAULT);
    }

    // Every shown label's text by name, the last of a name winning (it is drawn on top: the
    // front card over the one behind it).
    static std::map<std::string, std::string> LabelTexts(const std::string& out) {
        std::map<std::string, std::string> texts;
        std::istringstream lines(out);
        std::string line;
        while (std::getline(lines, line)) {
            if (line.empty()) continue;
            const auto widget = nlohmann::json::parse(line);
            if (widget["kind"] == "label") texts[widget["name"].get<std::string>()] = widget["text"].get<std::string>();
        }
        return texts;
    }

    fs::path work;
};

// The player's own path: a first launch on an empty folder, the tutorial played through (by
// the simulated player, with a player's touches) into the second day, a few cards, the window
// closed.
TEST_F(ProgressKeptTest, ARelaunchFromAnEmptyFolderResumesTheRunWhereItWasLeft) {
    const auto tutorial = RunGuildhall({"--autoplay", "1", "--seed", "31", "--data-dir", Data().string(),
                                        "--content-dir", GUILDHALL_CONTENT_DIR},
                                       work);
    ASSERT_EQ(tutorial.status, 0) << tutorial.err;
    ASSERT_TRUE(Saved().tutorialComplete);
    // Each card's reply has been said in full before the player leaves.
    const auto first = Headless("wait 2.5\nswipe left\nwait 0.8\nswipe right\nwait 0.8\nswipe left\nwait 6\n"
                                "widgets\nquit\n");
    ASSERT_EQ(first.status, 0) << first.err;
    const GameData left = Saved();
    ASSERT_TRUE(left.paperDecisionData.has_value());
    const std::size_t remaining = left.paperDecisionData->size();
    ASSERT_LT(remaining, 7u) << "no card was decided";

    const auto second = Headless("wait 6\nwidgets\nquit\n");
    ASSERT_EQ(second.status, 0) << second.err;
    // The same day, gold, roster and deck: nothing was reset or dealt again.
    EXPECT_TRUE(Saved() == left) << "the relaunch changed the saved run";

    auto before = LabelTexts(first.out);
    auto after = LabelTexts(second.out);
    for (const char* name : {"Header.dayText", "Header.goldText", "PaperDecisionManager.remainingText"}) {
        EXPECT_EQ(after[name], before[name]) << name;
    }
    EXPECT_EQ(after["PaperDecisionManager.remainingText"], std::to_string(remaining));
    // The front card is the one the player left on top.
    for (const auto& [name, text] : before) {
        if (name.starts_with("Header.") || name.starts_with("PaperDecisionManager.") || name.starts_with("MainScreen.") ||
            name.starts_with("ToastMessage.") || name.starts_with("RequestReplyToast.") ||
            name.starts_with("FadeTransition.")) {
            continue;
        }
        EXPECT_EQ(after[name], text) << name;
    }
}

// The last card of day 2 decided, then the evening left during the count-down of the fee.
class InterruptedEveningTest : public ProgressKeptTest {
protected:
    static constexpr int DAY = 2;
    static constexpr int GOLD = 500;

    void PrepareLastCard() const {
        fs::remove_all(Data());
        fs::create_directories(Data());
        GameData evening;
        evening.tutorialComplete = true;
        evening.day = DAY;
        evening.gold = GOLD;
        evening.dayEndData = DayEndData{};
        RequestData request;
        request.UnitDataId = RequestDataManager::ASSISTANT_ID;
        request.Text = "The ledgers can wait until tomorrow.";
        request.AcceptMessage = "Thank you!";
        request.RejectMessage = "As you wish.";
        evening.paperDecisionData = std::vector<PaperDecision>{request};
        ASSERT_TRUE(FileDataHandler(Data(), "data.game", SCRAMBLE_SAVE_BY_DEFAULT).Save(evening));
    }
};

TEST_F(InterruptedEveningTest, TheFeeIsChargedOnceHoweverTheEveningIsLeft) {
    const int fee = DayEndPopup::GuildFeeForDay(DAY);
    struct Moment {
        const char* when;
        double afterSwipe;  // seconds from the last card's release
        bool stamped;
    };
    // The reply is said, the bill comes down, the fee is counted off (from about 3 s) and the
    // bill is stamped (from about 4.7 s); the night follows a second later.
    const Moment moments[] = {{"while the fee is counted off", 3.6, false}, {"once the bill is stamped", 5.0, true}};
    struct Leaving {
        const char* how;
        const char* lines;
        bool killed;
        // Killed with no notice, the game may lose its last decision (its save may still be
        // on the writer thread's way to the disk), never half of it.
        bool mayLoseLastDecision;
    };
    const Leaving ways[] = {
        {"the window closed", "quit\n", false, false},
        {"focus lost, then killed", "focus-lost\nkill\n", true, false},
        {"sent to the background, then killed", "background\nkill\n", true, false},
        {"killed", "kill\n", true, true},
    };
    for (const auto& moment : moments) {
        for (const auto& way : ways) {
            SCOPED_TRACE(std::string(way.how) + " " + moment.when);
            PrepareLastCard();
            const auto left = Headless("wait 2.5\nswipe left\nwait " + std::to_string(moment.afterSwipe) +
                                       "\nwidgets\n" + way.lines);
            EXPECT_EQ(left.status, way.killed ? -1 : 0) << left.err;
            auto shown = LabelTexts(left.out);
            ASSERT_TRUE(shown.contains("DayEndPopup.amountText")) << "the bill is not on the table";
            const int owed = std::stoi(shown["DayEndPopup.amountText"]);
            if (moment.stamped) {
                EXPECT_EQ(owed, 0);
                EXPECT_EQ(shown["Header.goldText"], std::to_string(GOLD - fee));
            } else {
                EXPECT_GT(owed, 0);
                EXPECT_LT(owed, fee);
            }

            // The next launch settles the evening, once, and the night follows.
            const auto resumed = Headless("wait 8\nquit\n");
            ASSERT_EQ(resumed.status, 0) << resumed.err;
            const GameData saved = Saved();
            if (way.mayLoseLastDecision && saved.day == DAY) {
                // The last card is on the table again, and nothing of the evening was charged.
                EXPECT_EQ(saved.gold, GOLD);
                const auto deck = saved.paperDecisionData;
                EXPECT_TRUE(deck && deck->size() == 1u) << (deck ? deck->size() : 0u);
                continue;
            }
            EXPECT_EQ(saved.day, DAY + 1);
            EXPECT_EQ(saved.gold, GOLD - fee);
        }
    }
}

// A game run with a pipe for its script, so that it stays open while the test goes on.
class OpenGame {
public:
    explicit OpenGame(const std::vector<std::string>& arguments) {
        int in[2];
        int out[2];
        if (::pipe(in) != 0 || ::pipe(out) != 0) return;
        std::vector<std::string> words{GUILDHALL_EXE};
        words.insert(words.end(), arguments.begin(), arguments.end());
        std::vector<char*> argv;
        for (auto& word : words) argv.push_back(word.data());
        argv.push_back(nullptr);
        pid_ = ::fork();
        if (pid_ == 0) {
            ::dup2(in[0], STDIN_FILENO);
            ::dup2(out[1], STDOUT_FILENO);
            const int null = ::open("/dev/null", O_WRONLY);
            ::dup2(null, STDERR_FILENO);
            ::close(in[1]);
            ::close(out[0]);
            ::execv(argv[0], argv.data());
            ::_exit(127);
        }
        ::close(in[0]);
        ::close(out[1]);
        script_ = in[1];
        output_ = out[0];
    }
    ~OpenGame() { Finish(); }

    // Sends script lines and waits (up to 30 s) for the output they give, read until the game
    // has been quiet for a moment.
    bool Answered(const std::string& lines) {
        if (::write(script_, lines.data(), lines.size()) != static_cast<ssize_t>(lines.size())) return false;
        bool answered = false;
        for (int wait = 30000;; wait = 300) {
            pollfd ready{output_, POLLIN, 0};
            char buffer[4096];
            if (::poll(&ready, 1, wait) != 1 || ::read(output_, buffer, sizeof buffer) <= 0) return answered;
            answered = true;
        }
    }
    // Ends the script; the game quits. Gives its exit status.
    int Finish() {
        if (pid_ <= 0) return -1;
        ::close(script_);
        char buffer[4096];
        while (::read(output_, buffer, sizeof buffer) > 0) {
        }
        ::close(output_);
        int status = 0;
        ::waitpid(pid_, &status, 0);
        pid_ = -1;
        return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    }

private:
    pid_t pid_ = -1;
    int script_ = -1;
    int output_ = -1;
};

TEST_F(ProgressKeptTest, ASecondGameOnTheSameGuildSaysSoInOneLineAndLeavesTheFirstAlone) {
    // Past the tutorial, so that its left swipe decides a card of the regular deck.
    OpenGame first({"--headless", "--data-dir", Data().string(), "--content-dir", GUILDHALL_CONTENT_DIR, "--seed", "3",
                    "--skip-tutorial", "--script", "-"});
    ASSERT_TRUE(first.Answered("wait 2.5\nwidgets\n")) << "the first game did not start";
    const std::string before = ReadWhole(Data() / "data.game");

    struct Case {
        const char* where;
        std::vector<std::string> arguments;
        std::vector<std::pair<std::string, std::string>> environment;
    };
    const Case cases[] = {
        {"headless", HeadlessArguments("wait 2.5\nswipe left\nwait 1\nquit\n"), {}},
        {"in a window",
         {"--data-dir", Data().string(), "--content-dir", GUILDHALL_CONTENT_DIR, "--bench-first-frame"},
         // The offscreen video driver's own libraries leave allocations behind at exit, which
         // the leak checker of a sanitizer build would add to the one line asked for.
         {{"SDL_VIDEODRIVER", "offscreen"}, {"SDL_AUDIODRIVER", "dummy"}, {"ASAN_OPTIONS", "detect_leaks=0"}}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.where);
        const ChildResult second = RunGuildhall(c.arguments, work, c.environment);
        EXPECT_EQ(second.status, 1);
        EXPECT_NE(second.err.find("already open in another Guildhall"), std::string::npos) << second.err;
        EXPECT_EQ(std::count(second.err.begin(), second.err.end(), '\n'), 1) << second.err;
        EXPECT_TRUE(ReadWhole(Data() / "data.game") == before) << "the second game wrote the save";
    }

    // The first game plays on and saves; once it has gone, the guild opens again.
    EXPECT_TRUE(first.Answered("swipe left\nwait 1\nwidgets\n"));
    EXPECT_EQ(first.Finish(), 0);
    EXPECT_FALSE(ReadWhole(Data() / "data.game") == before) << "the first game's decision was not saved";
    const ChildResult again = Headless("wait 1\nquit\n");
    EXPECT_EQ(again.status, 0) << again.err;
}

} // namespace
