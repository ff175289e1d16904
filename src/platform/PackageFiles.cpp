/*
 * Finds and reads files below one root folder, which SetRoot must set before anything else is
 * asked for. Each path from a caller goes through Resolve, which checks it and joins it to the
 * root before the disk is touched. List then walks the folder with Collect, which keeps the names
 * that Matches accepts, while ReadLines splits what ReadBytes returns. Failures surface as
 * GameError, but a missing folder in List or a missing file in Exists is an ordinary answer.
 */
#include "platform/PackageFiles.h"

#include <algorithm>
#include <fstream>
#include <iterator>
#include <system_error>

#include "platform/GameError.h"

namespace fs = std::filesystem;

namespace {
// Built on first use, so it is ready even for a call made during static initialisation. It starts
// empty, which Resolve takes as not set.
fs::path& RootFolder() {
    static fs::path root;
    return root;
}

// The files of one folder, or of the folder and everything below it, in any order.
template <class Iterator>
void Collect(const fs::path& folder, const std::string& pattern, std::vector<std::string>& out) {
    std::error_code error;
    // Passing an error code keeps the library from throwing its own exception, so the failure can
    // be reported as a GameError. Folders that deny access count as empty.
    Iterator it(folder, fs::directory_options::skip_permission_denied, error);
    if (error) throw GameError("Unable to list package folder " + folder.string() + ": " + error.message());
    for (const Iterator end; it != end; it.increment(error)) {
        if (error) break;
        std::error_code typeError;
        // A separate error code lets one unreadable entry be skipped without ending the walk.
        // Subfolders are skipped here too, though the recursive iterator still goes into them.
        if (!it->is_regular_file(typeError)) continue;
        if (!PackageFiles::Matches(it->path().filename().string(), pattern)) continue;
        // Works on the text of the paths alone, which is enough because Resolve built the folder
        // from the same root: with root "data", "data/icon/a.png" becomes "icon/a.png".
        out.push_back(it->path().lexically_relative(RootFolder()).generic_string());
    }
    // A failed increment also turns the iterator into the end one, so the loop can stop without
    // reaching its break. Without this check a partial list would look complete.
    if (error) throw GameError("Unable to list package folder " + folder.string() + ": " + error.message());
}
}  // namespace

void PackageFiles::SetRoot(const fs::path& root) { RootFolder() = root; }

const fs::path& PackageFiles::Root() { return RootFolder(); }

fs::path PackageFiles::Resolve(const std::string& path) {
    if (RootFolder().empty()) throw GameError("The package folder has not been set; unable to reach " + path);
    const fs::path relative(path);
    // Joining a rooted path with "/" can discard the left side. The three tests differ on Windows,
    // where "C:a" and "/a" are not absolute but still have a root part.
    if (relative.is_absolute() || relative.has_root_name() || relative.has_root_directory()) {
        throw GameError("A package path must be relative to the package folder: " + path);
    }
    const fs::path normal = relative.lexically_normal();
    // Normalising leaves any remaining ".." at the front, so the first part decides: "a/../b"
    // becomes "b" and passes, "a/../../b" becomes "../b" and is refused.
    if (!normal.empty() && *normal.begin() == "..") {
        throw GameError("A package path must not leave the package folder: " + path);
    }
    if (normal.empty() || normal == ".") return RootFolder();
    return RootFolder() / normal;
}

bool PackageFiles::Matches(const std::string& name, const std::string& pattern) {
    // Greedy matching with one point of return to the last "*": linear in practice.
    std::size_t n = 0, p = 0;
    std::size_t starAt = std::string::npos, starName = 0;
    while (n < name.size()) {
        if (p < pattern.size() && (pattern[p] == '?' || pattern[p] == name[n])) {
            ++n;
            ++p;
        } else if (p < pattern.size() && pattern[p] == '*') {
            starAt = p++;
            starName = n;
        } else if (starAt != std::string::npos) {
            // After a mismatch the last "*" takes one more character and matching resumes behind
            // it. For "aab" against "*ab", "b" fails on the second "a", so the star takes the
            // first "a" and "ab" then fits.
            p = starAt + 1;
            n = ++starName;
        } else {
            return false;
        }
    }
    while (p < pattern.size() && pattern[p] == '*') ++p;
    // With the name used up, only stars may remain: "a*" matches "a", "a?" does not.
    return p == pattern.size();
}

std::vector<std::string> PackageFiles::List(const std::string& folder, const std::string& pattern,
                                            bool includeSubfolders) {
    const fs::path dir = Resolve(folder);
    std::vector<std::string> files;
    std::error_code error;
    if (!fs::is_directory(dir, error)) return files;
    const std::string effective = pattern.empty() ? "*" : pattern;
    if (includeSubfolders) {
        Collect<fs::recursive_directory_iterator>(dir, effective, files);
    } else {
        Collect<fs::directory_iterator>(dir, effective, files);
    }
    std::sort(files.begin(), files.end());
    return files;
}

std::vector<std::uint8_t> PackageFiles::ReadBytes(const std::string& path) {
    const fs::path file = Resolve(path);
    std::error_code error;
    if (!fs::is_regular_file(file, error)) throw GameError("No package file: " + path);
    std::ifstream in(file, std::ios::binary);
    if (!in) throw GameError("Unable to open package file: " + path);
    // One sized read: pictures are read whole at start-up, so no per-byte iteration here.
    const auto size = fs::file_size(file, error);
    if (error) throw GameError("Unable to read package file: " + path);
    std::vector<std::uint8_t> bytes(static_cast<std::size_t>(size));
    in.read(reinterpret_cast<char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
    // A file that shrank after its size was taken is refused rather than returned with zeros at
    // the end. An empty file passes, as 0 bytes were wanted and read.
    if (in.bad() || static_cast<std::uintmax_t>(in.gcount()) != size) {
        throw GameError("Unable to read package file: " + path);
    }
    return bytes;
}

std::vector<std::string> PackageFiles::ReadLines(const std::string& path) {
    const std::vector<std::uint8_t> bytes = ReadBytes(path);
    std::string text(bytes.begin(), bytes.end());
    static constexpr char kByteOrderMark[] = "\xEF\xBB\xBF";
    if (text.starts_with(kByteOrderMark)) text.erase(0, 3);

    // "\r\n", "\n" and a lone "\r" each end a line.
    std::vector<std::string> lines;
    std::string line;
    for (std::size_t i = 0; i < text.size(); ++i) {
        const char c = text[i];
        if (c == '\r' || c == '\n') {
            lines.push_back(std::move(line));
            line.clear();
            // Skips the second half of "\r\n", which would otherwise add an empty line; "a\n\nb"
            // still gives "a", "" and "b".
            if (c == '\r' && i + 1 < text.size() && text[i + 1] == '\n') ++i;
        } else {
            line.push_back(c);
        }
    }
    if (!line.empty()) lines.push_back(std::move(line));
    return lines;
}

bool PackageFiles::Exists(const std::string& path) {
    std::error_code error;
    return fs::is_regular_file(Resolve(path), error);
}
