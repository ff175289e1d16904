#include "platform/AtomicFile.h"

#include <gtest/gtest.h>

#include <sys/stat.h>
#include <sys/sysmacros.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <map>
#include <string>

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

namespace {
// Every entry under `folder` with what it holds (a link as where it points, a file as its
// bytes), to see that nothing there changed.
std::map<std::string, std::string> Contents(const fs::path& folder) {
    std::map<std::string, std::string> contents;
    for (const auto& entry : fs::recursive_directory_iterator(folder)) {
        const auto status = entry.symlink_status();
        const std::string name = entry.path().lexically_relative(folder).string();
        if (fs::is_symlink(status)) {
            contents[name] = "-> " + fs::read_symlink(entry.path()).string();
        } else if (fs::is_regular_file(status)) {
            contents[name] = ReadWholeFile(entry.path());
        } else {
            contents[name] = "(not a file)";
        }
    }
    return contents;
}
} // namespace

// A link to a file in the same folder (or below it) is written through: that file is replaced
// where it lies, and the link stays a link.
TEST_F(AtomicFileTest, ALinkedFileInTheFolderIsReplacedWhereItLiesAndTheLinkStays) {
    const auto data = dir / "data";
    const auto saves = data / "saves";
    fs::create_directories(saves);
    const auto target = saves / "guild.game";
    WriteFileAtomically(target, "old");
    struct Case {
        const char* what;
        fs::path link;
        fs::path pointsTo;
    };
    const Case cases[] = {
        {"an absolute link", data / "absolute.game", target},
        {"a relative link", data / "relative.game", fs::path("saves") / "guild.game"},
        {"a link to a link", data / "chained.game", data / "absolute.game"},
        {"a link that goes up and back in", data / "roundabout.game", fs::path("..") / "data" / "saves" / "guild.game"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        fs::create_symlink(c.pointsTo, c.link);
        EXPECT_TRUE(fs::equivalent(FollowLinksInFolder(c.link), target));
        WriteFileAtomically(c.link, c.what);
        EXPECT_TRUE(fs::is_symlink(c.link));
        EXPECT_EQ(ReadWholeFile(target), c.what);
    }
    // Nothing is left beside the link or the target.
    int entries = 0;
    for ([[maybe_unused]] const auto& e : fs::directory_iterator(saves)) ++entries;
    EXPECT_EQ(entries, 1);

    // A link to a file of the folder that is not there yet makes that file.
    fs::create_symlink(saves / "later.game", data / "later.game");
    WriteFileAtomically(data / "later.game", "first");
    EXPECT_EQ(ReadWholeFile(saves / "later.game"), "first");
}

// Nothing outside the folder is ever written by following a link, and nothing that is not a
// regular file is replaced: the write is refused and everything stays as it was.
TEST_F(AtomicFileTest, ALinkOutOfTheFolderOrToSomethingElseThanAFileIsRefusedAndNothingChanges) {
    const auto data = dir / "data";
    const auto elsewhere = dir / "elsewhere";
    fs::create_directories(data);
    fs::create_directories(elsewhere / "saves");
    WriteFileAtomically(elsewhere / "saves" / "notes.txt", "someone's notes");
    ASSERT_EQ(::mkfifo((data / "pipe").c_str(), 0644), 0);
    ASSERT_EQ(::mkfifo((elsewhere / "pipe").c_str(), 0644), 0);
    fs::create_symlink(elsewhere / "saves", data / "linked-folder");
    struct Case {
        const char* what;
        fs::path pointsTo;
        const char* says;
    };
    const Case cases[] = {
        {"an absolute link out", elsewhere / "saves" / "notes.txt", "outside the folder"},
        {"a relative link out", fs::path("..") / "elsewhere" / "saves" / "notes.txt", "outside the folder"},
        {"a link to nowhere out of the folder", elsewhere / "saves" / "new.game", "outside the folder"},
        {"a link through a linked folder", fs::path("linked-folder") / "notes.txt", "outside the folder"},
        {"a link to a link out", data / "out.game", "outside the folder"},
        {"a link to a pipe out of the folder", elsewhere / "pipe", "outside the folder"},
        {"a link to a pipe in the folder", data / "pipe", "not a regular file"},
        {"a link into a folder that is not there", data / "missing" / "new.game", "in a folder that is not there"},
        {"a link to the folder itself", fs::path("."), "not a regular file"},
    };
    fs::create_symlink(elsewhere / "saves" / "notes.txt", data / "out.game");
    const auto before = Contents(elsewhere);
    const auto dataBefore = Contents(data);
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        const auto link = data / "data.game";
        fs::remove(link);
        fs::create_symlink(c.pointsTo, link);
        try {
            WriteFileAtomically(link, "a new save");
            ADD_FAILURE() << "written";
        } catch (const std::runtime_error& refused) {
            EXPECT_NE(std::string(refused.what()).find(c.says), std::string::npos) << refused.what();
        }
        EXPECT_EQ(fs::read_symlink(link), c.pointsTo);
        auto after = Contents(data);
        after.erase("data.game");
        EXPECT_EQ(after, dataBefore);
        EXPECT_EQ(Contents(elsewhere), before);
    }
    EXPECT_FALSE(fs::exists(data / "missing"));
    // A pipe or a folder in the file's very place is refused alike.
    EXPECT_THROW(WriteFileAtomically(data / "pipe", "a new save"), std::runtime_error);
    EXPECT_TRUE(fs::is_fifo(fs::symlink_status(data / "pipe")));

    // Links that go round in a loop are refused; nothing is written.
    fs::create_symlink(data / "b.game", data / "a.game");
    fs::create_symlink(data / "a.game", data / "b.game");
    EXPECT_THROW(WriteFileAtomically(data / "a.game", "lost"), std::runtime_error);
    EXPECT_TRUE(fs::is_symlink(fs::symlink_status(data / "a.game")));
}

// Whatever may stand where a file is read: only a regular file is read, and only up to the
// limit; a pipe or a device is refused at once, without being waited on.
TEST_F(AtomicFileTest, OnlyARegularFileWithinTheLimitIsRead) {
    fs::create_directories(dir);
    WriteFileAtomically(dir / "small", "twelve bytes");
    WriteFileAtomically(dir / "empty", "");
    ASSERT_EQ(::mkfifo((dir / "pipe").c_str(), 0644), 0);
    fs::create_symlink(dir / "small", dir / "link");
    fs::create_symlink(dir / "pipe", dir / "link-to-pipe");
    struct Case {
        const char* name;
        std::size_t limit;
        const char* gives;  // null: refused, saying `says`
        const char* says;
    };
    const Case cases[] = {
        {"small", 12, "twelve bytes", nullptr},
        {"small", 1u << 30, "twelve bytes", nullptr},
        {"empty", 0, "", nullptr},
        {"link", 100, "twelve bytes", nullptr},
        {"small", 11, nullptr, "larger than 11 bytes"},
        {"pipe", 100, nullptr, "not a regular file"},
        {"link-to-pipe", 100, nullptr, "not a regular file"},
        {".", 100, nullptr, "not a regular file"},
        {"missing", 100, nullptr, "Cannot open"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        try {
            const std::string text = ReadRegularFile(dir / c.name, c.limit);
            ASSERT_NE(c.gives, nullptr) << "read " << text.size() << " bytes";
            EXPECT_EQ(text, c.gives);
        } catch (const std::runtime_error& refused) {
            ASSERT_NE(c.says, nullptr) << refused.what();
            EXPECT_NE(std::string(refused.what()).find(c.says), std::string::npos) << refused.what();
        }
    }
    // A device, made in the test's own folder where the system allows it, is never opened.
    if (::mknod((dir / "zero").c_str(), S_IFCHR | 0666, ::makedev(1, 5)) == 0) {
        EXPECT_THROW(ReadRegularFile(dir / "zero", 100), std::runtime_error);
    }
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
