// Pictures shown by many parts (confetti pieces, icons on every card) share one read of their file,
// kept for the run; a picture of another package folder is never mistaken for it.
#include <gtest/gtest.h>

#include <cstdint>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

#include <unistd.h>

#include "platform/GameError.h"
#include "platform/PackageFiles.h"
#include "platform/Sprite.h"

namespace {
namespace fs = std::filesystem;

// The first bytes of a PNG file of the given size: signature and header are all Sprite reads.
std::vector<std::uint8_t> PngHeader(std::uint32_t width, std::uint32_t height) {
    std::vector<std::uint8_t> bytes{0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n', 0, 0, 0, 13, 'I', 'H', 'D', 'R'};
    for (std::uint32_t v : {width, height}) {
        for (int shift = 24; shift >= 0; shift -= 8) bytes.push_back(static_cast<std::uint8_t>(v >> shift));
    }
    bytes.insert(bytes.end(), {8, 6, 0, 0, 0});
    return bytes;
}

class SpriteSharing : public ::testing::Test {
protected:
    SpriteSharing() {
        // Unique to this run: other builds of the tests may run at the same time.
        base_ = fs::temp_directory_path() / ("guildhall-sprites-" + std::to_string(getpid()) + "-" +
                                             ::testing::UnitTest::GetInstance()->current_test_info()->name());
        previousRoot_ = PackageFiles::Root();
        UseRoot("first");
    }
    ~SpriteSharing() override {
        PackageFiles::SetRoot(previousRoot_);
        fs::remove_all(base_);
    }

    void UseRoot(const std::string& folder) {
        fs::create_directories(base_ / folder / "icons");
        PackageFiles::SetRoot(base_ / folder);
    }
    // Writes a picture of the given size into the current package folder.
    void WritePicture(const std::string& path, std::uint32_t width, std::uint32_t height) {
        const auto bytes = PngHeader(width, height);
        std::ofstream out(PackageFiles::Root() / path, std::ios::binary | std::ios::trunc);
        out.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
    }

    fs::path base_;
    fs::path previousRoot_;
};

TEST_F(SpriteSharing, LaterSpritesShareTheBytesOfOneAlive) {
    WritePicture("icons/coin.png", 40, 30);
    const Sprite first = Sprite::FromPackage("icons/coin.png");
    // A change to the file while the picture is in use is not read again.
    WritePicture("icons/coin.png", 64, 64);
    const Sprite second = Sprite::FromPackage("icons/coin.png");
    EXPECT_EQ(&second.Bytes(), &first.Bytes());
    EXPECT_EQ(second.Width(), 40);
    EXPECT_EQ(second.Key(), "icons/coin.png");
}

TEST_F(SpriteSharing, AFileIsReadOnceAndKeptWhenNoSpriteOfItIsLeft) {
    // The card picture goes with the day's last card and comes back with the next day's deal:
    // its file is not read again.
    WritePicture("icons/coin.png", 40, 30);
    std::weak_ptr<const void> first;
    {
        const Sprite gone = Sprite::FromPackage("icons/coin.png");
        first = gone.Lifetime();
        EXPECT_EQ(gone.Width(), 40);
    }
    EXPECT_TRUE(first.expired()) << "no sprite outlives its last part";
    WritePicture("icons/coin.png", 64, 48);
    const Sprite again = Sprite::FromPackage("icons/coin.png");
    EXPECT_EQ(again.Width(), 40);
    EXPECT_EQ(again.Height(), 30);
}

TEST_F(SpriteSharing, AnotherPackageFolderNeverShares) {
    WritePicture("icons/coin.png", 40, 30);
    const Sprite first = Sprite::FromPackage("icons/coin.png");
    UseRoot("second");
    WritePicture("icons/coin.png", 64, 48);
    const Sprite second = Sprite::FromPackage("icons/coin.png");
    EXPECT_NE(&second.Bytes(), &first.Bytes());
    EXPECT_EQ(second.Width(), 64);
    EXPECT_EQ(first.Width(), 40) << "the first folder's picture is untouched";
}

TEST_F(SpriteSharing, EachSpriteKeepsThePathItWasAskedFor) {
    WritePicture("icons/coin.png", 40, 30);
    const Sprite plain = Sprite::FromPackage("icons/coin.png");
    const Sprite roundabout = Sprite::FromPackage("icons/./coin.png");
    EXPECT_EQ(plain.Key(), "icons/coin.png");
    EXPECT_EQ(roundabout.Key(), "icons/./coin.png");
    EXPECT_EQ(roundabout.Width(), 40);
}

TEST_F(SpriteSharing, BrokenFileIsAnErrorEveryTime) {
    std::ofstream(PackageFiles::Root() / "icons/broken.png") << "not a picture";
    for (int attempt = 0; attempt < 2; ++attempt) {
        EXPECT_THROW(Sprite::FromPackage("icons/broken.png"), GameError);
    }
    EXPECT_THROW(Sprite::FromPackage("icons/missing.png"), GameError);
}
} // namespace
