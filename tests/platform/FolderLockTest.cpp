#include "platform/FolderLock.h"

#include <gtest/gtest.h>

#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <string>
#include <optional>

#include "platform/Log.h"

namespace fs = std::filesystem;

// One game at a time on a data folder: the lock is exclusive while held, given back when its
// holder goes (a game that could not start also takes away the lock file it made), and never
// stops a game where the folder cannot hold a lock file.
TEST(FolderLockTest, IsHeldByOneAtATimeAndFreedWhenItsHolderGoes) {
    const fs::path dir = fs::temp_directory_path() / ("guildhall-lock-" + std::to_string(::getpid()));
    fs::remove_all(dir);
    fs::create_directories(dir);
    const fs::path file = dir / "data.game.lock";

    std::optional<FolderLock> first;
    first.emplace(file);
    EXPECT_TRUE(first->Held());
    try {
        FolderLock second(file);
        ADD_FAILURE() << "a second lock was granted";
    } catch (const FolderInUse& refused) {
        EXPECT_NE(std::string(refused.what()).find(dir.string()), std::string::npos) << refused.what();
    }

    first.reset();
    std::optional<FolderLock> again;
    again.emplace(file);
    EXPECT_TRUE(again->Held());
    EXPECT_TRUE(fs::exists(file));
    // Giving up keeps a lock file that was there before...
    again->GiveUp();
    EXPECT_FALSE(again->Held());
    EXPECT_TRUE(fs::exists(file));
    // ...and takes away one it made.
    fs::remove(file);
    FolderLock made(file);
    made.GiveUp();
    EXPECT_FALSE(fs::exists(file));
    FolderLock afterwards(file);
    EXPECT_TRUE(afterwards.Held());

    // No lock file can be made there: the game runs unlocked, with a warning.
    ScopedLogCapture log;
    FolderLock nowhere(dir / "missing" / "data.game.lock");
    EXPECT_FALSE(nowhere.Held());
    EXPECT_EQ(log.Count("cannot be locked"), 1);
    fs::remove_all(dir);
}

// Whatever stands where the lock file belongs, if it is not a plain file, stops the game with a
// word for the player rather than letting it run unlocked beside another copy; the thing itself
// and whatever a link points to are left as they were.
TEST(FolderLockTest, ALockFileThatIsNoPlainFileIsRefusedAndLeftAsItWas) {
    const fs::path dir = fs::temp_directory_path() / ("guildhall-lock-odd-" + std::to_string(::getpid()));
    fs::remove_all(dir);
    const fs::path data = dir / "data";
    const fs::path elsewhere = dir / "elsewhere";
    const fs::path file = data / "data.game.lock";
    struct Case {
        const char* name;
        std::function<void()> make;
        const char* says;
    };
    const Case cases[] = {
        {"a folder", [&] { fs::create_directory(file); }, "is a folder"},
        {"a folder with files in it", [&] { fs::create_directories(file / "inside"); }, "is a folder"},
        {"a link to nowhere", [&] { fs::create_symlink(elsewhere / "missing.lock", file); }, "is a link"},
        {"a link to a file elsewhere", [&] { fs::create_symlink(elsewhere / "notes.txt", file); }, "is a link"},
        {"a link to a file beside it", [&] { fs::create_symlink(data / "other.lock", file); }, "is a link"},
        {"a pipe", [&] { ASSERT_EQ(::mkfifo(file.c_str(), 0644), 0); }, "is a pipe"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        fs::remove_all(dir);
        fs::create_directories(data);
        fs::create_directories(elsewhere);
        std::ofstream(elsewhere / "notes.txt") << "someone's notes";
        std::ofstream(data / "other.lock") << "";
        c.make();
        const auto type = fs::symlink_status(file).type();
        const auto pointsTo = fs::is_symlink(fs::symlink_status(file)) ? fs::read_symlink(file) : fs::path();
        try {
            FolderLock lock(file);
            ADD_FAILURE() << "the game would run with the lock " << (lock.Held() ? "held" : "not held");
        } catch (const FolderLockUnusable& refused) {
            const std::string message = refused.what();
            EXPECT_NE(message.find(file.string()), std::string::npos) << message;
            EXPECT_NE(message.find(c.says), std::string::npos) << message;
            EXPECT_NE(message.find("remove it and start again"), std::string::npos) << message;
        }
        EXPECT_EQ(fs::symlink_status(file).type(), type);
        if (!pointsTo.empty()) {
            EXPECT_EQ(fs::read_symlink(file), pointsTo);
        }
        EXPECT_FALSE(fs::exists(elsewhere / "missing.lock"));
        std::ifstream notes(elsewhere / "notes.txt");
        EXPECT_EQ(std::string(std::istreambuf_iterator<char>(notes), {}), "someone's notes");
    }
    fs::remove_all(dir);
}
