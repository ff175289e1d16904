#include "platform/AtomicFile.h"

#include <cerrno>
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

std::string ReadWholeFile(const std::filesystem::path& path) {
    std::ifstream in(path, std::ios::binary);
    if (!in) throw SystemError("Cannot open", path);
    std::ostringstream out;
    out << in.rdbuf();
    if (in.bad()) throw SystemError("Cannot read", path);
    return out.str();
}
