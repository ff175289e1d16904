/*
 * Checks that a ScopedLogCapture takes the lines logged during its life and gives the earlier sink
 * back afterwards.
 */
#include "platform/Log.h"

#include <gtest/gtest.h>

TEST(Log, CaptureSeesLinesAndRestoresPreviousSink) {
    int outer = 0;
    auto previous = Log::SetSink([&](LogLevel, const std::string&) { ++outer; });
    {
        ScopedLogCapture capture;
        Log::Error("Error occured when trying to save data");
        Log::Info("No data was found. Init data to defaults.");
        EXPECT_EQ(capture.Count("No data was found"), 1);
        ASSERT_EQ(capture.Lines().size(), 2u);
        EXPECT_EQ(capture.Lines()[0].level, LogLevel::Error);
    }
    Log::Info("after");
    // Only "after" is counted, as the capture kept the other two lines from the outer sink.
    EXPECT_EQ(outer, 1);
    Log::SetSink(std::move(previous));
}
