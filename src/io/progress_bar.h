#pragma once
// Progress of an offline render on stderr: frames done, frames per second and the time left. On a
// terminal one line is redrawn in place; in a log or a pipe a plain line appears every tenth.
#include <cstdio>
#include <string>

class ProgressBar {
public:
    // total: frames expected (an estimate is fine; the bar never passes 100%).
    ProgressBar(std::FILE* out, bool terminal, long total);

    // done frames finished after elapsedSeconds of rendering.
    void update(long done, double elapsedSeconds);
    // The final state and the end of the line.
    void finish(long done, double elapsedSeconds);

    // The text of one report, without the carriage return or newline.
    static std::string describe(long done, long total, double elapsedSeconds, bool withBar);

private:
    std::FILE* out_;
    bool terminal_;
    long total_;
    double lastDraw_ = -1.0;
    int lastTenth_ = -1;
    long lastPrinted_ = -1;
    size_t lastWidth_ = 0;
    bool drawn_ = false;
};
