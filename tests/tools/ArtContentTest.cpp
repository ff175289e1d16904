// The drawn pictures in the packed content folder: every file the game loads is there, is a
// PNG with alpha of the right size, faces differ, and drawing again gives the same bytes.
#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cctype>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <map>
#include <set>
#include <sstream>
#include <string>
#include <vector>

namespace fs = std::filesystem;

namespace {

// The macro has to come from the build's compile definitions. Picture paths in these tests are
// relative to this folder.
const fs::path kContent = GUILDHALL_CONTENT_DIR;

// Binary mode keeps the bytes unchanged for the comparisons. A file that cannot be opened reads as
// an empty string, not as an error.
std::string ReadBytes(const fs::path& file) {
    std::ifstream in(file, std::ios::binary);
    std::ostringstream bytes;
    bytes << in.rdbuf();
    return bytes.str();
}

struct PngHeader {
    // The other fields mean something only when this is true.
    bool Valid = false;
    std::uint32_t Width = 0;
    std::uint32_t Height = 0;
    int BitDepth = 0;
    int ColourType = 0;  // 6 = RGBA
};

// Reads four bytes, highest first: 00 00 01 00 gives 256. The caller must make sure that at + 4 is
// within the string. The cast matters because a plain char of 0x80 or more may be negative and
// would fill the upper bits with ones.
std::uint32_t BigEndian(const std::string& bytes, std::size_t at) {
    std::uint32_t value = 0;
    for (std::size_t i = 0; i < 4; ++i) value = (value << 8) | static_cast<unsigned char>(bytes[at + i]);
    return value;
}

PngHeader ReadPngHeader(const fs::path& file) {
    const std::string bytes = ReadBytes(file);
    PngHeader header;
    static const std::string signature = "\x89PNG\r\n\x1a\n";
    // 33 bytes hold the 8-byte signature and the whole IHDR chunk: length 4, name 4, data 13,
    // checksum 4. Passing this check is what makes the fixed offsets below valid to read.
    if (bytes.size() < 33 || bytes.compare(0, 8, signature) != 0 || bytes.compare(12, 4, "IHDR") != 0) {
        return header;
    }
    header.Valid = true;
    header.Width = BigEndian(bytes, 16);
    header.Height = BigEndian(bytes, 20);
    header.BitDepth = static_cast<unsigned char>(bytes[24]);
    header.ColourType = static_cast<unsigned char>(bytes[25]);
    return header;
}

struct Picture {
    std::string Path;
    std::uint32_t Width;
    std::uint32_t Height;
};

std::vector<Picture> ExpectedPictures() {
    std::vector<Picture> pictures = {
        {"portrait/male/male12.png", 256, 256},
        {"portrait/male/male1001.png", 256, 256},
        {"portrait/female/female1001.png", 256, 256},
        {"portrait/female/female1002.png", 256, 256},
        {"portrait/female/female1003.png", 256, 256},
        {"portrait/npc/npc0.png", 512, 512},
        {"portrait/npc/npc0_talk.png", 512, 512},
        {"portrait/npc/npc0_neutral.png", 512, 512},
        {"portrait/npc/npc0_happy.png", 512, 512},
        {"portrait/npc/npc0_sad.png", 512, 512},
        {"ui/background.png", 1080, 1920},
        {"ui/card.png", 900, 1300},
        {"ui/panel.png", 900, 1100},
        {"ui/button.png", 480, 140},
        {"ui/button_pressed.png", 480, 140},
        {"ui/stamp_paid.png", 560, 300},
        {"ui/rarity_star.png", 128, 128},
        {"ui/header.png", 1080, 200},
        {"ui/bill.png", 800, 1000},
        {"ui/toast.png", 900, 160},
        {"ui/confetti.png", 32, 20},
        {"ui/treasure_chest.png", 512, 512},
        {"ui/quest_seal.png", 256, 256},
        // The home-screen icons of the browser build.
        {"web/icon-192.png", 192, 192},
        {"web/icon-512.png", 512, 512},
        {"web/icon-maskable-192.png", 192, 192},
        {"web/icon-maskable-512.png", 512, 512},
    };
    for (const char* icon : {"class/warrior.png", "class/archer.png", "class/mage.png", "class/rogue.png",
                             "affinity/water.png", "affinity/earth.png", "affinity/fire.png",
                             "difficulty/difficulty1.png", "difficulty/difficulty2.png", "difficulty/difficulty3.png",
                             "motivation/ko.png", "motivation/frown.png", "motivation/neutral.png",
                             "motivation/smile.png", "motivation/grin.png", "currency/gold.png",
                             "currency/combat.png"}) {
        pictures.push_back({icon, 128, 128});
    }
    for (const char* gender : {"male", "female"}) {
        for (int n = 0; n < 150; ++n) {
            pictures.push_back({std::string("portrait/") + gender + "/" + gender + std::to_string(n) + ".png", 256, 256});
        }
    }
    return pictures;
}

// The drawable portraits of one gender folder: file name -> bytes. Fails the test on a file
// whose name is not the gender word followed by a number.
std::map<std::string, std::string> DrawablePortraits(const std::string& gender) {
    std::map<std::string, std::string> portraits;
    for (const auto& entry : fs::recursive_directory_iterator(kContent / "portrait" / gender)) {
        if (entry.path().extension() != ".png") continue;
        const std::string stem = entry.path().stem().string();
        // The min keeps substr from throwing on a name shorter than the gender word; digits is
        // then empty and the name is rejected. For male12 this leaves 12.
        const std::string digits = stem.substr(std::min(stem.size(), gender.size()));
        const bool named = stem.compare(0, gender.size(), gender) == 0 && !digits.empty() &&
                           digits.find_first_not_of("0123456789") == std::string::npos;
        EXPECT_TRUE(named) << entry.path();
        // Testing named first keeps stoi away from text that is not a number. Portraits from 1000
        // up pass the name check but are left out of the result.
        if (named && std::stoi(digits) < 1000) portraits[stem] = ReadBytes(entry.path());
    }
    return portraits;
}

// Takes the rest of the first line that begins with generator=, a prefix of 10 characters. The
// result is empty when the stamp file or that line is missing, so tests assert on it before
// running anything.
std::string GeneratorPath() {
    std::ifstream stamp(kContent / ".artgen-stamp");
    std::string line;
    while (std::getline(stamp, line)) {
        if (line.rfind("generator=", 0) == 0) return line.substr(10);
    }
    return {};
}

// Owns a temporary path for one test and deletes it at both ends of its life. The process id and
// test name keep tests running side by side apart. It can't be copied, since two owners would
// delete the same folder.
class ScratchFolder {
public:
    // Must run inside a test, because current_test_info() is null elsewhere. Leftovers are cleared
    // but the folder is not created; that is left to the generator.
    ScratchFolder()
        : path_(fs::temp_directory_path() / ("guildhall-art-" + std::to_string(::getpid()) + "-" +
                                             ::testing::UnitTest::GetInstance()->current_test_info()->name())) {
        fs::remove_all(path_);
    }
    ~ScratchFolder() { fs::remove_all(path_); }
    ScratchFolder(const ScratchFolder&) = delete;
    ScratchFolder& operator=(const ScratchFolder&) = delete;
    const fs::path& Path() const { return path_; }

private:
    fs::path path_;
};

// Runs the art generator into `out`; returns its exit status.
int RunGenerator(const fs::path& out, const std::vector<std::string>& pictures) {
    // The quotes keep a path with spaces together as one argument.
    std::string command = "'" + GeneratorPath() + "' '" + out.string() + "'";
    for (const auto& p : pictures) command += " '" + p + "'";
    command += " 2>/dev/null";
    const int status = std::system(command.c_str());
    // A generator ended by a signal has no exit status; -1 can't be confused with a real one,
    // which is 0 to 255.
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

}  // namespace

TEST(ArtContentTest, EveryPictureIsAnRgbaPngOfItsSize) {
    for (const Picture& picture : ExpectedPictures()) {
        SCOPED_TRACE(picture.Path);
        const fs::path file = kContent / picture.Path;
        ASSERT_TRUE(fs::is_regular_file(file));
        const PngHeader header = ReadPngHeader(file);
        ASSERT_TRUE(header.Valid);
        EXPECT_EQ(header.Width, picture.Width);
        EXPECT_EQ(header.Height, picture.Height);
        EXPECT_EQ(header.BitDepth, 8);
        EXPECT_EQ(header.ColourType, 6);
    }
}

TEST(ArtContentTest, EachGenderHasEnoughDistinctDrawableFaces) {
    for (const std::string gender : {"male", "female"}) {
        SCOPED_TRACE(gender);
        const auto portraits = DrawablePortraits(gender);
        // A lower floor than the 150 numbers ExpectedPictures asks for.
        EXPECT_GE(portraits.size(), 120u);
        // No two numbers may come out as the same picture.
        std::map<std::string, std::string> owner;
        for (const auto& [name, bytes] : portraits) {
            // Keyed by content, so emplace fails on a repeated picture and the iterator leads to
            // the name that had it first. The map is new for each gender, so faces are compared
            // only within one folder.
            const auto [it, fresh] = owner.emplace(bytes, name);
            EXPECT_TRUE(fresh) << name << " is the same picture as " << it->second;
        }
    }
}

TEST(ArtContentTest, AssistantHasFourDifferentExpressionsAndNeutralIsHerPortrait) {
    std::set<std::string> faces;
    for (const char* mood : {"talk", "neutral", "happy", "sad"}) {
        faces.insert(ReadBytes(kContent / "portrait" / "npc" / (std::string("npc0_") + mood + ".png")));
    }
    // Equal files collapse into one entry, so four means that no two moods share a picture.
    EXPECT_EQ(faces.size(), 4u);
    EXPECT_EQ(ReadBytes(kContent / "portrait/npc/npc0.png"), ReadBytes(kContent / "portrait/npc/npc0_neutral.png"));
}

TEST(ArtContentTest, DrawingAgainGivesTheSameBytes) {
    ASSERT_FALSE(GeneratorPath().empty()) << "the content folder has no art generator stamp";
    ScratchFolder scratch;
    const std::vector<std::string> sample = {
        "portrait/male/male12.png",  "portrait/female/female77.png", "portrait/female/female1002.png",
        "portrait/npc/npc0_sad.png", "ui/card.png",                  "ui/stamp_paid.png",
        "class/mage.png",            "difficulty/difficulty3.png",
    };
    ASSERT_EQ(RunGenerator(scratch.Path(), sample), 0);
    for (const auto& picture : sample) {
        SCOPED_TRACE(picture);
        const std::string again = ReadBytes(scratch.Path() / picture);
        // Without this, a picture the generator did not write would show up only as a mismatch.
        ASSERT_FALSE(again.empty());
        // Compared inside EXPECT_TRUE so that a failure does not print the raw image bytes.
        EXPECT_TRUE(again == ReadBytes(kContent / picture));
    }
}

TEST(ArtContentTest, GeneratorRefusesAnUnknownPictureAndWritesNothing) {
    ASSERT_FALSE(GeneratorPath().empty());
    ScratchFolder scratch;
    // The known picture comes first on purpose: if the generator drew as it went, warrior.png
    // would exist by the time it met the unknown name.
    EXPECT_EQ(RunGenerator(scratch.Path(), {"class/warrior.png", "class/paladin.png"}), 2);
    EXPECT_FALSE(fs::exists(scratch.Path() / "class" / "warrior.png"));
}
