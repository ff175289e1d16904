#include <SDL.h>
#include <SDL_image.h>
#include <gtest/gtest.h>
#include <unistd.h>

#include <algorithm>
#include <cstdlib>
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

// Under the software renderer, steady shapes are drawn from textures made once. Whatever the
// scene does, each frame must look as it does drawn shape by shape.
namespace {
namespace fs = std::filesystem;

// A quarter of the reference frame: four reference units to a pixel.
constexpr int Width = 270, Height = 480;

struct Surface {
    SDL_Surface* target = SDL_CreateRGBSurfaceWithFormat(0, Width, Height, 32, SDL_PIXELFORMAT_ARGB8888);
    SDL_Renderer* sdl = SDL_CreateSoftwareRenderer(target);
    ~Surface() {
        SDL_DestroyRenderer(sdl);
        SDL_FreeSurface(target);
    }
    Uint32 At(int x, int y) const { return static_cast<const Uint32*>(target->pixels)[y * target->pitch / 4 + x]; }
};

// The largest difference of one colour channel between the two surfaces, and where. A
// translucent gradient may round a step or two differently once cached.
int Difference(const Surface& a, const Surface& b, int& x, int& y) {
    int worst = 0;
    for (int py = 0; py < Height; ++py) {
        for (int px = 0; px < Width; ++px) {
            const Uint32 p = a.At(px, py), q = b.At(px, py);
            for (int shift = 0; shift < 32; shift += 8) {
                const int d = std::abs(static_cast<int>((p >> shift) & 0xFF) - static_cast<int>((q >> shift) & 0xFF));
                if (d > worst) worst = d, x = px, y = py;
            }
        }
    }
    return worst;
}

// A turned shape, or one that changes from frame to frame, is filled sampling between the
// four nearest picture pixels in its own way (SDL's turned triangles take the nearest one),
// so the two differ pixel by pixel along the picture's sharp steps and the shape's edges. On the whole they must agree: the mean difference of a channel and the share
// of channels more than 16 levels apart (a stale or misplaced shape shows in both).
struct Likeness {
    double meanDifference = 0, farApart = 0;
};

Likeness Compare(const Surface& a, const Surface& b) {
    long long total = 0, far = 0;
    for (int py = 0; py < Height; ++py) {
        for (int px = 0; px < Width; ++px) {
            const Uint32 p = a.At(px, py), q = b.At(px, py);
            for (int shift = 0; shift < 32; shift += 8) {
                const int d = std::abs(static_cast<int>((p >> shift) & 0xFF) - static_cast<int>((q >> shift) & 0xFF));
                total += d;
                far += d > 16 ? 1 : 0;
            }
        }
    }
    const double channels = 4.0 * Width * Height;
    return {static_cast<double>(total) / channels, static_cast<double>(far) / channels};
}

class ShapeCacheTest : public ::testing::Test {
protected:
    ShapeCacheTest() {
        folder_ = fs::temp_directory_path() / ("guildhall-shapecache-" + std::to_string(::getpid()));
        fs::create_directories(folder_ / "ui");
        previousRoot_ = PackageFiles::Root();
        PackageFiles::SetRoot(folder_);
        // A picture with detail and a transparent part, so that stretching and blending show.
        SDL_Surface* picture = SDL_CreateRGBSurfaceWithFormat(0, 90, 70, 32, SDL_PIXELFORMAT_ARGB8888);
        for (int y = 0; y < 70; ++y) {
            for (int x = 0; x < 90; ++x) {
                const Uint32 alpha = x < 10 ? 0u : (x < 20 ? 128u : 255u);
                static_cast<Uint32*>(picture->pixels)[y * picture->pitch / 4 + x] =
                    (alpha << 24) | (static_cast<Uint32>(x * 2) << 16) | (static_cast<Uint32>(y * 3) << 8) | ((x ^ y) & 0xFF);
            }
        }
        IMG_SavePNG(picture, (folder_ / "ui/p.png").c_str());
        SDL_FreeSurface(picture);
    }
    ~ShapeCacheTest() override {
        PackageFiles::SetRoot(previousRoot_);
        fs::remove_all(folder_);
    }
    SdlLibraries libraries_;
    fs::path folder_, previousRoot_;
};

TEST_F(ShapeCacheTest, CachedFramesAndFramesDrawnStraightLookLikeShapesDrawnOneByOne) {
    Scene scene(Width, Height);
    scene.clearColor = Color{30, 60, 90, 255};
    Image& back = scene.Root().Add<Image>("Test.back");
    back.SetImage("ui/p.png").Place({0.5f, 0.5f}, {0, 0}, {1080, 1920});
    Image& panel = scene.Root().Add<Image>("Test.panel");
    panel.Place({0.5f, 0.5f}, {0, 0}, {600, 400});
    panel.color = Color{240, 220, 180, 255};
    panel.gradientBottom = Color{120, 80, 40, 230};
    panel.cornerRadius = 56.0f;
    panel.outlineWidth = 12.0f;
    panel.outlineColor = Color{60, 30, 10, 255};
    panel.shadowColor = Color{0, 0, 0, 120};
    panel.shadowBlur = 40.0f;
    Image& card = scene.Root().Add<Image>("Test.card");
    card.SetImage("ui/p.png").Place({0.5f, 0.5f}, {80, 120}, {520, 400});
    Label& title = scene.Root().Add<Label>("Test.title");
    title.SetText("The guild fee is due tonight");
    title.Place({0.5f, 0.5f}, {0, -120}, {560, 90});

    Surface cached, direct;
    CpuRenderer cachedRenderer(cached.sdl), directRenderer(direct.sdl);
    directRenderer.CacheShapes(false);
    // The window's way: frames drawn straight into the surface by the CPU fill.
    Surface straight;
    CpuRenderer straightRenderer(straight.sdl);
    straightRenderer.SkipUnchangedFrames(true);
    straightRenderer.DrawInto([&] { return straight.target; });
    straightRenderer.DrawingThreads(2);
    // The same, drawing what later shapes hide as well, one shape after the other: what is
    // left out must not show, and the bands drawn at once must meet without a seam.
    Surface everything;
    CpuRenderer everythingRenderer(everything.sdl);
    everythingRenderer.SkipUnchangedFrames(true);
    everythingRenderer.DrawInto([&] { return everything.target; });
    everythingRenderer.SkipCoveredPixels(false);
    everythingRenderer.DrawingThreads(0);
    SceneRenderer cachedDrawer, directDrawer, straightDrawer, everythingDrawer;
    scene.Update(0.0f);
    for (int tries = 0; tries < 5000 && (straightRenderer.PictureTextureCount() == 0 || !straightRenderer.LastFrameDrawn() ||
                                         everythingRenderer.PictureTextureCount() == 0 || !everythingRenderer.LastFrameDrawn());
         ++tries) {
        // Frames wait unshown for the picture's decoding.
        straightDrawer.Draw(scene, straightRenderer);
        everythingDrawer.Draw(scene, everythingRenderer);
        SDL_Delay(1);
    }

    struct Case {
        const char* name;
        std::function<void()> change;
        bool turned = false;
    };
    const std::vector<Case> cases = {
        {"steady", [] {}},
        {"the panel recoloured", [&] { panel.color = Color{90, 200, 90, 255}; }},
        {"its gradient changed", [&] { panel.gradientBottom = Color{20, 20, 120, 255}; }},
        {"the panel resized", [&] { panel.Place({0.5f, 0.5f}, {0, 0}, {640, 300}); }},
        {"moved by whole pixels", [&] { panel.Place({0.5f, 0.5f}, {-28, 44}, {640, 300}); }},
        {"fading", [&] { panel.alpha = 0.4f; card.alpha = 0.6f; }},
        {"faded out", [&] { panel.alpha = 0.0f; }},
        {"the card tinted", [&] { card.color = Color{255, 120, 120, 255}; }},
        {"the card resized past the edge", [&] { card.Place({0.5f, 0.5f}, {400, 300}, {800, 700}); }},
        {"the shadow sharper", [&] { panel.alpha = 1.0f; panel.shadowBlur = 8.0f; }},
        {"turned", [&] { panel.rotation = 12.0f; card.rotation = -20.0f; card.alpha = 1.0f; }, true},
        {"turned further and fading", [&] { panel.rotation = 30.0f; panel.alpha = 0.5f; card.rotation = -35.0f; }, true},
    };
    for (const Case& c : cases) {
        c.change();
        scene.Update(0.0f);
        // A shape is cached from its second frame: the first, second and later frames all count.
        for (int frame = 0; frame < 4; ++frame) {
            cachedDrawer.Draw(scene, cachedRenderer);
            directDrawer.Draw(scene, directRenderer);
            straightDrawer.Draw(scene, straightRenderer);
            everythingDrawer.Draw(scene, everythingRenderer);
            int hiddenX = 0, hiddenY = 0;
            EXPECT_EQ(Difference(straight, everything, hiddenX, hiddenY), 0)
                << c.name << ", frame " << frame << ": what was left out, or drawn in bands, shows at " << hiddenX << "," << hiddenY;
            const Likeness drawnStraight = Compare(straight, direct);
            EXPECT_LT(drawnStraight.meanDifference, 1.0) << c.name << ", frame " << frame << ", drawn straight";
            EXPECT_LT(drawnStraight.farApart, 0.01) << c.name << ", frame " << frame << ", drawn straight";
            // A shape that has just changed is filled as a turned one is, until it is steady.
            if (c.turned || frame == 0) {
                const Likeness like = Compare(cached, direct);
                EXPECT_LT(like.meanDifference, 1.0) << c.name << ", frame " << frame;
                EXPECT_LT(like.farApart, 0.01) << c.name << ", frame " << frame;
                continue;
            }
            int x = 0, y = 0;
            const int worst = Difference(cached, direct, x, y);
            EXPECT_LE(worst, 3) << c.name << ", frame " << frame << ": off by " << worst << " at " << x << "," << y;
        }
    }
    EXPECT_GT(cachedRenderer.TextureCount(), directRenderer.TextureCount()) << "nothing was cached";
}

TEST_F(ShapeCacheTest, ShapesNoLongerDrawnGiveTheirTexturesBack) {
    Surface surface;
    CpuRenderer renderer(surface.sdl);
    Scene scene(Width, Height);
    Image& panel = scene.Root().Add<Image>("Test.panel");
    panel.Place({0.5f, 0.5f}, {0, 0}, {600, 400});
    panel.cornerRadius = 48.0f;
    panel.gradientBottom = Color{10, 20, 30, 255};
    SceneRenderer drawer;
    scene.Update(0.0f);
    for (int frame = 0; frame < 3; ++frame) drawer.Draw(scene, renderer);
    const int shown = renderer.TextureCount();
    panel.visible = false;
    scene.Update(0.0f);
    for (std::uint64_t frame = 0; frame < ShapeCache::KeepFrames + 60; ++frame) drawer.Draw(scene, renderer);
    EXPECT_LT(renderer.TextureCount(), shown);
}
} // namespace
