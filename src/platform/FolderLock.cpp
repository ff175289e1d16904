/*
 * Opens or creates the lock file in the constructor, takes a non-blocking flock on it and keeps
 * the descriptor in fd_. An fd_ of -1 means that no lock is held, and it makes GiveUp and the
 * destructor do nothing.
 */
#include "platform/FolderLock.h"

#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

#include <utility>

#include "platform/Log.h"

FolderLock::FolderLock(std::filesystem::path lockFile) : file_(std::move(lockFile)) {
    // O_EXCL makes this succeed only when the call itself creates the file, which is how `made` is
    // known; EEXIST leads to a plain open instead.
    int fd = ::open(file_.c_str(), O_RDWR | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
    bool made = fd >= 0;
    if (fd < 0 && errno == EEXIST) fd = ::open(file_.c_str(), O_RDWR | O_CLOEXEC);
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
        // Saved first, since close may overwrite the errno that tells a lock held elsewhere from
        // other failures.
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
