/*
 * Helpers for starting the program: finding and checking the content folder, and taking a seed or
 * a recording's file name from the system clock.
 */
#include "app/LaunchSettings.h"

#include <chrono>
#include <ctime>
#include <ostream>
#include <system_error>

std::filesystem::path DefaultContentDir(const char* argv0) {
    std::error_code error;
    std::filesystem::path exe = std::filesystem::read_symlink("/proc/self/exe", error);
    // Without a readable link, the path comes from argv0, taken against the current folder; a null
    // argv0 counts as "guildhall".
    if (error || exe.empty()) exe = std::filesystem::absolute(argv0 != nullptr ? argv0 : "guildhall", error);
    // lexically_normal only rewrites the text, so the folder need not exist; ContentFolderFound
    // tests that.
    return (exe.parent_path() / ".." / ".." / "content").lexically_normal();
}

std::uint64_t SeedFromTime() {
    return static_cast<std::uint64_t>(std::chrono::system_clock::now().time_since_epoch().count());
}

std::string RecordingFileName() {
    const std::time_t now = std::chrono::system_clock::to_time_t(std::chrono::system_clock::now());
    std::tm parts{};
    localtime_r(&now, &parts);
    char text[48];
    std::strftime(text, sizeof text, "session-%Y%m%d-%H%M%S.rec", &parts);
    return text;
}

bool ContentFolderFound(const std::filesystem::path& contentDir, std::ostream& err) {
    // A path that cannot even be looked at (too long, say) is no folder, rather than an error
    // that ends the program.
    std::error_code error;
    if (std::filesystem::is_directory(contentDir, error) && !error) return true;
    err << "Guildhall's content folder was not found at " << contentDir.string()
        << " (build the game first, or pass --content-dir DIR)\n";
    return false;
}
