#include <SDL.h>
#include <SDL_image.h>
#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdio>
#include <algorithm>
#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include "platform/Image.h"
#include "platform/Label.h"
#include "platform/PackageFiles.h"
#include "platform/Scene.h"
#include "platform/SceneRenderer.h"
#include "platform/sdl/SdlLibraries.h"
#include "platform/cpu/CpuRenderer.h"

// Under SDL's software renderer a frame that shows what the last one showed is not drawn
// again; any change the player could see is.
namespace {
namespace fs = std::filesystem;

constexpr Uint32 SENTINEL = 0xFFFF00FFu;

// Each case runs with the frame drawn through SDL and drawn straight into the surface.
class SdlFrameSkip : public ::testing::TestWithParam<bool> {
protected:
    SdlFrameSkip() {
        std::string name = ::testing::UnitTest::GetInstance()->current_test_info()->name();
        std::replace(name.begin(), name.end(), '/', '-');
        folder_ = fs::temp_directory_path() / ("guildhall-frameskip-" + std::to_string(::getpid()) + "-" + name);
        fs::create_directories(folder_ / "ui");
        previousRoot_ = PackageFiles::Root();
        PackageFiles::SetRoot(folder_);
        for (const auto& [name, colour] : {std::pair<const char*, Uint32>{"ui/a.png", 0xFF336699u}, {"ui/b.png", 0xFF993366u}}) {
            SDL_Surface* picture = SDL_CreateRGBSurfaceWithFormat(0, 40, 40, 32, SDL_PIXELFORMAT_ARGB8888);
            SDL_FillRect(picture, nullptr, colour);
            IMG_SavePNG(picture, (folder_ / name).c_str());
            SDL_FreeSurface(picture);
        }
        target_ = SDL_CreateRGBSurfaceWithFormat(0, 120, 120, 32, SDL_PIXELFORMAT_ARGB8888);
        sdl_ = SDL_CreateSoftwareRenderer(target_);
    }
    ~SdlFrameSkip() override {
        SDL_DestroyRenderer(sdl_);
        SDL_FreeSurface(target_);
        PackageFiles::SetRoot(previousRoot_);
        fs::remove_all(folder_);
    }
    // A renderer that skips unchanged frames, drawing them the way the case says.
    void Skipping(CpuRenderer& renderer) {
        renderer.SkipUnchangedFrames(true);
        if (GetParam()) renderer.DrawInto([this] { return target_; });
    }
    Uint32 PixelAt(int x, int y) const {
        return static_cast<const Uint32*>(target_->pixels)[y * target_->pitch / 4 + x];
    }

    SdlLibraries libraries_;
    fs::path folder_, previousRoot_;
    SDL_Surface* target_ = nullptr;
    SDL_Renderer* sdl_ = nullptr;
};

TEST_P(SdlFrameSkip, OnlyAFrameThatDiffersFromTheLastIsDrawn) {
    CpuRenderer renderer(sdl_);
    Skipping(renderer);
    Scene scene(120, 120);
    Image& card = scene.Root().Add<Image>("Test.card");
    card.SetImage("ui/a.png").Place({0.5f, 0.5f}, {0, 0}, {40, 40});
    SceneRenderer drawer;
    const auto frame = [&] {
        // Paint over the surface: a skipped frame leaves the paint, a drawn one covers it.
        SDL_FillRect(target_, nullptr, SENTINEL);
        scene.Update(0.0f);
        drawer.Draw(scene, renderer);
        return renderer.LastFrameDrawn();
    };
    // Frames wait for the picture's decoding unshown; the first with it is drawn.
    bool shown = false;
    for (int tries = 0; tries < 5000 && renderer.PictureTextureCount() == 0; ++tries) {
        shown = frame() || shown;
        if (renderer.PictureTextureCount() == 0) SDL_Delay(1);
    }
    ASSERT_TRUE(shown) << "the first frame";
    for (int settle = 0; settle < 5 && frame();) ++settle;

    struct Case {
        const char* name;
        std::function<void()> change;
        bool drawn;
        bool newPicture = false;  // frames wait unshown for its decoding
    };
    const std::vector<Case> cases = {
        {"nothing changed", [] {}, false},
        {"moved", [&] { card.Place({0.5f, 0.5f}, {10, 0}, {40, 40}); }, true},
        {"still where it moved", [] {}, false},
        {"tinted", [&] { card.color = Color{200, 100, 100, 255}; }, true},
        {"another picture in the same place", [&] { card.SetImage("ui/b.png"); }, true, true},
        {"hidden", [&] { card.visible = false; }, true},
        {"still hidden", [] {}, false},
        {"shown again", [&] { card.visible = true; }, true},
        {"the window uncovered", [&] { renderer.Invalidate(); }, true},
    };
    for (const Case& c : cases) {
        c.change();
        bool drawn = frame();
        for (int tries = 0; c.newPicture && !drawn && tries < 5000; ++tries) {
            SDL_Delay(1);
            drawn = frame();
        }
        // A change may need a second frame to settle (a texture made in the first); after that
        // nothing more is drawn.
        if (c.drawn) {
            EXPECT_TRUE(drawn) << c.name;
            EXPECT_NE(PixelAt(60, 60), SENTINEL) << c.name;
            for (int settle = 0; settle < 3 && frame();) ++settle;
        } else {
            EXPECT_FALSE(drawn) << c.name;
            EXPECT_EQ(PixelAt(60, 60), SENTINEL) << c.name << ": the surface was drawn over";
        }
    }
}

TEST_P(SdlFrameSkip, WithoutItEveryFrameIsDrawn) {
    CpuRenderer renderer(sdl_);
    Scene scene(120, 120);
    scene.Root().Add<Image>("Test.card").SetImage("ui/a.png").Place({0.5f, 0.5f}, {0, 0}, {40, 40});
    SceneRenderer drawer;
    for (int i = 0; i < 3; ++i) {
        SDL_FillRect(target_, nullptr, SENTINEL);
        drawer.Draw(scene, renderer);
        EXPECT_TRUE(renderer.LastFrameDrawn());
        EXPECT_NE(PixelAt(60, 60), SENTINEL);
    }
}
}  // namespace

namespace {
TEST_P(SdlFrameSkip, AShapeThatMovesRedrawsOnlyWhereItWasAndWhereItIs) {
    CpuRenderer renderer(sdl_);
    Skipping(renderer);
    Scene scene(120, 120);
    Image& still = scene.Root().Add<Image>("Test.still");
    still.SetImage("ui/a.png").Place({0.5f, 0.5f}, {-300, -300}, {300, 300});
    Image& moving = scene.Root().Add<Image>("Test.moving");
    moving.SetImage("ui/b.png").Place({0.5f, 0.5f}, {250, 250}, {200, 200});
    SceneRenderer drawer;
    const auto frame = [&] {
        scene.Update(0.0f);
        drawer.Draw(scene, renderer);
        return std::vector<Uint32>(static_cast<const Uint32*>(target_->pixels),
                                   static_cast<const Uint32*>(target_->pixels) + target_->pitch / 4 * target_->h);
    };
    for (int tries = 0; tries < 5000 && renderer.PictureTextureCount() < 2; ++tries) {
        frame();
        if (renderer.PictureTextureCount() < 2) SDL_Delay(1);
    }
    for (int i = 0; i < 4; ++i) frame();
    const auto count = [](const std::vector<Uint32>& pixels, Uint32 colour) {
        return std::count(pixels.begin(), pixels.end(), colour);
    };

    SDL_FillRect(target_, nullptr, SENTINEL);
    moving.Place({0.5f, 0.5f}, {150, 250}, {200, 200});
    const auto partial = frame();
    ASSERT_TRUE(renderer.LastFrameDrawn());
    const SDL_Rect region = renderer.LastDrawnRegion();
    EXPECT_LT(region.w * region.h, 120 * 120 / 4) << "only around the shape that moved";

    SDL_FillRect(target_, nullptr, SENTINEL);
    renderer.Invalidate();
    const auto whole = frame();
    ASSERT_EQ(count(whole, SENTINEL), 0);
    EXPECT_GT(count(partial, SENTINEL), 0) << "what stayed was not drawn again";
    EXPECT_GT(count(whole, 0xFF336699u), 0);
    EXPECT_EQ(count(partial, 0xFF336699u), 0) << "the shape that stayed was drawn again";
    EXPECT_EQ(count(partial, 0xFF993366u), count(whole, 0xFF993366u)) << "the moved shape is drawn whole";
    for (std::size_t i = 0; i < partial.size(); ++i) {
        if (partial[i] != SENTINEL) {
            ASSERT_EQ(partial[i], whole[i]) << "pixel " << i;
        }
    }

    // Over the last frame's picture, the part drawn makes the whole new picture: where the
    // shape was is cleared.
    moving.Place({0.5f, 0.5f}, {250, 150}, {200, 200});
    const auto over = frame();
    renderer.Invalidate();
    EXPECT_EQ(over, frame());
}
}  // namespace

namespace {
TEST_P(SdlFrameSkip, TextsThatChangeEveryFrameStillLetTheWindowBeDrawn) {
    CpuRenderer renderer(sdl_);
    Skipping(renderer);
    Scene scene(120, 120);
    std::vector<Label*> labels;
    for (int i = 0; i < 120; ++i) {
        Label& label = scene.Root().Add<Label>("Test.label" + std::to_string(i));
        label.Place({0.5f, 0.5f}, {0, static_cast<float>(i * 10 - 600)}, {1000, 60});
        labels.push_back(&label);
    }
    SceneRenderer drawer;
    int sinceDrawn = 0, drawn = 0;
    for (int frame = 0; frame < 40; ++frame) {
        for (std::size_t i = 0; i < labels.size(); ++i) {
            labels[i]->SetText("Frame " + std::to_string(frame) + ", line " + std::to_string(i) + ": gold, renown and quests");
        }
        scene.Update(0.0f);
        drawer.Draw(scene, renderer);
        sinceDrawn = renderer.LastFrameDrawn() ? 0 : sinceDrawn + 1;
        drawn += renderer.LastFrameDrawn() ? 1 : 0;
        ASSERT_LE(sinceDrawn, CpuRenderer::MostHeldFrames) << "frame " << frame;
    }
    EXPECT_GT(drawn, 0);
}
}  // namespace

TEST_P(SdlFrameSkip, APictureShowsWhetherTheFrameIsFilledOrDrawnBySdl) {
    // Drawn straight into the surface, a picture's pixels are kept without an SDL texture;
    // a frame that SDL must draw after all (no surface to draw into) still shows it, and so
    // does the next one drawn straight again.
    CpuRenderer renderer(sdl_);
    renderer.SkipUnchangedFrames(true);
    bool straight = true;
    if (GetParam()) renderer.DrawInto([&]() -> SDL_Surface* { return straight ? target_ : nullptr; });
    Scene scene(120, 120);
    scene.Root().Add<Image>("Test.card").SetImage("ui/a.png").Place({0.5f, 0.5f}, {0, 0}, {40, 40});
    SceneRenderer drawer;
    scene.Update(0.0f);
    for (int tries = 0; tries < 5000 && (renderer.PictureTextureCount() == 0 || !renderer.LastFrameDrawn()); ++tries) {
        drawer.Draw(scene, renderer);
        SDL_Delay(1);
    }
    for (const bool way : {true, false, true, false}) {
        straight = way;
        renderer.Invalidate();
        SDL_FillRect(target_, nullptr, SENTINEL);
        drawer.Draw(scene, renderer);
        EXPECT_EQ(PixelAt(60, 60), 0xFF336699u) << (way ? "filled" : "drawn by SDL");
        EXPECT_NE(PixelAt(5, 5), SENTINEL) << (way ? "filled" : "drawn by SDL");
    }
}

INSTANTIATE_TEST_SUITE_P(Drawing, SdlFrameSkip, ::testing::Bool(),
                         [](const ::testing::TestParamInfo<bool>& info) { return info.param ? "StraightIntoTheSurface" : "ThroughSdl"; });
