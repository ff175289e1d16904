#include <gtest/gtest.h>

#include "HeadlessRun.h"

// A drag held on the first applicant, as a finger would hold it, and looked at on the way.
class DragStampEndToEndTest : public HeadlessRun {};

TEST_F(DragStampEndToEndTest, AHeldDragShowsTheStampGrowingThenSnappingAndALetGoCardComesBack) {
    const auto result = Headless(
        "wait 3\n"
        "press\nmove 100\nwidgets\nshot at100.png\n"
        "move 200\nwidgets\nshot at300.png\n"
        "move -400\nwidgets\n"
        "move 150\nrelease\nwait 0.5\nwidgets\n");
    ASSERT_EQ(result.status, 0) << result.err;
    const auto dumps = Dumps(result.out);
    ASSERT_EQ(dumps.size(), 4u);

    // 100 pixels right of a 1080-pixel screen: "Hire" is coming in, short of its full strength.
    const auto& at100 = dumps[0];
    ASSERT_TRUE(at100.count("Resume.swipeStampText"));
    EXPECT_EQ(at100.at("Resume.swipeStampText")["text"], "Hire");
    EXPECT_LT(at100.at("Resume.swipeStamp")["alpha"].get<float>(), 0.5f);
    // 300 pixels: past the deciding distance of 216, at full strength.
    EXPECT_EQ(dumps[1].at("Resume.swipeStampText")["text"], "Hire");
    EXPECT_FLOAT_EQ(dumps[1].at("Resume.swipeStamp")["alpha"].get<float>(), 1.0f);
    // 100 pixels left of the start: the other side's word.
    EXPECT_EQ(dumps[2].at("Resume.swipeStampText")["text"], "Pass");
    // Let go 50 pixels left: nothing decided, the card is back and the stamp gone.
    EXPECT_FALSE(dumps[3].count("Resume.swipeStamp"));
    EXPECT_EQ(dumps[3].at("PaperDecisionManager.remainingText")["text"], dumps[0].at("PaperDecisionManager.remainingText")["text"]);

    // The screenshots were taken with the finger down.
    EXPECT_TRUE(std::filesystem::exists(work / "at100.png"));
    EXPECT_TRUE(std::filesystem::exists(work / "at300.png"));
}

TEST_F(DragStampEndToEndTest, TheFingerCommandsRefuseToRunOutOfOrder) {
    const struct {
        const char* script;
        const char* message;
    } cases[] = {{"move 100\n", "\"move\" needs the finger down"},
                 {"release\n", "\"release\" needs the finger down"},
                 {"wait 3\npress\npress\n", "already down"},
                 {"move\n", "\"move\" is written as"}};
    for (const auto& c : cases) {
        const auto result = Headless(c.script);
        EXPECT_EQ(result.status, 2) << c.script;
        EXPECT_NE(result.err.find(c.message), std::string::npos) << result.err;
    }
}
