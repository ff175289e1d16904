#include <gtest/gtest.h>

#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "ChildProcess.h"
#include "PngPicture.h"
#include "core/DataPersistenceManager.h"
#include "core/FileDataHandler.h"
#include "core/GameLimits.h"
#include "core/LoadUtility.h"
#include "day/PaperDecision.h"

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
    data.paperDecisionData = PaperDecisionsToText({request, request});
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
    const auto deck = ReadStoredPaperDecisions(saved.paperDecisionData);
    ASSERT_TRUE(deck.has_value());
    ASSERT_FALSE(deck->empty());
    EXPECT_EQ(std::get<RequestData>(deck->front()).Text.size(), MAX_STORED_TEXT_BYTES);
    bool kept = false;
    for (const auto& entry : fs::directory_iterator(work / "data")) {
        kept = kept || entry.path().filename().string().starts_with("data.game.repaired-");
    }
    EXPECT_TRUE(kept);
}
