/*
 * Plays a text script against a Game without a window. RunHeadless checks the options, builds the
 * game and reads the script line by line. ParseScriptLine turns each line into a ScriptCommand,
 * and HeadlessDriver::Execute turns that into pointer, key or back-end calls, mostly followed by
 * game frames. Waits are measured on Time::Now, which moves as Game::Frame runs, so a script's
 * timing does not hang on the speed of the machine. Press, move and release share one remembered
 * finger position and must come in that order. A wrong script line ends the run, while a GameError
 * is logged and the script goes on.
 */
#include "app/HeadlessDriver.h"

#include <csignal>
#include <unistd.h>

#include <algorithm>
#include <cctype>
#include <charconv>
#include <cmath>
#include <fstream>
#include <iostream>
#include <istream>
#include <ostream>
#include <sstream>
#include <string>
#include <system_error>
#include <vector>

#include "app/FrameLog.h"
#include "app/Game.h"
#include "app/LaunchSettings.h"
#include "app/Recorder.h"
#include "app/TemporaryFolder.h"
#include "cards/PaperDecisionManager.h"
#include "platform/GameError.h"
#include "platform/FileTransfer.h"
#include "platform/Input.h"
#include "platform/Log.h"
#include "platform/Scene.h"
#include "platform/ScrollList.h"
#include "platform/Time.h"
#include "platform/WidgetDump.h"
#include "platform/headless/HeadlessBackend.h"

namespace {
// Longer waits than a day of play would be a typing mistake, and would never end.
constexpr double LONGEST_WAIT = 24.0 * 60.0 * 60.0;
// The error text of "frames" spells this limit out in digits, as the one of ReadSeconds does for
// LONGEST_WAIT (24 * 60 * 60 = 86400), so number and text have to change together.
constexpr long long MOST_FRAMES = 100'000'000;

std::string Quoted(std::string_view text) { return "\"" + std::string(text) + "\""; }

// Used in error messages only. KeyOfName decides what is accepted, so a key added there has to be
// added here by hand.
constexpr std::string_view KeyNames = "left, right, a, d, enter, space, tab, shift-tab, escape, f11";

// A script's key: none for a word that names no key; a key of none for escape (the back key).
std::optional<std::optional<Input::Key>> KeyOfName(std::string_view name) {
    using K = Input::Key;
    if (name == "left" || name == "a") return std::optional<K>{K::Left};
    if (name == "right" || name == "d") return std::optional<K>{K::Right};
    if (name == "enter" || name == "space") return std::optional<K>{K::Confirm};
    if (name == "tab") return std::optional<K>{K::NextFocus};
    if (name == "shift-tab") return std::optional<K>{K::PreviousFocus};
    if (name == "f11") return std::optional<K>{K::FullScreen};
    // The outer optional is filled and the inner one empty, so callers that test for an unknown
    // key let escape through. Returning std::nullopt here would make it unknown.
    if (name == "escape") return std::optional<K>{};
    return std::nullopt;
}

// Stream formatting drops trailing zeros: 30.0 reads "30" and 1.5 reads "1.5", where
// std::to_string would give "30.000000".
std::string FormatSeconds(double seconds) {
    std::ostringstream text;
    text << seconds;
    return text.str();
}

// Splits at white space. The words are views into `text`, which must outlive them. The casts to
// unsigned char are needed because std::isspace is undefined for negative values, which the bytes
// of non-ASCII names can be.
std::vector<std::string_view> Words(std::string_view text) {
    std::vector<std::string_view> words;
    std::size_t i = 0;
    while (i < text.size()) {
        while (i < text.size() && std::isspace(static_cast<unsigned char>(text[i]))) ++i;
        const std::size_t start = i;
        while (i < text.size() && !std::isspace(static_cast<unsigned char>(text[i]))) ++i;
        // Blanks at the end of the text lead to one more pass that finds no word: for "quit " the
        // last pass has start and i both at 5, and nothing is added.
        if (i > start) words.push_back(text.substr(start, i - start));
    }
    return words;
}

// Returns a view into `text`, empty when it holds nothing but blanks. For "  a b " first is 2 and
// last is 4, so 3 characters are kept and the inner space stays.
std::string_view Trim(std::string_view text) {
    const auto first = text.find_first_not_of(" \t\r\n");
    if (first == std::string_view::npos) return {};
    const auto last = text.find_last_not_of(" \t\r\n");
    return text.substr(first, last - first + 1);
}

// The leading plus is taken off because std::from_chars does not accept one, though a script may
// well say "drag +400".
std::optional<double> ReadNumber(std::string_view word) {
    if (!word.empty() && word.front() == '+') word.remove_prefix(1);
    double value = 0.0;
    const char* end = word.data() + word.size();
    const auto [stop, error] = std::from_chars(word.data(), end, value);
    // The whole word has to be used up, so "12px" is refused and not read as 12. std::from_chars
    // also reads "inf" and "nan", which the last test keeps out of waits and positions.
    if (word.empty() || error != std::errc() || stop != end || !std::isfinite(value)) return std::nullopt;
    return value;
}

// "2.5" and "1e3" are refused because reading stops before the end of the word, and a number too
// large for long long is an error, not a clipped value.
std::optional<long long> ReadWholeNumber(std::string_view word) {
    if (!word.empty() && word.front() == '+') word.remove_prefix(1);
    long long value = 0;
    const char* end = word.data() + word.size();
    const auto [stop, error] = std::from_chars(word.data(), end, value);
    if (word.empty() || error != std::errc() || stop != end) return std::nullopt;
    return value;
}

// `usage` is a complete example line for the error message, not a pattern. Zero is allowed.
double ReadSeconds(std::string_view command, std::string_view word, std::string_view usage) {
    const auto seconds = ReadNumber(word);
    if (!seconds || *seconds < 0.0) {
        throw ScriptError(Quoted(command) + " needs a number of seconds of 0 or more, as in " + Quoted(usage) +
                          " (got " + Quoted(word) + ")");
    }
    if (*seconds > LONGEST_WAIT) throw ScriptError(Quoted(command) + " waits at most 86400 seconds");
    return *seconds;
}

// Counts the arguments without the verb: "drag 400 50" has three words and two arguments. `words`
// must not be empty, or size() - 1 would wrap round; ParseScriptLine has returned by then for an
// empty line.
void ExpectWords(const std::vector<std::string_view>& words, std::size_t least, std::size_t most,
                 std::string_view usage) {
    if (words.size() - 1 < least || words.size() - 1 > most) {
        throw ScriptError(Quoted(words.front()) + " is written as " + Quoted(usage));
    }
}

} // namespace

// Gives none for a blank or comment-only line and throws ScriptError for a malformed one. The line
// is cut at its first '#' wherever it stands, so a file name for "shot" or "drop" cannot contain
// one.
std::optional<ScriptCommand> ParseScriptLine(std::string_view line) {
    if (const auto hash = line.find('#'); hash != std::string_view::npos) line = line.substr(0, hash);
    const auto words = Words(line);
    if (words.empty()) return std::nullopt;

    ScriptCommand command;
    const std::string_view verb = words.front();
    if (verb == "wait") {
        ExpectWords(words, 1, 1, "wait S");
        command.kind = ScriptCommand::Kind::Wait;
        command.seconds = ReadSeconds(verb, words[1], "wait 1.5");
    } else if (verb == "frames") {
        ExpectWords(words, 1, 1, "frames N");
        const auto frames = ReadWholeNumber(words[1]);
        if (!frames || *frames < 0 || *frames > MOST_FRAMES) {
            throw ScriptError("\"frames\" needs a whole number of frames from 0 to 100000000, as in \"frames 30\" (got " +
                              Quoted(words[1]) + ")");
        }
        command.kind = ScriptCommand::Kind::Frames;
        command.frames = *frames;
    } else if (verb == "drag") {
        ExpectWords(words, 1, 2, "drag DX [DY]");
        const auto dx = ReadNumber(words[1]);
        // A missing DY counts as 0, while one that is present but unreadable stays empty and is
        // refused below: "drag 400" moves by (400, 0), "drag 400 x" is an error.
        const auto dy = words.size() > 2 ? ReadNumber(words[2]) : std::optional<double>(0.0);
        if (!dx || !dy) throw ScriptError("\"drag\" needs a movement in pixels, as in \"drag 400\" or \"drag -300 50\"");
        command.kind = ScriptCommand::Kind::Drag;
        command.delta = {static_cast<float>(*dx), static_cast<float>(*dy)};
    } else if (verb == "move") {
        ExpectWords(words, 1, 2, "move DX [DY]");
        const auto dx = ReadNumber(words[1]);
        const auto dy = words.size() > 2 ? ReadNumber(words[2]) : std::optional<double>(0.0);
        if (!dx || !dy) throw ScriptError("\"move\" needs a movement in pixels, as in \"move 300\" or \"move -100 20\"");
        command.kind = ScriptCommand::Kind::Move;
        command.delta = {static_cast<float>(*dx), static_cast<float>(*dy)};
    } else if (verb == "press") {
        ExpectWords(words, 0, 1, "press [NAME]");
        command.kind = ScriptCommand::Kind::Press;
        if (words.size() > 1) command.name = words[1];
    } else if (verb == "release") {
        ExpectWords(words, 0, 0, "release");
        command.kind = ScriptCommand::Kind::Release;
    } else if (verb == "swipe") {
        ExpectWords(words, 1, 1, "swipe right");
        if (words[1] != "right" && words[1] != "left") {
            throw ScriptError("\"swipe\" goes \"right\" or \"left\" (got " + Quoted(words[1]) + ")");
        }
        command.kind = ScriptCommand::Kind::Swipe;
        // The sign is multiplied into the distance by HeadlessDriver::Swipe.
        command.direction = words[1] == "right" ? 1 : -1;
    } else if (verb == "tap") {
        ExpectWords(words, 1, 1, "tap NAME");
        command.kind = ScriptCommand::Kind::Tap;
        command.name = words[1];
    } else if (verb == "hold") {
        ExpectWords(words, 2, 2, "hold NAME S");
        command.kind = ScriptCommand::Kind::Hold;
        command.name = words[1];
        command.seconds = ReadSeconds(verb, words[2], "hold Header.goldText 1.5");
    } else if (verb == "until") {
        ExpectWords(words, 1, 2, "until NAME [S]");
        command.kind = ScriptCommand::Kind::Until;
        command.name = words[1];
        // Without a limit of its own the command gives up after 30 seconds of game time.
        command.seconds = words.size() > 2 ? ReadSeconds(verb, words[2], "until Cutscene.continueButton 10") : 30.0;
    } else if (verb == "back" || verb == "widgets" || verb == "quit" || verb == "focus-lost" || verb == "background" ||
               verb == "kill") {
        ExpectWords(words, 0, 0, verb);
        // Quit is what remains when no other verb matches, so a verb added to the condition above
        // without a test of its own here would end the script.
        command.kind = verb == "back"         ? ScriptCommand::Kind::Back
                       : verb == "widgets"    ? ScriptCommand::Kind::Widgets
                       : verb == "focus-lost" ? ScriptCommand::Kind::FocusLost
                       : verb == "background" ? ScriptCommand::Kind::Background
                       : verb == "kill"       ? ScriptCommand::Kind::Kill
                                              : ScriptCommand::Kind::Quit;
    } else if (verb == "key") {
        ExpectWords(words, 1, 1, "key right");
        command.kind = ScriptCommand::Kind::Key;
        command.name = words[1];
        // Checked while parsing, so a misspelt key is reported before the line runs any frame.
        if (!KeyOfName(command.name)) {
            throw ScriptError("Unknown key " + Quoted(words[1]) + " (the keys are " + std::string(KeyNames) + ")");
        }
    } else if (verb == "shot") {
        // The file name is the rest of the line, so it may hold spaces.
        const auto file = Trim(Trim(line).substr(verb.size()));
        if (file.empty()) throw ScriptError("\"shot\" is written as \"shot FILE\"");
        command.kind = ScriptCommand::Kind::Shot;
        command.file = file;
    } else if (verb == "drop") {
        // The inner Trim puts the verb at the very start, so cutting off its length leaves just
        // the name: "  drop my run.dat " becomes "drop my run.dat" and then "my run.dat".
        const auto file = Trim(Trim(line).substr(verb.size()));
        if (file.empty()) throw ScriptError("\"drop\" is written as \"drop FILE\"");
        command.kind = ScriptCommand::Kind::Drop;
        command.file = file;
    } else {
        throw ScriptError("Unknown command " + Quoted(verb) +
                          " (the commands are wait, frames, drag, press, move, release, swipe, tap, hold, until, back, "
                          "key, shot, drop, widgets, focus-lost, background, kill, quit)");
    }
    return command;
}

// --- The driver ---------------------------------------------------------------------------

void HeadlessDriver::Frames(long long count) {
    for (long long i = 0; i < count; ++i) game_.Frame();
}

void HeadlessDriver::Wait(double seconds) {
    const double end = Time::Now() + seconds;
    // A step's rounding must not cost a whole extra frame: 60 steps of 1/60 s are one second.
    while (Time::Now() < end - static_cast<double>(Time::Delta()) * 1e-3) game_.Frame();
}

// Aims at the front card while one is visible and otherwise at the middle of the deck, so a drag
// can still be made when no card is up.
Vec2 HeadlessDriver::FrontCardCentre() const {
    if (const PaperCard* front = PaperDecisionManager::GetFrontPaper(); front != nullptr && front->IsVisibleInHierarchy()) {
        return front->WorldRect().Centre();
    }
    Node* deck = Scene::Find("PaperDecisionManager.deck");
    if (deck == nullptr || !deck->IsVisibleInHierarchy()) throw ScriptError("There is no deck on screen to drag");
    return deck->WorldRect().Centre();
}

// Takes DRAG_FRAMES + 2 frames: one for the finger coming down, the movement, and one for lifting
// it. With the finger already down, Press throws before anything moves.
void HeadlessDriver::Drag(Vec2 delta) {
    Press();
    Move(delta);
    Release();
}

// The point is worked out before the finger goes down, so a hidden or unknown name leaves the
// finger up. An empty name means the front card. Unlike Tap, this scrolls no list to bring the
// part into sight.
void HeadlessDriver::Press(std::string_view name) {
    if (finger_) throw ScriptError("The finger is already down: \"release\" it first");
    const Vec2 at = name.empty() ? FrontCardCentre() : Shown(name).WorldRect().Centre();
    Input::PointerDown(at.x, at.y);
    finger_ = at;
    Frames(1);
}

void HeadlessDriver::Move(Vec2 delta) {
    if (!finger_) throw ScriptError("\"move\" needs the finger down: \"press\" first");
    const Vec2 start = *finger_;
    // Starts at 1 because the starting point was already sent by the press or the previous move.
    // The last step lands on start + delta.
    for (int step = 1; step <= DRAG_FRAMES; ++step) {
        const Vec2 at = start + delta * (static_cast<float>(step) / DRAG_FRAMES);
        Input::PointerMove(at.x, at.y);
        Frames(1);
    }
    // The next move carries on from here: a press at (200, 300) followed by moves of (100, 0) and
    // (-100, 20) ends at (200, 320).
    finger_ = start + delta;
}

void HeadlessDriver::Release() {
    if (!finger_) throw ScriptError("\"release\" needs the finger down: \"press\" first");
    // Copied out first, as the reset on the next line destroys the stored point. With finger_
    // empty, another press is accepted.
    const Vec2 at = *finger_;
    finger_.reset();
    Input::PointerUp(at.x, at.y);
    Frames(1);
}

// Drags the front card by half the screen's width: on a screen 800 pixels wide, left is a movement
// of -400.
void HeadlessDriver::Swipe(int direction) {
    const float width = static_cast<float>(game_.GetScene().ScreenWidth());
    Drag({0.5f * width * static_cast<float>(direction), 0.0f});
}

// Several nodes may share a name; the visit runs to its end and the last visible match wins.
// Callers read the node's rectangle from the reference before they run a frame and do not keep it.
Node& HeadlessDriver::Shown(std::string_view name) const {
    const Node* topmost = nullptr;
    game_.GetScene().ForEachVisible([&](const Scene::Visit& visit) {
        if (visit.node.Name() == name) topmost = &visit.node;
    });
    if (topmost != nullptr) return const_cast<Node&>(*topmost);
    // This second search only chooses the message, so that a script's author can tell a part that
    // is not showing from a misspelt name.
    if (game_.GetScene().FindNode(name) != nullptr) throw ScriptError("The screen part " + Quoted(name) + " is hidden");
    throw ScriptError("No screen part is named " + Quoted(name));
}

Vec2 HeadlessDriver::TouchPoint(std::string_view name) const {
    Node& part = Shown(name);
    // A finger scrolls a list until the part is in sight before touching it.
    for (Node* up = part.Parent(); up != nullptr; up = up->Parent()) {
        // The climb does not stop at the first list, so a part in a list within another list has
        // both scrolled, the inner one first.
        if (auto* list = dynamic_cast<ScrollList*>(up)) list->ScrollIntoView(part);
    }
    // Read after the scrolling, which may have moved the part.
    return part.WorldRect().Centre();
}

// The frame between down and up lets the game handle the touch before it ends. The point is taken
// once, so the finger lifts where it came down even if the part has moved.
void HeadlessDriver::Tap(std::string_view name) {
    const Vec2 at = TouchPoint(name);
    Input::PointerDown(at.x, at.y);
    Frames(1);
    Input::PointerUp(at.x, at.y);
    Frames(1);
}

// The finger stays down for at least the given time on the game's clock; with 0 seconds no frame
// runs between down and up.
void HeadlessDriver::Hold(std::string_view name, double seconds) {
    const Vec2 at = TouchPoint(name);
    Input::PointerDown(at.x, at.y);
    Wait(seconds);
    Input::PointerUp(at.x, at.y);
    Frames(1);
}

// A part that is already visible costs no frame. The part is looked for before the clock is, so
// one that appears in the last frame allowed still counts. The limit has the same small tolerance
// as Wait.
void HeadlessDriver::Until(std::string_view name, double seconds) {
    const auto isShown = [&] {
        bool shown = false;
        game_.GetScene().ForEachVisible([&](const Scene::Visit& visit) { shown = shown || visit.node.Name() == name; });
        return shown;
    };
    const double end = Time::Now() + seconds;
    while (!isShown()) {
        if (Time::Now() >= end - static_cast<double>(Time::Delta()) * 1e-3) {
            throw ScriptError("The screen part " + Quoted(name) + " was not shown within " + FormatSeconds(seconds) +
                              " seconds");
        }
        game_.Frame();
    }
}

void HeadlessDriver::Back() {
    Input::Back();
    Frames(1);
}

void HeadlessDriver::Key(std::string_view name) {
    const auto key = KeyOfName(name);
    if (!key) throw ScriptError("Unknown key " + Quoted(name) + " (the keys are " + std::string(KeyNames) + ")");
    // Only escape is a known key with nothing inside; it takes the same path as the "back"
    // command.
    if (*key) {
        Input::Press(**key);
    } else {
        Input::Back();
    }
    Frames(1);
}

// Runs no frame: the scene is pictured as the last command left it.
void HeadlessDriver::Shot(const std::filesystem::path& file) { game_.GetBackend().SaveScreenshot(game_.GetScene(), file); }

std::string HeadlessDriver::Widgets() const { return WidgetDumpText(game_.GetScene()); }

// Game sets this callback to write the save at once and clears it when it shuts down, hence the
// test. No frame runs, so the write does not wait for one to end.
void HeadlessDriver::FocusLost() {
    if (game_.GetBackend().onFocusLost) game_.GetBackend().onFocusLost();
}

void HeadlessDriver::Background() {
    if (game_.GetBackend().onWillEnterBackground) game_.GetBackend().onWillEnterBackground();
}

// Saves as closing the application does, but leaves the game standing; RunHeadless destroys it on
// return.
void HeadlessDriver::Quit() { game_.Quit(); }

void HeadlessDriver::Drop(const std::filesystem::path& file) {
    FileTransfer::Arrived(file);
    Frames(1);
}

// False tells the caller to stop reading the script, which only "quit" does. Exceptions pass
// through to RunHeadless, which decides whether the run goes on.
bool HeadlessDriver::Execute(const ScriptCommand& command, std::ostream& out) {
    using Kind = ScriptCommand::Kind;
    switch (command.kind) {
    case Kind::Wait: Wait(command.seconds); break;
    case Kind::Frames: Frames(command.frames); break;
    case Kind::Drag: Drag(command.delta); break;
    case Kind::Press: Press(command.name); break;
    case Kind::Move: Move(command.delta); break;
    case Kind::Release: Release(); break;
    case Kind::Swipe: Swipe(command.direction); break;
    case Kind::Tap: Tap(command.name); break;
    case Kind::Hold: Hold(command.name, command.seconds); break;
    case Kind::Until: Until(command.name, command.seconds); break;
    case Kind::Back: Back(); break;
    case Kind::Key: Key(command.name); break;
    case Kind::Shot: Shot(command.file); break;
    case Kind::Drop: Drop(command.file); break;
    // Flushed at once, so a program reading the output sees the dump before the next command is
    // played.
    case Kind::Widgets: out << Widgets() << std::flush; break;
    case Kind::FocusLost: FocusLost(); break;
    case Kind::Background: Background(); break;
    case Kind::Kill:
        // Text still in the stream's buffer would be lost with the process.
        out << std::flush;
        // Nothing after this line runs: no destructor, no quit save, no flush of the file.
        ::raise(SIGKILL);
        break;
    case Kind::Quit: Quit(); return false;
    }
    return true;
}

// --- The whole run --------------------------------------------------------------------------

int RunHeadless(const HeadlessRunOptions& options, std::ostream& out, std::ostream& err) {
    // The exit code is 2 for options or a script that are wrong, 1 when a folder, a file or the
    // game itself fails, and 0 when the script ends or quits.
    if (options.width <= 0 || options.height <= 0) {
        err << "The screen must be at least 1 x 1 pixels (got " << options.width << " x " << options.height << ")\n";
        return 2;
    }
    // A step of 0 would leave the clock standing, and Wait would never end. Asking for "not
    // greater than 0" also catches NaN, for which every ordering comparison is false.
    if (!(options.frameDt > 0.0f) || !std::isfinite(options.frameDt)) {
        err << "The frame step must be a positive number of seconds (got " << options.frameDt << ")\n";
        return 2;
    }
    if (!ContentFolderFound(options.contentDir, err)) return 1;

    // Declared out here because `script` below refers to it for the whole run.
    std::ifstream scriptFile;
    const bool fromStandardInput = options.script.empty() || options.script == "-";
    if (!fromStandardInput) {
        scriptFile.open(options.script);
        if (!scriptFile) {
            err << "The script " << options.script << " cannot be read\n";
            return 2;
        }
    }
    std::istream& script = fromStandardInput ? std::cin : scriptFile;

    // Declared before the game and therefore destroyed after it, so the game still has its data
    // folder while it shuts down.
    std::optional<TemporaryFolder> temporary;
    std::filesystem::path dataDir = options.dataDir;
    std::optional<SessionStart> recordedStart;
    try {
        dataDir = DataFolderOrTemporary(dataDir, temporary, "guildhall-");
        // Has to come before the game is built, as its start-up may already write to the folder.
        if (!options.record.empty()) recordedStart = ReadSessionStart(dataDir);
    } catch (const std::exception& error) {
        err << "The data folder " << dataDir.string() << " cannot be made: " << error.what() << "\n";
        return 1;
    }

    std::uint64_t seed = 0;
    if (options.seed) {
        seed = *options.seed;
    } else {
        seed = SeedFromTime();
        Log::Info("Seeded from the time: --seed " + std::to_string(seed) + " replays this run");
    }

    HeadlessOptions screen;
    // The screen is the window's: no smaller than the frame at its smallest readable scale.
    screen.width = std::max(options.width, Scene::SmallestWindowWidth);
    // A smaller size is raised, not refused: 1 x 1 passes the check above and ends up as the
    // smallest window.
    screen.height = std::max(options.height, Scene::SmallestWindowHeight);
    screen.frameStep = options.frameDt;

    // The game keeps a bare pointer to the log, so the log is declared first and outlives it.
    std::optional<FrameLog> frameLog;
    try {
        if (!options.frameLog.empty()) frameLog.emplace(options.frameLog);
    } catch (const std::exception& error) {
        err << error.what() << "\n";
        return 1;
    }

    std::optional<Game> game;
    std::unique_ptr<Recorder> recorder;
    try {
        // Built in place, since a Game can be neither copied nor moved. The constructor plays the
        // whole start-up, so a data folder in use by another process is reported here.
        game.emplace(GameOptions{dataDir, options.contentDir, seed, CreateHeadlessBackend(screen), options.skipTutorial});
        if (recordedStart) recorder = StartRecording(*game, std::move(*recordedStart), seed, options.record);
    } catch (const std::exception& error) {
        err << "Guildhall could not start: " << error.what() << "\n";
        return 1;
    }
    if (frameLog) game->SetFrameLog(&*frameLog);

    HeadlessDriver driver(*game);
    std::string line;
    long long lineNumber = 0;
    while (std::getline(script, line)) {
        // Blank and comment lines count too, so the number in a message matches the script file.
        ++lineNumber;
        try {
            const auto command = ParseScriptLine(line);
            // "quit" has already made the quit save, so this returns past the one below.
            if (command && !driver.Execute(*command, out)) return 0;
        } catch (const ScriptError& error) {
            err << "Script line " << lineNumber << ": " << error.what() << "\n";
            return 2;
        } catch (const GameError& error) {
            // As in the window: the operation is abandoned and the game goes on.
            Log::Error(error.what());
        } catch (const std::exception& error) {
            err << "Script line " << lineNumber << ": " << error.what() << "\n";
            return 1;
        }
    }
    // The end of the script is the end of the session.
    driver.Quit();
    return 0;
}
