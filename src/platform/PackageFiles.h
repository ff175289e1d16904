#pragma once
#include <cstdint>
#include <filesystem>
#include <string>
#include <vector>

// The files packed with the application (name lists, portraits, icons, sound cues), under one
// root folder chosen at start-up. Every path given here is relative to that root, written with
// "/" ("portrait/male/male12.png"); an absolute path, or one whose ".." would leave the root,
// is refused with a GameError.
class PackageFiles {
public:
    static void SetRoot(const std::filesystem::path& root);
    static const std::filesystem::path& Root();

    // The files in `folder` (and its subfolders when asked) whose file name matches `pattern`
    // ("*" any run of characters, "?" one character; "" or "*" matches all). Gives paths
    // relative to the root with "/" separators, sorted by their bytes, so the order is the
    // same on every machine. A missing folder gives an empty list.
    static std::vector<std::string> List(const std::string& folder, const std::string& pattern,
                                         bool includeSubfolders);
    // Every line of a text file, without its "\r" or "\n" (and without a leading UTF-8 byte
    // order mark). A final line break does not add an empty line. A missing file is a GameError.
    static std::vector<std::string> ReadLines(const std::string& path);
    // Every byte of a file. A missing file is a GameError.
    static std::vector<std::uint8_t> ReadBytes(const std::string& path);
    // Whether the path names a regular file.
    static bool Exists(const std::string& path);

    // The full path of a package file after the checks above.
    static std::filesystem::path Resolve(const std::string& path);

    // Whether a file name matches a pattern of "*" and "?".
    static bool Matches(const std::string& name, const std::string& pattern);
};
