#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <sstream>
#include <string>
#include <vector>

#include "HeadlessRun.h"
#include "PngPicture.h"

// Every text a player can read on the screens of a first day, measured against what it is
// drawn on in the screenshot: at least 4.5 : 1, so that it reads for everyone.
class ContrastTest : public HeadlessRun {
protected:
    static double Channel(int value) {
        const double c = value / 255.0;
        return c <= 0.03928 ? c / 12.92 : std::pow((c + 0.055) / 1.055, 2.4);
    }
    static double Luminance(Color c) { return 0.2126 * Channel(c.r) + 0.7152 * Channel(c.g) + 0.0722 * Channel(c.b); }
    static double Contrast(Color a, Color b) {
        const double la = Luminance(a), lb = Luminance(b);
        return (std::max(la, lb) + 0.05) / (std::min(la, lb) + 0.05);
    }
    static Color FromHex(const std::string& hex) {
        const auto value = std::stoul(hex.substr(1), nullptr, 16);
        return {static_cast<std::uint8_t>(value >> 16), static_cast<std::uint8_t>(value >> 8),
                static_cast<std::uint8_t>(value), 255};
    }

    // What a label sits on: the middle colour, by brightness, of a thin ring a little inside
    // its box (the text seldom reaches the box's edge; a frame around the box is left out).
    static Color Behind(const PngPicture& shot, Rect box) {
        std::vector<Color> ring;
        const int inset = std::clamp(static_cast<int>(box.h / 8.0f), 1, 5);
        const int x0 = static_cast<int>(box.x) + inset, y0 = static_cast<int>(box.y) + inset;
        const int x1 = static_cast<int>(box.Right()) - 1 - inset, y1 = static_cast<int>(box.Bottom()) - 1 - inset;
        for (int x = x0; x <= x1; ++x) {
            ring.push_back(shot.At(x, y0));
            ring.push_back(shot.At(x, y1));
        }
        for (int y = y0; y <= y1; ++y) {
            ring.push_back(shot.At(x0, y));
            ring.push_back(shot.At(x1, y));
        }
        std::sort(ring.begin(), ring.end(), [](Color a, Color b) { return Luminance(a) < Luminance(b); });
        return ring[ring.size() / 2];
    }

    // A part drawn later that hides the label under it (a dim, a card's darkening layer).
    static bool Hidden(const std::vector<nlohmann::json>& parts, std::size_t index, Rect box) {
        for (std::size_t i = index + 1; i < parts.size(); ++i) {
            if (parts[i]["kind"] != "image" || parts[i]["alpha"].get<float>() < 0.3f) continue;
            const Rect over = RectOf(parts[i]);
            if (over.x <= box.x + 1 && over.y <= box.y + 1 && over.Right() >= box.Right() - 1 &&
                over.Bottom() >= box.Bottom() - 1) {
                return true;
            }
        }
        return false;
    }

    // What one screen's labels showed: how many a player can read there (shown, with text, and
    // not under a part drawn later), how many of those were measured, and every label that
    // reads below 4.5 : 1 on the matching screenshot or could not be measured.
    struct Measured {
        int readable = 0;
        int measured = 0;
        std::vector<std::string> failures;
    };

    Measured Measure(const std::string& out, std::size_t dump, const std::string& shotFile) const {
        Measured result;
        PngPicture shot(work / shotFile);
        EXPECT_TRUE(shot.Ok()) << shotFile;
        if (!shot.Ok()) return result;
        const auto parts = Sequence(out, dump);
        for (std::size_t i = 0; i < parts.size(); ++i) {
            const auto& part = parts[i];
            const std::string text = part["text"].get<std::string>();
            if (part["kind"] != "label" || text.find_first_not_of(" \n") == std::string::npos ||
                part["alpha"].get<float>() <= 0.0f) {
                continue;
            }
            const Rect box = RectOf(part);
            if (Hidden(parts, i, box)) continue;
            ++result.readable;
            const std::string name = shotFile + " " + part["name"].get<std::string>();
            // Every label a player can read is measured: one that cannot be is a failure too.
            if (part["alpha"].get<float>() < 0.99f) {
                result.failures.push_back(name + ": drawn faint (alpha " + part["alpha"].dump() + "), not measured");
                continue;
            }
            if (box.w < 8.0f || box.h < 8.0f || box.x < 0.0f || box.y < 0.0f || box.Right() > shot.Width() ||
                box.Bottom() > shot.Height()) {
                result.failures.push_back(name + ": its box is tiny or leaves the screen, not measured");
                continue;
            }
            if (part["ink"].empty()) {
                result.failures.push_back(name + ": shows text without an ink, not measured");
                continue;
            }
            ++result.measured;
            const Color behind = Behind(shot, box);
            for (const auto& ink : part["ink"]) {
                const double ratio = Contrast(FromHex(ink.get<std::string>()), behind);
                if (ratio < 4.5) {
                    std::ostringstream line;
                    line << name << " " << ink.get<std::string>() << " on (" << int{behind.r} << "," << int{behind.g}
                         << "," << int{behind.b} << "): " << ratio;
                    result.failures.push_back(line.str());
                }
            }
        }
        return result;
    }
};

TEST_F(ContrastTest, EveryLabelOfTheFirstDayReadsAtFourAndAHalfToOne) {
    // The hall with an applicant, the quest and its party screen, the request of the first
    // day, the settings, the help page and the evening's bill.
    const auto result = Headless(
        "wait 3\nwidgets\nshot applicant.png\n"
        "swipe left\nwait 1\nswipe left\nwait 1\nwidgets\nshot quest.png\n"
        "tap Quest.slot1\nwait 0.5\nwidgets\nshot party.png\nback\nwait 0.3\n"
        "swipe left\nwait 2\nwidgets\nshot request.png\n"
        "tap MainScreen.settingsButton\nwait 0.3\nwidgets\nshot settings.png\n"
        "tap SettingsPopup.helpButton\nwait 0.3\nwidgets\nshot help.png\n"
        "back\nback\nwait 0.3\n"
        "swipe left\nwait 1\nswipe left\nwait 1\nswipe left\nwait 1\nswipe left\nwait 2.4\nwidgets\nshot bill.png\n");
    ASSERT_EQ(result.status, 0) << result.err;
    const char* shots[] = {"applicant.png", "quest.png",   "party.png", "request.png",
                           "settings.png",  "help.png",    "bill.png"};
    ASSERT_EQ(Dumps(result.out).size(), std::size(shots)) << "one widgets dump per screenshot";
    std::vector<std::string> failures;
    std::string counts;
    for (std::size_t i = 0; i < std::size(shots); ++i) {
        const Measured screen = Measure(result.out, i, shots[i]);
        // Each of these screens holds text to read, and every label of it was measured.
        EXPECT_GT(screen.readable, 0) << shots[i] << " shows no label to read";
        EXPECT_EQ(screen.measured, screen.readable) << shots[i];
        counts += std::string(shots[i]) + " " + std::to_string(screen.measured) + "; ";
        failures.insert(failures.end(), screen.failures.begin(), screen.failures.end());
    }
    RecordProperty("labels_measured", counts);
    std::ostringstream all;
    for (const auto& failure : failures) all << failure << "\n";
    EXPECT_TRUE(failures.empty()) << all.str();
}
