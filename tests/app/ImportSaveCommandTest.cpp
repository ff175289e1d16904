// `guildhall --import-save FILE` run as a player's shell runs it.
#include <gtest/gtest.h>

#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <map>
#include <string>

#include "ChildProcess.h"
#include "core/FileDataHandler.h"
#include "core/DataPersistenceManager.h"
#include "core/SaveTransfer.h"
#include "platform/FolderLock.h"

namespace fs = std::filesystem;

namespace {

// Each test drives the real program as a child process, so it can judge only the exit status, the
// printed text and the files left in the data folder.
class ImportSaveCommand : public ::testing::Test {
protected:
    void SetUp() override {
        // The process id and the test's name keep tests that run side by side out of each other's
        // folders.
        work = fs::temp_directory_path() /
               ("guildhall-import-" + std::to_string(::getpid()) + "-" +
                ::testing::UnitTest::GetInstance()->current_test_info()->name());
        fs::remove_all(work);
        fs::create_directories(data());
    }
    void TearDown() override { fs::remove_all(work); }

    fs::path data() const { return work / "data"; }
    fs::path Write(const std::string& name, const std::string& bytes) const {
        // The stream is a temporary, closed at the end of this statement, so the bytes are on file
        // before a child process opens the path.
        std::ofstream(work / name, std::ios::binary) << bytes;
        return work / name;
    }
    ChildResult Import(const fs::path& file) const {
        return RunGuildhall({"--import-save", file.string(), "--data-dir", data().string()}, work, {}, 120.0);
    }
    // The data folder's files and their bytes.
    std::map<std::string, std::string> Folder() const {
        std::map<std::string, std::string> files;
        // Names and bytes both go into the map, so comparing two snapshots catches a file added,
        // removed, renamed or changed.
        for (const auto& entry : fs::directory_iterator(data())) files[entry.path().filename().string()] = ReadWhole(entry.path());
        return files;
    }
    // A guild played for a moment by the real game on the data folder.
    void PlayAMoment() const {
        // One card is decided before quitting, which leaves a save of the guild's own for an
        // import to replace or leave alone.
        const auto script = Write("play.txt", "wait 3\nswipe right\nwait 2\nquit\n");
        const auto played = RunGuildhall({"--headless", "--skip-tutorial", "--seed", "11", "--data-dir", data().string(),
                                          "--script", script.string()},
                                         work, {}, 120.0);
        ASSERT_EQ(played.status, 0) << played.err;
    }
    GameData SavedState() const {
        return FileDataHandler::ReadSaveText(ReadWhole(data() / "data.game"), SCRAMBLE_SAVE_BY_DEFAULT);
    }

    fs::path work;
};

// No units are set, hence the "0 adventurers" in the import's message; the day and gold are
// figures the tests look for again.
GameData FarAlongRun() {
    GameData state;
    state.tutorialComplete = true;
    state.day = 14;
    state.gold = 2718;
    return state;
}

} // namespace

TEST_F(ImportSaveCommand, AWholeExportReplacesTheRunKeepsTheOldOneAndSaysSo) {
    PlayAMoment();
    // Must be read before the import, which puts the new run under this same name.
    const std::string before = ReadWhole(data() / "data.game");
    const auto file = Write("far.json", SaveTransfer::MakeExport(FarAlongRun(), {{"PREF_BgmPref", 0.5}}, "0.1.0"));

    const auto result = Import(file);
    ASSERT_EQ(result.status, 0) << result.err;
    EXPECT_NE(result.out.find("Imported the guild in " + file.string() + " (Day 14, 2718 gold, 0 adventurers"),
              std::string::npos)
        << result.out;
    EXPECT_EQ(SavedState(), FarAlongRun());
    // The end of the kept file's name is not fixed here, so it is found by its prefix: exactly one
    // such file, byte for byte the old save, and named in the output so the player can find it.
    int kept = 0;
    for (const auto& [name, bytes] : Folder()) {
        if (!name.starts_with("data.game.replaced-")) continue;
        ++kept;
        EXPECT_EQ(bytes, before);
        EXPECT_NE(result.out.find(name), std::string::npos) << result.out;
    }
    EXPECT_EQ(kept, 1);

    // The next start plays the imported guild.
    const auto script = Write("look.txt", "wait 3\nwidgets\nquit\n");
    // Started without --skip-tutorial, as the imported state already has its tutorial complete.
    const auto next = RunGuildhall({"--headless", "--data-dir", data().string(), "--script", script.string()}, work, {}, 120.0);
    ASSERT_EQ(next.status, 0) << next.err;
    EXPECT_NE(next.out.find(R"("name":"Header.goldText","kind":"label","text":"2718")"), std::string::npos);
}

TEST_F(ImportSaveCommand, AFileThatIsNotAWholeExportExitsTwoAndChangesNothing) {
    PlayAMoment();
    const std::string whole = SaveTransfer::MakeExport(FarAlongRun(), {}, "0.1.0");
    // Nobody writes to this pipe, so a plain open for reading would wait forever; the import has
    // to refuse it by its kind.
    const fs::path fifo = work / "pipe";
    ASSERT_EQ(::mkfifo(fifo.c_str(), 0600), 0);
    const fs::path huge = Write("huge.json", "{");
    // Stretches the one-byte file to a single byte over the limit without writing all of its
    // content.
    fs::resize_file(huge, MAX_EXPORT_FILE_BYTES + 1);
    // The last four cases share one message: a path that is missing, is no regular file or is too
    // large is refused as unreadable. /dev/zero has no end, so reading it whole would never
    // finish.
    const struct {
        const char* what;
        fs::path file;
        const char* message;
    } cases[] = {
        {"truncated", Write("cut.json", whole.substr(0, whole.size() - 40)), SaveTransfer::NOT_WHOLE},
        {"foreign JSON", Write("other.json", R"({"version": 3, "save": "mine"})"), SaveTransfer::NOT_A_SAVE},
        {"the save file itself", data() / "data.game", SaveTransfer::NOT_A_SAVE},
        {"damaged save", Write("bad.json", SaveTransfer::MakeExport(FarAlongRun(), {}, "0.1.0").replace(whole.find("\\\"day\\\": 14"), 13, "\\\"day\\\": []")),
         SaveTransfer::SAVE_DAMAGED},
        {"missing", work / "nowhere.json", SaveTransfer::UNREADABLE},
        {"a device", "/dev/zero", SaveTransfer::UNREADABLE},
        {"a pipe", fifo, SaveTransfer::UNREADABLE},
        {"too large", huge, SaveTransfer::UNREADABLE},
    };
    // One snapshot serves every case, since each must leave the folder as it was. The input files
    // lie in the work folder beside it and so do not count as changes.
    const auto before = Folder();
    for (const auto& c : cases) {
        const auto result = Import(c.file);
        EXPECT_EQ(result.status, 2) << c.what << ": " << result.err;
        EXPECT_NE(result.err.find(c.message), std::string::npos) << c.what << ": " << result.err;
        EXPECT_EQ(Folder(), before) << c.what;
    }
}

TEST_F(ImportSaveCommand, AFolderAGameIsPlayingOnIsLeftAlone) {
    PlayAMoment();
    const auto before = Folder();
    // Held until the test ends, so the import meets a taken lock. The export itself is whole,
    // which leaves the lock as the reason for status 1 rather than the 2 of a bad file.
    FolderLock playing(data() / "data.game.lock");
    const auto result = Import(Write("far.json", SaveTransfer::MakeExport(FarAlongRun(), {}, "0.1.0")));
    EXPECT_EQ(result.status, 1) << result.err;
    EXPECT_EQ(Folder(), before);
}
