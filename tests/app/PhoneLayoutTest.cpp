/*
 * Plays a headless day at two window sizes until the evening's bill is stamped, then compares
 * rectangles from the last widget dump: neither the stamp nor its text may cover the bill's
 * amount, coin, due line or footer, and both must stay within the bill's width.
 */
#include <gtest/gtest.h>

#include <string>
#include <utility>

#include "HeadlessRun.h"

// Screens a new player meets, played on a small phone and on the tall frame: parts that carry a
// figure or a caption are not laid over one another.
class PhoneLayoutTest : public HeadlessRun, public ::testing::WithParamInterface<std::pair<int, int>> {
protected:
    // Strict comparisons let parts touch: spans 0 to 10 and 10 to 20 share an edge but do not
    // overlap, since 10 < 10 is false.
    static bool Overlap(const Rect& a, const Rect& b) {
        return a.x < b.Right() && b.x < a.Right() && a.y < b.Bottom() && b.y < a.Bottom();
    }
};

TEST_P(PhoneLayoutTest, PaidStampLeavesTheAmountAndItsCoinInSight) {
    const auto [w, h] = GetParam();
    std::string evening = "wait 3\n";
    for (int i = 0; i < 7; ++i) evening += "swipe left\nwait 1\n";
    evening += "until DayEndPopup.stamp 10\nwait 0.5\nwidgets\n";
    const auto run = Headless(evening, w, h);
    ASSERT_EQ(run.status, 0) << run.err;
    const auto dumps = Dumps(run.out);
    ASSERT_FALSE(dumps.empty());
    // The script asks for widgets last, half a second after the stamp appears, so the final dump
    // shows the stamped bill.
    const auto& bill = dumps.back();
    for (const char* part : {"DayEndPopup.stamp", "DayEndPopup.stampText", "DayEndPopup.amountText", "DayEndPopup.goldIcon"}) {
        ASSERT_TRUE(bill.contains(part)) << part;
    }
    const Rect billRect = RectOf(bill.at("DayEndPopup.bill"));
    for (const char* stampPart : {"DayEndPopup.stamp", "DayEndPopup.stampText"}) {
        const Rect stamp = RectOf(bill.at(stampPart));
        for (const char* figure : {"DayEndPopup.amountText", "DayEndPopup.goldIcon", "DayEndPopup.dueText",
                                   "DayEndPopup.footerText"}) {
            EXPECT_FALSE(Overlap(stamp, RectOf(bill.at(figure)))) << stampPart << " over " << figure;
        }
        EXPECT_TRUE(stamp.x >= billRect.x && stamp.Right() <= billRect.Right()) << stampPart << " off the bill";
    }
}

INSTANTIATE_TEST_SUITE_P(Windows, PhoneLayoutTest, ::testing::Values(std::pair{390, 844}, std::pair{1080, 1920}),
                         [](const auto& info) {
                             // Joined by a letter, as in 390x844, because GoogleTest takes only
                             // letters, digits and underscores in these names.
                             return std::to_string(info.param.first) + "x" + std::to_string(info.param.second);
                         });
