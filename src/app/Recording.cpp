/*
 * Turns a recorded game session into lines of text and back. Writing makes a header of seven
 * lines, one line per frame and a closing quit line, each handed to the caller as a string to
 * store. Reading cuts each line into words, and the reader goes through the whole text as it is
 * made, so a broken line is refused with its number before the first frame is given out. After
 * that it walks the same text again and makes one frame per call. The two sides agree only because
 * their code matches, so a change to one has to be made in the other.
 */
#include "app/Recording.h"

#include <iterator>
#include "platform/Input.h"

#include <charconv>
#include <cmath>
#include <system_error>
#include <utility>

namespace {
// Bounds the header's screen size and a size change inside a frame alike; the smallest size taken
// is 1.
constexpr int LARGEST_SCREEN = 100000;
constexpr float LONGEST_STEP = 3600.0f;
constexpr std::string_view SAVE_FILE = "data.game";
constexpr std::string_view PREFERENCES_FILE = "preferences.json";

// With no precision given, to_chars writes the shortest digits that read back as exactly the same
// float, so a replay gets the very time step and pointer position that were recorded. It ignores
// the locale, so the decimal sign is a point everywhere.
void AppendFloat(std::string& out, float value) {
    char buffer[32];
    const auto result = std::to_chars(buffer, buffer + sizeof buffer, value);
    out.append(buffer, result.ptr);
}

void AppendInt(std::string& out, long long value) {
    // The longest long long takes 20 characters with its sign, so the buffer cannot run out.
    char buffer[24];
    const auto result = std::to_chars(buffer, buffer + sizeof buffer, value);
    out.append(buffer, result.ptr);
}

constexpr char HEX[] = "0123456789ABCDEF";

// Keeps a file's bytes on one line: anything but printable ASCII becomes % and two hex digits, and
// so does % itself, or the reader would take it for an escape. "50%" with a line break after it
// becomes "50%25%0A". Spaces inside stay as they are, so the reader has to take the bytes as the
// rest of the line, not word by word.
void AppendEscaped(std::string& out, std::string_view bytes) {
    for (std::size_t i = 0; i < bytes.size(); ++i) {
        const auto byte = static_cast<unsigned char>(bytes[i]);
        // A space at the very end would not survive an editor that trims lines.
        const bool plain = byte >= 0x20 && byte <= 0x7E && byte != '%' && !(byte == ' ' && i + 1 == bytes.size());
        if (plain) {
            out.push_back(static_cast<char>(byte));
        } else {
            out.push_back('%');
            out.push_back(HEX[byte >> 4]);
            out.push_back(HEX[byte & 0xF]);
        }
    }
}

// A file that was not there gets "-" where the size would stand, while an empty one gets size 0, a
// fingerprint and no bytes, so the two stay apart. A file holding just "-" is not mistaken for a
// missing one, since its size and fingerprint come first. Both are taken from the bytes before
// escaping.
void AppendFile(std::string& out, std::string_view name, const std::optional<std::string>& bytes) {
    out += "file ";
    out += name;
    if (!bytes) {
        out += " -\n";
        return;
    }
    out.push_back(' ');
    AppendInt(out, static_cast<long long>(bytes->size()));
    out.push_back(' ');
    out += FingerprintText(Fingerprint(*bytes));
    out.push_back(' ');
    AppendEscaped(out, *bytes);
    out.push_back('\n');
}

std::string OptionalFingerprint(std::optional<std::uint64_t> fingerprint) {
    return fingerprint ? FingerprintText(*fingerprint) : std::string("-");
}

// --- Reading ---------------------------------------------------------------------------------

std::string Shown(std::string_view line) {
    // A file's line can be very long, so a message quotes only its start. Bytes outside printable
    // ASCII become '?', which keeps the message on one readable line.
    constexpr std::size_t most = 60;
    std::string shown(line.substr(0, most));
    for (char& c : shown) {
        if (static_cast<unsigned char>(c) < 0x20 || static_cast<unsigned char>(c) > 0x7E) c = '?';
    }
    return "\"" + shown + (line.size() > most ? "...\"" : "\"");
}

// The words of a line, split at single spaces.
class Words {
public:
    Words(std::string_view line, long long number) : line_(line), number_(number) {}

    bool AtEnd() const { return at_ >= line_.size(); }
    // Takes one word and steps over the one space after it. In "d  5" the second call finds a
    // space where its word should begin and fails. `what` is used only in the messages.
    std::string_view Next(std::string_view what) {
        if (AtEnd()) Fail("ends where " + std::string(what) + " was expected");
        const auto space = line_.find(' ', at_);
        const auto end = space == std::string_view::npos ? line_.size() : space;
        const std::string_view word = line_.substr(at_, end - at_);
        at_ = space == std::string_view::npos ? line_.size() : space + 1;
        if (word.empty()) Fail("has an empty word where " + std::string(what) + " was expected");
        return word;
    }
    // Everything after the words read so far.
    std::string_view Rest() {
        const std::string_view rest = line_.substr(std::min(at_, line_.size()));
        at_ = line_.size();
        return rest;
    }
    void End() {
        if (!AtEnd()) Fail("has more on it than expected");
    }
    // Always throws, and the attribute tells the compiler so: callers carry on after a check as if
    // it held, without a return of their own.
    [[noreturn]] void Fail(const std::string& why) const {
        throw RecordingError("Line " + std::to_string(number_) + " of the recording " + why + ": " + Shown(line_));
    }

    // Both bounds are included. The word has to be used up, so "12x" is refused, and a number too
    // large for long long is reported as an error, not wrapped.
    long long Whole(std::string_view what, long long least, long long most) {
        const std::string_view word = Next(what);
        long long value = 0;
        const auto [end, error] = std::from_chars(word.data(), word.data() + word.size(), value);
        if (error != std::errc() || end != word.data() + word.size() || value < least || value > most) {
            Fail("needs " + std::string(what) + " from " + std::to_string(least) + " to " + std::to_string(most));
        }
        return value;
    }
    // from_chars reads a minus sign only for signed types, so "-1" is refused here and does not
    // turn into 2^64 - 1.
    std::uint64_t Unsigned(std::string_view what) {
        const std::string_view word = Next(what);
        std::uint64_t value = 0;
        const auto [end, error] = std::from_chars(word.data(), word.data() + word.size(), value);
        if (error != std::errc() || end != word.data() + word.size()) Fail("needs " + std::string(what));
        return value;
    }
    float Float(std::string_view what) {
        const std::string_view word = Next(what);
        float value = 0.0f;
        const auto [end, error] = std::from_chars(word.data(), word.data() + word.size(), value);
        // from_chars also reads "inf" and "nan". A nan would get past ReadFrame's range check,
        // since comparing it with either bound gives false.
        if (error != std::errc() || end != word.data() + word.size() || !std::isfinite(value)) {
            Fail("needs " + std::string(what) + " as a number");
        }
        return value;
    }
    std::uint64_t FingerprintWord(std::string_view what) {
        const std::string_view word = Next(what);
        std::uint64_t value = 0;
        const auto [end, error] = std::from_chars(word.data(), word.data() + word.size(), value, 16);
        // The length is checked because from_chars is content with fewer digits: a shortened
        // fingerprint would read as some other number. FingerprintText writes leading zeros, so a
        // whole one has 16 digits.
        if (word.size() != 16 || error != std::errc() || end != word.data() + word.size()) {
            Fail("needs " + std::string(what) + " of 16 hexadecimal digits");
        }
        return value;
    }
    // Looks ahead without moving on, so the caller can still read the same words one by one when
    // the answer is no.
    bool RestIs(std::string_view text) const { return !AtEnd() && line_.substr(at_) == text; }
    std::optional<std::uint64_t> OptionalFingerprintWord(std::string_view what) {
        if (RestIs("-")) {
            at_ = line_.size();
            return std::nullopt;
        }
        return FingerprintWord(what);
    }

private:
    // A view, not a copy: the text behind it has to outlive this object and the words it hands
    // out.
    std::string_view line_;
    long long number_;
    // Where the next word begins, or the line's length once nothing is left.
    std::size_t at_ = 0;
};

// Takes small letters too, though AppendEscaped writes capitals; -1 for anything that is not a
// digit.
int HexDigit(char c) {
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    return -1;
}

// Undoes AppendFile. None means the recording says the file was not there; a file that was there
// but empty comes back as an empty string.
std::optional<std::string> ReadFileLine(Words& words, std::string_view name) {
    if (words.Next("\"file\"") != "file") words.Fail("should give the starting " + std::string(name));
    if (words.Next("a file name") != name) words.Fail("should give the starting " + std::string(name));
    if (words.RestIs("-")) return std::nullopt;
    // The size, the fingerprint, then the bytes to the end of the line.
    const std::string what = " of the starting " + std::string(name);
    const std::uint64_t size = words.Unsigned("the size" + what);
    const std::uint64_t print = words.FingerprintWord("the fingerprint" + what);
    const std::string_view escaped = words.Rest();
    std::string bytes;
    // An escape shrinks from three characters to one byte, so the escaped length is the most that
    // can be needed. The recorded size is not used here, because it has not been checked yet.
    bytes.reserve(escaped.size());
    for (std::size_t i = 0; i < escaped.size(); ++i) {
        if (escaped[i] != '%') {
            bytes.push_back(escaped[i]);
            continue;
        }
        // Both digits have to be on the line. In "a%0A" the % is at 1, and 1 + 2 is below the
        // length 4, so the byte is 0 * 16 + 10 = 10, a line break. In "a%0" 3 is not below 3, and
        // the escape counts as broken.
        const int high = i + 2 < escaped.size() ? HexDigit(escaped[i + 1]) : -1;
        const int low = i + 2 < escaped.size() ? HexDigit(escaped[i + 2]) : -1;
        if (high < 0 || low < 0) words.Fail("holds a broken escape in the bytes of " + std::string(name));
        bytes.push_back(static_cast<char>(high * 16 + low));
        i += 2;
    }
    if (bytes.size() != size || Fingerprint(bytes) != print) {
        throw RecordingError("The starting " + std::string(name) +
                             " in the recording has been changed since it was recorded (its size or fingerprint does "
                             "not match); it cannot be replayed");
    }
    return bytes;
}

// Reads what follows the "f", which the caller has already taken. Events keep the order they have
// on the line.
RecordedFrame ReadFrame(Words& words) {
    RecordedFrame frame;
    frame.dt = words.Float("the frame's time step");
    if (frame.dt < 0.0f || frame.dt > LONGEST_STEP) words.Fail("has a time step out of range");
    while (!words.AtEnd()) {
        const std::string_view word = words.Next("an event");
        using Kind = RecordedEvent::Kind;
        if (word == "d" || word == "m" || word == "u") {
            const Kind kind = word == "d" ? Kind::Down : word == "m" ? Kind::Move : Kind::Up;
            const float x = words.Float("a pointer's x");
            const float y = words.Float("a pointer's y");
            frame.events.push_back({kind, x, y});
        } else if (word == "b") {
            frame.events.push_back({Kind::Back, 0.0f, 0.0f});
        } else if (word == "k") {
            const std::string_view name = words.Next("a key");
            const auto key = RecordedKeyFromName(name);
            if (!key) words.Fail("holds an unknown key " + Shown(name));
            frame.events.push_back({Kind::Key, 0.0f, 0.0f, *key});
        } else if (word == "s") {
            // A second size, or one after an event, is refused: AppendFrameLine writes it once,
            // ahead of the events.
            if (frame.screen || !frame.events.empty()) words.Fail("gives the screen's size out of place");
            const int w = static_cast<int>(words.Whole("a screen width", 1, LARGEST_SCREEN));
            const int h = static_cast<int>(words.Whole("a screen height", 1, LARGEST_SCREEN));
            frame.screen = std::pair{w, h};
        } else if (word == "=") {
            frame.saved = words.FingerprintWord("the save's fingerprint");
            // The fingerprint closes the line, so the loop ends after it.
            words.End();
        } else {
            words.Fail("holds an unknown event " + Shown(word));
        }
    }
    return frame;
}
} // namespace

namespace {
// In the order of Input::Key.
constexpr std::string_view KeyNames[] = {"left", "right", "enter", "tab", "tab-back", "full-screen"};
// KeyNames is indexed by the key's number, so reordering these keys would give recordings the
// wrong names; this stops the build instead. A key added after them is not noticed here and needs
// its own name in the table.
static_assert(static_cast<int>(Input::Key::Left) == 0 && static_cast<int>(Input::Key::Right) == 1 &&
              static_cast<int>(Input::Key::Confirm) == 2 && static_cast<int>(Input::Key::NextFocus) == 3 &&
              static_cast<int>(Input::Key::PreviousFocus) == 4 && static_cast<int>(Input::Key::FullScreen) == 5);
} // namespace

// A number outside the table gives an empty name, not a read past the array.
std::string_view RecordedKeyName(int key) {
    return key >= 0 && key < static_cast<int>(std::size(KeyNames)) ? KeyNames[key] : std::string_view{};
}

std::optional<int> RecordedKeyFromName(std::string_view name) {
    for (std::size_t i = 0; i < std::size(KeyNames); ++i) {
        if (KeyNames[i] == name) return static_cast<int>(i);
    }
    return std::nullopt;
}

// The 64-bit FNV-1a hash: each byte is mixed in by xor, then the whole is multiplied, wrapping at
// 64 bits. The cast matters: where char is signed, a byte of 0x80 or more would flip the upper
// bits too and give another result. Recordings hold these values, so with another formula the
// files in existing ones would fail their check.
std::uint64_t Fingerprint(std::string_view bytes) {
    std::uint64_t hash = 0xcbf29ce484222325ULL;
    for (const char c : bytes) {
        hash ^= static_cast<unsigned char>(c);
        hash *= 0x100000001b3ULL;
    }
    return hash;
}

// Fills the text from the right, one digit for every four bits, and keeps the leading zeros: 255
// gives fourteen zeros and "ff".
std::string FingerprintText(std::uint64_t fingerprint) {
    std::string text(16, '0');
    for (int i = 15; i >= 0; --i) {
        text[static_cast<std::size_t>(i)] = "0123456789abcdef"[fingerprint & 0xF];
        fingerprint >>= 4;
    }
    return text;
}

// RecordingReader takes these lines by position, so their order and number are part of the format.
// The version runs to the end of its line: it may hold spaces, but a line break in it would shift
// every line after it.
std::string RecordingHeaderText(const Recording& recording) {
    std::string out;
    out += std::string(RECORDING_MAGIC) + " " + std::to_string(RECORDING_FORMAT) + "\n";
    out += "game " + recording.game + "\n";
    out += "seed " + std::to_string(recording.seed) + "\n";
    out += "screen " + std::to_string(recording.width) + " " + std::to_string(recording.height) + "\n";
    AppendFile(out, SAVE_FILE, recording.startSave);
    AppendFile(out, PREFERENCES_FILE, recording.startPreferences);
    out += "start " + OptionalFingerprint(recording.started) + "\n";
    return out;
}

void AppendFrameLine(std::string& out, const RecordedFrame& frame) {
    out += "f ";
    AppendFloat(out, frame.dt);
    if (frame.screen) {
        out += " s ";
        AppendInt(out, frame.screen->first);
        out.push_back(' ');
        AppendInt(out, frame.screen->second);
    }
    for (const RecordedEvent& event : frame.events) {
        using Kind = RecordedEvent::Kind;
        if (event.kind == Kind::Back) {
            out += " b";
            continue;
        }
        if (event.kind == Kind::Key) {
            out += " k ";
            out += RecordedKeyName(event.key);
            continue;
        }
        out += event.kind == Kind::Down ? " d " : event.kind == Kind::Move ? " m " : " u ";
        AppendFloat(out, event.x);
        out.push_back(' ');
        AppendFloat(out, event.y);
    }
    // Has to stay last, as ReadFrame accepts nothing after it.
    if (frame.saved) out += " = " + FingerprintText(*frame.saved);
    out.push_back('\n');
}

std::string QuitLineText(std::optional<std::uint64_t> saved) { return "quit " + OptionalFingerprint(saved) + "\n"; }

namespace {
// Has to match the lines RecordingHeaderText writes. The line numbers in messages about frames are
// counted from it too.
constexpr std::size_t HEADER_LINES = 7;

// The line that begins at `at`, without its break (nor a carriage return a mail program may
// have put before it: a recording holds no other, the files' bytes are escaped); `at` moves
// to the next line. The text ends with a line break.
std::string_view TakeLine(std::string_view text, std::size_t& at) {
    // A break has to lie at or after `at`: without one, find gives npos and `at` would wrap round
    // to 0. Both callers make sure that `at` is still inside text that ends with a break.
    const auto end = text.find('\n', at);
    std::string_view line = text.substr(at, end - at);
    at = end + 1;
    if (line.ends_with('\r')) line.remove_suffix(1);
    return line;
}
} // namespace

RecordingReader::RecordingReader(std::string text) : text_(std::move(text)) {
    if (text_.empty()) throw RecordingError("The recording is empty");
    // A last line without its line break was being written when the session was cut off.
    if (text_.back() != '\n') {
        // The half line is dropped because it could read as a whole but wrong frame, as when "d 10
        // 200" is cut to "d 10 2". With no break at all the text becomes empty, and the next check
        // refuses it.
        const auto lastBreak = text_.rfind('\n');
        text_.resize(lastBreak == std::string::npos ? 0 : lastBreak + 1);
        text_.shrink_to_fit();
        header_.cut = true;
    }
    // Taken only after the text has its final length, since shrinking it may move it in memory.
    const std::string_view view = text_;
    // The space belongs to the check, so a longer word that merely begins with the magic word is
    // not accepted.
    const std::string magicLine = std::string(RECORDING_MAGIC) + " ";
    if (!view.starts_with(magicLine)) {
        throw RecordingError("This is not a Guildhall recording (its first line should be \"" + std::string(RECORDING_MAGIC) +
                             " " + std::to_string(RECORDING_FORMAT) + "\")");
    }
    std::size_t at = 0;
    std::string_view lines[HEADER_LINES];
    for (std::size_t i = 0; i < HEADER_LINES; ++i) {
        if (at >= view.size()) throw RecordingError("The recording ends inside its header: there is nothing to replay");
        lines[i] = TakeLine(view, at);
    }

    Words magic(lines[0], 1);
    magic.Next("the magic word");
    const long long format = magic.Whole("the format", 1, 1000000);
    magic.End();
    if (format != RECORDING_FORMAT) {
        throw RecordingError("The recording is in format " + std::to_string(format) + "; this build reads format " +
                             std::to_string(RECORDING_FORMAT));
    }
    Words game(lines[1], 2);
    if (game.Next("\"game\"") != "game") game.Fail("should name the game's version");
    header_.game = std::string(game.Rest());
    if (header_.game.empty()) game.Fail("should name the game's version");

    Words seed(lines[2], 3);
    if (seed.Next("\"seed\"") != "seed") seed.Fail("should give the seed");
    header_.seed = seed.Unsigned("the seed");
    seed.End();

    Words screen(lines[3], 4);
    if (screen.Next("\"screen\"") != "screen") screen.Fail("should give the screen's size");
    header_.width = static_cast<int>(screen.Whole("a screen width", 1, LARGEST_SCREEN));
    header_.height = static_cast<int>(screen.Whole("a screen height", 1, LARGEST_SCREEN));
    screen.End();

    Words save(lines[4], 5);
    header_.startSave = ReadFileLine(save, SAVE_FILE);
    Words preferences(lines[5], 6);
    header_.startPreferences = ReadFileLine(preferences, PREFERENCES_FILE);

    Words start(lines[6], 7);
    if (start.Next("\"start\"") != "start") start.Fail("should give the save after start-up");
    header_.started = start.OptionalFingerprintWord("the save's fingerprint");
    start.End();

    // Every line is checked now, so that a replay is refused before it changes anything; the
    // frames are made again one at a time as they are played.
    next_ = at;
    // Moves to just after the latest frame line, so NextFrame stops before a quit line. With no
    // frames it stays equal to next_, and NextFrame gives none at once.
    framesEnd_ = at;
    for (long long number = HEADER_LINES + 1; at < view.size(); ++number) {
        Words words(TakeLine(view, at), number);
        // The quit line has to be the last: a frame or a second quit after it is refused.
        if (header_.quit) words.Fail("follows the end of the session");
        const std::string_view verb = words.Next("a frame");
        if (verb == "f") {
            ReadFrame(words);
            ++frames_;
            framesEnd_ = at;
        } else if (verb == "quit") {
            header_.quit = true;
            header_.quitSave = words.OptionalFingerprintWord("the save's fingerprint");
            words.End();
        } else {
            words.Fail("is not a frame");
        }
    }
}

// Frame lines follow the header without a gap, so header lines plus frames given is the line's
// number: the first frame is 7 + 1 = 8. The constructor has already read each of these lines in
// the same way, so the leading "f" can be skipped unchecked.
std::optional<RecordedFrame> RecordingReader::NextFrame() {
    if (next_ >= framesEnd_) return std::nullopt;
    ++given_;
    Words words(TakeLine(text_, next_), static_cast<long long>(HEADER_LINES) + given_);
    words.Next("a frame");
    return ReadFrame(words);
}

// For a caller that wants every frame in memory at once. Each frame line is read twice, first by
// the reader's check and then to make the frame that is kept.
Recording ParseRecording(std::string_view text) {
    RecordingReader reader{std::string(text)};
    Recording recording = reader.Header();
    recording.frames.reserve(static_cast<std::size_t>(reader.FrameCount()));
    while (auto frame = reader.NextFrame()) recording.frames.push_back(std::move(*frame));
    return recording;
}
