/*
 * Builds a small package of files in a temporary folder, points PackageFiles at it and checks
 * listing, pattern matching, reading and the refusal of paths that lead outside. SetUp saves the
 * global root and TearDown puts it back before deleting the folder, so tests may change the root
 * freely. Write creates files relative to the test's own root without going through PackageFiles,
 * which lets it also place one beside the package.
 */
#include "platform/PackageFiles.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>

#include "platform/GameError.h"

namespace fs = std::filesystem;

namespace {
// A small package: two portrait folders (one with a subfolder), a name list, an icon.
class PackageFilesTest : public ::testing::Test {
protected:
    void SetUp() override {
        root = fs::temp_directory_path() / ("guildhall-package-" + std::to_string(::getpid()) + "-" +
                                            ::testing::UnitTest::GetInstance()->current_test_info()->name());
        // A folder left by an earlier run with the same process id would add files to the
        // listings.
        fs::remove_all(root);
        previousRoot = PackageFiles::Root();
        for (const char* file : {"portrait/male/male2.png", "portrait/male/male10.png", "portrait/male/male1.png",
                                 "portrait/male/notes.txt", "portrait/male/old/male1001.png",
                                 "portrait/male/old/deeper/male7.png", "portrait/female/female1.png",
                                 "currency/gold.png"}) {
            // The content is no real picture; the listings depend on names only.
            Write(file, "png");
        }
        PackageFiles::SetRoot(root);
    }
    void TearDown() override {
        PackageFiles::SetRoot(previousRoot);
        fs::remove_all(root);
    }
    void Write(const std::string& relative, const std::string& bytes) {
        const fs::path file = root / relative;
        fs::create_directories(file.parent_path());
        // Binary mode keeps line ends as given, and the temporary stream closes at the end of the
        // statement, so the bytes are on file before the next read.
        std::ofstream(file, std::ios::binary) << bytes;
    }

    fs::path root;
    fs::path previousRoot;
};
}  // namespace

TEST_F(PackageFilesTest, ListsByPatternWithOrWithoutSubfoldersInByteOrder) {
    // Byte order is not number order: "male1.png" precedes "male10.png" because '.' sorts before
    // '0', and "male10.png" precedes "male2.png" because '1' sorts before '2'.
    EXPECT_EQ(PackageFiles::List("portrait/male", "*.png", false),
              (std::vector<std::string>{"portrait/male/male1.png", "portrait/male/male10.png",
                                        "portrait/male/male2.png"}));
    // Whole paths are compared, so "old/deeper/..." comes before "old/male1001.png": 'd' sorts
    // before 'm'.
    EXPECT_EQ(PackageFiles::List("portrait/male", "*.png", true),
              (std::vector<std::string>{"portrait/male/male1.png", "portrait/male/male10.png",
                                        "portrait/male/male2.png", "portrait/male/old/deeper/male7.png",
                                        "portrait/male/old/male1001.png"}));
    EXPECT_EQ(PackageFiles::List("portrait", "female?.png", true),
              std::vector<std::string>{"portrait/female/female1.png"});
    // An empty pattern lists every file here, although Matches itself lets an empty pattern match
    // no "x".
    EXPECT_EQ(PackageFiles::List("portrait/male", "", false).size(), 4u);  // the notes too
    // A folder that doesn't exist gives an empty list, not an error.
    EXPECT_TRUE(PackageFiles::List("portrait/elf", "*.png", true).empty());
    EXPECT_EQ(PackageFiles::List("", "*.png", false).size(), 0u);  // nothing lies at the top
}

TEST_F(PackageFilesTest, PatternMatchesStarsAndQuestionMarks) {
    struct Case {
        const char* name;
        const char* pattern;
        bool matches;
    };
    // A star may stand for nothing, and case counts. "a*a*b" needs two a's, so "aaab" fits and
    // "ab" doesn't.
    const Case cases[] = {
        {"male12.png", "*.png", true},     {"male12.png.bak", "*.png", false}, {"male12.PNG", "*.png", false},
        {"male12.png", "male*", true},     {"male12.png", "m?le12.png", true}, {"male12.png", "m?le1.png", false},
        {"a.png", "*a*.p*g", true},        {"", "*", true},                    {"x", "", false},
        {"aaab", "a*a*b", true},           {"ab", "a*a*b", false},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(PackageFiles::Matches(c.name, c.pattern), c.matches) << c.name << " ~ " << c.pattern;
    }
}

TEST_F(PackageFilesTest, ReadLinesStripsLineEndsOfEveryKind) {
    struct Case {
        const char* bytes;
        std::vector<std::string> lines;
    };
    // A final line break adds no empty line, but an empty line in the middle is kept, and a
    // leading byte order mark is dropped. Its literal is split because the 'A' of "Aldric" would
    // otherwise be read as part of the hex escape.
    const Case cases[] = {
        {"Aldric\r\nBrenna\r\n", {"Aldric", "Brenna"}},
        {"Aldric\nBrenna", {"Aldric", "Brenna"}},
        {"Aldric\rBrenna\r", {"Aldric", "Brenna"}},
        {"\xEF\xBB\xBF" "Aldric\n", {"Aldric"}},
        {"Aldric\n\nBrenna\n", {"Aldric", "", "Brenna"}},
        {"", {}},
    };
    for (const Case& c : cases) {
        // The same file is overwritten for each case, so a read that returned remembered content
        // would fail from the second case on.
        Write("male_names.txt", c.bytes);
        EXPECT_EQ(PackageFiles::ReadLines("male_names.txt"), c.lines) << c.bytes;
    }
}

TEST_F(PackageFilesTest, ReadBytesGivesTheFileExactly) {
    // The length is given because the bytes contain a zero, at which a plain C string would end.
    const std::string bytes("\x89PNG\r\n\x1a\n\0\xff", 10);
    Write("class/warrior.png", bytes);
    const std::vector<std::uint8_t> read = PackageFiles::ReadBytes("class/warrior.png");
    EXPECT_EQ(std::string(read.begin(), read.end()), bytes);
    EXPECT_TRUE(PackageFiles::Exists("class/warrior.png"));
    EXPECT_TRUE(PackageFiles::Exists("class/../class/warrior.png"));
    EXPECT_FALSE(PackageFiles::Exists("class/mage.png"));
    EXPECT_FALSE(PackageFiles::Exists("class"));  // a folder is not a file
}

TEST_F(PackageFilesTest, MissingFileIsAGameErrorNamingIt) {
    try {
        PackageFiles::ReadBytes("audio/se/nothing");
        FAIL() << "a missing file was read";
    } catch (const GameError& e) {
        EXPECT_NE(std::string(e.what()).find("audio/se/nothing"), std::string::npos);
    }
    EXPECT_THROW(PackageFiles::ReadLines("female_names.txt"), GameError);
}

TEST_F(PackageFilesTest, PathsThatLeaveThePackageAreRefused) {
    // A real file just beside the package.
    const std::string outside = root.filename().string() + "-outside.txt";
    // The file really exists, so a refusal can't be mistaken for a missing file. It lies outside
    // root, where TearDown doesn't reach, and is therefore removed by hand below.
    Write("../" + outside, "secret");
    // In "portrait/../../" the first ".." only undoes "portrait"; the second one leaves the
    // package.
    for (const std::string& path : {"../" + outside, "portrait/../../" + outside, std::string("/etc/passwd"),
                                   std::string(".."), std::string("a/../../b")}) {
        EXPECT_THROW(PackageFiles::ReadBytes(path), GameError) << path;
        // Even Exists throws here rather than answer false.
        EXPECT_THROW(PackageFiles::Exists(path), GameError) << path;
        EXPECT_THROW(PackageFiles::List(path, "*", true), GameError) << path;
    }
    fs::remove(root.parent_path() / outside);
    // ".." that stays inside is only a detour.
    EXPECT_EQ(PackageFiles::List("portrait/female/../male/old", "*.png", false),
              std::vector<std::string>{"portrait/male/old/male1001.png"});
}

TEST_F(PackageFilesTest, NoRootSetIsAGameError) {
    // TearDown still works after this, as it uses the fixture's own two paths.
    PackageFiles::SetRoot({});
    EXPECT_THROW(PackageFiles::ReadLines("male_names.txt"), GameError);
}
