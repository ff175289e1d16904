/*
 * Checks the text form of a recorded session in memory, without running a game. Sample builds one
 * awkward session, Text writes it out, and ParseRecording reads it back; the tests compare the two
 * or damage the text first. RefusalOf turns a RecordingError into its message, so that a refusal
 * can be searched for the expected words. Several tests depend on Sample's exact values and line
 * positions and must change with it.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "app/Recording.h"

namespace {
using Kind = RecordedEvent::Kind;

// A session with the awkward parts a real one has: a scrambled-looking save with line breaks,
// percent signs and a trailing space, window-like steps, a resize, every kind of event.
Recording Sample() {
    Recording recording;
    recording.game = "0.1.0";
    recording.seed = 18446744073709551615ULL;
    recording.width = 540;
    recording.height = 960;
    // The zero byte is added as a char because a string built from a literal stops at the first
    // zero. The line breaks have to be escaped for the save to stay on one header line.
    recording.startSave = std::string("{\n  \"gold\": 100%\r\n\t\x01\xff\xc3\xa9 ") + '\0' + "end ";
    recording.startPreferences = std::nullopt;
    recording.started = 0x0123456789abcdefULL;
    recording.frames.push_back({0.016666668f, std::nullopt, {}, std::nullopt});
    recording.frames.push_back({0.0173421f, std::pair{1080, 1920}, {{Kind::Down, 270.25f, 480.125f}}, std::nullopt});
    recording.frames.push_back({0.1f, std::nullopt, {{Kind::Move, 1.0e-7f, 1919.9999f}, {Kind::Up, 300.0f, 481.0f}, {Kind::Back, 0.0f, 0.0f}}, 42});
    // A step of zero is valid, unlike a negative one. As the last frame it gives the line "f 0",
    // which the cut-off test counts byte by byte.
    recording.frames.push_back({0.0f, std::nullopt, {}, std::nullopt});
    recording.quit = true;
    recording.quitSave = 42;
    return recording;
}

std::string Text(const Recording& recording) {
    std::string text = RecordingHeaderText(recording);
    for (const RecordedFrame& frame : recording.frames) AppendFrameLine(text, frame);
    if (recording.quit) text += QuitLineText(recording.quitSave);
    return text;
}

// Line `index` (0-based) of the text replaced by `line`.
std::string WithLine(std::string text, std::size_t index, const std::string& line) {
    std::size_t start = 0;
    for (std::size_t i = 0; i < index; ++i) start = text.find('\n', start) + 1;
    const std::size_t end = text.find('\n', start);
    return text.replace(start, end - start, line);
}

std::string RefusalOf(const std::string& text) {
    try {
        ParseRecording(text);
    } catch (const RecordingError& error) {
        return error.what();
    }
    // None of the expected messages occurs in this text, so a damaged recording that is accepted
    // fails the search.
    return "<accepted>";
}
} // namespace

TEST(RecordingText, EveryGameKeyIsWrittenByItsWordAndReadsBack) {
    Recording recording = Sample();
    recording.frames.push_back({0.02f, std::nullopt,
                                {{Kind::Key, 0.0f, 0.0f, 1}, {Kind::Key, 0.0f, 0.0f, 0}, {Kind::Back, 0.0f, 0.0f},
                                 {Kind::Key, 0.0f, 0.0f, 2}, {Kind::Key, 0.0f, 0.0f, 3}, {Kind::Key, 0.0f, 0.0f, 4},
                                 {Kind::Key, 0.0f, 0.0f, 5}},
                                std::nullopt});
    const std::string text = Text(recording);
    // Searching from break to break pins the whole line, with the keys in the order they came and
    // the back event as a bare b among them.
    EXPECT_NE(text.find("\nf 0.02 k right k left b k enter k tab k tab-back k full-screen\n"), std::string::npos) << text;
    EXPECT_EQ(ParseRecording(text).frames, recording.frames);
}

TEST(RecordingText, EverythingReadsBackExactlyFloatsBytesAndAll) {
    const Recording sample = Sample();
    const Recording read = ParseRecording(Text(sample));
    EXPECT_EQ(read.game, sample.game);
    EXPECT_EQ(read.seed, sample.seed);
    EXPECT_EQ(read.width, 540);
    EXPECT_EQ(read.height, 960);
    EXPECT_EQ(read.startSave, sample.startSave);
    EXPECT_FALSE(read.startPreferences.has_value());
    EXPECT_EQ(read.started, sample.started);
    EXPECT_EQ(read.frames, sample.frames) << "time steps and coordinates come back as the very same floats";
    EXPECT_TRUE(read.quit);
    EXPECT_EQ(read.quitSave, 42u);
    EXPECT_FALSE(read.cut);

    // Sent through a mail program that turned every line break into CR LF: the same recording.
    std::string mailed;
    // Only the real line ends change here, because the breaks inside the save are already escaped.
    // The parser must drop the added CR yet keep the save's own.
    for (const char c : Text(sample)) mailed += c == '\n' ? std::string("\r\n") : std::string(1, c);
    const Recording unmailed = ParseRecording(mailed);
    EXPECT_EQ(unmailed.startSave, sample.startSave);
    EXPECT_EQ(unmailed.frames, sample.frames);
}

TEST(RecordingText, EachLineHoldsOneThingAndEndsWithALineBreak) {
    const std::string text = Text(Sample());
    ASSERT_EQ(text.back(), '\n');
    std::size_t lines = 0;
    for (char c : text) lines += c == '\n';
    EXPECT_EQ(lines, 7u + 4u + 1u) << "header, one line per frame, the quit: the escaped save keeps to its line";
    EXPECT_NE(text.find("\nf 0.016666668\n"), std::string::npos) << text;
    EXPECT_NE(text.find("\nf 0.0173421 s 1080 1920 d 270.25 480.125\n"), std::string::npos) << text;
}

TEST(RecordingText, ALastLineWithoutItsBreakIsAFrameCutOffAndIsDropped) {
    const Recording sample = Sample();
    std::string text = Text(sample);
    text.resize(text.size() - QuitLineText(42).size());  // up to the last frame, whole
    struct Case {
        std::size_t keep;  // bytes of the last frame's line that reached the disk
        std::size_t frames;
        bool cut;
    };
    const std::string lastFrame = "f 0\n";
    const std::size_t upToLast = text.size() - lastFrame.size();
    // All 4 bytes give a whole fourth frame. With 3 the text ends in "f 0", which looks complete
    // but might have lost digits, so it is dropped and cut is set. With 0 it ends at the third
    // frame's break: 3 frames, no cut.
    for (const Case& c : {Case{lastFrame.size(), 4, false}, Case{3, 3, true}, Case{1, 3, true}, Case{0, 3, false}}) {
        const Recording read = ParseRecording(text.substr(0, upToLast + c.keep));
        EXPECT_EQ(read.frames.size(), c.frames) << c.keep;
        EXPECT_EQ(read.cut, c.cut) << c.keep;
        EXPECT_FALSE(read.quit);
    }
    // A cut inside the header leaves nothing that could be replayed.
    EXPECT_NE(RefusalOf(text.substr(0, 60)).find("ends inside its header"), std::string::npos);
}

TEST(RecordingText, GarbageIsRefusedNamingTheLine) {
    const std::string text = Text(Sample());
    struct Case {
        std::string text;
        std::string says;
    };
    const std::vector<Case> cases{
        {"", "empty"},
        {"hello\n", "not a Guildhall recording"},
        {"GIF89a\x01\x02", "not a Guildhall recording"},
        {WithLine(text, 0, "guildhall-recording 2"), "format 2; this build reads format 1"},
        {WithLine(text, 2, "seed banana"), "Line 3"},
        {WithLine(text, 3, "screen 0 960"), "Line 4"},
        {WithLine(text, 6, "start 12"), "16 hexadecimal digits"},
        {WithLine(text, 8, "f 0.016 d 12"), "Line 9"},
        {WithLine(text, 8, "f 0.016 z 1 2"), "unknown event"},
        {WithLine(text, 8, "f 0.016 k up"), "unknown key"},
        {WithLine(text, 8, "f 0.016 k"), "Line 9"},
        {WithLine(text, 8, "f -0.5"), "time step out of range"},
        {WithLine(text, 8, "f nan"), "Line 9"},
        {WithLine(text, 8, "f 0.016 d 1 2 s 540 960"), "screen's size out of place"},
        {WithLine(text, 9, "f 0.016 = 42 d 1 2"), "Line 10"},
        {WithLine(text, 10, "frames 30"), "Line 11 of the recording is not a frame: \"frames 30\""},
        {text + "f 0.016\n", "follows the end of the session"},
        {WithLine(text, 4, "file preferences.json -"), "starting data.game"},
    };
    for (const Case& c : cases) {
        const std::string refusal = RefusalOf(c.text);
        EXPECT_NE(refusal.find(c.says), std::string::npos) << "expected \"" << c.says << "\", got: " << refusal;
    }
}

TEST(RecordingText, AStartingSaveChangedAfterRecordingIsRefused) {
    const std::string text = Text(Sample());
    const std::size_t gold = text.find("100%25");
    ASSERT_NE(gold, std::string::npos) << "a percent sign is escaped";
    std::string moreGold = text;
    // 100 becomes 900 and the escape stays whole, so only comparing the save with what was
    // recorded can refuse it.
    moreGold.replace(gold, 3, "900");
    std::string brokenEscape = text;
    // Skips the three digits to turn %25 into %G5, where G is no hexadecimal digit.
    brokenEscape.replace(gold + 3, 3, "%G5");
    for (const std::string& tampered : {moreGold, brokenEscape}) {
        const std::string refusal = RefusalOf(tampered);
        EXPECT_TRUE(refusal.find("has been changed since it was recorded") != std::string::npos ||
                    refusal.find("broken escape") != std::string::npos)
            << refusal;
    }
}
