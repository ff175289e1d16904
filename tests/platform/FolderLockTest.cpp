#include "platform/FolderLock.h"

#include <gtest/gtest.h>

#include <unistd.h>

#include <filesystem>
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
