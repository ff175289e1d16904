#include <gtest/gtest.h>

#include <algorithm>
#include <string>

#include "HeadlessRun.h"
#include "PngPicture.h"

// The game on a phone, a tablet, a desktop window, a tall phone and a window too low for the
// frame: every overlay darkens the whole window, letterbox included, the captions keep a size
// that reads, the deck keeps a size a finger can work with and the party screen fits the window.
class ScreenShapeTest : public HeadlessRun, public ::testing::WithParamInterface<std::pair<int, int>> {
protected:
    // The window's four edges, a few pixels deep.
    static std::vector<std::pair<const char*, Rect>> Edges(int w, int h) {
        const float fw = static_cast<float>(w), fh = static_cast<float>(h);
        return {{"left", {0.0f, fh * 0.3f, 6.0f, fh * 0.4f}},
                {"right", {fw - 6.0f, fh * 0.3f, 6.0f, fh * 0.4f}},
                {"top", {fw * 0.3f, 0.0f, fw * 0.4f, 6.0f}},
                {"bottom", {fw * 0.3f, fh - 6.0f, fw * 0.4f, 6.0f}}};
    }
    static int Brightness(Color c) { return c.r + c.g + c.b; }
};

TEST_P(ScreenShapeTest, OverlaysCoverTheWholeWindowAndTheDeckFitsIt) {
    const auto [askedW, askedH] = GetParam();
    std::string script =
        "frames 2\nshot curtain.png\n"
        "wait 3\nshot hall.png\nwidgets\n"
        "tap MainScreen.settingsButton\nwait 0.3\nshot settings.png\n"
        "tap SettingsPopup.helpButton\nwait 0.3\nshot help.png\n"
        "back\nback\nwait 0.3\n"
        // Two applicants hired, then the party screen of the quest card behind them; the wait
        // lets the second hire's toast go.
        "swipe right\nwait 1\nswipe right\nwait 4\ntap Quest.slot1\nwait 0.5\nshot party.png\nwidgets\n"
        "back\nwait 0.5\nwidgets\n";
    // The evening is played in a run of its own, with no picture taken before its swipes.
    std::string evening = "wait 3\n";
    for (int i = 0; i < 7; ++i) evening += "swipe left\nwait 1\n";
    evening += "wait 1.5\nshot bill.png\n";
    const auto eveningRun = Headless(evening, askedW, askedH);
    ASSERT_EQ(eveningRun.status, 0) << eveningRun.err;
    std::filesystem::rename(work / "bill.png", work / "evening.png");
    const auto result = Headless(script, askedW, askedH);
    ASSERT_EQ(result.status, 0) << result.err;
    std::filesystem::rename(work / "evening.png", work / "bill.png");

    // A window lower or narrower than the frame at its smallest readable scale is made that
    // large where it falls short (the frame letterboxed in it); any other keeps its size.
    const int w = std::max(askedW, 389), h = std::max(askedH, 692);
    PngPicture hall(work / "hall.png");
    ASSERT_TRUE(hall.Ok());
    ASSERT_EQ(hall.Width(), w);
    ASSERT_EQ(hall.Height(), h);

    // The curtain is one even wood from edge to edge: each edge matches the curtain above the
    // day's name.
    PngPicture curtain(work / "curtain.png");
    const Color inside = curtain.Average({w * 0.45f, h * 0.2f, w * 0.1f, 8.0f});
    for (const auto& [edge, strip] : Edges(w, h)) {
        EXPECT_LT(PngPicture::Distance(curtain.Average(strip), inside), 40) << "curtain, " << edge << " edge";
    }
    // Every dim is darker than the hall at every edge.
    for (const char* overlay : {"settings.png", "help.png", "bill.png", "party.png"}) {
        PngPicture dimmed(work / overlay);
        ASSERT_TRUE(dimmed.Ok()) << overlay;
        for (const auto& [edge, strip] : Edges(w, h)) {
            EXPECT_LT(Brightness(dimmed.Average(strip)), Brightness(hall.Average(strip)) * 3 / 4 + 6)
                << overlay << ", " << edge << " edge";
        }
    }

    // The front card lies wholly in the window and fills a good part of its height.
    const auto dumps = Dumps(result.out);
    ASSERT_FALSE(dumps.empty());
    // The smallest captions (28 units of the 1080 wide frame) stand at least 10 pixels tall,
    // and the frame, at the largest scale the window holds, is letterboxed on its long side.
    const Rect frame = RectOf(dumps[0].at("Scene.root"));
    EXPECT_GE(28.0f * frame.w / 1080.0f, 10.0f) << frame.w;
    EXPECT_NEAR(frame.w / 1080.0f, std::min(w / 1080.0f, h / 1920.0f), 0.002f);
    EXPECT_NEAR(frame.x, (static_cast<float>(w) - frame.w) / 2.0f, 1.0f);
    EXPECT_NEAR(frame.y, (static_cast<float>(h) - frame.h) / 2.0f, 1.0f);
    const Rect card = RectOf(dumps[0].at("Resume.background"));
    EXPECT_GE(card.x, 0.0f);
    EXPECT_LE(card.Right(), static_cast<float>(w));
    EXPECT_GT(card.h, 0.5f * static_cast<float>(h));
    EXPECT_LT(card.h, 0.8f * static_cast<float>(h));

    // The party screen lies wholly in the window, and the back key closes it.
    ASSERT_EQ(dumps.size(), 3u);
    const Rect window{0.0f, 0.0f, static_cast<float>(w), static_cast<float>(h)};
    for (const char* part : {"QuestUnitList.panel", "QuestUnitList.slot1", "QuestUnitList.slot4", "QuestUnitList.list",
                             "QuestUnitList.sortButton", "QuestUnitList.closeButton", "QuestUnitList.quickStartButton"}) {
        ASSERT_TRUE(dumps[1].contains(part)) << part;
        const Rect shown = RectOf(dumps[1].at(part));
        EXPECT_TRUE(shown.x >= window.x && shown.y >= window.y && shown.Right() <= window.Right() &&
                    shown.Bottom() <= window.Bottom())
            << part << " at " << shown.x << "," << shown.y << " " << shown.w << "x" << shown.h;
    }
    EXPECT_FALSE(dumps[2].contains("QuestUnitList.screen"));

    // Beside the card the hall is the same on both sides (the background is one picture
    // scaled evenly about the middle): nothing torn or missing on either side.
    const float side = std::min(card.x, static_cast<float>(w) - card.Right());
    if (side > 40.0f) {
        const Rect left{card.x - side + 10.0f, card.y + card.h * 0.3f, side - 20.0f, card.h * 0.4f};
        const Rect right{card.Right() + 10.0f, left.y, left.w, left.h};
        EXPECT_LT(PngPicture::Distance(hall.Average(left), hall.Average(right)), 40);
    }
}

INSTANTIATE_TEST_SUITE_P(Windows, ScreenShapeTest,
                         ::testing::Values(std::pair{1080, 1920}, std::pair{1536, 2048}, std::pair{1920, 1080},
                                           std::pair{720, 1600}, std::pair{768, 1024}, std::pair{1000, 560}),
                         [](const auto& info) {
                             return std::to_string(info.param.first) + "x" + std::to_string(info.param.second);
                         });
