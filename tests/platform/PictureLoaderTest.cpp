#include "platform/sdl/PictureLoader.h"

#include <SDL.h>
#include <SDL_image.h>
#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "platform/Image.h"
#include "platform/PackageFiles.h"
#include "platform/Scene.h"
#include "platform/SceneRenderer.h"
#include "platform/sdl/SdlLibraries.h"
#include "platform/cpu/CpuRenderer.h"

// Pictures are decoded before their first draw, and their pixels and textures go once no part
// can show them.
namespace {
namespace fs = std::filesystem;

// Gives each test a package folder of its own, named after the process and the test, so that test
// processes running side by side do not write into each other's files.
class PictureLoaderTest : public ::testing::Test {
protected:
    PictureLoaderTest() {
        folder_ = fs::temp_directory_path() /
                  ("guildhall-pictures-" + std::to_string(::getpid()) + "-" +
                   ::testing::UnitTest::GetInstance()->current_test_info()->name());
        fs::create_directories(folder_ / "ui");
        // Read before the root is changed, because the destructor puts it back. The root is shared
        // by the whole process, and later tests would otherwise look into a deleted folder.
        previousRoot_ = PackageFiles::Root();
        PackageFiles::SetRoot(folder_);
    }
    ~PictureLoaderTest() override {
        PackageFiles::SetRoot(previousRoot_);
        fs::remove_all(folder_);
    }

    // A picture of one colour in the package folder.
    void WritePicture(const std::string& path, int width, int height) const {
        SDL_Surface* surface = SDL_CreateRGBSurfaceWithFormat(0, width, height, 32, SDL_PIXELFORMAT_ARGB8888);
        // The colour is written as a raw ARGB8888 value, fully opaque, so tests can compare
        // decoded pixels with the same number.
        SDL_FillRect(surface, nullptr, 0xFF336699u);
        IMG_SavePNG(surface, (folder_ / path).c_str());
        SDL_FreeSurface(surface);
    }

    // Declared first, so it is made before the other members and torn down after them; loaders and
    // surfaces local to a test body are gone by then too.
    SdlLibraries libraries_;
    fs::path folder_;
    fs::path previousRoot_;
};

// Surfaces must go back through SDL_FreeSurface, not delete. A unique_ptr holding null never calls
// this, so a picture that could not be decoded needs no special care.
struct SurfaceDeleter {
    void operator()(SDL_Surface* surface) const { SDL_FreeSurface(surface); }
};
using Surface = std::unique_ptr<SDL_Surface, SurfaceDeleter>;
} // namespace

TEST_F(PictureLoaderTest, APictureIsTheSameWhetherPreparedAheadOrDecodedAtItsDraw) {
    WritePicture("ui/card.png", 90, 130);
    WritePicture("ui/bill.png", 80, 100);
    PictureLoader loader;
    const Sprite card = Sprite::FromPackage("ui/card.png");
    const Sprite bill = Sprite::FromPackage("ui/bill.png");
    loader.Prepare(card);
    loader.Prepare(card);  // asked twice, decoded once
    const Surface ahead(loader.Take(card).surface);
    const Surface atDraw(loader.Take(bill).surface);
    ASSERT_TRUE(ahead && atDraw);
    EXPECT_EQ(ahead->w, 90);
    EXPECT_EQ(ahead->h, 130);
    EXPECT_EQ(atDraw->w, 80);
    EXPECT_EQ(loader.Held(), 0u) << "what was taken is the caller's";

    const Sprite broken = Sprite::FromPngBytes("broken", {0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n', 0, 0, 0, 13,
                                                          'I', 'H', 'D', 'R', 0, 0, 0, 4, 0, 0, 0, 4, 8, 6, 0, 0, 0});
    loader.Prepare(broken);
    // Refused on the loader thread (whose error text must not outlive it).
    loader.WaitUntilDecoded();
    EXPECT_TRUE(loader.Ready(broken));
    EXPECT_EQ(loader.Take(broken).surface, nullptr);
}

TEST_F(PictureLoaderTest, APictureComesWithWhatItsRendererAsksForAndNothingMore) {
    WritePicture("ui/table.png", 1024, 600);
    WritePicture("ui/coin.png", 100, 100);
    // The card's renderer asks for the pixels only; the CPU fill for the opaque inset, and in the
    // window for the halved copies of a large picture too.
    enum class Asked { Nothing, Inset, Halves };
    for (const Asked asked : {Asked::Nothing, Asked::Inset, Asked::Halves}) {
        const int named = static_cast<int>(asked);
        PictureLoader loader;
        if (asked != Asked::Nothing) {
            loader.WorkOutAhead([asked](const SDL_Surface& picture) { return CpuRenderer::WorkOut(picture, asked == Asked::Halves); });
        }
        const Sprite table = Sprite::FromPackage("ui/table.png");
        const Sprite coin = Sprite::FromPackage("ui/coin.png");
        loader.Prepare(table);
        loader.Prepare(coin);
        PictureLoader::Decoded large = loader.Take(table);
        PictureLoader::Decoded small = loader.Take(coin);
        const Surface kept(large.surface), keptSmall(small.surface);
        ASSERT_TRUE(kept && keptSmall);
        if (asked == Asked::Nothing) {
            EXPECT_EQ(large.extra, nullptr);
            EXPECT_EQ(small.extra, nullptr);
            continue;
        }
        const auto* largeExtra = dynamic_cast<const CpuRenderer::FillExtra*>(large.extra.get());
        const auto* smallExtra = dynamic_cast<const CpuRenderer::FillExtra*>(small.extra.get());
        ASSERT_TRUE(largeExtra && smallExtra) << "asked " << named;
        EXPECT_EQ(largeExtra->opaqueInset, 0) << "one opaque colour all over";
        EXPECT_EQ(largeExtra->halves.views.size(), asked == Asked::Halves ? 2u : 0u) << "asked " << named;
        EXPECT_TRUE(smallExtra->halves.views.empty()) << "asked " << named;
        if (asked == Asked::Halves) {
            EXPECT_EQ(largeExtra->halves.views[0].width, 512);
            EXPECT_EQ(largeExtra->halves.views[0].pixels[0], 0xFF336699u);
        }
    }
}

TEST_F(PictureLoaderTest, PixelsOfAPictureNoPartHoldsAreDropped) {
    WritePicture("ui/card.png", 40, 40);
    PictureLoader loader;
    const Sprite shown = Sprite::FromPngBytes("shown", Sprite::FromPackage("ui/card.png").Bytes());
    loader.Prepare(shown);
    {
        const Sprite gone = Sprite::FromPackage("ui/card.png");
        loader.Prepare(gone);
    }
    // A picture whose sprites are all gone cannot be drawn without a new sprite, which would
    // be prepared again: its pixels go once decoded. A picture still held stays ready.
    loader.WaitUntilDecoded();
    EXPECT_EQ(loader.Held(), 2u);
    loader.DropUnused();
    EXPECT_EQ(loader.Held(), 1u);
    const Surface ready(loader.Take(shown).surface);
    ASSERT_TRUE(ready);
    EXPECT_EQ(ready->w, 40);
}

TEST_F(PictureLoaderTest, TheRendererReleasesTheTextureOfAPictureNoLongerShown) {
    WritePicture("ui/card.png", 64, 64);
    // Through SDL the picture is an SDL texture; drawn straight into the surface, its pixels.
    for (const bool straight : {false, true}) {
        SDL_Surface* target = SDL_CreateRGBSurfaceWithFormat(0, 200, 200, 32, SDL_PIXELFORMAT_ARGB8888);
        SDL_Renderer* sdl = SDL_CreateSoftwareRenderer(target);
        {
            CpuRenderer renderer(sdl);
            if (straight) {
                renderer.SkipUnchangedFrames(true);
                renderer.DrawInto([target] { return target; });
            }
            Scene scene(200, 200);
            Image* card = &scene.Root().Add<Image>("Test.card");
            card->SetImage("ui/card.png").Place({0.5f, 0.5f}, {0, 0}, {100, 100});
            scene.Update(0.0f);
            SceneRenderer drawer;
            const int before = renderer.TextureCount();
            // Drawn straight, frames wait unshown for the decoding.
            for (int tries = 0; tries < 5000 && renderer.PictureTextureCount() == 0; ++tries) {
                drawer.Draw(scene, renderer);
                if (renderer.PictureTextureCount() == 0) SDL_Delay(1);
            }
            EXPECT_EQ(renderer.PictureTextureCount(), 1) << "straight " << straight;
            EXPECT_EQ(renderer.TextureCount(), before + 1) << "straight " << straight;

            // Hidden, the picture keeps its texture: the part can be shown again at any frame.
            card->visible = false;
            for (std::uint64_t frame = 0; frame < CpuRenderer::PictureKeepFrames + 120; ++frame) drawer.Draw(scene, renderer);
            EXPECT_EQ(renderer.PictureTextureCount(), 1) << "straight " << straight;

            // Gone with its part, it goes after a while.
            card->SetImage("");
            for (std::uint64_t frame = 0; frame < CpuRenderer::PictureKeepFrames + 120; ++frame) drawer.Draw(scene, renderer);
            EXPECT_EQ(renderer.PictureTextureCount(), 0) << "straight " << straight;
            EXPECT_EQ(renderer.TextureCount(), before) << "straight " << straight;
        }
        SDL_DestroyRenderer(sdl);
        SDL_FreeSurface(target);
    }
}
