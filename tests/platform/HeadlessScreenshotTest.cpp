/*
 * Renders small scenes through the headless backend, saves them as PNG files and checks single
 * pixels and pixel counts of what comes back. A drawing test creates a backend, polls it with the
 * scene, adds nodes and calls SaveScreenshot; Picture then loads the file for sampling. The
 * fixture gives each test its own temporary folder, which serves as package root and also takes
 * the output. Coordinates in Build are units of a 1080 x 1920 layout, so they equal pixels at full
 * size and are halved at 540 x 960.
 */
#include "platform/headless/HeadlessBackend.h"

#include <SDL.h>
#include <SDL_image.h>
#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <string>

#include "platform/Audio.h"
#include "platform/Image.h"
#include "platform/Label.h"
#include "platform/PackageFiles.h"
#include "platform/Scene.h"
#include "platform/ScrollList.h"
#include "platform/Toggle.h"

namespace {
// A PNG read back, as ARGB pixels.
class Picture {
public:
    // A failed load leaves surface_ null, which Ok() reports. The other accessors dereference it,
    // so Ok() must be asserted first. Only the converted copy is kept; the loaded surface is freed
    // at once.
    explicit Picture(const std::filesystem::path& file) {
        SDL_Surface* loaded = IMG_Load(file.string().c_str());
        if (loaded) {
            surface_ = SDL_ConvertSurfaceFormat(loaded, SDL_PIXELFORMAT_ARGB8888, 0);
            SDL_FreeSurface(loaded);
        }
    }
    ~Picture() {
        if (surface_) SDL_FreeSurface(surface_);
    }
    Picture(const Picture&) = delete;
    Picture& operator=(const Picture&) = delete;

    bool Ok() const { return surface_ != nullptr; }
    int Width() const { return surface_->w; }
    int Height() const { return surface_->h; }
    Color At(int x, int y) const {
        // The pitch is a row's length in bytes and may exceed width times four, so the row is
        // found by bytes before the pointer is read as 32-bit pixels.
        const auto* row = reinterpret_cast<const std::uint32_t*>(static_cast<const std::uint8_t*>(surface_->pixels) + y * surface_->pitch);
        const std::uint32_t p = row[x];
        // Each cast keeps the lowest eight bits after the shift: 0xFF0000FF gives red 0, green 0,
        // blue 255 and alpha 255.
        return {static_cast<std::uint8_t>(p >> 16), static_cast<std::uint8_t>(p >> 8), static_cast<std::uint8_t>(p),
                static_cast<std::uint8_t>(p >> 24)};
    }
    // Pixels in the rectangle that differ clearly from `background`.
    int CountUnlike(Rect r, Color background) const {
        int n = 0;
        for (int y = static_cast<int>(r.y); y < static_cast<int>(r.Bottom()); ++y) {
            for (int x = static_cast<int>(r.x); x < static_cast<int>(r.Right()); ++x) {
                const Color c = At(x, y);
                // The three channel differences are summed: the title's ink against parchment
                // gives 201 + 203 + 183 = 587, well over 90, while faint blending at a letter's
                // edge stays uncounted.
                if (std::abs(c.r - background.r) + std::abs(c.g - background.g) + std::abs(c.b - background.b) > 90) ++n;
            }
        }
        return n;
    }

    // Pixels in the rectangle close to `colour`.
    int CountNear(Rect r, Color colour, int tolerance) const {
        int n = 0;
        for (int y = static_cast<int>(r.y); y < static_cast<int>(r.Bottom()); ++y) {
            for (int x = static_cast<int>(r.x); x < static_cast<int>(r.Right()); ++x) {
                const Color c = At(x, y);
                // Here every channel must fit by itself, so a big error in one can't hide behind
                // two good ones.
                if (std::abs(c.r - colour.r) <= tolerance && std::abs(c.g - colour.g) <= tolerance &&
                    std::abs(c.b - colour.b) <= tolerance)
                    ++n;
            }
        }
        return n;
    }

private:
    SDL_Surface* surface_ = nullptr;
};

void ExpectNear(Color got, Color want, int tolerance, const std::string& where) {
    EXPECT_NEAR(got.r, want.r, tolerance) << where;
    EXPECT_NEAR(got.g, want.g, tolerance) << where;
    EXPECT_NEAR(got.b, want.b, tolerance) << where;
}

constexpr Color Wood{74, 48, 28, 255};
constexpr Color Parchment{244, 232, 201, 255};

class HeadlessScreenshot : public ::testing::Test {
protected:
    HeadlessScreenshot() {
        setenv("SDL_VIDEODRIVER", "dummy", 0); // never needs a display
        // Process id and test name together keep tests that run side by side out of each other's
        // folders.
        dir = std::filesystem::temp_directory_path() /
              ("guildhall-shot-" + std::to_string(::getpid()) + "-" +
               std::string(::testing::UnitTest::GetInstance()->current_test_info()->name()));
        std::filesystem::create_directories(dir / "icons");
        previousRoot = PackageFiles::Root();
        PackageFiles::SetRoot(dir);
    }
    ~HeadlessScreenshot() override {
        // The root is global state, so it goes back before the folder it points to is deleted.
        PackageFiles::SetRoot(previousRoot);
        std::filesystem::remove_all(dir);
    }

    // A small blue picture in the package.
    void WriteBluePicture() {
        SDL_Surface* s = SDL_CreateRGBSurfaceWithFormat(0, 8, 8, 32, SDL_PIXELFORMAT_ARGB8888);
        SDL_FillRect(s, nullptr, 0xFF0000FFu);
        IMG_SavePNG(s, (dir / "icons/blue.png").string().c_str());
        SDL_FreeSurface(s);
    }

    // Wood backdrop, a parchment card with a title, a red box, a half-transparent white box over
    // the wood, a blue picture and a list whose overflowing row is clipped.
    void Build(Scene& scene) {
        scene.Backdrop().Add<Image>("Background.wood").SetFill(Wood).Stretch();
        Image& card = scene.Root().Add<Image>("Card.back");
        // Anchored and pivoted at the top centre, the card spans x 140 to 940 and y 100 to 700 at
        // full size.
        card.SetFill(Parchment, 40.0f).Place({0.5f, 0.0f}, {0, 100}, {800, 600}, {0.5f, 0.0f});
        card.outlineWidth = 4.0f;
        card.outlineColor = {170, 134, 84, 255};
        card.shadowColor = Color{0, 0, 0, 110};
        Label& title = card.Add<Label>("Card.title", "<b>Guild</b> <color=#8B0000>Hall</color>");
        // Placed relative to the card: x 190 to 890 and y 140 to 260, the very rectangle in which
        // the letters are counted.
        title.Place({0.5f, 0.0f}, {0, 40}, {700, 120}, {0.5f, 0.0f});
        title.fontSize = 80.0f;
        title.color = {43, 29, 18, 255};
        scene.Root().Add<Image>("Test.red").SetFill({255, 0, 0, 255}).Place({0, 0}, {100, 800}, {300, 200}, {0, 0});
        Image& ghost = scene.Root().Add<Image>("Test.ghost");
        ghost.SetFill(Colors::White).Place({0, 0}, {600, 800}, {300, 200}, {0, 0});
        ghost.alpha = 0.5f;
        Image& blue = scene.Root().Add<Image>("Test.blue");
        blue.SetImage("icons/blue.png");
        blue.Place({0, 0}, {100, 1100}, {200, 200}, {0, 0});
        ScrollList& list = scene.Root().Add<ScrollList>("Test.list");
        list.Place({0, 0}, {400, 1100}, {600, 300}, {0, 0});
        list.padding = 0;
        // Three rows of 250 need at least 750 units in a list 300 high (y 1100 to 1400), so the
        // second is cut and the third lies wholly outside.
        for (int i = 0; i < 3; ++i) {
            Image& row = list.Content().Add<Image>("Test.row" + std::to_string(i));
            row.SetFill({0, 160, 0, 255});
            row.offsetMax = {0, 250};
            row.offsetMin = {0, 0};
        }
        Toggle& toggle = scene.Root().Add<Toggle>("Test.toggle");
        toggle.Place({0, 0}, {100, 1500}, {200, 100}, {0, 0});
        toggle.SetOn(true);
        scene.Update(0.0f);
    }

    std::filesystem::path dir;
    std::filesystem::path previousRoot;
};

TEST_F(HeadlessScreenshot, PictureHasTheScreensSizeAndTheScenesShapes) {
    WriteBluePicture();
    auto backend = CreateHeadlessBackend({1080, 1920, 1.0f / 60.0f});
    Scene scene;
    backend->PollEvents(scene);
    Build(scene);
    const auto file = dir / "shot.png";
    backend->SaveScreenshot(scene, file);
    Picture shot(file);
    ASSERT_TRUE(shot.Ok());
    EXPECT_EQ(shot.Width(), 1080);
    EXPECT_EQ(shot.Height(), 1920);

    ExpectNear(shot.At(10, 10), Wood, 2, "backdrop");
    ExpectNear(shot.At(250, 900), {255, 0, 0, 255}, 2, "red box");
    // The mean of white and wood: (255 + 74) / 2, (255 + 48) / 2 and (255 + 28) / 2 give about
    // 165, 152 and 142.
    ExpectNear(shot.At(750, 900), {165, 152, 142, 255}, 4, "half-transparent white over wood");
    ExpectNear(shot.At(200, 1200), {0, 0, 255, 255}, 2, "blue picture");
    ExpectNear(shot.At(540, 650), Parchment, 3, "card body");
    // The corner's arc has its centre at (180, 140) and radius 40; this point is about 54 away, so
    // outside the card. Parchment and outline differ from wood by more than 30 in each channel and
    // would fail here.
    ExpectNear(shot.At(142, 102), Wood, 30, "rounded corner lets the wood show through");
    // Two pixels in from the card's left edge at x 140, within the outline's width of 4.
    ExpectNear(shot.At(142, 400), {170, 134, 84, 255}, 3, "card outline");
    EXPECT_GT(shot.CountUnlike({190, 140, 700, 120}, Parchment), 500) << "the title's letters are drawn";
    EXPECT_GT(shot.CountNear({190, 140, 700, 120}, {139, 0, 0, 255}, 12), 200) << "the tagged word is drawn in its colour";
    EXPECT_GT(shot.CountNear({190, 140, 700, 120}, {43, 29, 18, 255}, 12), 200) << "the rest in the label's ink";

    ExpectNear(shot.At(500, 1200), {0, 160, 0, 255}, 2, "first row of the list");
    ExpectNear(shot.At(500, 1390), {0, 160, 0, 255}, 2, "second row, at the list's bottom edge");
    // Unclipped, the second row would reach at least to y 1600, so green here would mean the
    // clipping failed.
    ExpectNear(shot.At(500, 1420), Wood, 2, "second row is clipped below the list");
    ExpectNear(shot.At(280, 1550), {252, 246, 229, 255}, 40, "toggle knob on the right when on");
}

TEST_F(HeadlessScreenshot, HalfSizeScreenShowsTheSameLayoutHalved) {
    WriteBluePicture();
    auto backend = CreateHeadlessBackend({540, 960, 1.0f / 60.0f});
    Scene scene;
    backend->PollEvents(scene);
    // 540 / 1080 = 0.5. The scale is already right after the poll, before any node is added.
    EXPECT_FLOAT_EQ(scene.Scale(), 0.5f);
    Build(scene);
    const auto file = dir / "half.png";
    backend->SaveScreenshot(scene, file);
    Picture shot(file);
    ASSERT_TRUE(shot.Ok());
    EXPECT_EQ(shot.Width(), 540);
    EXPECT_EQ(shot.Height(), 960);
    // Each sample point is half its full-size counterpart: (250, 900) becomes (125, 450).
    ExpectNear(shot.At(125, 450), {255, 0, 0, 255}, 2, "red box");
    ExpectNear(shot.At(100, 600), {0, 0, 255, 255}, 2, "blue picture");
    ExpectNear(shot.At(270, 325), Parchment, 3, "card body");
}

TEST_F(HeadlessScreenshot, TiltedBoxIsDrawnTilted) {
    auto backend = CreateHeadlessBackend({1080, 1920, 1.0f / 60.0f});
    Scene scene;
    backend->PollEvents(scene);
    scene.clearColor = {0, 0, 0, 255};
    Image& bar = scene.Root().Add<Image>("Test.bar");
    bar.SetFill({255, 255, 255, 255}).Place({0.5f, 0.5f}, {0, 0}, {800, 100});
    bar.rotation = 90.0f;
    const auto file = dir / "tilt.png";
    backend->SaveScreenshot(scene, file);
    Picture shot(file);
    ASSERT_TRUE(shot.Ok());
    // The bar covers x 140 to 940, y 910 to 1010 before turning and x 490 to 590, y 560 to 1360
    // after it, so each sample lies in just one of the two.
    ExpectNear(shot.At(540, 960 - 300), {255, 255, 255, 255}, 2, "along the turned bar");
    ExpectNear(shot.At(540 + 300, 960), {0, 0, 0, 255}, 2, "where the bar lay before turning");
}

TEST_F(HeadlessScreenshot, UnwritableFileIsReportedNotIgnored) {
    auto backend = CreateHeadlessBackend({64, 64, 1.0f / 60.0f});
    Scene scene;
    backend->PollEvents(scene);
    // The parent folder doesn't exist, and the save has to throw rather than create it.
    EXPECT_THROW(backend->SaveScreenshot(scene, dir / "no-such-folder" / "shot.png"), std::runtime_error);
}

TEST_F(HeadlessScreenshot, HeadlessFramesUseTheFixedStep) {
    auto backend = CreateHeadlessBackend({1080, 1920, 0.02f});
    EXPECT_FLOAT_EQ(backend->NextFrameDelta(), 0.02f);
    EXPECT_FALSE(backend->QuitRequested());
    EXPECT_EQ(backend->ScreenWidth(), 1080);
    // Compares addresses: the backend's own audio object has to be the current one once the
    // backend exists.
    EXPECT_EQ(Audio::current, &backend->GetAudio());
}
} // namespace
