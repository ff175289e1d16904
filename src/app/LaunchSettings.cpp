#include "app/LaunchSettings.h"

#include <chrono>
#include <system_error>

std::filesystem::path DefaultContentDir(const char* argv0) {
    std::error_code error;
    std::filesystem::path exe = std::filesystem::read_symlink("/proc/self/exe", error);
    if (error || exe.empty()) exe = std::filesystem::absolute(argv0 != nullptr ? argv0 : "guildhall", error);
    return (exe.parent_path() / ".." / ".." / "content").lexically_normal();
}

std::uint64_t SeedFromTime() {
    return static_cast<std::uint64_t>(std::chrono::system_clock::now().time_since_epoch().count());
}

bool ContentFolderExists(const std::filesystem::path& contentDir) {
    std::error_code error;
    return std::filesystem::is_directory(contentDir, error) && !error;
}
