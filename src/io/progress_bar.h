#pragma once
// Progress of an offline render on stderr: frames done, frames per second and the time left. On a
// terminal one line is redrawn in place, never wider than the terminal (a wider one would wrap and
// scroll); in a log or a pipe a plain line appears every tenth.
#include <cstdio>
#include <string>

class ProgressBar {
public:
    // total: frames expected (an estimate is fine; the bar never passes 100%).
    ProgressBar(std::FILE* out, bool terminal, long total);

    // The terminal's width in columns; 0 (unknown) draws the full line with a 30-column bar.
    void setColumns(int columns) { columns_ = columns; }
    int columns() const { return columns_; }
    // Progress for a program to read instead of a person: a line "halcyone-progress DONE TOTAL"
    // whenever the count moves (the parent of a render split into parts reads its children's).
    void setMachineLines(bool on) { machineLines_ = on; }
    static constexpr const char* kMachineLinePrefix = "halcyone-progress ";
    // Text put before every report, such as "run-up to 0:30 ".
    void setLabel(const std::string& label) { label_ = label; }

    // The width of the terminal the stream is shown on, else $COLUMNS (columnsVariable, may be
    // null), else 0.
    static int terminalColumns(std::FILE* stream, const char* columnsVariable);

    // done frames finished after elapsedSeconds of rendering.
    void update(long done, double elapsedSeconds);
    // The final state and the end of the line.
    void finish(long done, double elapsedSeconds);
    // Ends the line the bar is drawn on, so that a message printed next stands on a line of its
    // own; the next update draws the bar again below it.
    void endLine();

    // The text of one report, without the carriage return or newline.
    static std::string describe(long done, long total, double elapsedSeconds, bool withBar);
    // The same for a terminal `columns` wide: the bar shrinks, then the counts go, so that the line
    // (label first) stays at most columns - 1 characters.
    static std::string describeFitted(long done, long total, double elapsedSeconds, int columns,
                                      const std::string& label);

private:
    std::FILE* out_;
    bool terminal_;
    long total_;
    int columns_ = 0;
    std::string label_;
    double lastDraw_ = -1.0;
    int lastTenth_ = -1;
    long lastPrinted_ = -1;
    size_t lastWidth_ = 0;
    bool drawn_ = false;
    bool machineLines_ = false;
};
