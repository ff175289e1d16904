#pragma once
#include <cstddef>
#include <cstdint>
#include <optional>
#include <stdexcept>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

// A recorded session: everything a replay needs to play it again frame for frame, and the
// text it is kept in. The text is line-oriented and versioned:
//
//   guildhall-recording 1                 the format, then the header
//   game 0.1.0                            the build that recorded it
//   seed 1234                             the random source's seed
//   screen 1080 1920                      the screen at the start, pixels
//   file data.game 5120 9a3f...c2 {%0A  "achievements": ...
//   file preferences.json -               the starting files (size, fingerprint, bytes; - absent)
//   start 77e1...0b                       the save's fingerprint after start-up (- none written)
//   f 0.016666668                         one line per frame: its time step, then its events,
//   f 0.017 s 540 900 d 270 480 m 290 481 = 1c0e...   a new screen size, pointer down, move,
//   f 0.0166 u 300 481 b k right          up, the back key, a game key (left, right, enter, tab,
//                                         tab-back, full-screen); "= H" when the frame saved, with
//   quit 1c0e...                          the fingerprint of the bytes written; quit at the end.
//
// Numbers are written so that they read back to the very same float. A file's bytes are
// kept on their line: printable ASCII as it is, every other byte (and %) as %XX.
// Each line ends with a line break, so a recording cut off by a crash loses only the frame it
// was writing.
inline constexpr int RECORDING_FORMAT = 1;
inline constexpr std::string_view RECORDING_MAGIC = "guildhall-recording";

// A recording that cannot be replayed; the message says which line and why.
class RecordingError : public std::runtime_error {
public:
    explicit RecordingError(const std::string& message) : std::runtime_error(message) {}
};

struct RecordedEvent {
    enum class Kind { Down, Move, Up, Back, Key };
    Kind kind = Kind::Back;
    float x = 0.0f;
    float y = 0.0f;
    // For a Key: Input::Key's value.
    int key = 0;
    bool operator==(const RecordedEvent&) const = default;
};

struct RecordedFrame {
    float dt = 0.0f;
    // The screen's size when it changed in this frame.
    std::optional<std::pair<int, int>> screen;
    std::vector<RecordedEvent> events;
    // The fingerprint of the save written at the end of this frame, if one was.
    std::optional<std::uint64_t> saved;
    bool operator==(const RecordedFrame&) const = default;
};

struct Recording {
    std::string game;
    std::uint64_t seed = 0;
    int width = 0;
    int height = 0;
    // The data folder's files as the session found them; none when absent.
    std::optional<std::string> startSave;
    std::optional<std::string> startPreferences;
    // The save written by start-up, if any.
    std::optional<std::uint64_t> started;
    std::vector<RecordedFrame> frames;
    // The session ended with the application-quit save (and its fingerprint, if written).
    bool quit = false;
    std::optional<std::uint64_t> quitSave;
    // The last line was cut off (the session was killed while writing it); it was dropped.
    bool cut = false;
};

// A game key's word in a recording ("left", "right", "enter", "tab", "tab-back", "full-screen"), and back;
// none for a word that names no key.
std::string_view RecordedKeyName(int key);
std::optional<int> RecordedKeyFromName(std::string_view name);

// A cheap fingerprint of a save's bytes (64-bit FNV-1a).
std::uint64_t Fingerprint(std::string_view bytes);
std::string FingerprintText(std::uint64_t fingerprint);

// The header's lines, through "start".
std::string RecordingHeaderText(const Recording& recording);
// Appends one frame's line.
void AppendFrameLine(std::string& out, const RecordedFrame& frame);
std::string QuitLineText(std::optional<std::uint64_t> saved);

// The largest recording a replay reads, and the game writes: some forty hours of play at 60
// frames a second, beside the largest save.
inline constexpr std::size_t MAX_RECORDING_BYTES = 128u << 20;

// A recording read for a replay: its text is checked whole at once (as ParseRecording does),
// and the frames are then made one at a time from the text as they are played, so that a long
// session takes little more memory than its file. A last line without its line break is a
// frame cut off by a kill: dropped, with `cut` set. Anything else out of place throws
// RecordingError naming the line, and so does a starting file whose bytes do not match their
// size and fingerprint.
class RecordingReader {
public:
    explicit RecordingReader(std::string text);

    // Everything but the frames, which stay empty here.
    const Recording& Header() const { return header_; }
    long long FrameCount() const { return frames_; }
    // The next frame, from the first to the last; none after the last.
    std::optional<RecordedFrame> NextFrame();

private:
    std::string text_;
    Recording header_;
    long long frames_ = 0;
    long long given_ = 0;
    std::size_t next_ = 0;       // where the next frame's line begins
    std::size_t framesEnd_ = 0;  // where the last frame's line ends
};

// Reads a whole recording, every frame in it, as RecordingReader does.
Recording ParseRecording(std::string_view text);
