#include <gtest/gtest.h>

#include <fcntl.h>
#include <sys/stat.h>
#include <sys/sysmacros.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <map>
#include <set>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "ChildProcess.h"
#include "app/Game.h"
#include "app/HeadlessDriver.h"
#include "app/Recorder.h"
#include "app/Recording.h"
#include "app/Replay.h"
#include "core/DataPersistenceManager.h"
#include "core/FileDataHandler.h"
#include "core/GameData.h"
#include "platform/Input.h"
#include "platform/Log.h"
#include "platform/Node.h"
#include "platform/Preferences.h"
#include "platform/Scene.h"
#include "platform/Time.h"
#include "platform/headless/HeadlessBackend.h"
#include "ui/SettingsPopup.h"

namespace {
namespace fs = std::filesystem;

// The headless screen with a window's uneven frame times: every step from the list in turn,
// the longest as long as the window lets a frame be. Optionally the window is resized (or the
// phone turned) from a given frame on.
class UnevenSteps : public Backend {
public:
    explicit UnevenSteps(std::vector<float> steps, long long resizeAt = 0, std::pair<int, int> resized = {})
        : steps_(std::move(steps)), resizeAt_(resizeAt), resized_(resized), inner_(CreateHeadlessBackend({})) {}
    void PollEvents(Scene& scene) override {
        inner_->PollEvents(scene);
        if (Resized()) scene.SetScreenSize(resized_.first, resized_.second);
    }
    float NextFrameDelta() override { return steps_[next_++ % steps_.size()]; }
    int ScreenWidth() const override { return Resized() ? resized_.first : inner_->ScreenWidth(); }
    int ScreenHeight() const override { return Resized() ? resized_.second : inner_->ScreenHeight(); }
    void RenderFrame(const Scene& scene) override { inner_->RenderFrame(scene); }
    void SaveScreenshot(const Scene& scene, const fs::path& file) override { inner_->SaveScreenshot(scene, file); }
    bool QuitRequested() const override { return false; }
    Audio& GetAudio() override { return inner_->GetAudio(); }

private:
    bool Resized() const { return resizeAt_ > 0 && static_cast<long long>(next_) >= resizeAt_; }
    std::vector<float> steps_;
    long long resizeAt_;
    std::pair<int, int> resized_;
    std::size_t next_ = 0;
    std::unique_ptr<Backend> inner_;
};

// Stands between the game and its recorder: after every frame it keeps what the save file
// holds and, every `shotsEvery` frames, the screen as a replay's --shots-every would draw it.
class Witness : public FrameObserver {
public:
    Witness(Game& game, Recorder& recorder, long long shotsEvery, fs::path shots)
        : game_(game), recorder_(recorder), shotsEvery_(shotsEvery), shots_(std::move(shots)) {
        game.Observe(this);
    }
    void FrameBegun(const Game& game) override { recorder_.FrameBegun(game); }
    void FrameEnded(const Game& game) override {
        recorder_.FrameEnded(game);
        // The frame's save is handed to the writer thread: on disk once it is done.
        DataPersistenceManager::WaitUntilWritten();
        saves.push_back(ReadWhole(game.DataDir() / "data.game"));
        const long long frame = Time::FrameCount();
        if (shotsEvery_ > 0 && frame % shotsEvery_ == 0) {
            char name[32];
            std::snprintf(name, sizeof name, "frame-%06lld.png", frame);
            game_.GetBackend().SaveScreenshot(game_.GetScene(), shots_ / name);
        }
    }
    void Quitted(const Game& game) override { recorder_.Quitted(game); }

    std::vector<std::string> saves;  // after frame 1, 2, ...

private:
    Game& game_;
    Recorder& recorder_;
    long long shotsEvery_;
    fs::path shots_;
};

class ReplayTest : public ::testing::Test {
protected:
    static constexpr std::uint64_t SEED = 77;

    void SetUp() override {
        const auto* info = ::testing::UnitTest::GetInstance()->current_test_info();
        work = fs::temp_directory_path() / ("guildhall-replay-" + std::to_string(::getpid()) + "-" + info->name());
        fs::remove_all(work);
        fs::create_directories(work / "played");
        // The sessions here play regular days: the guild has just come through the tutorial
        // (which records and replays as any other play, but hides the settings these use).
        GameData pastTheTutorial;
        pastTheTutorial.tutorialComplete = true;
        ASSERT_TRUE(FileDataHandler(work / "played", "data.game", SCRAMBLE_SAVE_BY_DEFAULT).Save(pastTheTutorial));
    }
    void TearDown() override { fs::remove_all(work); }

    // A player's first minutes, from an empty folder: the opening, a hire, a refusal, the
    // settings opened and closed with the back key, then another launch with a decision.
    // Recorded in-process with uneven steps; returns what the save held after every frame
    // of the first session.
    std::vector<std::string> PlayAndRecord(const fs::path& recording, long long shotsEvery = 0) {
        std::vector<std::string> saves;
        {
            SessionStart start = ReadSessionStart(work / "played");
            Game game(GameOptions{work / "played", GUILDHALL_CONTENT_DIR, SEED,
                                  std::make_unique<UnevenSteps>(std::vector<float>{0.0161f, 0.0172f, 0.0333f, 0.0087f, 0.1f, 0.0166f})});
            auto recorder = StartRecording(game, std::move(start), SEED, recording);
            fs::create_directories(work / "shots");
            Witness witness(game, *recorder, shotsEvery, work / "shots");
            HeadlessDriver driver(game);
            driver.Wait(3);
            driver.Swipe(1);
            driver.Wait(1.2);
            driver.Swipe(-1);
            driver.Wait(1.2);
            driver.Tap("MainScreen.settingsButton");
            driver.Wait(0.5);
            // The back key closes the settings.
            driver.Back();
            driver.Wait(1);
            driver.Swipe(1);
            driver.Wait(1.2);
            driver.Quit();
            saves = witness.saves;
        }
        return saves;
    }

    int Replay(const fs::path& recording, const fs::path& dataDir, long long shotsEvery = 0) {
        ReplayOptions options;
        options.recording = recording;
        options.dataDir = dataDir;
        options.contentDir = GUILDHALL_CONTENT_DIR;
        options.shotsEvery = shotsEvery;
        options.shotsDir = work / "replayed-shots";
        replayOut.str("");
        replayErr.str("");
        return RunReplay(options, replayOut, replayErr);
    }

    // The recording's lines, each with its line break.
    static std::vector<std::string> Lines(const std::string& text) {
        std::vector<std::string> lines;
        std::istringstream in(text);
        std::string line;
        while (std::getline(in, line)) lines.push_back(line + "\n");
        return lines;
    }

    fs::path work;
    std::ostringstream replayOut;
    std::ostringstream replayErr;
};

// Whether the child has ended (it is not reaped: EndWith still gets its status).
bool Ended(pid_t pid) {
    siginfo_t info{};
    return ::waitid(P_PID, static_cast<id_t>(pid), &info, WEXITED | WNOHANG | WNOWAIT) != 0 || info.si_pid == pid;
}

// Waits for as long as the child runs until `done` holds: false when the child ended first. A
// game that hangs is stopped by the test's own time limit.
template <class Done>
bool WhileRunning(pid_t pid, Done&& done) {
    for (;;) {
        if (done()) return true;
        if (Ended(pid)) return done();
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
}

std::size_t LineCount(const fs::path& file) {
    const std::string text = ReadWhole(file);
    return static_cast<std::size_t>(std::count(text.begin(), text.end(), '\n'));
}

// The fingerprint of the last save a recording's frames handed to the writer ("= H" at the end
// of a frame line); empty before the first.
std::string LastSavedFingerprint(const std::string& recording) {
    std::string last;
    std::istringstream lines(recording);
    for (std::string line; std::getline(lines, line);) {
        if (!line.starts_with("f ")) continue;
        if (const auto at = line.rfind(" = "); at != std::string::npos) last = line.substr(at + 3);
    }
    return last;
}

// The exit status after `signal`; -1 when it did not exit by itself.
int EndWith(pid_t pid, int signal) {
    ::kill(pid, signal);
    int status = 0;
    ::waitpid(pid, &status, 0);
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

std::map<std::string, std::string> Pictures(const fs::path& folder) {
    std::map<std::string, std::string> pictures;
    for (const auto& entry : fs::directory_iterator(folder)) pictures[entry.path().filename().string()] = ReadWhole(entry.path());
    return pictures;
}
} // namespace

TEST_F(ReplayTest, UnevenFramesReplayToTheSameSaveAndTheSameScreens) {
    const fs::path recording = work / "session.rec";
    constexpr long long EVERY = 40;
    const auto saves = PlayAndRecord(recording, EVERY);
    ASSERT_FALSE(saves.empty());

    ASSERT_EQ(Replay(recording, work / "replayed", EVERY), 0) << replayErr.str();
    EXPECT_EQ(ReadWhole(work / "replayed" / "data.game"), ReadWhole(work / "played" / "data.game"));
    EXPECT_EQ(ReadWhole(work / "replayed" / "preferences.json"), ReadWhole(work / "played" / "preferences.json"));

    const auto played = Pictures(work / "shots");
    const auto replayed = Pictures(work / "replayed-shots");
    ASSERT_GE(played.size(), 5u);
    EXPECT_EQ(replayed.size(), played.size());
    std::set<std::string> distinct;
    for (const auto& [name, bytes] : played) {
        distinct.insert(bytes);
        EXPECT_TRUE(replayed.contains(name) && replayed.at(name) == bytes) << name << " differs in the replay";
    }
    EXPECT_GE(distinct.size(), 3u) << "the screens changed during the session";

    // The next launch starts from the save the first one left: its recording carries that save
    // and replays from it. The window is made wider early on, so the cards lie elsewhere.
    const fs::path second = work / "second.rec";
    {
        SessionStart start = ReadSessionStart(work / "played");
        Game game(GameOptions{work / "played", GUILDHALL_CONTENT_DIR, SEED + 1,
                              std::make_unique<UnevenSteps>(std::vector<float>{0.016f, 0.02f}, 30, std::pair{2160, 1920})});
        auto recorder = StartRecording(game, std::move(start), SEED + 1, second);
        HeadlessDriver driver(game);
        driver.Wait(3);
        driver.Swipe(-1);
        driver.Wait(1.5);
        driver.Swipe(1);
        driver.Wait(1.5);
        driver.Quit();
    }
    EXPECT_NE(ReadWhole(second).find("\nfile data.game "), std::string::npos);
    EXPECT_NE(ReadWhole(second).find(" s 2160 1920"), std::string::npos);
    ASSERT_EQ(Replay(second, work / "second-replayed"), 0) << replayErr.str();
    EXPECT_EQ(ReadWhole(work / "second-replayed" / "data.game"), ReadWhole(work / "played" / "data.game"));
}

TEST_F(ReplayTest, ASkippedTutorialReplaysToTheSameSecondMorning) {
    // A brand-new guild: the tutorial's first card, its skip confirmed, the first day's bill and
    // the boar hunt's return, all as the player tapped them.
    fs::remove_all(work / "played");
    fs::create_directories(work / "played");
    const fs::path recording = work / "skip.rec";
    {
        SessionStart start = ReadSessionStart(work / "played");
        Game game(GameOptions{work / "played", GUILDHALL_CONTENT_DIR, SEED,
                              std::make_unique<UnevenSteps>(std::vector<float>{0.0161f, 0.0333f, 0.0087f, 0.0166f})});
        auto recorder = StartRecording(game, std::move(start), SEED, recording);
        HeadlessDriver driver(game);
        driver.Wait(2);
        driver.Tap("Tutorial.skipButton");
        driver.Wait(0.5);
        driver.Tap("Tutorial.skipConfirmButton");
        driver.Until("QuestCompleteChecker.continueButton", 20.0);
        driver.Tap("QuestCompleteChecker.continueButton");
        driver.Wait(3);
        driver.Quit();
    }
    const GameData played = FileDataHandler(work / "played", "data.game", SCRAMBLE_SAVE_BY_DEFAULT).Load().value();
    EXPECT_TRUE(played.tutorialComplete);
    EXPECT_EQ(played.day, 2);
    ASSERT_EQ(Replay(recording, work / "replayed"), 0) << replayErr.str();
    EXPECT_EQ(ReadWhole(work / "replayed" / "data.game"), ReadWhole(work / "played" / "data.game"));
}

TEST_F(ReplayTest, ASessionPlayedWithTheKeysReplaysToTheSameSave) {
    const fs::path recording = work / "keys.rec";
    {
        SessionStart start = ReadSessionStart(work / "played");
        Game game(GameOptions{work / "played", GUILDHALL_CONTENT_DIR, SEED,
                              std::make_unique<UnevenSteps>(std::vector<float>{0.0161f, 0.0333f, 0.0087f, 0.0166f})});
        auto recorder = StartRecording(game, std::move(start), SEED, recording);
        HeadlessDriver driver(game);
        driver.Wait(3);
        driver.Key("right");
        driver.Wait(1.2);
        driver.Key("a");
        driver.Wait(1.2);
        // The settings by Tab and Enter; a setting switched there; Escape closes them.
        for (int i = 0; i < 40 && !(Input::Focused() && Input::Focused()->Name() == "MainScreen.settingsButton"); ++i) {
            driver.Key("tab");
        }
        driver.Key("enter");
        driver.Wait(0.5);
        for (int i = 0; i < 40 && !(Input::Focused() && Input::Focused()->Name() == "SettingsPopup.fastToggle"); ++i) {
            driver.Key("shift-tab");
        }
        driver.Key("space");
        driver.Key("escape");
        driver.Wait(1);
        driver.Key("d");
        driver.Key("f11");
        driver.Wait(1.2);
        driver.Quit();
    }
    const std::string text = ReadWhole(recording);
    for (const char* key : {" k right", " k left", " k tab", " k enter", " k tab-back", " b", " k full-screen"}) {
        EXPECT_NE(text.find(key), std::string::npos) << key;
    }
    ASSERT_EQ(Replay(recording, work / "replayed"), 0) << replayErr.str();
    EXPECT_EQ(ReadWhole(work / "replayed" / "data.game"), ReadWhole(work / "played" / "data.game"));
    EXPECT_EQ(ReadWhole(work / "replayed" / "preferences.json"), ReadWhole(work / "played" / "preferences.json"));
    EXPECT_NE(ReadWhole(work / "played" / "preferences.json").find("Fast"), std::string::npos)
        << "the setting switched by the keys was kept";
    EXPECT_NE(ReadWhole(work / "played" / "preferences.json").find("\"PREF_FullScreen\": 1"), std::string::npos);
}

TEST_F(ReplayTest, ARecordingCutOffMidFrameReplaysUpToItsLastWholeFrame) {
    const fs::path recording = work / "session.rec";
    const auto saves = PlayAndRecord(recording);
    const auto lines = Lines(ReadWhole(recording));
    constexpr std::size_t HEADER = 7;
    ASSERT_EQ(lines.size(), HEADER + saves.size() + 1) << "a line per frame and the quit";

    // Cut in the middle of frames that saved (their save must not count), of an idle frame,
    // and of the quit line.
    std::vector<std::size_t> cuts;  // the frame (1-based) whose line is cut
    for (std::size_t frame = 2; frame <= saves.size() && cuts.size() < 2; ++frame) {
        if (lines[HEADER + frame - 1].find(" = ") != std::string::npos) cuts.push_back(frame);
    }
    ASSERT_EQ(cuts.size(), 2u) << "the session saved at least twice";
    cuts.push_back(cuts.back() + 5);
    cuts.push_back(saves.size() + 1);  // the quit line
    for (const std::size_t cutFrame : cuts) {
        std::string cut;
        for (std::size_t i = 0; i < HEADER + cutFrame - 1; ++i) cut += lines[i];
        const std::string& half = lines[HEADER + cutFrame - 1];
        cut += half.substr(0, half.size() / 2);
        const fs::path file = work / ("cut-" + std::to_string(cutFrame) + ".rec");
        std::ofstream(file, std::ios::binary) << cut;

        const fs::path dataDir = work / ("replayed-" + std::to_string(cutFrame));
        ASSERT_EQ(Replay(file, dataDir), 0) << replayErr.str();
        EXPECT_EQ(ReadWhole(dataDir / "data.game"), saves[cutFrame - 2]) << "cut in frame " << cutFrame;
        EXPECT_NE(replayErr.str().find("cut off in frame " + std::to_string(cutFrame)), std::string::npos)
            << replayErr.str();
    }
}

TEST_F(ReplayTest, ARecordingFromABuildThatPlaysDifferentlyStopsWhereItDiverges) {
    const fs::path recording = work / "session.rec";
    const auto saves = PlayAndRecord(recording);
    auto lines = Lines(ReadWhole(recording));
    std::size_t frame = 0;  // the second frame that saved
    for (std::size_t i = 7, seen = 0; i < lines.size() && frame == 0; ++i) {
        if (lines[i].find(" = ") != std::string::npos && ++seen == 2) frame = i - 6;
    }
    ASSERT_GT(frame, 0u);
    struct Case {
        std::string name;
        std::string game;  // the version the recording names
        bool otherRules;   // the recorded save differs from what this build saves
        int status;
        std::vector<std::string> says;
    };
    const std::vector<Case> cases{
        {"same build, other rules", "0.1.0", true, REPLAY_DIVERGED,
         {"differs from the recording at frame " + std::to_string(frame), "rules or content have changed"}},
        {"older build, other rules", "0.0.9", true, REPLAY_DIVERGED,
         {"made with Guildhall 0.0.9", "differs from the recording at frame " + std::to_string(frame)}},
        {"older build, same rules", "0.0.9", false, 0, {"made with Guildhall 0.0.9"}},
    };
    for (const Case& c : cases) {
        auto changed = lines;
        changed[1] = "game " + c.game + "\n";
        std::string& saved = changed[6 + frame];
        if (c.otherRules) saved.replace(saved.size() - 17, 16, "0123456789abcdef");
        std::string text;
        for (const auto& line : changed) text += line;
        const fs::path file = work / (c.name + ".rec");
        std::ofstream(file, std::ios::binary) << text;

        const fs::path dataDir = work / c.name;
        EXPECT_EQ(Replay(file, dataDir), c.status) << c.name << ": " << replayErr.str();
        for (const auto& words : c.says) EXPECT_NE(replayErr.str().find(words), std::string::npos) << c.name << ": " << replayErr.str();
        // A replay that diverged holds the state of the frame where it stopped.
        const std::string expected = c.otherRules ? saves[frame - 1] : ReadWhole(work / "played" / "data.game");
        EXPECT_EQ(ReadWhole(dataDir / "data.game"), expected) << c.name;
    }
}

// The real executable: what a player sends, and what a developer runs.
TEST_F(ReplayTest, RefusedRecordingsAndFoldersChangeNoFile) {
    const fs::path recording = work / "session.rec";
    PlayAndRecord(recording);
    const std::string text = ReadWhole(recording);
    const auto lines = Lines(text);
    const auto join = [&](std::size_t from, const std::string& with, std::size_t skip) {
        std::string out;
        for (std::size_t i = 0; i < lines.size(); ++i) out += i == from ? with : i == skip ? "" : lines[i];
        return out;
    };
    // A later launch's recording embeds a save: make one on the state a replay leaves.
    ASSERT_EQ(Replay(recording, work / "first"), 0);
    const fs::path second = work / "second.rec";
    {
        SessionStart start = ReadSessionStart(work / "first");
        Game game(GameOptions{work / "first", GUILDHALL_CONTENT_DIR, SEED, CreateHeadlessBackend({})});
        auto recorder = StartRecording(game, std::move(start), SEED, second);
        HeadlessDriver(game).Wait(1);
    }
    std::string secondText = ReadWhole(second);
    const auto gold = secondText.find("\"gold\": ");
    ASSERT_NE(gold, std::string::npos);
    secondText[gold + 8] = secondText[gold + 8] == '9' ? '8' : '9';

    struct Case {
        std::string name;
        std::string text;
        std::string says;
    };
    const std::vector<Case> cases{
        {"tampered save", secondText, "has been changed since it was recorded"},
        {"garbage line", join(40, "\x7f\x45LF garbage\n", 99999), "Line 41 of the recording is not a frame"},
        {"half a frame", join(30, "f 0.01 d 12\n", 99999), "Line 31"},
        {"not a recording", "#!/bin/sh\nrm -rf /\n", "not a Guildhall recording"},
    };
    for (const Case& c : cases) {
        const fs::path file = work / (c.name + ".rec");
        std::ofstream(file, std::ios::binary) << c.text;
        const fs::path dataDir = work / ("into-" + c.name);
        const ChildResult result = RunGuildhall({"--replay", file.string(), "--data-dir", dataDir.string(), "--content-dir",
                                                 GUILDHALL_CONTENT_DIR, "--shots-every", "10", "--shots",
                                                 (work / ("shots-" + c.name)).string()},
                                                work);
        EXPECT_EQ(result.status, 2) << c.name << ": " << result.err;
        EXPECT_NE(result.err.find(c.says), std::string::npos) << c.name << ": " << result.err;
        EXPECT_NE(result.err.find("Nothing was changed"), std::string::npos) << c.name << ": " << result.err;
        EXPECT_FALSE(fs::exists(dataDir)) << c.name;
        EXPECT_FALSE(fs::exists(work / ("shots-" + c.name))) << c.name;
    }

    // A folder that holds a game already is never overwritten by a replay.
    const std::string before = ReadWhole(work / "played" / "data.game");
    const std::string prefsBefore = ReadWhole(work / "played" / "preferences.json");
    const ChildResult into = RunGuildhall({"--replay", recording.string(), "--data-dir", (work / "played").string(),
                                           "--content-dir", GUILDHALL_CONTENT_DIR},
                                          work);
    EXPECT_EQ(into.status, 2) << into.err;
    EXPECT_NE(into.err.find("already holds data.game"), std::string::npos) << into.err;
    EXPECT_EQ(ReadWhole(work / "played" / "data.game"), before);
    EXPECT_EQ(ReadWhole(work / "played" / "preferences.json"), prefsBefore);

    // A replay whose game cannot start (its content is missing) takes its starting files away again.
    fs::create_directories(work / "no content");
    fs::create_directories(work / "empty");
    const ChildResult unstarted = RunGuildhall({"--replay", second.string(), "--data-dir", (work / "empty").string(),
                                                "--content-dir", (work / "no content").string()},
                                               work);
    EXPECT_EQ(unstarted.status, 1) << unstarted.err;
    EXPECT_NE(unstarted.err.find("could not start"), std::string::npos) << unstarted.err;
    EXPECT_TRUE(fs::is_empty(work / "empty"));
}

TEST_F(ReplayTest, RecordThisSessionRecordsFromTheStartUntilSwitchedOff) {
    const fs::path recordings = work / "played" / "recordings";
    std::vector<std::string> saves;
    {
        SessionStart start = ReadSessionStart(work / "played");
        Game game(GameOptions{work / "played", GUILDHALL_CONTENT_DIR, SEED, CreateHeadlessBackend({})});
        Recorder recorder(game, std::move(start), SEED, true);
        recorder.FollowSetting(recordings);
        HeadlessDriver driver(game);
        driver.Wait(3);
        driver.Swipe(1);
        driver.Wait(1.2);
        EXPECT_FALSE(fs::exists(recordings)) << "off until the player switches it on";

        driver.Tap("MainScreen.settingsButton");
        driver.Wait(0.5);
        driver.Tap("SettingsPopup.recordToggle");
        EXPECT_EQ(Preferences::current->GetInt(SettingsPopup::PREF_RecordSession), 1);
        ASSERT_TRUE(recorder.IsWriting());
        driver.Tap("SettingsPopup.closeButton");
        driver.Wait(0.5);
        driver.Swipe(-1);
        driver.Wait(1.2);
        DataPersistenceManager::WaitUntilWritten();
        saves.push_back(ReadWhole(work / "played" / "data.game"));

        // Switched off: the file ends here and replays up to here.
        driver.Tap("MainScreen.settingsButton");
        driver.Wait(0.5);
        driver.Tap("SettingsPopup.recordToggle");
        EXPECT_FALSE(recorder.IsWriting());
        driver.Tap("SettingsPopup.closeButton");
        driver.Wait(0.5);
        driver.Swipe(-1);
        driver.Wait(1.2);
        driver.Quit();
    }
    std::vector<fs::path> files;
    for (const auto& entry : fs::directory_iterator(recordings)) files.push_back(entry.path());
    ASSERT_EQ(files.size(), 1u);
    const std::string text = ReadWhole(files.front());
    // From the session's start: the starting save (the guild just past the tutorial) is in it.
    ASSERT_NE(text.find("file data.game "), std::string::npos);
    EXPECT_EQ(text.find("file data.game -"), std::string::npos);
    EXPECT_EQ(text.find("\nquit "), std::string::npos);

    ASSERT_EQ(Replay(files.front(), work / "replayed"), 0) << replayErr.str();
    EXPECT_EQ(ReadWhole(work / "replayed" / "data.game"), saves.front()) << "both swipes and nothing after the switch";
    EXPECT_NE(ReadWhole(work / "replayed" / "data.game"), ReadWhole(work / "played" / "data.game"));

    // Switched on again at the next launch, the next session is recorded beside it; of many
    // old recordings only the newest stay.
    for (int day = 10; day < 40; ++day) std::ofstream(recordings / ("session-200001" + std::to_string(day) + "-120000.rec")) << "old";
    {
        SessionStart start = ReadSessionStart(work / "played");
        Game game(GameOptions{work / "played", GUILDHALL_CONTENT_DIR, SEED, CreateHeadlessBackend({})});
        Preferences::current->SetInt(SettingsPopup::PREF_RecordSession, 1);
        Recorder recorder(game, std::move(start), SEED, true);
        recorder.FollowSetting(recordings);
        EXPECT_TRUE(recorder.IsWriting());
        EXPECT_NE(recorder.File(), files.front()) << "an earlier recording is never overwritten";
    }
    std::vector<std::string> kept;
    for (const auto& entry : fs::directory_iterator(recordings)) kept.push_back(entry.path().filename().string());
    std::sort(kept.begin(), kept.end());
    ASSERT_EQ(kept.size(), Recorder::KEPT_RECORDINGS);
    EXPECT_EQ(kept.front(), "session-20000122-120000.rec") << "the twelve oldest went, for the new one";
    EXPECT_TRUE(fs::exists(files.front())) << "the session recorded a moment ago stays";
}

// The setting records into the data folder's own recordings folder only: one that is a link
// to elsewhere is not used, and nothing is made or removed where it points.
TEST_F(ReplayTest, RecordThisSessionNeverRecordsThroughALinkOutOfTheDataFolder) {
    const fs::path elsewhere = work / "elsewhere";
    fs::create_directories(elsewhere);
    // Old recordings of someone else's, more than the setting keeps.
    for (std::size_t i = 0; i < Recorder::KEPT_RECORDINGS + 2; ++i) {
        std::ofstream(elsewhere / ("session-2000010" + std::to_string(i % 10) + "-12000" + std::to_string(i / 10) + ".rec")) << i;
    }
    fs::create_symlink(elsewhere, work / "played" / "recordings");
    const auto before = std::distance(fs::directory_iterator(elsewhere), fs::directory_iterator());
    SessionStart start = ReadSessionStart(work / "played");
    Game game(GameOptions{work / "played", GUILDHALL_CONTENT_DIR, SEED, CreateHeadlessBackend({})});
    Preferences::current->SetInt(SettingsPopup::PREF_RecordSession, 1);
    Recorder recorder(game, std::move(start), SEED, true);
    ScopedLogCapture log;
    recorder.FollowSetting(work / "played" / "recordings");
    EXPECT_FALSE(recorder.IsWriting());
    EXPECT_EQ(log.Count("This session cannot be recorded"), 1);
    HeadlessDriver(game).Wait(1);
    EXPECT_EQ(log.Count("This session cannot be recorded"), 1) << "said once, not every frame";
    EXPECT_EQ(std::distance(fs::directory_iterator(elsewhere), fs::directory_iterator()), before);
}

// A recording stops growing at the largest size a replay reads: it is closed with a word in
// the log, and replays up to there.
TEST_F(ReplayTest, ARecordingThatReachesTheLargestSizeIsClosedAndReplaysUpToThere) {
    const fs::path recording = work / "long.rec";
    {
        SessionStart start = ReadSessionStart(work / "played");
        Game game(GameOptions{work / "played", GUILDHALL_CONTENT_DIR, SEED, CreateHeadlessBackend({})});
        auto recorder = StartRecording(game, std::move(start), SEED, recording);
        const std::size_t most = fs::file_size(recording) + 600;
        recorder->LimitFileBytes(most);
        ScopedLogCapture log;
        HeadlessDriver driver(game);
        driver.Wait(3);
        EXPECT_FALSE(recorder->IsWriting());
        EXPECT_EQ(log.Count("has grown as long as a replay can read"), 1);
        EXPECT_LE(fs::file_size(recording), most);
        driver.Quit();
    }
    ASSERT_EQ(Replay(recording, work / "replayed"), 0) << replayErr.str();
    EXPECT_NE(replayOut.str().find("replayed"), std::string::npos) << replayOut.str();
    EXPECT_EQ(replayErr.str().find("cut off"), std::string::npos) << "only whole frames: " << replayErr.str();
}

TEST_F(ReplayTest, AKilledSessionReplaysToTheSaveItLeft) {
    std::ofstream(work / "script.txt") << "wait 3\nswipe right\nwait 1.2\nswipe left\nwait 1.2\nwait 3600\nquit\n";
    const fs::path recording = work / "killed.rec";
    const pid_t pid = StartGuildhall({"--headless", "--seed", "5", "--data-dir", (work / "played").string(), "--content-dir",
                              GUILDHALL_CONTENT_DIR, "--record", recording.string(), "--script",
                              (work / "script.txt").string()},
                             work);
    // Killed in the long wait after the decisions, where nothing is saved any more, once the
    // last save the recording names is on disk.
    const fs::path saveFile = work / "played" / "data.game";
    ASSERT_TRUE(WhileRunning(pid, [&] {
        if (LineCount(recording) < 20000) return false;
        const std::string last = LastSavedFingerprint(ReadWhole(recording));
        return !last.empty() && fs::exists(saveFile) && FingerprintText(Fingerprint(ReadWhole(saveFile))) == last;
    })) << ReadWhole(work / "child.err");
    ASSERT_EQ(EndWith(pid, SIGKILL), -1) << "the session was still running when it was killed";

    const std::string text = ReadWhole(recording);
    EXPECT_EQ(text.find("\nquit "), std::string::npos);
    const ChildResult replay = RunGuildhall({"--replay", recording.string(), "--data-dir", (work / "replayed").string(),
                                             "--content-dir", GUILDHALL_CONTENT_DIR},
                                            work);
    ASSERT_EQ(replay.status, 0) << replay.err;
    EXPECT_NE(replay.out.find("the save matches the recording"), std::string::npos) << replay.out;
    EXPECT_EQ(ReadWhole(work / "replayed" / "data.game"), ReadWhole(work / "played" / "data.game"));
}

// The window on SDL's invisible "dummy" display, ended as a desktop ends it (SIGTERM is the
// window's close): recorded by --record, or by the setting stored from an earlier session.
TEST_F(ReplayTest, TheWindowRecordsItsSessionForAReplay) {
    const std::vector<std::pair<std::string, std::string>> display{{"SDL_VIDEODRIVER", "dummy"}, {"SDL_AUDIODRIVER", "dummy"}};
    struct Case {
        std::string name;
        bool fromSetting;
    };
    for (const Case& c : {Case{"asked on the command line", false}, Case{"the stored setting", true}}) {
        const fs::path dataDir = work / ("window " + c.name);
        fs::create_directories(dataDir);
        if (c.fromSetting) Preferences(dataDir).SetInt(SettingsPopup::PREF_RecordSession, 1);
        std::vector<std::string> arguments{"--data-dir", dataDir.string(), "--content-dir", GUILDHALL_CONTENT_DIR, "--seed", "3"};
        fs::path recording = work / (c.name + ".rec");
        if (!c.fromSetting) {
            arguments.push_back("--record");
            arguments.push_back(recording.string());
        }
        const pid_t pid = StartGuildhall(arguments, work, display);
        if (c.fromSetting) {
            const auto folder = dataDir / "recordings";
            if (WhileRunning(pid, [&] { return fs::exists(folder) && !fs::is_empty(folder); })) {
                recording = fs::directory_iterator(folder)->path();
            }
        }
        const bool ran = WhileRunning(pid, [&] { return LineCount(recording) >= 7 + 60; });
        const int status = EndWith(pid, SIGTERM);
        const std::string err = ReadWhole(work / "child.err");
        if (!ran && err.find("could not open a window") != std::string::npos) GTEST_SKIP() << err;
        ASSERT_TRUE(ran) << c.name << ": " << err;
        ASSERT_EQ(status, 0) << c.name << ": " << err;
        EXPECT_NE(ReadWhole(recording).find("\nquit "), std::string::npos) << "closed, not killed";

        const fs::path replayed = work / ("replayed " + c.name);
        ASSERT_EQ(Replay(recording, replayed), 0) << c.name << ": " << replayErr.str();
        EXPECT_EQ(ReadWhole(replayed / "data.game"), ReadWhole(dataDir / "data.game")) << c.name;
    }
}

// Days of the simulated player (hires, requests, parties sent on quests, evenings, nights)
// replay to the very save they left: a guard that every part of the game keeps replays exact.
TEST_F(ReplayTest, TheSimulatedPlayersDaysReplayToTheSameSave) {
    const fs::path recording = work / "autoplay.rec";
    const ChildResult played = RunGuildhall({"--autoplay", "4", "--seed", "11", "--data-dir", (work / "played").string(),
                                             "--content-dir", GUILDHALL_CONTENT_DIR, "--record", recording.string()},
                                            work, {}, 120.0);
    ASSERT_EQ(played.status, 0) << played.err;
    const ChildResult replayed = RunGuildhall({"--replay", recording.string(), "--data-dir", (work / "replayed").string(),
                                               "--content-dir", GUILDHALL_CONTENT_DIR},
                                              work, {}, 120.0);
    ASSERT_EQ(replayed.status, 0) << replayed.err;
    EXPECT_EQ(ReadWhole(work / "replayed" / "data.game"), ReadWhole(work / "played" / "data.game"));
}

namespace {
// A recording of nothing but a start from the given save: enough for a replay to begin.
std::string HeaderOnlyRecording() {
    Recording recording;
    recording.game = GameVersion();
    recording.seed = 1;
    recording.width = 1080;
    recording.height = 1920;
    recording.startSave = "{}";
    recording.startPreferences = "{}";
    return RecordingHeaderText(recording);
}
} // namespace

// A folder whose save or settings is a link to nowhere already holds a game as far as a replay
// goes: it is refused, and nothing is made where the link points.
TEST_F(ReplayTest, AFolderWithALinkToNowhereIsRefusedAndNothingIsWrittenWhereItPoints) {
    const fs::path recording = work / "start.rec";
    std::ofstream(recording, std::ios::binary) << HeaderOnlyRecording();
    for (const std::string name : {"data.game", "preferences.json"}) {
        SCOPED_TRACE(name);
        const fs::path dataDir = work / ("linked-" + name);
        const fs::path nowhere = work / ("elsewhere-" + name) / "saves" / name;
        fs::create_directories(dataDir);
        fs::create_symlink(nowhere, dataDir / name);
        const ChildResult result = RunGuildhall({"--replay", recording.string(), "--data-dir", dataDir.string(),
                                                 "--content-dir", GUILDHALL_CONTENT_DIR},
                                                work, {}, 60.0);
        EXPECT_EQ(result.status, 2) << result.err;
        EXPECT_NE(result.err.find("already holds " + name), std::string::npos) << result.err;
        EXPECT_FALSE(fs::exists(work / ("elsewhere-" + name)));
        EXPECT_EQ(fs::read_symlink(dataDir / name), nowhere);
        EXPECT_EQ(std::distance(fs::directory_iterator(dataDir), fs::directory_iterator()), 1);
    }
}

// Only a regular file of at most MAX_RECORDING_BYTES is replayed: a pipe, a device, a folder or
// a file larger than any recording is refused at once, before anything is read or made.
TEST_F(ReplayTest, ARecordingThatIsNoRegularFileOrTooLargeIsRefusedAtOnce) {
    const fs::path odd = work / "odd";
    fs::create_directories(odd);
    ASSERT_EQ(::mkfifo((odd / "pipe").c_str(), 0644), 0);
    fs::create_symlink(odd / "pipe", odd / "link-to-pipe");
    // A device of the test's own where the system lets one be made (the real ones are never used).
    const bool device = ::mknod((odd / "zero").c_str(), S_IFCHR | 0666, ::makedev(1, 5)) == 0;
    // A real recording's beginning, then holes up to one byte past the limit: no disk is used.
    std::ofstream(odd / "huge.rec", std::ios::binary) << HeaderOnlyRecording();
    fs::resize_file(odd / "huge.rec", MAX_RECORDING_BYTES + 1);
    struct Case {
        const char* name;
        fs::path file;
        std::string says;
    };
    std::vector<Case> cases{
        {"a pipe", odd / "pipe", "is not a regular file"},
        {"a link to a pipe", odd / "link-to-pipe", "is not a regular file"},
        {"a folder", odd, "is not a regular file"},
        {"a file larger than any recording", odd / "huge.rec", "is larger than " + std::to_string(MAX_RECORDING_BYTES) + " bytes"},
    };
    if (device) cases.push_back({"an endless device", odd / "zero", "is not a regular file"});
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const fs::path dataDir = work / "into";
        const ChildResult result = RunGuildhall({"--replay", c.file.string(), "--data-dir", dataDir.string(),
                                                 "--content-dir", GUILDHALL_CONTENT_DIR},
                                                work, {}, 60.0);
        ASSERT_FALSE(result.timedOut);
        EXPECT_EQ(result.status, 2) << result.err;
        EXPECT_NE(result.err.find("Guildhall cannot replay " + c.file.string() + ": "), std::string::npos) << result.err;
        EXPECT_NE(result.err.find(c.says), std::string::npos) << result.err;
        EXPECT_NE(result.err.find("Nothing was changed"), std::string::npos) << result.err;
        EXPECT_FALSE(fs::exists(dataDir));
    }
    EXPECT_TRUE(fs::is_fifo(odd / "pipe"));
}

// What a session finds in its data folder is read as the game reads it, so that the start of
// a recorded session (every window session) never waits on a pipe nor reads a device without
// end, nor reads through a link out of the folder.
TEST(SessionStartTest, IsReadAsTheGameReadsTheDataFolder) {
    const fs::path dir = fs::temp_directory_path() / ("guildhall-session-start-" + std::to_string(::getpid()));
    fs::remove_all(dir);
    const fs::path data = dir / "data";
    const fs::path elsewhere = dir / "elsewhere";
    struct Case {
        const char* name;
        std::function<void()> make;
        bool refused;
    };
    const Case cases[] = {
        {"nothing there", [] {}, false},
        {"a save", [&] { std::ofstream(data / "data.game") << "{}"; }, false},
        {"a link to a save in the folder", [&] {
             std::ofstream(data / "slot.game") << "{}";
             fs::create_symlink("slot.game", data / "data.game");
         }, false},
        {"a pipe", [&] { ASSERT_EQ(::mkfifo((data / "data.game").c_str(), 0644), 0); }, true},
        {"a link to a pipe elsewhere", [&] {
             ASSERT_EQ(::mkfifo((elsewhere / "pipe").c_str(), 0644), 0);
             fs::create_symlink(elsewhere / "pipe", data / "data.game");
         }, true},
        {"a link to a save elsewhere", [&] {
             std::ofstream(elsewhere / "data.game") << "{}";
             fs::create_symlink(elsewhere / "data.game", data / "data.game");
         }, true},
        {"settings that are a pipe", [&] { ASSERT_EQ(::mkfifo((data / "preferences.json").c_str(), 0644), 0); }, true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        fs::remove_all(dir);
        fs::create_directories(data);
        fs::create_directories(elsewhere);
        c.make();
        if (c.refused) {
            EXPECT_THROW(ReadSessionStart(data), std::runtime_error);
        } else {
            const SessionStart start = ReadSessionStart(data);
            EXPECT_EQ(start.save.has_value(), fs::exists(data / "data.game"));
            if (start.save) {
                EXPECT_EQ(*start.save, "{}");
            }
        }
    }
    fs::remove_all(dir);
}
