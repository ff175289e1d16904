#include "platform/AtomicFile.h"

#include <algorithm>
#include <atomic>
#include <cerrno>
#include <cstdint>
#include <cstring>
#include <fcntl.h>
#include <fstream>
#include <sstream>
#include <stdexcept>
#include <sys/stat.h>
#include <system_error>
#include <unistd.h>
#include <utility>

namespace fs = std::filesystem;

namespace {
std::runtime_error SystemError(const std::string& what, const fs::path& path) {
    return std::runtime_error(what + " " + path.string() + ": " + std::strerror(errno));
}

// Closes a descriptor on every path out of the function.
struct Fd {
    int fd = -1;
    Fd() = default;
    Fd(Fd&& other) noexcept : fd(std::exchange(other.fd, -1)) {}
    Fd(const Fd&) = delete;
    Fd& operator=(const Fd&) = delete;
    Fd& operator=(Fd&&) = delete;
    ~Fd() {
        if (fd >= 0) ::close(fd);
    }
};

// Linux follows at most 40 links in one path; a longer chain is a loop.
constexpr int MOST_LINKS = 40;

// The name every temporary file of `file` starts with.
std::string TemporaryPrefix(const fs::path& file) { return "." + file.filename().string() + ".tmp-"; }

// A new, empty temporary file beside `target`, made with 0666 so that the process's umask
// applies to it as to any new file.
Fd CreateTemporaryBeside(const fs::path& target, fs::path& made) {
    const fs::path folder = target.parent_path();
    const std::string prefix = TemporaryPrefix(target) + std::to_string(::getpid()) + "-";
    static std::atomic<unsigned long> counter = 0;
    for (int attempt = 0; attempt < 1000; ++attempt) {
        made = folder / (prefix + std::to_string(++counter));
        Fd fd;
        fd.fd = ::open(made.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
        if (fd.fd >= 0) return fd;
        // A name left by an earlier process of the same number: try the next one.
        if (errno != EEXIST) break;
    }
    throw SystemError("Cannot create a temporary file beside", target);
}
} // namespace

namespace {
// Whether `place` is `folder` or lies below it; both have every link resolved.
bool LiesIn(const fs::path& place, const fs::path& folder) {
    auto at = place.begin();
    for (const auto& part : folder) {
        if (at == place.end() || *at != part) return false;
        ++at;
    }
    return true;
}

// `path` with a folder part ("data.game" is "./data.game").
fs::path WithFolder(const fs::path& path) { return path.has_parent_path() ? path : fs::path(".") / path; }
} // namespace

fs::path FollowLinksInFolder(const fs::path& path) {
    const fs::path start = WithFolder(path);
    std::error_code error;
    const fs::path folder = fs::canonical(start.parent_path(), error);
    if (error) throw std::runtime_error("The folder of " + path.string() + " cannot be reached: " + error.message());
    fs::path at = start;
    for (int hop = 0; hop < MOST_LINKS; ++hop) {
        if (!fs::is_symlink(fs::symlink_status(at, error))) return at;
        const fs::path next = fs::read_symlink(at, error);
        if (error) throw std::runtime_error("Cannot read the link " + at.string() + ": " + error.message());
        const fs::path to = next.is_absolute() ? next : at.parent_path() / next;
        // Where the target lies once every link on the way there is resolved: a folder on the
        // way may itself be a link that leads elsewhere.
        const fs::path lies = fs::canonical(to.parent_path(), error);
        if (error) throw std::runtime_error(path.string() + " is a link to " + to.string() + ", in a folder that is not there");
        if (!LiesIn(lies, folder)) {
            throw std::runtime_error(path.string() + " is a link to " + to.string() + ", outside the folder " +
                                     folder.string() + "; the link is not followed");
        }
        at = lies / to.filename();
    }
    throw std::runtime_error("The links from " + path.string() + " go round in a loop");
}

void WriteFileAtomically(const fs::path& path, std::string_view bytes) {
    const fs::path given = WithFolder(path);
    std::filesystem::create_directories(given.parent_path());
    // Written where the bytes really live (renaming over a link would replace the link by a
    // plain file and leave its target stale), as long as that is in this folder.
    const fs::path target = FollowLinksInFolder(given);
    const fs::path folder = target.parent_path();

    // Only a regular file is replaced: a folder, a pipe or a device stays what it is. The
    // file being replaced keeps its permissions (a player who made the save private keeps it
    // private).
    struct stat old {};
    bool replacing = false;
    if (::lstat(target.c_str(), &old) == 0) {
        if (!S_ISREG(old.st_mode)) throw std::runtime_error(target.string() + " is not a regular file; it is left as it is");
        replacing = true;
    } else if (errno != ENOENT) {
        throw SystemError("Cannot examine", target);
    }

    fs::path tmpPath;
    Fd tmp = CreateTemporaryBeside(target, tmpPath);

    auto fail = [&](const std::string& what) {
        auto error = SystemError(what, tmpPath);
        std::error_code ignored;
        std::filesystem::remove(tmpPath, ignored);
        return error;
    };

    if (replacing && ::fchmod(tmp.fd, old.st_mode & 07777) != 0) throw fail("Cannot set the permissions of");
    const char* data = bytes.data();
    size_t left = bytes.size();
    while (left > 0) {
        ssize_t n = ::write(tmp.fd, data, left);
        if (n < 0) {
            if (errno == EINTR) continue;
            throw fail("Cannot write");
        }
        data += n;
        left -= static_cast<size_t>(n);
    }
    if (::fsync(tmp.fd) != 0) throw fail("Cannot flush");
    if (::close(tmp.fd) != 0) {
        tmp.fd = -1;
        throw fail("Cannot close");
    }
    tmp.fd = -1;
    if (::rename(tmpPath.c_str(), target.c_str()) != 0) throw fail("Cannot rename over " + target.string() + " from");

    // Flush the folder entry so the rename itself is durable.
    Fd dir;
    dir.fd = ::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (dir.fd >= 0) ::fsync(dir.fd);
}

std::vector<fs::path> RemoveStaleTemporaryFiles(const fs::path& path) {
    std::vector<fs::path> removed;
    // The temporaries lie beside the file that was written: the given one, or the file in the
    // same folder that it links to.
    std::vector<fs::path> files{WithFolder(path)};
    try {
        const fs::path target = FollowLinksInFolder(files.front());
        if (target != files.front()) files.push_back(target);
    } catch (const std::exception&) {
        // A link out of the folder is never written through: nothing of it to tidy there.
    }
    for (const fs::path& file : files) {
        try {
            const std::string prefix = TemporaryPrefix(file);
            std::error_code error;
            fs::directory_iterator entries(file.parent_path(), error);
            if (error) continue;
            for (const auto& entry : entries) {
                const std::string name = entry.path().filename().string();
                // Only plain files of exactly this save: never a link, a folder or another file.
                if (!name.starts_with(prefix) || name.size() == prefix.size()) continue;
                std::error_code typeError;
                if (!fs::is_regular_file(entry.symlink_status(typeError)) || typeError) continue;
                std::error_code removeError;
                if (fs::remove(entry.path(), removeError) && !removeError) removed.push_back(entry.path());
            }
        } catch (const std::exception&) {
            // A folder that cannot be listed keeps its files; the game goes on without tidying.
        }
    }
    return removed;
}

std::string ReadRegularFile(const std::filesystem::path& path, std::size_t maxBytes) {
    // Looked at before it is opened: opening a device may already do something, and a pipe
    // may wait for a writer.
    struct stat seen {};
    if (::stat(path.c_str(), &seen) != 0) throw SystemError("Cannot open", path);
    if (!S_ISREG(seen.st_mode)) throw std::runtime_error(path.string() + " is not a regular file");
    // Opened without waiting all the same, and asked again what it is once open: it may have
    // been swapped for something else in between.
    Fd in;
    in.fd = ::open(path.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
    if (in.fd < 0) throw SystemError("Cannot open", path);
    struct stat info {};
    if (::fstat(in.fd, &info) != 0) throw SystemError("Cannot examine", path);
    if (!S_ISREG(info.st_mode)) throw std::runtime_error(path.string() + " is not a regular file");
    const auto larger = [&] {
        return std::runtime_error(path.string() + " is larger than " + std::to_string(maxBytes) + " bytes");
    };
    if (static_cast<std::uintmax_t>(info.st_size) > maxBytes) throw larger();
    std::string text;
    // One byte more than the file holds, to notice a file that grew since it was examined; it
    // grows further only up to one byte over the limit.
    const std::size_t expected = static_cast<std::size_t>(info.st_size) + 1;
    std::size_t got = 0;
    for (;;) {
        if (got == text.size()) {
            if (text.size() > maxBytes) break;
            text.resize(std::min(std::max(expected, text.size() * 2), maxBytes + 1));
        }
        const ssize_t n = ::read(in.fd, text.data() + got, text.size() - got);
        if (n < 0) {
            if (errno == EINTR) continue;
            throw SystemError("Cannot read", path);
        }
        if (n == 0) break;
        got += static_cast<std::size_t>(n);
    }
    if (got > maxBytes) throw larger();
    text.resize(got);
    return text;
}

std::filesystem::path FreeNameBeside(const std::filesystem::path& path, const std::string& suffix) {
    const std::string base = path.string() + suffix;
    std::filesystem::path candidate = base;
    for (int n = 2;; ++n) {
        std::error_code error;
        // A dangling link counts as taken too.
        if (!std::filesystem::exists(std::filesystem::symlink_status(candidate, error))) return candidate;
        candidate = base + "-" + std::to_string(n);
    }
}

std::string ReadWholeFile(const std::filesystem::path& path) {
    std::ifstream in(path, std::ios::binary);
    if (!in) throw SystemError("Cannot open", path);
    std::ostringstream out;
    out << in.rdbuf();
    if (in.bad()) throw SystemError("Cannot read", path);
    return out.str();
}
