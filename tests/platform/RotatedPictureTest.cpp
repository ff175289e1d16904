// Tilted pictures in headless screenshots: a card being dragged or flying away turns its large
// sheet picture, and every pixel inside the turned box must come from the right place of that
// picture. The picture is a smooth blend (red grows to the right, green downwards), so a pixel
// tells where in the picture it was taken from.
#include <SDL.h>
#include <SDL_image.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <sstream>
#include <string>

#include <unistd.h>

#include "platform/Image.h"
#include "platform/PackageFiles.h"
#include "platform/Scene.h"
#include "platform/headless/HeadlessBackend.h"

namespace {
struct TiltCase {
    const char* name;
    int pictureWidth, pictureHeight;
    Vec2 boxSize;
    Vec2 position; // of the box's centre from the screen's centre
    float rotation;
    float sliceLeft = 0, sliceTop = 0, sliceRight = 0, sliceBottom = 0, sliceScale = 1.0f;
};

void PrintTo(const TiltCase& tilt, std::ostream* out) { *out << tilt.name; }

const TiltCase TiltCases[] = {
    {"SheetTiltedWhileDragged", 900, 1300, {900, 1300}, {0, 0}, 20.0f},
    {"SheetBarelyTilted", 900, 1300, {900, 1300}, {0, 0}, 5.0f},
    {"SheetFlyingAwayLeft", 900, 1300, {900, 1300}, {-420, 60}, 30.0f},
    {"SheetFlyingAwayRight", 900, 1300, {900, 1300}, {380, -40}, -27.0f},
    {"SheetGrownPastTheScreen", 900, 1300, {1500, 2100}, {0, 0}, 12.0f},
    // The middle of this nine-slice lies far into a wide picture and covers a large area.
    {"WideNineSliceTilted", 4096, 512, {1800, 1000}, {0, 0}, 20.0f, 3000, 20, 50, 20, 0.25f},
};

constexpr Color Backdrop{0, 0, 0, 255};

// The blend's channel at picture coordinate `t` of `length` pixels.
float Blend(float t, int length) { return 30.0f + 200.0f * std::clamp(t, 0.0f, float(length)) / float(length); }

// Where along one axis of the picture a point `local` units into a box of `length` units is
// taken from, for borders `first` and `last` picture pixels drawn at `scale` units per pixel.
// Without borders the picture is stretched over the box.
float PictureCoordinate(float local, float length, int pictureLength, float first, float last, float scale) {
    if (first + last <= 0.0f) return local / length * float(pictureLength);
    if (local < first * scale) return local / scale;
    if (local > length - last * scale) return float(pictureLength) - (length - local) / scale;
    const float middle = length - (first + last) * scale;
    return first + (local - first * scale) / middle * (float(pictureLength) - first - last);
}

class RotatedPicture : public ::testing::TestWithParam<TiltCase> {
protected:
    RotatedPicture() {
        setenv("SDL_VIDEODRIVER", "dummy", 0);
        // Unique to this run: other builds of the tests may run at the same time.
        dir_ = std::filesystem::temp_directory_path() /
               ("guildhall-tilt-" + std::to_string(getpid()) + "-" + GetParam().name);
        std::filesystem::create_directories(dir_ / "ui");
        previousRoot_ = PackageFiles::Root();
        PackageFiles::SetRoot(dir_);
    }
    ~RotatedPicture() override {
        PackageFiles::SetRoot(previousRoot_);
        std::filesystem::remove_all(dir_);
    }

    void WriteBlendPicture(const std::string& packagePath, int width, int height) {
        SDL_Surface* s = SDL_CreateRGBSurfaceWithFormat(0, width, height, 32, SDL_PIXELFORMAT_ARGB8888);
        ASSERT_NE(s, nullptr);
        for (int y = 0; y < height; ++y) {
            auto* row = reinterpret_cast<std::uint32_t*>(static_cast<std::uint8_t*>(s->pixels) + y * s->pitch);
            const auto g = static_cast<std::uint32_t>(std::lround(Blend(y + 0.5f, height)));
            for (int x = 0; x < width; ++x) {
                const auto r = static_cast<std::uint32_t>(std::lround(Blend(x + 0.5f, width)));
                row[x] = 0xFF000000u | (r << 16) | (g << 8) | 90u;
            }
        }
        ASSERT_EQ(IMG_SavePNG(s, (dir_ / packagePath).string().c_str()), 0);
        SDL_FreeSurface(s);
    }

    std::filesystem::path dir_;
    std::filesystem::path previousRoot_;
};

Color PixelAt(const SDL_Surface* s, int x, int y) {
    const auto* row = reinterpret_cast<const std::uint32_t*>(static_cast<const std::uint8_t*>(s->pixels) + y * s->pitch);
    const std::uint32_t p = row[x];
    return {static_cast<std::uint8_t>(p >> 16), static_cast<std::uint8_t>(p >> 8), static_cast<std::uint8_t>(p), 255};
}

TEST_P(RotatedPicture, InsideTheTurnedBoxIsThePictureInPlace) {
    const TiltCase& tilt = GetParam();
    WriteBlendPicture("ui/sheet.png", tilt.pictureWidth, tilt.pictureHeight);
    auto backend = CreateHeadlessBackend({1080, 1920, 1.0f / 60.0f});
    Scene scene;
    backend->PollEvents(scene);
    scene.clearColor = Backdrop;
    Image& sheet = scene.Root().Add<Image>("Test.sheet");
    sheet.SetImage("ui/sheet.png");
    sheet.Place({0.5f, 0.5f}, tilt.position, tilt.boxSize);
    sheet.rotation = tilt.rotation;
    sheet.sliceLeft = tilt.sliceLeft;
    sheet.sliceTop = tilt.sliceTop;
    sheet.sliceRight = tilt.sliceRight;
    sheet.sliceBottom = tilt.sliceBottom;
    sheet.sliceScale = tilt.sliceScale;
    scene.Update(0.0f);
    const auto file = dir_ / "shot.png";
    backend->SaveScreenshot(scene, file);

    SDL_Surface* loaded = IMG_Load(file.string().c_str());
    ASSERT_NE(loaded, nullptr) << IMG_GetError();
    SDL_Surface* shot = SDL_ConvertSurfaceFormat(loaded, SDL_PIXELFORMAT_ARGB8888, 0);
    SDL_FreeSurface(loaded);
    ASSERT_NE(shot, nullptr);

    // A pixel whose centre lies two pixels or more inside the box shows the picture at that
    // place (give or take a pixel or two of the picture); one well outside it is the backdrop.
    // The band between may blend the two.
    const Affine toLocal = sheet.WorldTransform().Inverse();
    const Vec2 size = sheet.LocalSize();
    constexpr float Margin = 2.0f;
    constexpr int Tolerance = 4;
    int inside = 0, wrong = 0;
    std::ostringstream firstWrong;
    for (int y = 0; y < shot->h; ++y) {
        for (int x = 0; x < shot->w; ++x) {
            const Vec2 p = toLocal.Apply({x + 0.5f, y + 0.5f});
            const bool within = p.x >= Margin && p.y >= Margin && p.x <= size.x - Margin && p.y <= size.y - Margin;
            const bool beyond = p.x < -Margin || p.y < -Margin || p.x > size.x + Margin || p.y > size.y + Margin;
            if (!within && !beyond) continue;
            Color want = Backdrop;
            if (within) {
                ++inside;
                const float u = PictureCoordinate(p.x, size.x, tilt.pictureWidth, tilt.sliceLeft, tilt.sliceRight,
                                                  tilt.sliceScale);
                const float v = PictureCoordinate(p.y, size.y, tilt.pictureHeight, tilt.sliceTop, tilt.sliceBottom,
                                                  tilt.sliceScale);
                want = {static_cast<std::uint8_t>(std::lround(Blend(u, tilt.pictureWidth))),
                        static_cast<std::uint8_t>(std::lround(Blend(v, tilt.pictureHeight))), 90, 255};
            }
            const Color got = PixelAt(shot, x, y);
            if (std::abs(got.r - want.r) > Tolerance || std::abs(got.g - want.g) > Tolerance ||
                std::abs(got.b - want.b) > Tolerance) {
                if (wrong++ == 0) {
                    firstWrong << "(" << x << ", " << y << ") is " << int(got.r) << "," << int(got.g) << ","
                               << int(got.b) << " instead of " << int(want.r) << "," << int(want.g) << ","
                               << int(want.b) << (within ? " inside" : " outside") << " the box";
                }
            }
        }
    }
    SDL_FreeSurface(shot);
    EXPECT_GT(inside, 200000) << "the box covers a good part of the screen";
    EXPECT_EQ(wrong, 0) << "first: " << firstWrong.str();
}

INSTANTIATE_TEST_SUITE_P(Tilts, RotatedPicture, ::testing::ValuesIn(TiltCases),
                         [](const ::testing::TestParamInfo<TiltCase>& info) { return std::string(info.param.name); });
} // namespace
