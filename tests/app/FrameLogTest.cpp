#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "ChildProcess.h"
#include "core/DataPersistenceManager.h"
#include "core/FileDataHandler.h"

// `--frame-log FILE`: one line per frame of the real executable, so that anyone can check a
// played stretch for frames over their budget and see which frames saved.
namespace {
namespace fs = std::filesystem;

struct FrameLine {
    long long frame = 0;
    double gameCpuMs = -1, drawCpuMs = -1, wallMs = -1;
    std::string written;
};

std::vector<FrameLine> ReadFrameLog(const fs::path& file) {
    std::vector<FrameLine> lines;
    std::ifstream in(file);
    std::string text;
    while (std::getline(in, text)) {
        if (text.starts_with("#")) continue;
        std::istringstream words(text);
        FrameLine line;
        words >> line.frame >> line.gameCpuMs >> line.drawCpuMs >> line.wallMs >> line.written;
        std::string more;
        EXPECT_FALSE(words >> more) << "a line of more than five fields: " << text;
        lines.push_back(line);
    }
    return lines;
}

class FrameLogTest : public ::testing::Test {
protected:
    void SetUp() override {
        work = fs::temp_directory_path() / ("guildhall-framelog-" + std::to_string(::getpid()));
        fs::remove_all(work);
        fs::create_directories(work / "data");
        // A guild past its tutorial: the day's deck is dealt when the curtain lifts.
        GameData guild;
        guild.tutorialComplete = true;
        ASSERT_TRUE(FileDataHandler(work / "data", "data.game", SCRAMBLE_SAVE_BY_DEFAULT).Save(guild));
        std::ofstream(work / "day.txt") << "wait 2.5\nswipe right\nwait 1\nquit\n";
    }
    void TearDown() override { fs::remove_all(work); }

    ChildResult Run(const fs::path& log) const {
        return RunGuildhall({"--headless", "--seed", "5", "--data-dir", (work / "data").string(), "--content-dir",
                             GUILDHALL_CONTENT_DIR, "--script", (work / "day.txt").string(), "--frame-log", log.string()},
                            work, {}, 120.0);
    }

    fs::path work;
};
} // namespace

TEST_F(FrameLogTest, EveryFrameHasOneLineAndTheDecisionsFrameNamesItsSave) {
    const ChildResult result = Run(work / "frames.log");
    ASSERT_EQ(result.status, 0) << result.err;
    const auto lines = ReadFrameLog(work / "frames.log");
    // 2.5 s, a swipe and 1 s at 60 frames a second.
    ASSERT_GE(lines.size(), 200u);
    int saves = 0;
    for (std::size_t i = 0; i < lines.size(); ++i) {
        SCOPED_TRACE("line " + std::to_string(i + 1));
        EXPECT_EQ(lines[i].frame, static_cast<long long>(i + 1)) << "the frames are numbered one by one";
        EXPECT_GE(lines[i].gameCpuMs, 0.0);
        EXPECT_GE(lines[i].drawCpuMs, 0.0);
        EXPECT_GE(lines[i].wallMs, 0.0);
        if (lines[i].written == "-") continue;
        ++saves;
        ASSERT_TRUE(lines[i].written.starts_with("data.game:")) << lines[i].written;
        EXPECT_GT(std::stoll(lines[i].written.substr(10)), 500) << "the size of a whole save";
    }
    // The deal and the decision each save in their frame; the frames in between save nothing.
    EXPECT_GE(saves, 2);
    EXPECT_LT(saves, 20);
}

TEST_F(FrameLogTest, ALogThatCannotBeWrittenStopsTheRunBeforeItStarts) {
    const ChildResult result = Run(work / "no-such-folder" / "frames.log");
    EXPECT_EQ(result.status, 1);
    EXPECT_NE(result.err.find("frames.log cannot be written"), std::string::npos) << result.err;
}
