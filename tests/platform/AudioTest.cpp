/*
 * Tests how a clip's length is worked out from WAV and Ogg Vorbis bytes, and how audio channels
 * play that length out on the game clock. Helpers build small sound files in memory; the fixture
 * writes them below a temporary package root, and the tests load them by relative path, start
 * them, advance Time and ask whether they still play. The package root and the clock are shared by
 * the whole process, so the fixture puts the root back and resets the clock after each test.
 */
#include "platform/ClockAudio.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "platform/AudioClipLength.h"
#include "platform/GameError.h"
#include "platform/PackageFiles.h"
#include "platform/Time.h"

namespace {
// Lowest byte first, as both file formats require, whatever the machine's own order: 22050
// (0x5622) becomes 22 56 00 00.
void Put32(std::vector<std::uint8_t>& b, std::uint32_t v) {
    for (int i = 0; i < 4; ++i) b.push_back(static_cast<std::uint8_t>(v >> (8 * i)));
}
void Put16(std::vector<std::uint8_t>& b, std::uint16_t v) {
    b.push_back(static_cast<std::uint8_t>(v));
    b.push_back(static_cast<std::uint8_t>(v >> 8));
}
// Copies four characters without the closing zero, so the tag must have at least four.
void PutTag(std::vector<std::uint8_t>& b, const char* tag) { b.insert(b.end(), tag, tag + 4); }

// A silent 16-bit PCM WAV file of the given length, optionally with an extra chunk before
// the samples (as some tools write).
std::vector<std::uint8_t> Wav(double seconds, int rate = 22050, int channels = 1, bool listChunk = false) {
    // A fraction of a frame is dropped. At 22050 Hz that costs less than 0.00005 s, inside the
    // tests' tolerance of 0.0001.
    const auto frames = static_cast<std::uint32_t>(seconds * rate);
    // Two bytes per sample and channel: 0.25 s of stereo at 44100 Hz is 11025 frames, or 44100
    // bytes.
    const std::uint32_t dataBytes = frames * static_cast<std::uint32_t>(channels) * 2;
    std::vector<std::uint8_t> b;
    PutTag(b, "RIFF");
    Put32(b, 0); // patched below
    PutTag(b, "WAVE");
    PutTag(b, "fmt ");
    Put32(b, 16);
    // Format 1 is plain PCM; the fields after it are channels, frame rate, bytes per second, bytes
    // per frame and bits per sample.
    Put16(b, 1);
    Put16(b, static_cast<std::uint16_t>(channels));
    Put32(b, static_cast<std::uint32_t>(rate));
    Put32(b, static_cast<std::uint32_t>(rate * channels * 2));
    Put16(b, static_cast<std::uint16_t>(channels * 2));
    Put16(b, 16);
    if (listChunk) {
        PutTag(b, "LIST");
        // The size field leaves out the padding byte. A reader that skips only 5 bytes lands on
        // the padding and misses the "data" tag.
        Put32(b, 5); // odd: padded to 6
        b.insert(b.end(), {'I', 'N', 'F', 'O', 'x', 0});
    }
    PutTag(b, "data");
    Put32(b, dataBytes);
    b.resize(b.size() + dataBytes, 0);
    // The RIFF size leaves out its own tag and size field, 8 bytes, and is known only once all
    // chunks are in place.
    const auto riff = static_cast<std::uint32_t>(b.size() - 8);
    for (int i = 0; i < 4; ++i) b[4 + static_cast<std::size_t>(i)] = static_cast<std::uint8_t>(riff >> (8 * i));
    return b;
}

// The pages that matter for an Ogg Vorbis file's length: the identification header and a last
// page with the sample count.
std::vector<std::uint8_t> OggVorbis(std::uint64_t samples, std::uint32_t rate) {
    std::vector<std::uint8_t> b;
    // Builds a page with a single segment, whose length is one byte, so a payload must stay below
    // 255 bytes. The sequence number and checksum are left at zero, so these pages suit only a
    // reader that does not check them.
    auto page = [&b](std::uint64_t granule, const std::vector<std::uint8_t>& payload) {
        PutTag(b, "OggS");
        b.push_back(0);
        b.push_back(0);
        for (int i = 0; i < 8; ++i) b.push_back(static_cast<std::uint8_t>(granule >> (8 * i)));
        Put32(b, 1);
        Put32(b, 0);
        Put32(b, 0);
        b.push_back(1);
        b.push_back(static_cast<std::uint8_t>(payload.size()));
        b.insert(b.end(), payload.begin(), payload.end());
    };
    // Packet type, "vorbis", a four-byte version and two channels take 12 bytes, which puts the
    // sample rate at offset 12. The packet is then filled up to its full 30 bytes.
    std::vector<std::uint8_t> ident{0x01, 'v', 'o', 'r', 'b', 'i', 's', 0, 0, 0, 0, 2};
    Put32(ident, rate);
    ident.resize(30, 0);
    page(0, ident);
    // A page halfway through: a reader that took its count for the total would report 1.5 s for
    // the 3 s clip.
    page(samples / 2, std::vector<std::uint8_t>(20, 0));
    page(samples, std::vector<std::uint8_t>(20, 0));
    return b;
}

TEST(AudioClipLengthTest, ReadsTheLengthFromTheHeader) {
    EXPECT_NEAR(AudioClipLength(Wav(1.5), "a.wav"), 1.5f, 1e-4f);
    EXPECT_NEAR(AudioClipLength(Wav(0.25, 44100, 2), "b.wav"), 0.25f, 1e-4f);
    EXPECT_NEAR(AudioClipLength(Wav(0.5, 8000, 1, true), "c.wav"), 0.5f, 1e-4f);
    EXPECT_NEAR(AudioClipLength(OggVorbis(44100 * 3, 44100), "d.ogg"), 3.0f, 1e-4f);
}

TEST(AudioClipLengthTest, CutShortDataCountsOnlyWhatIsThere) {
    auto wav = Wav(1.0, 1000);
    // 1000 frames take 2000 bytes. Dropping 1000 leaves 500 frames, 0.5 s, although the header
    // still promises all of them.
    wav.resize(wav.size() - 1000); // half the samples missing
    EXPECT_NEAR(AudioClipLength(wav, "cut.wav"), 0.5f, 1e-3f);
}

TEST(AudioClipLengthTest, RejectsWhatIsNotASoundFile) {
    // In turn: no bytes, a tag with nothing after it, enough bytes but no known tag, and an Ogg
    // page cut off inside its header.
    const std::vector<std::vector<std::uint8_t>> bad = {
        {}, {'R', 'I', 'F', 'F'}, std::vector<std::uint8_t>(64, 7), {'O', 'g', 'g', 'S', 0, 0}};
    for (const auto& bytes : bad) EXPECT_THROW(AudioClipLength(bytes, "bad"), GameError);
    auto noFormat = Wav(1.0);
    // Offset 12 follows the RIFF tag, the size and the WAVE tag, 4 bytes each.
    noFormat[12] = 'x'; // the "fmt " chunk renamed
    EXPECT_THROW(AudioClipLength(noFormat, "nofmt.wav"), GameError);
}

class ClockAudioTest : public ::testing::Test {
protected:
    // The audio member is built before this body runs, so it exists before the package root is
    // switched; clips are loaded only later, by the tests.
    ClockAudioTest() {
        root = std::filesystem::temp_directory_path() / ("guildhall-audio-" + std::to_string(::testing::UnitTest::GetInstance()->random_seed()) + "-" + ::testing::UnitTest::GetInstance()->current_test_info()->name());
        std::filesystem::create_directories(root / "audio/se");
        std::filesystem::create_directories(root / "audio/music");
        Write("audio/se/cashregister.wav", Wav(1.2));
        Write("audio/se/word.wav", Wav(0.05));
        Write("audio/music/guildhall.wav", Wav(2.0));
        // Must be read before SetRoot, or the destructor would restore the temporary folder.
        previousRoot = PackageFiles::Root();
        PackageFiles::SetRoot(root);
        Time::Reset();
    }
    ~ClockAudioTest() override {
        PackageFiles::SetRoot(previousRoot);
        std::filesystem::remove_all(root);
        Time::Reset();
    }
    void Write(const std::string& path, const std::vector<std::uint8_t>& bytes) {
        // The stream does not create folders, so the constructor makes them before the first call.
        std::ofstream out(root / path, std::ios::binary);
        out.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
    }
    // Runs frames of 1/60 s until `seconds` of game time have passed.
    static void Run(double seconds) {
        // The small allowance keeps rounding in the summed frame times from adding a frame. Time
        // moves in whole frames, so 0.1 s is 6 of them.
        const double end = Time::Now() + seconds - 1e-9;
        while (Time::Now() < end) Time::Advance(1.0f / 60.0f);
    }

    std::filesystem::path root;
    std::filesystem::path previousRoot;
    ClockAudio audio;
};

TEST_F(ClockAudioTest, ChannelPlaysForItsClipsLengthOnTheGameClock) {
    AudioPlayer& channel = audio.Channel(2);
    channel.Load("audio/se/cashregister.wav");
    EXPECT_NEAR(channel.ClipLength(), 1.2f, 1e-4f);
    EXPECT_FALSE(channel.IsPlaying());
    channel.Play();
    EXPECT_TRUE(channel.IsPlaying());
    // The two runs end at 1.15 s and 1.25 s, either side of the clip's 1.2 s.
    Run(1.15);
    EXPECT_TRUE(channel.IsPlaying());
    Run(0.1);
    EXPECT_FALSE(channel.IsPlaying());
}

TEST_F(ClockAudioTest, StopLoadAndPitchChangeThePlayingState) {
    AudioPlayer& channel = audio.Channel(1);
    channel.Load("audio/se/cashregister.wav");
    channel.Play();
    channel.Stop();
    EXPECT_FALSE(channel.IsPlaying());

    channel.Play();
    channel.Load("audio/se/cashregister.wav"); // the same clip again: keeps playing
    EXPECT_TRUE(channel.IsPlaying());
    channel.Load("audio/se/word.wav"); // another clip replaces it
    EXPECT_FALSE(channel.IsPlaying());
    EXPECT_EQ(channel.ClipPath(), "audio/se/word.wav");

    channel.Load("audio/se/cashregister.wav");
    // 1.2 s at pitch 2 lasts 0.6 s, so the checks at 0.55 s and 0.65 s fall either side of the
    // end.
    channel.SetPitch(2.0f);
    channel.Play();
    Run(0.55);
    EXPECT_TRUE(channel.IsPlaying());
    Run(0.1);
    EXPECT_FALSE(channel.IsPlaying()) << "at pitch 2 the clip lasts half as long";
}

TEST_F(ClockAudioTest, MutedChannelStillTakesItsTime) {
    AudioPlayer& channel = audio.Channel(3);
    // Mute and volume are set before the clip is loaded, so the checks also show that Load keeps
    // them.
    channel.SetMute(true);
    channel.SetVolume(0.75f);
    channel.Load("audio/se/word.wav");
    channel.Play();
    EXPECT_TRUE(channel.IsPlaying());
    EXPECT_TRUE(channel.IsMuted());
    EXPECT_FLOAT_EQ(channel.Volume(), 0.75f);
    // Twice the clip's 0.05 s, so it has ended even though time moves in whole frames.
    Run(0.1);
    EXPECT_FALSE(channel.IsPlaying());
}

TEST_F(ClockAudioTest, MusicLoopsUntilStoppedAndRewinds) {
    AudioPlayer& music = audio.Music();
    EXPECT_TRUE(music.IsLooping());
    music.Load("audio/music/guildhall.wav");
    EXPECT_NEAR(music.ClipLength(), 2.0f, 1e-4f);
    music.Play();
    // Two and a half times round the 2 s clip; without looping it would have ended long before.
    Run(5.0);
    EXPECT_TRUE(music.IsPlaying());
    music.Rewind();
    EXPECT_TRUE(music.IsPlaying());
    music.Stop();
    EXPECT_FALSE(music.IsPlaying());
}

TEST_F(ClockAudioTest, VolumeIsClampedAndWrongChannelsAndFilesAreErrors) {
    AudioPlayer& channel = audio.Channel(4);
    channel.SetVolume(1.5f);
    EXPECT_FLOAT_EQ(channel.Volume(), 1.0f);
    channel.SetVolume(-1.0f);
    EXPECT_FLOAT_EQ(channel.Volume(), 0.0f);
    // Channels are numbered from 1 to 4, so 0 and 5 are the nearest numbers outside.
    EXPECT_THROW(audio.Channel(0), GameError);
    EXPECT_THROW(audio.Channel(5), GameError);
    EXPECT_THROW(channel.Load("audio/se/missing.wav"), GameError);
    // Nothing was loaded on this channel before, so unchanged means an empty path.
    EXPECT_EQ(channel.ClipPath(), "") << "a failed load leaves the channel as it was";
    channel.Play(); // nothing loaded: nothing plays
    EXPECT_FALSE(channel.IsPlaying());
    // No test code assigns this pointer: having a ClockAudio must be enough to make it the current
    // one.
    EXPECT_EQ(Audio::current, &audio);
}
} // namespace
