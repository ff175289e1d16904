/*
 * Feeds single lines to ParseScriptLine and checks its three outcomes: a filled command, an empty
 * optional for a line with nothing to do, or a ScriptError. Each outcome has a table of lines and
 * one test that walks it, so a new form or refusal is covered by adding a row. Nothing is played:
 * no game or driver is started, and each line is parsed on its own. The failing line is named
 * through SCOPED_TRACE.
 */
#include <gtest/gtest.h>

#include "app/HeadlessDriver.h"

// The driver's script language: every command in its accepted forms, and the lines it
// refuses with a message saying what is wrong.
namespace {
using Kind = ScriptCommand::Kind;

// A line and the whole command it must give. Rows are filled by position and stop at the last
// field that matters; the defaults below stand for the rest and are compared too, so "back" must
// also come out with no seconds, frames, name or file. A new field belongs at the end, or the rows
// shift.
struct Accepted {
    const char* line;
    Kind kind;
    double seconds = 0.0;
    long long frames = 0;
    Vec2 delta{};
    // 1 for right and -1 for left, set by swipe alone: "key right" keeps 0 here and carries
    // "right" as its name.
    int direction = 0;
    const char* name = "";
    // The rest of the line, inner spaces included, so "out/day one.png" is one file.
    const char* file = "";
};

// Besides the plain forms, the rows fix the edges: extra spaces, a trailing comment and a carriage
// return are dropped, zero is allowed, a plus sign is read, "drag" without DY moves 0 down, and
// "until" without a time waits 30 seconds.
const Accepted ACCEPTED[] = {
    {"wait 1.5", Kind::Wait, 1.5},
    {"  wait   0  ", Kind::Wait, 0.0},
    {"wait 2 # the curtain lifts", Kind::Wait, 2.0},
    {"frames 30", Kind::Frames, 0.0, 30},
    {"frames 0", Kind::Frames, 0.0, 0},
    {"drag 400", Kind::Drag, 0.0, 0, {400.0f, 0.0f}},
    {"drag -300.5 +50", Kind::Drag, 0.0, 0, {-300.5f, 50.0f}},
    {"swipe right", Kind::Swipe, 0.0, 0, {}, 1},
    {"swipe left", Kind::Swipe, 0.0, 0, {}, -1},
    {"tap MainScreen.settingsButton", Kind::Tap, 0.0, 0, {}, 0, "MainScreen.settingsButton"},
    {"hold Header.goldText 0.8", Kind::Hold, 0.8, 0, {}, 0, "Header.goldText"},
    {"until Cutscene.continueButton", Kind::Until, 30.0, 0, {}, 0, "Cutscene.continueButton"},
    {"until QuestCompleteChecker.skipButton 2.5", Kind::Until, 2.5, 0, {}, 0, "QuestCompleteChecker.skipButton"},
    {"back", Kind::Back},
    {"key right", Kind::Key, 0.0, 0, {}, 0, "right"},
    {"key shift-tab", Kind::Key, 0.0, 0, {}, 0, "shift-tab"},
    {"key f11", Kind::Key, 0.0, 0, {}, 0, "f11"},
    {"shot out/day one.png", Kind::Shot, 0.0, 0, {}, 0, "", "out/day one.png"},
    {"drop saves/my guild.json", Kind::Drop, 0.0, 0, {}, 0, "", "saves/my guild.json"},
    {"widgets", Kind::Widgets},
    {"focus-lost", Kind::FocusLost},
    {"background", Kind::Background},
    {"kill", Kind::Kill},
    {"quit\r", Kind::Quit},
};

// The lone "\r" is what a blank line of a file with Windows line ends leaves once it is split at
// "\n".
const char* const IGNORED[] = {"", "   ", "# a comment", "\t# indented comment", "\r"};

struct Refused {
    const char* line;
    const char* message;  // a part of the message
};

// Words and keys are case-sensitive, and a number must use up its whole word, so "1s" fails.
// Seconds must be finite, not negative and at most 86400; the twenty nines are more than a 64-bit
// frame count can hold. In "shot   # no file" the comment goes first, which leaves the command
// without its file.
const Refused REFUSED[] = {
    {"jump 3", "Unknown command \"jump\""},
    {"Wait 1", "Unknown command \"Wait\""},
    {"wait", "\"wait\" is written as \"wait S\""},
    {"wait 1 2", "\"wait\" is written as \"wait S\""},
    {"wait soon", "needs a number of seconds"},
    {"wait -1", "needs a number of seconds"},
    {"wait nan", "needs a number of seconds"},
    {"wait inf", "needs a number of seconds"},
    {"wait 1s", "needs a number of seconds"},
    {"wait 100000", "at most 86400 seconds"},
    {"frames 1.5", "whole number of frames"},
    {"frames -2", "whole number of frames"},
    {"frames 99999999999999999999", "whole number of frames"},
    {"drag", "\"drag\" is written as \"drag DX [DY]\""},
    {"drag left", "needs a movement in pixels"},
    {"drag 10 up", "needs a movement in pixels"},
    {"swipe up", "\"swipe\" goes \"right\" or \"left\""},
    {"swipe", "\"swipe\" is written as \"swipe right\""},
    {"tap", "\"tap\" is written as \"tap NAME\""},
    {"tap Header.goldText Header.dayText", "\"tap\" is written as \"tap NAME\""},
    {"hold Header.goldText", "\"hold\" is written as \"hold NAME S\""},
    {"hold Header.goldText long", "needs a number of seconds"},
    {"until", "\"until\" is written as \"until NAME [S]\""},
    {"until Cutscene.text soon", "needs a number of seconds"},
    {"until Cutscene.text 1 2", "\"until\" is written as \"until NAME [S]\""},
    {"back now", "\"back\" is written as \"back\""},
    {"key", "\"key\" is written as \"key right\""},
    {"key up", "Unknown key \"up\""},
    {"key Right", "Unknown key \"Right\""},
    {"key left right", "\"key\" is written as \"key right\""},
    {"widgets all", "\"widgets\" is written as \"widgets\""},
    {"quit 0", "\"quit\" is written as \"quit\""},
    {"kill -9", "\"kill\" is written as \"kill\""},
    {"shot", "\"shot\" is written as \"shot FILE\""},
    {"shot   # no file", "\"shot\" is written as \"shot FILE\""},
    {"drop", "\"drop\" is written as \"drop FILE\""},
};
} // namespace

TEST(ScriptParseTest, EveryCommandIsReadInItsWrittenForms) {
    for (const auto& c : ACCEPTED) {
        SCOPED_TRACE(c.line);
        const auto command = ParseScriptLine(c.line);
        // The assertion stops the test at a row that gives no command, because the checks below
        // read through the optional. A wrong field only records a failure, and the remaining rows
        // still run.
        ASSERT_TRUE(command.has_value());
        EXPECT_EQ(command->kind, c.kind);
        EXPECT_DOUBLE_EQ(command->seconds, c.seconds);
        EXPECT_EQ(command->frames, c.frames);
        EXPECT_EQ(command->delta, c.delta);
        EXPECT_EQ(command->direction, c.direction);
        EXPECT_EQ(command->name, c.name);
        EXPECT_EQ(command->file, c.file);
    }
}

TEST(ScriptParseTest, BlankLinesAndCommentsAreNoCommand) {
    for (const char* line : IGNORED) {
        SCOPED_TRACE(line);
        // An empty optional and no exception: one that escaped would fail the test.
        EXPECT_FALSE(ParseScriptLine(line).has_value());
    }
}

TEST(ScriptParseTest, MalformedLinesAreRefusedWithAMessageSayingWhatIsWrong) {
    for (const auto& c : REFUSED) {
        SCOPED_TRACE(c.line);
        try {
            ParseScriptLine(c.line);
            // Reached only when the parser did not throw. The loop then goes on, so one run lists
            // every line wrongly accepted.
            ADD_FAILURE() << "accepted";
        } catch (const ScriptError& error) {
            // Looks for the expected part anywhere in the message, so the text around it may
            // change freely.
            EXPECT_NE(std::string(error.what()).find(c.message), std::string::npos) << error.what();
        }
    }
}
