#include "app/LaunchSettings.h"

#include <cerrno>
#include <chrono>
#include <cstdlib>
#include <ctime>
#include <limits>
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

std::optional<std::uint64_t> SeedFromText(const std::string& text) {
    // Read as the command line has always read a number (leading blanks and a plus sign taken,
    // 0x for hexadecimal, a leading 0 for octal), except that strtoull would turn a minus sign
    // round into a huge seed and stop a number past the largest at the largest: both refused.
    const auto first = text.find_first_not_of(" \t\n\v\f\r");
    if (first == std::string::npos || text[first] == '-') return std::nullopt;
    char* end = nullptr;
    errno = 0;
    const unsigned long long seed = std::strtoull(text.c_str(), &end, 0);
    if (errno == ERANGE || end != text.c_str() + text.size()) return std::nullopt;
    return std::uint64_t{seed};
}

std::string SeedRefusal(const std::string& text) {
    if (SeedFromText(text)) return {};
    return "the seed must be a whole number from 0 to " + std::to_string(std::numeric_limits<std::uint64_t>::max()) +
           ", not \"" + text + "\"";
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
