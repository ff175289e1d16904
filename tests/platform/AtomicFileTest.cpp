#include "platform/AtomicFile.h"

#include <gtest/gtest.h>

#include <filesystem>

namespace fs = std::filesystem;

class AtomicFileTest : public ::testing::Test {
protected:
    void SetUp() override {
        dir = fs::temp_directory_path() / ("guildhall-atomic-" + std::to_string(::getpid()) + "-" +
                                           ::testing::UnitTest::GetInstance()->current_test_info()->name());
        fs::remove_all(dir);
    }
    void TearDown() override { fs::remove_all(dir); }
    fs::path dir;
};

TEST_F(AtomicFileTest, CreatesMissingFoldersAndReplacesWholeFileLeavingNoTemporaries) {
    const auto file = dir / "nested" / "data.game";
    WriteFileAtomically(file, "first version, quite long");
    WriteFileAtomically(file, "second");
    EXPECT_EQ(ReadWholeFile(file), "second");
    int entries = 0;
    for ([[maybe_unused]] const auto& e : fs::directory_iterator(file.parent_path())) ++entries;
    EXPECT_EQ(entries, 1);
}

TEST_F(AtomicFileTest, FailureLeavesOldFileUntouched) {
    const auto file = dir / "data.game";
    WriteFileAtomically(file, "old");
    fs::create_directories(dir / "blocker");
    // Renaming a file over a non-empty folder fails: the write must report it and keep "old".
    fs::create_directories(dir / "blocker" / "inside");
    EXPECT_THROW(WriteFileAtomically(dir / "blocker", "new"), std::runtime_error);
    EXPECT_EQ(ReadWholeFile(file), "old");
    EXPECT_THROW(ReadWholeFile(dir / "missing"), std::runtime_error);
}
