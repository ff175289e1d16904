#include "platform/AtomicFile.h"

#include <cerrno>
#include <cstdint>
#include <cstring>
#include <fcntl.h>
#include <fstream>
#include <sstream>
#include <stdexcept>
#include <sys/stat.h>
#include <unistd.h>

namespace {
std::runtime_error SystemError(const std::string& what, const std::filesystem::path& path) {
    return std::runtime_error(what + " " + path.string() + ": " + std::strerror(errno));
}

// Closes a descriptor on every path out of the function.
struct Fd {
    int fd = -1;
    ~Fd() {
        if (fd >= 0) ::close(fd);
    }
};
} // namespace

void WriteFileAtomically(const std::filesystem::path& path, std::string_view bytes) {
    const auto folder = path.has_parent_path() ? path.parent_path() : std::filesystem::path(".");
    std::filesystem::create_directories(folder);

    std::string pattern = (folder / ("." + path.filename().string() + ".tmp-XXXXXX")).string();
    Fd tmp;
    tmp.fd = ::mkstemp(pattern.data());
    if (tmp.fd < 0) throw SystemError("Cannot create a temporary file beside", path);
    const std::filesystem::path tmpPath = pattern;

    auto fail = [&](const std::string& what) {
        auto error = SystemError(what, tmpPath);
        std::error_code ignored;
        std::filesystem::remove(tmpPath, ignored);
        return error;
    };

    ::fchmod(tmp.fd, 0644);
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
    if (::rename(tmpPath.c_str(), path.c_str()) != 0) throw fail("Cannot rename over " + path.string() + " from");

    // Flush the folder entry so the rename itself is durable.
    Fd dir;
    dir.fd = ::open(folder.c_str(), O_RDONLY | O_DIRECTORY);
    if (dir.fd >= 0) ::fsync(dir.fd);
}

std::string ReadRegularFile(const std::filesystem::path& path, std::size_t maxBytes) {
    // Opened without waiting, so that a pipe with no writer cannot hold the game up; only then
    // is it asked what it is, so it cannot be swapped for something else in between.
    Fd in;
    in.fd = ::open(path.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
    if (in.fd < 0) throw SystemError("Cannot open", path);
    struct stat info {};
    if (::fstat(in.fd, &info) != 0) throw SystemError("Cannot examine", path);
    if (!S_ISREG(info.st_mode)) throw std::runtime_error(path.string() + " is not a regular file");
    if (static_cast<std::uintmax_t>(info.st_size) > maxBytes) {
        throw std::runtime_error(path.string() + " is larger than " + std::to_string(maxBytes) + " bytes");
    }
    std::string text;
    // One byte more than allowed, to notice a file that grew since it was examined.
    text.resize(maxBytes + 1);
    std::size_t got = 0;
    while (got < text.size()) {
        const ssize_t n = ::read(in.fd, text.data() + got, text.size() - got);
        if (n < 0) {
            if (errno == EINTR) continue;
            throw SystemError("Cannot read", path);
        }
        if (n == 0) break;
        got += static_cast<std::size_t>(n);
    }
    if (got > maxBytes) throw std::runtime_error(path.string() + " is larger than " + std::to_string(maxBytes) + " bytes");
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
