/*
 * Exercises the atomic file functions on a real file system: whole replacement, missing folders,
 * failures, permissions, symbolic links and the clearing of stale temporaries. The fixture gives
 * each test a path of its own, wiped before and after. Tests write with WriteFileAtomically, then
 * read back with ReadWholeFile or look at the folder itself, where an extra entry betrays a
 * temporary left behind.
 */
#include "platform/AtomicFile.h"

#include <gtest/gtest.h>

#include <sys/stat.h>

#include <filesystem>
#include <fstream>

namespace fs = std::filesystem;

class AtomicFileTest : public ::testing::Test {
protected:
    void SetUp() override {
        // The process id and test name keep parallel runs and neighbouring tests apart. Only the
        // path is chosen here: the folder does not exist until a test or a write makes it.
        dir = fs::temp_directory_path() / ("guildhall-atomic-" + std::to_string(::getpid()) + "-" +
                                           ::testing::UnitTest::GetInstance()->current_test_info()->name());
        fs::remove_all(dir);
    }
    void TearDown() override { fs::remove_all(dir); }
    fs::path dir;
};

TEST_F(AtomicFileTest, CreatesMissingFoldersAndReplacesWholeFileLeavingNoTemporaries) {
    const auto file = dir / "nested" / "data.game";
    // The first text is the longer one on purpose: overwriting in place without cutting the file
    // would leave "secondversion, quite long".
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

namespace {
mode_t ModeOf(const fs::path& file) {
    struct stat status {};
    ::stat(file.c_str(), &status);
    // Drops the file type bits, so the result compares directly with an octal mode such as 0640.
    return status.st_mode & 07777;
}

// Sets the process's umask for one scope.
struct ScopedUmask {
    // umask returns the mask it replaces, so one call both sets the new one and saves the old.
    explicit ScopedUmask(mode_t mask) : previous(::umask(mask)) {}
    ~ScopedUmask() { ::umask(previous); }
    mode_t previous;
};
} // namespace

TEST_F(AtomicFileTest, AReplacedFileKeepsItsPermissionsAndANewOneFollowsTheUmask) {
    fs::create_directories(dir);
    const auto file = dir / "data.game";
    {
        ScopedUmask mask(027);
        WriteFileAtomically(file, "new");
        // 0666 with the bits of 027 taken away is 0640.
        EXPECT_EQ(ModeOf(file), 0640u);
    }
    // The player made the save private; a later save keeps it so, whatever the umask.
    fs::permissions(file, fs::perms::owner_read | fs::perms::owner_write);
    // With no umask a new file would be open to everyone, so the 0600 below can only come from the
    // file being replaced.
    ScopedUmask open(0);
    WriteFileAtomically(file, "replaced");
    EXPECT_EQ(ModeOf(file), 0600u);
    EXPECT_EQ(ReadWholeFile(file), "replaced");
}

TEST_F(AtomicFileTest, ALinkedFileIsReplacedWhereItLiesAndTheLinkStays) {
    const auto saves = dir / "synced" / "saves";
    fs::create_directories(saves);
    fs::create_directories(dir / "data");
    const auto target = saves / "guild.game";
    WriteFileAtomically(target, "old");
    struct Case {
        const char* what;
        fs::path link;
        fs::path pointsTo;
    };
    // The order matters: the chained link goes through absolute.game, which the first round
    // creates. The relative path is resolved from the link's own folder, data, not from the
    // working directory.
    const Case cases[] = {
        {"an absolute link", dir / "data" / "absolute.game", target},
        {"a relative link", dir / "data" / "relative.game", fs::path("..") / "synced" / "saves" / "guild.game"},
        {"a link to a link", dir / "data" / "chained.game", dir / "data" / "absolute.game"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        fs::create_symlink(c.pointsTo, c.link);
        // Each round writes different text, so the target cannot pass on what an earlier round
        // left there.
        WriteFileAtomically(c.link, c.what);
        // Renaming onto the link's own path would turn it into an ordinary file and leave the
        // target old.
        EXPECT_TRUE(fs::is_symlink(c.link));
        // Compares the files themselves, since the same file may be reached by differently spelled
        // paths.
        EXPECT_TRUE(fs::equivalent(FollowLinks(c.link), target));
        EXPECT_EQ(ReadWholeFile(target), c.what);
    }
    // Nothing is left beside the link or the target.
    int entries = 0;
    for ([[maybe_unused]] const auto& e : fs::directory_iterator(saves)) ++entries;
    EXPECT_EQ(entries, 1);

    // A link to a file not there yet makes that file.
    fs::create_symlink(saves / "later.game", dir / "data" / "later.game");
    WriteFileAtomically(dir / "data" / "later.game", "first");
    EXPECT_EQ(ReadWholeFile(saves / "later.game"), "first");

    // Links that go round in a loop are refused; nothing is written.
    fs::create_symlink(dir / "data" / "b.game", dir / "data" / "a.game");
    // A symbolic link may point at nothing, which is why a.game could be made before b.game.
    fs::create_symlink(dir / "data" / "a.game", dir / "data" / "b.game");
    EXPECT_THROW(WriteFileAtomically(dir / "data" / "a.game", "lost"), std::runtime_error);
}

TEST_F(AtomicFileTest, OnlyTheStaleTemporaryFilesOfThatFileAreRemoved) {
    fs::create_directories(dir / ".data.game.tmp-folder");
    const auto file = dir / "data.game";
    WriteFileAtomically(file, "whole");
    // Only the first two names qualify. The third belongs to another file, the fourth lacks the
    // leading dot and the fifth has nothing after the dash.
    for (const char* name : {".data.game.tmp-4242-1", ".data.game.tmp-Ab12Cd", ".preferences.json.tmp-4242-1",
                             "data.game.tmp-4242-1", ".data.game.tmp-"}) {
        std::ofstream(dir / name) << "torn";
    }
    fs::create_symlink(file, dir / ".data.game.tmp-link");

    const auto removed = RemoveStaleTemporaryFiles(file);
    EXPECT_EQ(removed.size(), 2u);
    EXPECT_FALSE(fs::exists(dir / ".data.game.tmp-4242-1"));
    EXPECT_FALSE(fs::exists(dir / ".data.game.tmp-Ab12Cd"));
    // Other files' temporaries, look-alikes, folders and links stay.
    for (const char* name : {".preferences.json.tmp-4242-1", "data.game.tmp-4242-1", ".data.game.tmp-",
                             ".data.game.tmp-folder", ".data.game.tmp-link", "data.game"}) {
        // symlink_status looks at the link itself, so the check does not depend on what it points
        // to.
        EXPECT_TRUE(fs::exists(fs::symlink_status(dir / name))) << name;
    }
    EXPECT_EQ(ReadWholeFile(file), "whole");
    // A missing folder means nothing to remove, not an error.
    EXPECT_TRUE(RemoveStaleTemporaryFiles(dir / "missing" / "data.game").empty());
}
