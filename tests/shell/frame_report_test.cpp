/*
 * Fills frame statistics with known times and checks one report line and the printed report.
 */
#include "shell/frame_report.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <string>

TEST(FrameReport, OneLinePerEffectThatShowedFrames) {
    EffectFrameStatistics s;
    // 90 x 0.020 + 10 x 0.050 = 2.3 s for 100 frames, hence 43.5 fps.
    for (int i = 0; i < 90; ++i) s.effect[1].add(0.020);
    for (int i = 0; i < 10; ++i) s.effect[1].add(0.050);
    EXPECT_EQ(frameReportLine("effect two", s.effect[1]),
              "effect two: 100 frames, 43.5 fps mean, frame time p50 20.0 ms, p90 20.0 ms, p99 50.0 ms");

    char* text = nullptr;
    size_t size = 0;
    std::FILE* out = open_memstream(&text, &size);
    printFrameReport(out, s);
    // Closing the stream flushes it and makes text valid; the buffer then has to be freed here.
    std::fclose(out);
    EXPECT_EQ(std::string(text), "halcyone: " + frameReportLine("effect two", s.effect[1]) + "\n")
        << "an effect without frames (a run quit early) prints nothing";
    free(text);
}
