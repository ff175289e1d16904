#include "platform/sdl/GpuRenderer.h"

#include <SDL.h>
#include <SDL_image.h>
#include <gtest/gtest.h>
#include <unistd.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include "platform/Image.h"
#include "platform/Label.h"
#include "platform/PackageFiles.h"
#include "platform/Scene.h"
#include "platform/SceneRenderer.h"
#include "platform/cpu/CpuRenderer.h"
#include "platform/sdl/SdlLibraries.h"
#include "KeepGlLoaded.h"

// The card's renderer, on SDL's OpenGL renderer in an offscreen window (Mesa's GL stands in
// for a graphics card): it draws what the processor's renderer draws, shows no frame with a
// part missing, and gives textures back as the processor's renderer does.
namespace {
namespace fs = std::filesystem;

// A tenth of the game's reference size: a reference unit is a tenth of a pixel.
constexpr int Width = 108, Height = 192;

class GpuRendererTest : public ::testing::Test {
protected:
    GpuRendererTest() {
        folder_ = fs::temp_directory_path() /
                  ("guildhall-gpu-" + std::to_string(::getpid()) + "-" +
                   ::testing::UnitTest::GetInstance()->current_test_info()->name());
        fs::create_directories(folder_ / "ui");
        previousRoot_ = PackageFiles::Root();
        PackageFiles::SetRoot(folder_);
        WritePicture("ui/a.png", 40, 40, 0xFF336699u);
        WritePicture("ui/b.png", 30, 20, 0x80993366u);
    }
    ~GpuRendererTest() override {
        if (gl_) SDL_DestroyRenderer(gl_);
        if (window_) SDL_DestroyWindow(window_);
        if (video_) SDL_VideoQuit();
        PackageFiles::SetRoot(previousRoot_);
        fs::remove_all(folder_);
    }

    // SDL's OpenGL renderer in an offscreen window; false (the test is skipped) where this
    // machine has none.
    bool OpenGl() {
        KeepGlLoaded();
        if (SDL_VideoInit("offscreen") != 0) return false;
        video_ = true;
        int driver = -1;
        for (int i = 0; i < SDL_GetNumRenderDrivers(); ++i) {
            SDL_RendererInfo info{};
            if (SDL_GetRenderDriverInfo(i, &info) == 0 && std::string(info.name) == "opengl") driver = i;
        }
        if (driver < 0) return false;
        window_ = SDL_CreateWindow("", 0, 0, Width, Height, SDL_WINDOW_OPENGL | SDL_WINDOW_HIDDEN);
        if (!window_) return false;
        gl_ = SDL_CreateRenderer(window_, driver, SDL_RENDERER_ACCELERATED);
        return gl_ != nullptr;
    }

    void WritePicture(const std::string& path, int width, int height, Uint32 colour) const {
        SDL_Surface* surface = SDL_CreateRGBSurfaceWithFormat(0, width, height, 32, SDL_PIXELFORMAT_ARGB8888);
        SDL_FillRect(surface, nullptr, colour);
        IMG_SavePNG(surface, (folder_ / path).c_str());
        SDL_FreeSurface(surface);
    }

    // What the renderer's target shows, as 0xAARRGGBB.
    static std::vector<Uint32> Pixels(SDL_Renderer* renderer) {
        std::vector<Uint32> pixels(static_cast<std::size_t>(Width * Height));
        SDL_RenderReadPixels(renderer, nullptr, SDL_PIXELFORMAT_ARGB8888, pixels.data(), Width * 4);
        return pixels;
    }

    // A small screen of a coloured box, an opaque picture, a see-through one turned and scaled,
    // a faded one, a clipped list and a text.
    static void Build(Scene& scene) {
        scene.Root().Add<Image>("Test.box").SetFill({200, 180, 40, 255}).Place({0, 0}, {0, 0}, {1080, 300}, {0, 0});
        scene.Root().Add<Image>("Test.card").SetImage("ui/a.png").Place({0, 0}, {100, 400}, {400, 400}, {0, 0});
        Image& turned = scene.Root().Add<Image>("Test.turned");
        turned.SetImage("ui/b.png").Place({0, 0}, {700, 400}, {450, 300}, {0, 0});
        turned.rotation = 20.0f;
        Image& faded = scene.Root().Add<Image>("Test.faded");
        faded.SetImage("ui/a.png").Place({0, 0}, {600, 800}, {300, 300}, {0, 0});
        faded.alpha = 0.5f;
        scene.Root().Add<Label>("Test.label").SetText("Gold 120").Place({0, 0}, {50, 900}, {1000, 280}, {0, 0});
    }

    // Draws the scene until a frame is shown (a held frame finishes on a later one).
    static void DrawShown(const Scene& scene, SdlTextures& renderer) {
        SceneRenderer drawer;
        for (int frame = 0; frame < 1000; ++frame) {
            drawer.Draw(scene, renderer);
            if (renderer.LastFrameDrawn()) return;
            SDL_Delay(1);
        }
        FAIL() << "no frame was shown";
    }

    SdlLibraries libraries_;
    fs::path folder_, previousRoot_;
    bool video_ = false;
    SDL_Window* window_ = nullptr;
    SDL_Renderer* gl_ = nullptr;
};

int Channel(Uint32 pixel, int shift) { return static_cast<int>((pixel >> shift) & 0xFF); }

TEST_F(GpuRendererTest, DrawsTheScreenAsTheProcessorsRendererDoes) {
    if (!OpenGl()) GTEST_SKIP() << "no OpenGL renderer here: " << SDL_GetError();
    Scene scene(Width, Height);
    Build(scene);
    scene.Update(0.0f);
    std::vector<Uint32> card, processor;
    {
        GpuRenderer renderer(gl_);
        DrawShown(scene, renderer);
        card = Pixels(gl_);
    }
    SDL_Surface* target = SDL_CreateRGBSurfaceWithFormat(0, Width, Height, 32, SDL_PIXELFORMAT_ARGB8888);
    SDL_Renderer* software = SDL_CreateSoftwareRenderer(target);
    {
        CpuRenderer renderer(software);
        DrawShown(scene, renderer);
        processor = Pixels(software);
    }
    SDL_DestroyRenderer(software);
    SDL_FreeSurface(target);
    // Edges may round a pixel differently; the pictures, colours and the text are the same.
    int far = 0;
    for (std::size_t i = 0; i < card.size(); ++i) {
        int worst = 0;
        for (const int shift : {0, 8, 16}) worst = std::max(worst, std::abs(Channel(card[i], shift) - Channel(processor[i], shift)));
        far += worst > 24 ? 1 : 0;
    }
    EXPECT_LT(far, Width * Height / 50) << "pixels that differ by more than a tenth";
    const auto at = [&](const std::vector<Uint32>& p, int x, int y) { return p[static_cast<std::size_t>(y * Width + x)] & 0xFFFFFFu; };
    for (const auto& [x, y] : {std::pair{60, 15}, {30, 60}, {5, 5}, {100, 150}}) {
        EXPECT_EQ(at(card, x, y), at(processor, x, y)) << x << ", " << y;
    }
    EXPECT_EQ(at(card, 30, 60), 0x336699u) << "the opaque picture";
}

TEST_F(GpuRendererTest, AShownFrameIsWholeEvenWhenItsTextsTakeSeveralFramesToMake) {
    if (!OpenGl()) GTEST_SKIP() << "no OpenGL renderer here: " << SDL_GetError();
    // A screen full of new texts: in the window the frames that cannot make them all in their
    // share are not shown; the first one shown has them all, as a frame that made everything
    // at once.
    const auto screen = [](Scene& scene) {
        Build(scene);
        for (int i = 0; i < 60; ++i) {
            scene.Root()
                .Add<Label>("Test.line" + std::to_string(i))
                .SetText("Line " + std::to_string(i) + ": gold, renown and quests")
                .Place({0, 0}, {static_cast<float>(i % 3 * 10), static_cast<float>(i * 30)}, {1080, 140}, {0, 0});
        }
        scene.Update(0.0f);
    };
    std::vector<Uint32> whole;
    {
        GpuRenderer renderer(gl_);
        Scene scene(Width, Height);
        screen(scene);
        DrawShown(scene, renderer);
        whole = Pixels(gl_);
    }
    // Made while the renderer lives, the screen's pictures are decoded on the loader thread,
    // and a frame that comes first does not wait for them.
    GpuRenderer renderer(gl_);
    renderer.HoldFrames(true);
    Scene scene(Width, Height);
    screen(scene);
    SceneRenderer drawer;
    int held = 0;
    for (; held <= GpuRenderer::MostHeldFrames; ++held) {
        drawer.Draw(scene, renderer);
        if (renderer.LastFrameDrawn()) break;
    }
    ASSERT_TRUE(renderer.LastFrameDrawn()) << "held longer than " << GpuRenderer::MostHeldFrames << " frames";
    EXPECT_EQ(Pixels(gl_), whole) << "after " << held << " frames held";
}

TEST_F(GpuRendererTest, TexturesOfPicturesAndTextsNoLongerShownAreGivenBack) {
    if (!OpenGl()) GTEST_SKIP() << "no OpenGL renderer here: " << SDL_GetError();
    GpuRenderer renderer(gl_);
    renderer.HoldFrames(true);
    Scene scene(Width, Height);
    Image* card = &scene.Root().Add<Image>("Test.card");
    card->SetImage("ui/a.png").Place({0.5f, 0.5f}, {0, 0}, {400, 400});
    Label* label = &scene.Root().Add<Label>("Test.label");
    label->SetText("Renown").Place({0, 0}, {0, 0}, {1000, 200}, {0, 0});
    scene.Update(0.0f);
    const int before = renderer.TextureCount();
    DrawShown(scene, renderer);
    EXPECT_EQ(renderer.PictureTextureCount(), 1);
    EXPECT_EQ(renderer.TextureCount(), before + 2) << "the picture and the text";

    // Hidden, the picture keeps its texture: the part can be shown again at any frame.
    SceneRenderer drawer;
    card->visible = false;
    for (std::uint64_t frame = 0; frame < GpuRenderer::PictureKeepFrames + 120; ++frame) drawer.Draw(scene, renderer);
    EXPECT_EQ(renderer.PictureTextureCount(), 1);

    // Gone with their parts, both go after a while.
    card->SetImage("");
    label->visible = false;
    for (std::uint64_t frame = 0; frame < GpuRenderer::PictureKeepFrames + 120; ++frame) drawer.Draw(scene, renderer);
    EXPECT_EQ(renderer.PictureTextureCount(), 0);
    EXPECT_EQ(renderer.TextureCount(), before);
}
TEST_F(GpuRendererTest, AfterTheDeviceLostItsTexturesTheScreenIsMadeAndDrawnAgain) {
    if (!OpenGl()) GTEST_SKIP() << "no OpenGL renderer here: " << SDL_GetError();
    GpuRenderer renderer(gl_);
    renderer.HoldFrames(true);
    Scene scene(Width, Height);
    Build(scene);
    scene.Update(0.0f);
    DrawShown(scene, renderer);
    const std::vector<Uint32> before = Pixels(gl_);
    const int textures = renderer.TextureCount();
    renderer.TexturesLost();
    EXPECT_EQ(renderer.TextureCount(), 0);
    DrawShown(scene, renderer);
    EXPECT_EQ(renderer.TextureCount(), textures);
    EXPECT_EQ(Pixels(gl_), before);
}

TEST_F(GpuRendererTest, ALargePictureIsMadeAsLargeAsTheWindowDrawsItAndMadeAgainWhenItGrows) {
    if (!OpenGl()) GTEST_SKIP() << "no OpenGL renderer here: " << SDL_GetError();
    // A 1024-pixel picture of four coloured quarters, drawn at its own size in the game's
    // units over the top left of the screen.
    constexpr int Side = 1024;
    constexpr Uint32 Quarters[4] = {0xFFC03020u, 0xFF20C040u, 0xFF3040C0u, 0xFFE0E020u};
    {
        SDL_Surface* surface = SDL_CreateRGBSurfaceWithFormat(0, Side, Side, 32, SDL_PIXELFORMAT_ARGB8888);
        for (int q = 0; q < 4; ++q) {
            const SDL_Rect r{q % 2 * Side / 2, q / 2 * Side / 2, Side / 2, Side / 2};
            SDL_FillRect(surface, &r, Quarters[q]);
        }
        IMG_SavePNG(surface, (folder_ / "ui/large.png").c_str());
        SDL_FreeSurface(surface);
    }
    struct Step {
        int width, height;  // the window
        int made;           // the side of the picture's texture
    };
    // The window grows from a tenth of the game's size to the whole of it; a window the
    // texture's copy still covers keeps it. (The window is a target texture of each size: the
    // offscreen window keeps the drawing surface it was made with.)
    const Step steps[] = {{108, 192, 128}, {389, 692, 512}, {540, 960, 512}, {1080, 1920, 1024}};
    std::vector<SDL_Texture*> targets;
    for (const Step& step : steps) {
        targets.push_back(SDL_CreateTexture(gl_, SDL_PIXELFORMAT_ARGB8888, SDL_TEXTUREACCESS_TARGET, step.width, step.height));
        ASSERT_NE(targets.back(), nullptr) << SDL_GetError();
    }
    SDL_SetRenderTarget(gl_, targets[0]);
    GpuRenderer renderer(gl_);
    renderer.HoldFrames(true);
    Scene scene(steps[0].width, steps[0].height);
    Image& picture = scene.Root().Add<Image>("Test.large");
    picture.SetImage("ui/large.png").Place({0, 0}, {0, 0}, {Side, Side}, {0, 0});
    SDL_Texture* previous = nullptr;
    for (const Step& step : steps) {
        SDL_SetRenderTarget(gl_, targets[static_cast<std::size_t>(&step - steps)]);
        scene.SetScreenSize(step.width, step.height);
        scene.Update(0.0f);
        DrawShown(scene, renderer);
        // Grown past the copy, the picture is decoded again on the loader thread: the next
        // frame makes the larger texture.
        renderer.WaitUntilPicturesDecoded();
        DrawShown(scene, renderer);
        SDL_Texture* texture = renderer.PictureTexture(picture.GetSprite());
        ASSERT_NE(texture, nullptr) << step.width << " x " << step.height;
        int w = 0, h = 0;
        SDL_QueryTexture(texture, nullptr, nullptr, &w, &h);
        EXPECT_EQ(w, step.made) << step.width << " x " << step.height;
        EXPECT_EQ(h, step.made) << step.width << " x " << step.height;
        if (previous != nullptr && step.made == steps[&step - steps - 1].made) {
            EXPECT_EQ(texture, previous) << "made again at " << step.width << " x " << step.height;
        }
        previous = texture;
        // Drawn by the picture's own size whatever its copy: each quarter where it belongs.
        const TextureInfo info = renderer.SpriteTexture(picture.GetSprite());
        EXPECT_EQ(info.width, Side);
        EXPECT_EQ(info.height, Side);
        const float scale = scene.Scale();
        std::vector<Uint32> shown(static_cast<std::size_t>(step.width) * static_cast<std::size_t>(step.height));
        SDL_RenderReadPixels(gl_, nullptr, SDL_PIXELFORMAT_ARGB8888, shown.data(), step.width * 4);
        for (int q = 0; q < 4; ++q) {
            const int x = static_cast<int>((q % 2 * 2 + 1) * Side / 4 * scale + scene.Origin().x);
            const int y = static_cast<int>((q / 2 * 2 + 1) * Side / 4 * scale + scene.Origin().y);
            EXPECT_EQ(shown[static_cast<std::size_t>(y * step.width + x)] & 0xFFFFFFu, Quarters[q] & 0xFFFFFFu)
                << "quarter " << q << " at " << step.width << " x " << step.height;
        }
    }
    SDL_SetRenderTarget(gl_, nullptr);
    for (SDL_Texture* target : targets) SDL_DestroyTexture(target);
}
} // namespace
