#pragma once
#include <cstdint>
#include <filesystem>
#include <iosfwd>
#include <optional>
#include <stdexcept>
#include <string>
#include <string_view>

#include "platform/Geometry.h"

class Game;
class Node;

// A script line that cannot be carried out: a malformed command, or a screen part that does
// not exist or is not shown. The headless run stops with exit status 2.
class ScriptError : public std::runtime_error {
public:
    explicit ScriptError(const std::string& message) : std::runtime_error(message) {}
};

// One command of a driver script:
//   wait S          run frames for S seconds of game time
//   frames N        run N frames
//   drag DX [DY]    press on the front card's centre, move by (DX, DY) pixels, release
//   press [NAME]    put the finger down on the front card's centre (or on NAME) and keep it there
//   move DX [DY]    move the finger that is down by (DX, DY) pixels, in even steps
//   release         lift the finger where it is
//   swipe right     drag by +0.5 x the screen width (left: -0.5)
//   tap NAME        press and release at the centre of the shown screen part NAME (a part
//                   in a scrolling list is scrolled into sight first)
//   hold NAME S     press there, wait S seconds, release
//   until NAME [S]  run frames until the screen part NAME is shown, at most S seconds of game
//                   time (30 when not given); a script error when it never shows
//   back            the back key
//   key NAME        a key as the player presses it: left or a, right or d (decide the front
//                   card), enter or space (the focused button, or a dialogue's Continue), tab
//                   and shift-tab (move the focus between buttons), escape (the back key), f11
//                   (switches the full-screen setting)
//   shot FILE       the current frame as a PNG file
//   drop FILE       a file dropped on the window (an exported save: the game offers to import
//                   it), then one frame
//   widgets         one JSON object per shown screen part
//   focus-lost      the window loses the focus (the game saves at once)
//   background      the phone is about to send the app to the background (the same)
//   kill            the process ends at once (SIGKILL), as when the system kills the app:
//                   no quit save, nothing more written
//   quit            the application-quit save, then the end
struct ScriptCommand {
    enum class Kind {
        Wait, Frames, Drag, Press, Move, Release, Swipe, Tap, Hold, Until, Back, Key, Shot, Drop, Widgets, FocusLost, Background, Kill, Quit
    };
    Kind kind = Kind::Quit;
    double seconds = 0.0;  // wait, hold, until
    long long frames = 0;  // frames
    Vec2 delta;            // drag, move
    int direction = 0;     // swipe: +1 right, -1 left
    std::string name;      // tap, hold, until, press (empty: the front card), key
    std::string file;      // shot, drop
};

// Reads one script line. Nothing for a blank line or a comment ("#" to the end of the line).
// Throws ScriptError with a message naming what is wrong.
std::optional<ScriptCommand> ParseScriptLine(std::string_view line);

// Plays the game as a finger would, one frame at a time, on a game whose back end the caller
// feeds nothing else (the headless back end). Tests drive a game through it too.
class HeadlessDriver {
public:
    // Frames a drag takes from press to release (the finger moves in even steps).
    static constexpr int DRAG_FRAMES = 12;

    explicit HeadlessDriver(Game& game) : game_(game) {}

    void Frames(long long count);
    // Runs frames until `seconds` of game time have passed (none for 0).
    void Wait(double seconds);
    // Throws ScriptError when there is no deck on screen to drag.
    void Drag(Vec2 delta);
    // A drag in three steps, so that a held card can be looked at. Press puts the finger down
    // on the front card's centre (or on the shown part `name`) for one frame; Move slides it by
    // `delta` over DRAG_FRAMES frames; Release lifts it where it is, for one frame. Each throws
    // ScriptError when the finger is not in the state it needs (down for Move and Release, up
    // for Press).
    void Press(std::string_view name = {});
    void Move(Vec2 delta);
    void Release();
    bool IsFingerDown() const { return finger_.has_value(); }
    void Swipe(int direction);
    // Throws ScriptError when no screen part of that name is shown.
    void Tap(std::string_view name);
    void Hold(std::string_view name, double seconds);
    // Runs frames until the screen part is shown (none when it already is). Throws ScriptError
    // naming the part when `seconds` of game time pass without it.
    void Until(std::string_view name, double seconds);
    void Back();
    // A key by its script name (see `key NAME`), then one frame. Throws ScriptError for a name
    // that is no key.
    void Key(std::string_view name);
    // Throws std::runtime_error when the file cannot be written.
    void Shot(const std::filesystem::path& file);
    // The file dropped on the window, then one frame.
    void Drop(const std::filesystem::path& file);
    std::string Widgets() const;
    // What the platform tells the game when the window loses focus, or before the app goes to
    // the background.
    void FocusLost();
    void Background();
    void Quit();

    // Carries out one command (widgets are written to `out`). False after quit.
    bool Execute(const ScriptCommand& command, std::ostream& out);

    // The topmost shown screen part of that name, or ScriptError ("is hidden" when it exists
    // but is not shown).
    Node& Shown(std::string_view name) const;
    // Where a finger touches the shown part NAME (a list scrolls it into sight first).
    Vec2 TouchPoint(std::string_view name) const;
    // Where a drag starts: the centre of the deck's front card, or of the deck itself while it
    // holds no card.
    Vec2 FrontCardCentre() const;

private:
    Game& game_;
    // Where the finger is while it is down.
    std::optional<Vec2> finger_;
};

struct HeadlessRunOptions {
    // Empty: a fresh temporary folder, removed at the end.
    std::filesystem::path dataDir;
    std::filesystem::path contentDir;
    // None: seeded from the time (the seed is logged, so the run can be replayed).
    std::optional<std::uint64_t> seed;
    int width = 1080;
    int height = 1920;
    float frameDt = 1.0f / 60.0f;
    // "-" or empty: standard input.
    std::string script = "-";
    // A brand-new guild starts past the tutorial.
    bool skipTutorial = false;
    // Empty: no frame log; otherwise the file of one line per frame (see FrameLog).
    std::filesystem::path frameLog;
    // Non-empty: the session is recorded into this file, for --replay.
    std::filesystem::path record;
};

// A whole headless run: start the game, carry out the script line by line, quit. The end of
// the script quits too. Returns the exit status: 0 when the script ran to its end, 2 for a
// script error (the message goes to `err`), 1 when the game could not start or a file could not
// be written.
int RunHeadless(const HeadlessRunOptions& options, std::ostream& out, std::ostream& err);
