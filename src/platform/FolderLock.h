#pragma once
#include <filesystem>
#include <stdexcept>
#include <string>

// Raised when another running game holds the lock on the data folder. Its message is one line
// meant for the player.
class FolderInUse : public std::runtime_error {
public:
    explicit FolderInUse(const std::string& message) : std::runtime_error(message) {}
};

// Raised when the lock file's place holds something that cannot be locked (a folder, a link, a
// pipe): the game would run unlocked, and a second copy could share the folder. Its message is
// one line meant for the player.
class FolderLockUnusable : public std::runtime_error {
public:
    explicit FolderLockUnusable(const std::string& message) : std::runtime_error(message) {}
};

// An exclusive advisory lock (flock) on a lock file, held for as long as the object lives, so
// that two copies of the game never write one save in turn, the last one silently winning.
// The kernel lets go of it when the process ends in any way, a kill included, so a lock is
// never left behind. The lock file itself stays: removing it would let a third process lock a
// new file while the second still holds the old one.
class FolderLock {
public:
    // Takes the lock. Throws FolderInUse when another process (or another lock object of this
    // one) holds it. Where the lock file cannot be made at all (a read-only folder) the game
    // runs unlocked: it could not write over another game's save there anyway. `Held` tells.
    // The lock file is a regular file in the folder and nothing else: a link is never followed,
    // and anything but a regular file in its place (a folder, a link, to nowhere or not, a pipe)
    // throws FolderLockUnusable and is left as it is.
    explicit FolderLock(std::filesystem::path lockFile);
    ~FolderLock();
    FolderLock(const FolderLock&) = delete;
    FolderLock& operator=(const FolderLock&) = delete;

    bool Held() const { return fd_ >= 0; }
    const std::filesystem::path& File() const { return file_; }

    // Lets go of the lock now and, when this lock made the lock file, removes it: for a game
    // that could not start, so that it leaves the folder as it found it.
    void GiveUp();

private:
    std::filesystem::path file_;
    int fd_ = -1;
    bool made_ = false;
};
