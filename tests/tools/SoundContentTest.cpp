// The packed content the build writes: every sound cue the game plays, the music loop and
// the two name lists the applicants are named from.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <ostream>
#include <set>
#include <string>
#include <vector>

namespace fs = std::filesystem;

namespace {

const fs::path kContent = GUILDHALL_CONTENT_DIR;

std::string ReadBytes(const fs::path& path) {
    std::ifstream file(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>()};
}

std::uint32_t LittleEndian(const std::string& bytes, std::size_t at, int width) {
    std::uint32_t value = 0;
    for (int i = width - 1; i >= 0; --i) {
        value = (value << 8) | static_cast<unsigned char>(bytes[at + static_cast<std::size_t>(i)]);
    }
    return value;
}

// What the game needs to know of a clip: a 16-bit PCM WAV, mono or stereo, its length and its
// loudest sample.
struct Clip {
    std::string problem;  // empty when the file is a valid clip
    int channels = 0;
    double seconds = 0.0;
    double peak = 0.0;  // 0 to 1 of full scale
    // The samples, channels interleaved, 0 to 1 of full scale.
    std::vector<float> samples;
};

Clip Problem(const std::string& problem) {
    Clip clip;
    clip.problem = problem;
    return clip;
}

Clip ReadClip(const fs::path& path) {
    const std::string bytes = ReadBytes(path);
    if (bytes.size() < 12 || bytes.compare(0, 4, "RIFF") != 0 || bytes.compare(8, 4, "WAVE") != 0) {
        return Problem("not a RIFF/WAVE file");
    }
    std::uint32_t format = 0, channels = 0, rate = 0, bits = 0;
    std::size_t dataAt = 0, dataSize = 0;
    for (std::size_t at = 12; at + 8 <= bytes.size();) {
        const std::string id = bytes.substr(at, 4);
        const std::size_t size = LittleEndian(bytes, at + 4, 4);
        if (id == "fmt " && size >= 16 && at + 24 <= bytes.size()) {
            format = LittleEndian(bytes, at + 8, 2);
            channels = LittleEndian(bytes, at + 10, 2);
            rate = LittleEndian(bytes, at + 12, 4);
            bits = LittleEndian(bytes, at + 22, 2);
        } else if (id == "data") {
            dataAt = at + 8;
            dataSize = size;
        }
        at += 8 + size + (size & 1);
    }
    if (format != 1 || (channels != 1 && channels != 2) || bits != 16 || (rate != 22050 && rate != 44100)) {
        return Problem("not 16-bit mono or stereo PCM at 22050 or 44100 Hz");
    }
    if (dataAt == 0 || dataAt + dataSize > bytes.size() || dataSize % (2 * channels) != 0) {
        return Problem("missing or truncated sample data");
    }
    Clip clip;
    clip.channels = static_cast<int>(channels);
    clip.seconds = static_cast<double>(dataSize / (2 * channels)) / rate;
    clip.samples.reserve(dataSize / 2);
    for (std::size_t at = dataAt; at < dataAt + dataSize; at += 2) {
        const auto sample = static_cast<std::int16_t>(LittleEndian(bytes, at, 2));
        clip.peak = std::max(clip.peak, std::abs(sample) / 32768.0);
        clip.samples.push_back(static_cast<float>(sample) / 32768.0f);
    }
    return clip;
}

// Audible, yet with headroom: nothing silent and nothing near clipping.
constexpr double kQuietestPeak = 0.25;  // -12 dBFS
constexpr double kLoudestPeak = 0.9;    // about -1 dBFS

struct CueLength {
    const char* cue;
    double minSeconds;
    double maxSeconds;
};

// Lengths the screens rely on: the bill counts down over "cashregister", the game-over title
// takes 0.4 of "gameover", "word" ticks once per typed word, the quest reveal lasts a second of
// "drumroll", and the rest fit within the waits that follow them.
const CueLength kCueLengths[] = {
    {"achievement", 0.9, 1.75}, {"alert", 0.3, 0.8},          {"button", 0.04, 0.2},
    {"cashregister", 1.2, 1.6}, {"drumroll", 0.8, 1.3},       {"error", 0.2, 0.6},
    {"gameover", 2.5, 3.5},     {"guildlevelup", 1.5, 2.5},   {"investigate", 0.5, 1.2},
    {"negative", 0.25, 0.7},    {"objective", 0.4, 1.0},      {"pageturn", 0.2, 0.6},
    {"positive", 0.25, 0.7},    {"questcomplete", 0.8, 1.6},  {"questlose", 0.7, 1.6},
    {"questwin", 0.6, 1.5},     {"stamp", 0.15, 0.5},         {"store", 0.4, 1.2},
    {"swoosh", 0.2, 0.45},      {"treasurecoin", 0.5, 1.3},   {"treasurefound", 0.8, 1.5},
    {"word", 0.04, 0.09},
};

void PrintTo(const CueLength& c, std::ostream* os) {
    *os << c.cue << " (" << c.minSeconds << " to " << c.maxSeconds << " s)";
}

class SoundCueTest : public ::testing::TestWithParam<CueLength> {};

TEST_P(SoundCueTest, IsAValidClipOfItsLengthAndLevel) {
    const CueLength& expected = GetParam();
    const fs::path path = kContent / "audio" / "se" / (std::string(expected.cue) + ".wav");
    ASSERT_TRUE(fs::exists(path)) << path;
    const Clip clip = ReadClip(path);
    ASSERT_EQ(clip.problem, "") << path;
    EXPECT_GE(clip.seconds, expected.minSeconds);
    EXPECT_LE(clip.seconds, expected.maxSeconds);
    EXPECT_GE(clip.peak, kQuietestPeak);
    EXPECT_LE(clip.peak, kLoudestPeak);
}

INSTANTIATE_TEST_SUITE_P(EveryCue, SoundCueTest, ::testing::ValuesIn(kCueLengths),
                         [](const auto& info) { return std::string(info.param.cue); });

TEST(SoundContentTest, EveryCueFileIsOneTheGamePlays) {
    std::set<std::string> known;
    for (const CueLength& c : kCueLengths) known.insert(std::string(c.cue) + ".wav");
    for (const auto& entry : fs::directory_iterator(kContent / "audio" / "se")) {
        EXPECT_TRUE(known.count(entry.path().filename().string())) << entry.path();
    }
}

TEST(SoundContentTest, MusicIsALongStereoLoopThatChangesAsItGoes) {
    const Clip music = ReadClip(kContent / "audio" / "music" / "guildhall.wav");
    ASSERT_EQ(music.problem, "");
    // Three minutes at least before it comes round again.
    EXPECT_GE(music.seconds, 180.0);
    EXPECT_GE(music.peak, kQuietestPeak);
    EXPECT_LE(music.peak, kLoudestPeak);
    ASSERT_EQ(music.channels, 2);

    // Two channels that differ: the voices stand in different places.
    const std::size_t frames = music.samples.size() / 2;
    double apart = 0.0, level = 0.0;
    for (std::size_t i = 0; i < frames; ++i) {
        apart += std::abs(music.samples[2 * i] - music.samples[2 * i + 1]);
        level += std::abs(music.samples[2 * i]);
    }
    EXPECT_GT(apart, 0.1 * level);

    // Sections of different weight: the loudness of every ten seconds is not all the same, the
    // quietest stretch (the interlude) well below the loudest.
    const std::size_t stretch = frames / static_cast<std::size_t>(music.seconds / 10.0);
    double quietest = 1e9, loudest = 0.0;
    for (std::size_t start = 0; start + stretch <= frames; start += stretch) {
        double sum = 0.0;
        for (std::size_t i = start; i < start + stretch; ++i) sum += music.samples[2 * i] * music.samples[2 * i];
        const double rms = std::sqrt(sum / static_cast<double>(stretch));
        quietest = std::min(quietest, rms);
        loudest = std::max(loudest, rms);
    }
    EXPECT_LT(quietest, 0.7 * loudest);

    // The end runs into the start without a click.
    EXPECT_LT(std::abs(music.samples[0] - music.samples[music.samples.size() - 2]), 0.05f);
}

std::vector<std::string> ReadNames(const fs::path& path) {
    std::ifstream file(path);
    std::vector<std::string> names;
    for (std::string line; std::getline(file, line);) {
        line.erase(std::remove(line.begin(), line.end(), '\r'), line.end());
        names.push_back(line);
    }
    return names;
}

TEST(NameListTest, EachGenderHasEnoughCleanDistinctNamesAndNoneIsShared) {
    const std::vector<std::string> female = ReadNames(kContent / "female_names.txt");
    const std::vector<std::string> male = ReadNames(kContent / "male_names.txt");
    std::set<std::string> earlierLists;
    for (const auto* list : {&female, &male}) {
        std::set<std::string> distinct;
        for (const std::string& name : *list) {
            EXPECT_FALSE(name.empty()) << "empty line in a name list";
            EXPECT_EQ(name.find_first_of(" \t"), std::string::npos) << "'" << name << "'";
            EXPECT_TRUE(distinct.insert(name).second) << name << " appears twice in one list";
            EXPECT_FALSE(earlierLists.count(name)) << name << " is in both lists";
        }
        EXPECT_GE(distinct.size(), 300u);
        earlierLists.insert(distinct.begin(), distinct.end());
    }
}

}  // namespace
