/*
 * Compares the progress text with exact strings, first from the static formatting functions and
 * then from a ProgressBar writing to a temporary file that is read back. The terminal flag is
 * passed in by the test, so both output styles can be checked without a real terminal. The last
 * tests cover how a line shrinks to a given width and where that width comes from.
 */
#include "io/progress_bar.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <string>

namespace {
std::string contents(std::FILE* f) {
    // Switching a stream from writing to reading needs a flush or a reposition in between.
    std::fflush(f);
    std::rewind(f);
    std::string text;
    // An int, because EOF must stay distinct from every byte value.
    int c;
    while ((c = std::fgetc(f)) != EOF) text.push_back(char(c));
    return text;
}
}  // namespace

TEST(ProgressBar, ReportsFramesRateAndTimeLeft) {
    // 250 frames in 10 s make 25 fps, and the remaining 750 frames at that rate take 30 s.
    EXPECT_EQ(ProgressBar::describe(250, 1000, 10.0, false), " 25%  250/1000 frames  25.0 fps  0:30 left");
    // With no frames and no time there is no rate to divide by, so the time left is shown as
    // dashes.
    EXPECT_EQ(ProgressBar::describe(0, 1000, 0.0, false), "  0%  0/1000 frames  0.0 fps  --:-- left");
    // 99900 frames at 10 fps take 9990 s, which is 2:46:30; hours appear only when needed. In the
    // next case the rate also uses the capped count: 1000 / 50 = 20.0, not 20.1.
    EXPECT_EQ(ProgressBar::describe(100, 100000, 10.0, false), "  0%  100/100000 frames  10.0 fps  2:46:30 left");
    // A total that was only an estimate never shows more than all of it.
    EXPECT_EQ(ProgressBar::describe(1005, 1000, 50.0, false), "100%  1000/1000 frames  20.0 fps  0:00 left");
    const std::string bar = ProgressBar::describe(500, 1000, 1.0, true);
    // Half of the 30 cells are filled; the two brackets make it 32 characters.
    EXPECT_EQ(bar.substr(0, 32), "[###############...............]");
}

TEST(ProgressBar, PlainLinesInALogAndOneRedrawnLineOnATerminal) {
    for (bool terminal : {false, true}) {
        std::FILE* f = std::tmpfile();
        ASSERT_NE(f, nullptr);
        {
            // The inner scope destroys the bar before the file is read and closed.
            ProgressBar progress(f, terminal, 200);
            for (int done = 0; done <= 200; ++done) progress.update(done, done * 0.01);
            progress.finish(200, 2.0);
        }
        const std::string text = contents(f);
        std::fclose(f);
        const long lines = long(std::count(text.begin(), text.end(), '\n'));
        if (terminal) {
            EXPECT_EQ(lines, 1) << text;
            EXPECT_GT(std::count(text.begin(), text.end(), '\r'), 3) << text;
            EXPECT_EQ(text.back(), '\n');
        } else {
            EXPECT_EQ(text.find('\r'), std::string::npos);
            // finish() must not repeat the 100% line that the last update already gave.
            EXPECT_EQ(lines, 11) << text;  // every tenth, 0% to 100%
            EXPECT_NE(text.find("100%  200/200 frames"), std::string::npos) << text;
        }
    }
}

TEST(ProgressBar, AStoppedRenderShowsWhereItStopped) {
    std::FILE* f = std::tmpfile();
    ASSERT_NE(f, nullptr);
    ProgressBar progress(f, false, 100);
    for (int done = 0; done <= 45; ++done) progress.update(done, done * 0.1);
    progress.finish(45, 4.5);
    const std::string text = contents(f);
    std::fclose(f);
    // 45 is not a full tenth, so this line has to come from finish().
    EXPECT_NE(text.find(" 45%  45/100 frames"), std::string::npos) << text;
}

TEST(ProgressBar, FitsTheTerminalsWidth) {
    const std::string label = "run-up to 0:30.000: ";
    for (int columns : {20, 40, 50, 60, 80, 200}) {
        SCOPED_TRACE(columns);
        for (long done : {0L, 1L, 500L, 1000L}) {
            const std::string line = ProgressBar::describeFitted(done, 1000, 10.0, columns, label);
            // Strictly less than the width, so the last column stays free.
            EXPECT_LT(line.size(), size_t(columns)) << line;
            // The label has 20 characters. At 20 columns only 19 fit, so the comparison covers
            // just the part that can be shown.
            EXPECT_EQ(line.compare(0, std::min(label.size(), size_t(columns - 1)), label, 0,
                                   std::min(label.size(), size_t(columns - 1))),
                      0)
                << line;
        }
    }
    // Wide enough: a bar, at most 30 columns, with everything else.
    EXPECT_EQ(ProgressBar::describeFitted(500, 1000, 1.0, 200, ""), ProgressBar::describe(500, 1000, 1.0, true));
    const std::string narrowBar = ProgressBar::describeFitted(500, 1000, 1.0, 60, "");
    EXPECT_EQ(narrowBar.front(), '[');
    EXPECT_NE(narrowBar.find("500/1000 frames"), std::string::npos) << narrowBar;
    // Too narrow for the bar, then for the counts: the share, rate and time left stay.
    EXPECT_EQ(ProgressBar::describeFitted(250, 1000, 10.0, 45, ""), " 25%  250/1000 frames  25.0 fps  0:30 left");
    // The text with the counts is 42 characters long, which fits 45 columns but not 30; without
    // them it is 25.
    EXPECT_EQ(ProgressBar::describeFitted(250, 1000, 10.0, 30, ""), " 25%  25.0 fps  0:30 left");
    // Unknown width: the full line with the full bar.
    EXPECT_EQ(ProgressBar::describeFitted(500, 1000, 1.0, 0, ""), ProgressBar::describe(500, 1000, 1.0, true));
}

TEST(ProgressBar, TerminalWidthFromTheTerminalElseColumns) {
    std::FILE* f = std::tmpfile();
    ASSERT_NE(f, nullptr);
    // A file is no terminal: $COLUMNS decides, when it is a sane number.
    EXPECT_EQ(ProgressBar::terminalColumns(f, "57"), 57);
    // 0 stands for an unknown width, which describeFitted answers with the full line.
    EXPECT_EQ(ProgressBar::terminalColumns(f, "wide"), 0);
    EXPECT_EQ(ProgressBar::terminalColumns(f, nullptr), 0);
    std::fclose(f);
}
