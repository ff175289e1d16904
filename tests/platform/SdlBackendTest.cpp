/*
 * Exercises the SDL window and audio backends without a real display or speakers, by choosing
 * SDL's drivers through environment variables. ScopedEnv sets such a variable before a backend is
 * opened and restores it afterwards, so its object has to outlive the backend. The window tests
 * check the failure without a display, then read back saved screenshots. The audio tests share a
 * fixture that writes a short WAV file, points the package root at it and opens the mixer on it.
 * Where a driver can't be opened, that case is skipped rather than failed.
 */
#include "platform/sdl/SdlAudio.h"
#include "platform/sdl/SdlWindowBackend.h"

#include <SDL.h>
#include <SDL_image.h>
#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <optional>
#include <string>

#include "platform/ClockAudio.h"
#include "platform/GameError.h"
#include "platform/Image.h"
#include "platform/PackageFiles.h"
#include "platform/Scene.h"
#include "platform/Time.h"
#include "KeepGlLoaded.h"

namespace {
// Sets an environment variable for the scope of a test and puts the old value back.
class ScopedEnv {
public:
    ScopedEnv(const char* name, const char* value) : name_(name) {
        // The old value is copied into a string because the pointer from getenv may no longer be
        // valid once setenv changes the variable.
        if (const char* old = std::getenv(name)) old_ = old;
        setenv(name, value, 1);
    }
    ~ScopedEnv() {
        // A variable that was unset before is removed again instead of being left empty; old_
        // without a value marks that case.
        if (old_) setenv(name_, old_->c_str(), 1);
        else unsetenv(name_);
    }
    // A copy would restore the variable a second time, possibly while the first object is still
    // meant to hold it changed.
    ScopedEnv(const ScopedEnv&) = delete;
    ScopedEnv& operator=(const ScopedEnv&) = delete;

private:
    // Only the pointer is kept, so the name must outlive the object; string literals do.
    const char* name_;
    std::optional<std::string> old_;
};

TEST(SdlWindow, MissingDisplayIsAClearErrorNotACrash) {
    ScopedEnv driver("SDL_VIDEODRIVER", "no-such-display");
    // Only BackendUnavailable passes: any other exception leaves the test and fails it, and so
    // does a window that opens.
    try {
        CreateWindowBackend({});
        FAIL() << "a window opened without a display";
    } catch (const BackendUnavailable& error) {
        EXPECT_NE(std::string(error.what()).find("No display"), std::string::npos) << error.what();
        EXPECT_EQ(std::string(error.what()).find('\n'), std::string::npos) << "one line";
    }
}

TEST(SdlWindow, OffscreenWindowDrawsAndShootsLikeTheHeadlessScreen) {
    ScopedEnv driver("SDL_VIDEODRIVER", "offscreen");
    ScopedEnv audio("SDL_AUDIODRIVER", "dummy");
    // The software renderer on the window's own pixels: the system's GL driver, whose
    // libraries keep memory of their own past exit, stays out of the test.
    ScopedEnv egl("SDL_VIDEO_EGL_DRIVER", "none");
    ScopedEnv renderer("SDL_RENDER_DRIVER", "software");
    // Declared after the ScopedEnv objects, so the window is destroyed while the drivers it was
    // opened with are still set.
    std::unique_ptr<Backend> window;
    try {
        window = CreateWindowBackend({"Guildhall", 540, 960, false});
    } catch (const BackendUnavailable& error) {
        GTEST_SKIP() << "no offscreen video driver here: " << error.what();
    }
    EXPECT_EQ(window->ScreenWidth(), 540);
    EXPECT_EQ(window->ScreenHeight(), 960);
    Scene scene;
    // The scene is built without a size; the scale of 0.5 is expected only once PollEvents has
    // been given the scene.
    window->PollEvents(scene);
    EXPECT_FLOAT_EQ(scene.Scale(), 0.5f);
    scene.Root().Add<Image>("Test.red").SetFill({255, 0, 0, 255}).Stretch();
    window->RenderFrame(scene);
    const float dt = window->NextFrameDelta();
    EXPECT_GE(dt, 0.0f);
    EXPECT_LE(dt, 0.1f);
    const auto file =
        std::filesystem::temp_directory_path() / ("guildhall-window-shot-" + std::to_string(::getpid()) + ".png");
    window->SaveScreenshot(scene, file);
    // file_size throws when the file doesn't exist, so a screenshot that was never written fails
    // here too.
    EXPECT_GT(std::filesystem::file_size(file), 0u);
    std::filesystem::remove(file);
    EXPECT_FALSE(window->QuitRequested());
}

TEST(SdlWindow, AScreenshotShowsEveryPictureOfTheScreenOnEitherPath) {
    // In the window a frame that would wait for a picture is not shown; a screenshot waits.
    KeepGlLoaded();
    const auto root = std::filesystem::temp_directory_path() / ("guildhall-window-pictures-" + std::to_string(::getpid()));
    std::filesystem::create_directories(root / "ui");
    const auto previous = PackageFiles::Root();
    PackageFiles::SetRoot(root);
    SDL_Surface* picture = SDL_CreateRGBSurfaceWithFormat(0, 600, 600, 32, SDL_PIXELFORMAT_ARGB8888);
    SDL_FillRect(picture, nullptr, 0xFF336699u);
    IMG_SavePNG(picture, (root / "ui/card.png").c_str());
    SDL_FreeSurface(picture);
    ScopedEnv driver("SDL_VIDEODRIVER", "offscreen");
    ScopedEnv audio("SDL_AUDIODRIVER", "dummy");
    // Each path gets its own window and scene; one that can't open is reported and passed over, so
    // the other is still checked.
    for (const char* path : {"cpu", "gpu"}) {
        std::unique_ptr<Backend> window;
        try {
            WindowOptions options{"Guildhall", 270, 480, false};
            options.rememberPlace = false;
            options.renderer = std::string(path) == "gpu" ? RendererPreference::Gpu : RendererPreference::Cpu;
            window = CreateWindowBackend(options);
        } catch (const BackendUnavailable& error) {
            std::printf("no %s window here: %s\n", path, error.what());
            continue;
        }
        Scene scene(270, 480);
        window->PollEvents(scene);
        scene.Root().Add<Image>("Test.card").SetImage("ui/card.png").Place({0.5f, 0.5f}, {0, 0}, {600, 600});
        scene.Update(0.0f);
        const auto file = root / (std::string(path) + ".png");
        window->SaveScreenshot(scene, file);
        SDL_Surface* shot = IMG_Load(file.c_str());
        ASSERT_NE(shot, nullptr) << path;
        // Converted to one known 32-bit layout, so a pixel can be read as a Uint32 whatever format
        // the PNG was loaded in.
        SDL_Surface* pixels = SDL_ConvertSurfaceFormat(shot, SDL_PIXELFORMAT_ARGB8888, 0);
        SDL_FreeSurface(shot);
        // The pitch is in bytes, so dividing by 4 gives a row's length in pixels. Row 240, column
        // 135 is the middle of a 270 by 480 shot, where the centred picture lies.
        const Uint32 middle = static_cast<const Uint32*>(pixels->pixels)[240 * pixels->pitch / 4 + 135];
        SDL_FreeSurface(pixels);
        // The mask drops alpha, leaving the 336699 the picture was filled with.
        EXPECT_EQ(middle & 0xFFFFFFu, 0x336699u) << path;
    }
    PackageFiles::SetRoot(previous);
    std::filesystem::remove_all(root);
}

// The mixer on SDL's silent "dummy" sound device: real decoding, no speakers.
class SdlAudioTest : public ::testing::Test {
protected:
    SdlAudioTest() : driver_("SDL_AUDIODRIVER", "dummy") {
        // Each test process has its own folder: the suite runs its tests side by side.
        root_ = std::filesystem::temp_directory_path() /
                ("guildhall-sdl-audio-" + std::to_string(::getpid()) + "-" +
                 ::testing::UnitTest::GetInstance()->current_test_info()->name());
        std::filesystem::create_directories(root_ / "audio/se");
        WriteWav("audio/se/stamp.wav", 22050, 0.5);
        previous_ = PackageFiles::Root();
        PackageFiles::SetRoot(root_);
        // May come back null; each test checks for that first and skips.
        audio_ = SdlAudio::Open();
    }
    ~SdlAudioTest() override {
        // The mixer is closed first, while its folder, the package root and the driver variable
        // are all still in place.
        audio_.reset();
        PackageFiles::SetRoot(previous_);
        std::filesystem::remove_all(root_);
    }
    // Writes a 16-bit mono PCM file under root_, whose folder must already exist. For 22050 Hz and
    // 0.5 s that is 11025 frames, so 22050 bytes of data and a RIFF size of 22086. The numbers are
    // written in the machine's own byte order, which has to be little-endian to match the format.
    void WriteWav(const std::string& path, int rate, double seconds) {
        const auto frames = static_cast<std::uint32_t>(rate * seconds);
        std::ofstream out(root_ / path, std::ios::binary);
        auto u32 = [&out](std::uint32_t v) { out.write(reinterpret_cast<const char*>(&v), 4); };
        auto u16 = [&out](std::uint16_t v) { out.write(reinterpret_cast<const char*>(&v), 2); };
        out.write("RIFF", 4);
        u32(36 + frames * 2);
        out.write("WAVEfmt ", 8);
        u32(16);
        u16(1);
        u16(1);
        u32(static_cast<std::uint32_t>(rate));
        u32(static_cast<std::uint32_t>(rate * 2));
        u16(2);
        u16(16);
        out.write("data", 4);
        u32(frames * 2);
        // A sawtooth that repeats every 50 samples and peaks at 49 * 400 = 19600, within the range
        // of a signed 16-bit sample.
        for (std::uint32_t i = 0; i < frames; ++i) u16(static_cast<std::uint16_t>((i % 50) * 400));
    }

    // Declared first, so it is set before audio_ is opened and restored after the other members
    // are gone.
    ScopedEnv driver_;
    std::filesystem::path root_;
    std::filesystem::path previous_;
    std::unique_ptr<SdlAudio> audio_;
};

TEST_F(SdlAudioTest, ChannelLoadsPlaysAndStopsAClip) {
    if (!audio_) GTEST_SKIP() << "no dummy sound device";
    AudioPlayer& channel = audio_->Channel(1);
    channel.Load("audio/se/stamp.wav");
    EXPECT_NEAR(channel.ClipLength(), 0.5f, 0.01f) << "length survives conversion to the device's format";
    channel.SetPitch(2.0f);
    channel.Play();
    EXPECT_TRUE(channel.IsPlaying());
    channel.Stop();
    EXPECT_FALSE(channel.IsPlaying());
    EXPECT_NEAR(channel.ClipLength(), 0.5f, 0.01f) << "the clip's own length, whatever the pitch";
    EXPECT_THROW(channel.Load("audio/se/missing.wav"), GameError);
    EXPECT_THROW(audio_->Channel(5), GameError);
}

TEST_F(SdlAudioTest, MusicLoopsFromTheSameFiles) {
    if (!audio_) GTEST_SKIP() << "no dummy sound device";
    AudioPlayer& music = audio_->Music();
    music.Load("audio/se/stamp.wav");
    EXPECT_NEAR(music.ClipLength(), 0.5f, 0.02f);
    music.SetMute(true);
    music.Play();
    // Muting silences the music but doesn't count as stopping it.
    EXPECT_TRUE(music.IsPlaying());
    music.Rewind();
    music.Stop();
    EXPECT_FALSE(music.IsPlaying());
}
// Whatever the sound card does, a clip plays for as long on the game clock as the silent
// players say, so a routine that waits for a sound ends on the same frame in the window, headless
// and in a replay.
TEST_F(SdlAudioTest, PlayingFollowsTheGameClockLikeTheSilentPlayers) {
    if (!audio_) GTEST_SKIP() << "no dummy sound device";
    ClockAudio silent;
    struct Case {
        const char* name;
        AudioPlayer& device;
        AudioPlayer& clock;
        float pitch;
    };
    for (const Case& c : {Case{"effect", audio_->Channel(2), silent.Channel(2), 1.0f},
                          Case{"effect at pitch 2", audio_->Channel(3), silent.Channel(3), 2.0f},
                          Case{"music played once", audio_->Music(), silent.Music(), 1.0f}}) {
        Time::Reset();
        // Both players get the same calls in the same order, so a difference can only come from
        // the players themselves.
        for (AudioPlayer* player : {&c.device, &c.clock}) {
            player->SetLoop(false);
            player->SetPitch(c.pitch);
            player->Load("audio/se/stamp.wav");
            player->Play();
        }
        EXPECT_EQ(c.device.ClipLength(), c.clock.ClipLength()) << c.name;
        // Frames of 1/60 s until both have finished: they finish on the same one.
        int frames = 0;
        // The limit of 600 frames, ten seconds of game time, ends the loop if a player never
        // finishes.
        while ((c.device.IsPlaying() || c.clock.IsPlaying()) && frames < 600) {
            EXPECT_EQ(c.device.IsPlaying(), c.clock.IsPlaying()) << c.name << " at frame " << frames;
            Time::Advance(1.0f / 60.0f);
            ++frames;
        }
        // Half a second is 30 frames at pitch 1 and 15 at pitch 2; one frame either way allows for
        // rounding in the summed clock.
        EXPECT_NEAR(frames, 30 / c.pitch, 1.0f) << c.name;
        c.device.Stop();
    }
    // The clock is shared by the whole process, so it is put back to its start for whatever test
    // runs next.
    Time::Reset();
}
} // namespace
