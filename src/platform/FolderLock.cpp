#include "platform/FolderLock.h"

#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <sys/stat.h>
#include <sys/file.h>
#include <unistd.h>

#include <utility>

#include "platform/Log.h"

namespace {
// What stands at the lock file's place, for the player.
std::string WhatItIs(mode_t mode) {
    if (S_ISDIR(mode)) return "a folder";
    if (S_ISLNK(mode)) return "a link";
    if (S_ISFIFO(mode)) return "a pipe";
    return "not a plain file";
}

FolderLockUnusable Unusable(const std::filesystem::path& file, const std::string& what) {
    return FolderLockUnusable("The data folder's lock file " + file.string() + " is " + what +
                              " instead of a plain file, so Guildhall cannot keep a second copy of the game off this "
                              "guild; remove it and start again.");
}

// The existing lock file, opened without following a link or waiting on a pipe; -1 with errno
// when it cannot be opened. Throws FolderLockUnusable when it is not a regular file.
int OpenExisting(const std::filesystem::path& file) {
    struct stat there {};
    if (::lstat(file.c_str(), &there) != 0) return -1;
    if (!S_ISREG(there.st_mode)) throw Unusable(file, WhatItIs(there.st_mode));
    constexpr int HOW = O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC;
    int fd = ::open(file.c_str(), O_RDWR | HOW);
    // A lock file that cannot be written still takes the lock (a read-only disk).
    if (fd < 0 && (errno == EACCES || errno == EROFS || errno == EPERM)) fd = ::open(file.c_str(), O_RDONLY | HOW);
    if (fd < 0) {
        if (errno == ELOOP) throw Unusable(file, "a link");
        return -1;
    }
    // It may have been swapped for something else since it was looked at.
    struct stat opened {};
    if (::fstat(fd, &opened) != 0 || !S_ISREG(opened.st_mode)) {
        const mode_t mode = opened.st_mode;
        ::close(fd);
        throw Unusable(file, WhatItIs(mode));
    }
    return fd;
}
} // namespace

FolderLock::FolderLock(std::filesystem::path lockFile) : file_(std::move(lockFile)) {
    int fd = -1;
    bool made = false;
    // A lock file that goes away between the two opens is made again, a few times at most.
    for (int attempt = 0; attempt < 3 && fd < 0; ++attempt) {
        // Never through a link: O_EXCL refuses whatever stands there, a link to nowhere too.
        fd = ::open(file_.c_str(), O_RDWR | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0666);
        made = fd >= 0;
        if (fd >= 0 || errno != EEXIST) break;
        fd = OpenExisting(file_);
        if (fd < 0 && errno != ENOENT) break;
    }
    if (fd < 0) {
        Log::Warning("The data folder cannot be locked (" + file_.string() + ": " + std::strerror(errno) +
                     "); running without the lock");
        return;
    }
    int result = 0;
    do {
        result = ::flock(fd, LOCK_EX | LOCK_NB);
    } while (result != 0 && errno == EINTR);
    if (result != 0) {
        const int error = errno;
        ::close(fd);
        if (error == EWOULDBLOCK) {
            throw FolderInUse("This guild is already open in another Guildhall (the data folder " +
                              file_.parent_path().string() + " is in use); close that one first.");
        }
        Log::Warning("The data folder cannot be locked (" + file_.string() + ": " + std::strerror(error) +
                     "); running without the lock");
        return;
    }
    fd_ = fd;
    made_ = made;
}

void FolderLock::GiveUp() {
    if (fd_ < 0) return;
    // Removed while still held, so that no other game can have locked the file in between.
    if (made_) ::unlink(file_.c_str());
    ::close(fd_);
    // Keeps the destructor from closing the descriptor twice.
    fd_ = -1;
}

FolderLock::~FolderLock() {
    // Closing the descriptor lets go of the lock.
    if (fd_ >= 0) ::close(fd_);
}
