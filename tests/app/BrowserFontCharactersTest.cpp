#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <map>
#include <set>
#include <sstream>
#include <string>

#include "TestGame.h"
#include "app/Autoplay.h"

// The browser build's fonts are cut to the characters scripts/web-glyphs finds in the game's
// sources and name lists: every character the game really draws must be among them, or the
// page draws it in some other font. Played through the tutorial and days of free play, every
// label on screen is checked.
namespace {
const std::filesystem::path Repository = std::filesystem::path(__FILE__).parent_path().parent_path().parent_path();

// The code points of UTF-8 text (a malformed byte counts as itself, and fails the check).
std::set<char32_t> CodePoints(const std::string& text) {
    std::set<char32_t> points;
    for (std::size_t i = 0; i < text.size();) {
        const auto lead = static_cast<unsigned char>(text[i]);
        const int length = lead < 0x80 ? 1 : (lead >> 5) == 0x6 ? 2 : (lead >> 4) == 0xE ? 3 : (lead >> 3) == 0x1E ? 4 : 1;
        char32_t point = length == 1 ? lead : lead & (0x7F >> length);
        for (int k = 1; k < length && i + static_cast<std::size_t>(k) < text.size(); ++k) {
            point = (point << 6) | (static_cast<unsigned char>(text[i + static_cast<std::size_t>(k)]) & 0x3F);
        }
        points.insert(point);
        i += static_cast<std::size_t>(length);
    }
    return points;
}

// What scripts/web-glyphs gives for these sources and content (the repository's by default).
std::set<char32_t> GlyphSet(const std::string& arguments = "") {
    const std::string command = "\"" + (Repository / "scripts" / "web-glyphs").string() + "\" " + arguments;
    FILE* pipe = popen(command.c_str(), "r");
    EXPECT_NE(pipe, nullptr) << command;
    if (pipe == nullptr) return {};
    std::string out;
    char buffer[4096];
    for (std::size_t n; (n = std::fread(buffer, 1, sizeof buffer, pipe)) > 0;) out.append(buffer, n);
    EXPECT_EQ(pclose(pipe), 0) << command;
    return CodePoints(out);
}

std::string Named(char32_t point) {
    char name[16];
    std::snprintf(name, sizeof name, "U+%04X", static_cast<unsigned>(point));
    return name;
}
} // namespace

class BrowserFontCharactersTest : public TestGame {};

TEST_F(BrowserFontCharactersTest, EveryCharacterOnScreenIsInTheCutFonts) {
    const std::set<char32_t> cut = GlyphSet("--content \"" + std::string(GUILDHALL_CONTENT_DIR) + "\"");
    ASSERT_TRUE(cut.count(U'A') && cut.count(U'~') && cut.count(U' ')) << "printable ASCII is always in";

    playsTutorial = true;
    Start();
    std::map<char32_t, std::string> missing; // a character and a text that has it
    std::size_t seen = 0;
    const auto look = [&] {
        for (const auto& widget : Widgets()) {
            if (!widget.contains("text") || !widget["text"].is_string()) continue;
            const std::string text = widget["text"].get<std::string>();
            ++seen;
            for (char32_t point : CodePoints(text)) {
                // A line break is the layout's, not a character drawn.
                if (point != U'\n' && !cut.count(point)) missing.emplace(point, text);
            }
        }
    };
    std::ostringstream log;
    Autoplay autoplay(*game, *driver, log);
    Autoplay::Watch watch;
    watch.started = look;
    watch.decided = [&](const PaperDecision&) { look(); };
    watch.questSent = [&](const QuestData&) { look(); };
    watch.evening = [&](int, int, bool) { look(); };
    watch.night = look;
    autoplay.SetWatch(watch);
    autoplay.PlayDays(6);

    EXPECT_GT(seen, 1000u) << "the screens were looked at";
    for (const auto& [point, text] : missing) ADD_FAILURE() << Named(point) << " is drawn but not in the cut fonts: " << text;
}

// A symbol written as an escape is found as well as one written out; comments count; the
// content's text files count; what is never drawn (controls, the byte order mark) does not.
TEST(BrowserFontCharactersSourceTest, FindsCharactersHoweverTheSourcesSpellThem) {
    const auto folder = std::filesystem::temp_directory_path() / ("guildhall-glyphs-" + std::to_string(::getpid()));
    std::filesystem::remove_all(folder);
    std::filesystem::create_directories(folder / "src" / "deep");
    std::filesystem::create_directories(folder / "content");
    std::ofstream(folder / "src" / "deep" / "A.cpp") << "auto a = \"\\xE2\\x80\\x94 \\u2192\"; // \xC3\xA9\n"
                                                        "auto b = \"\\xEF\\xBB\\xBF\\x1b\";\n";
    std::ofstream(folder / "src" / "B.h") << "const char* c = u8\"\\U0001F3C6 \xE2\x89\xA5\";\n";
    std::ofstream(folder / "src" / "notes.md") << "\xE2\x98\x83\n";
    std::ofstream(folder / "content" / "female_names.txt") << "Zo\xC3\xAB\n";

    const std::set<char32_t> found = GlyphSet("--source \"" + (folder / "src").string() + "\" --content \"" +
                                              (folder / "content").string() + "\"");
    std::filesystem::remove_all(folder);

    struct Case {
        char32_t point;
        bool in;
        const char* why;
    };
    const Case cases[] = {
        {U'\u2014', true, "an escape of UTF-8 bytes"},      {U'\u2192', true, "a \\u escape"},
        {U'\U0001F3C6', true, "a \\U escape"},              {U'\u2265', true, "written out in a header"},
        {U'\u00E9', true, "written out in a comment"},      {U'\u00EB', true, "in a name list"},
        {U'\uFEFF', false, "the byte order mark"},          {U'\x1b', false, "a control"},
        {U'\n', false, "a line break"},                     {U'\u2603', false, "in a file that is no source"},
        {U'q', true, "printable ASCII"},
    };
    for (const Case& c : cases) EXPECT_EQ(found.count(c.point) == 1, c.in) << Named(c.point) << ": " << c.why;
}
