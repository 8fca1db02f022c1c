/*
 * Turns a count of finished frames and the elapsed time into progress output in one of three
 * forms. update() picks the form: machine-readable lines come first, then a terminal line redrawn
 * in place, then a plain line per tenth of the total. describe() builds the text and
 * describeFitted() trims it to the terminal's width. What was last drawn or printed is remembered
 * between calls, which limits redraws, avoids repeated lines and lets a shorter line erase a
 * longer one.
 */
#include "io/progress_bar.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>

#include "os/terminal.h"

namespace {

std::string clockText(double seconds) {
    // The negated test also catches NaN, and describe() passes -1 while no rate is known. The
    // upper limit is 99:59:59.
    if (!(seconds >= 0.0) || seconds > 359999.0) return "--:--";
    const long s = long(std::lround(seconds));
    char text[32];
    if (s >= 3600)
        std::snprintf(text, sizeof text, "%ld:%02ld:%02ld", s / 3600, (s / 60) % 60, s % 60);
    else
        std::snprintf(text, sizeof text, "%ld:%02ld", s / 60, s % 60);
    return text;
}

constexpr double kRedrawSeconds = 0.25;
constexpr int kBarWidth = 30;
constexpr int kNarrowestBar = 10;

std::string bar(double fraction, int width) {
    // Needs a fraction from 0 to 1; above 1 the count of dots would go negative and wrap to a huge
    // size_t.
    const int filled = int(fraction * width);
    return "[" + std::string(size_t(filled), '#') + std::string(size_t(width - filled), '.') + "] ";
}

}  // namespace

ProgressBar::ProgressBar(std::FILE* out, bool terminal, long total)
    : out_(out), terminal_(terminal), total_(std::max(total, 1L)) {}

std::string ProgressBar::describe(long done, long total, double elapsed, bool withBar) {
    total = std::max(total, 1L);
    done = std::clamp(done, 0L, total);
    const double fraction = double(done) / double(total);
    const double fps = elapsed > 0.0 ? double(done) / elapsed : 0.0;
    // With 50 of 200 frames after 10 s the rate is 5.0 fps, and the remaining 150 frames give 30
    // s, shown as 0:30.
    const double left = fps > 0.0 ? double(total - done) / fps : -1.0;
    const std::string text = withBar ? bar(fraction, kBarWidth) : std::string();
    char line[160];
    std::snprintf(line, sizeof line, "%3d%%  %ld/%ld frames  %.1f fps  %s left", int(fraction * 100.0), done, total,
                  fps, clockText(left).c_str());
    return text + line;
}

int ProgressBar::terminalColumns(std::FILE* stream, const char* columnsVariable) {
    const int width = terminalWidth(stream);
    if (width > 0) return width;
    if (columnsVariable != nullptr) {
        const int columns = std::atoi(columnsVariable);
        if (columns > 0 && columns < 10000) return columns;
    }
    return 0;
}

std::string ProgressBar::describeFitted(long done, long total, double elapsed, int columns, const std::string& label) {
    const std::string full = label + describe(done, total, elapsed, false);
    if (columns <= 0) return label + describe(done, total, elapsed, true);
    // The last column stays free: writing into it makes some terminals wrap at once.
    const size_t room = size_t(std::max(columns - 1, 1));
    const size_t barRoom = room > full.size() ? room - full.size() : 0;
    // The 3 covers the two brackets and the space after them. With 80 columns and 50 characters of
    // text, 29 remain, so the bar is 26 wide.
    if (barRoom >= size_t(kNarrowestBar) + 3) {
        total = std::max(total, 1L);
        const double fraction = double(std::clamp(done, 0L, total)) / double(total);
        const int width = std::min(kBarWidth, int(barRoom) - 3);
        return label + bar(fraction, width) + describe(done, total, elapsed, false);
    }
    if (full.size() <= room) return full;
    // Without the counts: the share, the rate and the time left.
    const std::string text = describe(done, total, elapsed, false);
    const size_t counts = text.find('%') + 1;
    // Starts past the two spaces after the percent sign, so the match is the gap before the rate:
    // " 25%  50/200 frames  5.0 fps" becomes " 25%  5.0 fps".
    const size_t rate = text.find("  ", counts + 2);
    const std::string shorter = label + text.substr(0, counts) + text.substr(rate);
    if (shorter.size() <= room) return shorter;
    return shorter.substr(0, room);
}

void ProgressBar::update(long done, double elapsed) {
    if (machineLines_) {
        if (done == lastPrinted_) return;
        lastPrinted_ = done;
        std::fprintf(out_, "%s%ld %ld\n", kMachineLinePrefix, done, total_);
        std::fflush(out_);
        return;
    }
    if (terminal_) {
        // The time limit applies only while a line is drawn, so the first update and the one after
        // endLine() appear at once.
        if (drawn_ && elapsed - lastDraw_ < kRedrawSeconds) return;
        lastDraw_ = elapsed;
        const std::string text = describeFitted(done, total_, elapsed, columns_, label_);
        // Pad over the tail of a longer previous line.
        const size_t pad = lastWidth_ > text.size() ? lastWidth_ - text.size() : 0;
        std::fprintf(out_, "\r%s%s", text.c_str(), std::string(pad, ' ').c_str());
        lastWidth_ = text.size();
        drawn_ = true;
        std::fflush(out_);
        return;
    }
    // 50 of 200 gives 2. The cap keeps an overrun of an estimated total at 10, and since
    // lastTenth_ starts at -1, tenth 0 is reported too.
    const int tenth = int(std::min(done, total_) * 10 / total_);
    if (tenth == lastTenth_) return;
    lastTenth_ = tenth;
    lastPrinted_ = done;
    std::fprintf(out_, "%s%s\n", label_.c_str(), describe(done, total_, elapsed, false).c_str());
    std::fflush(out_);
}

void ProgressBar::endLine() {
    if (machineLines_ || !terminal_ || !drawn_) return;
    std::fputc('\n', out_);
    std::fflush(out_);
    drawn_ = false;
    // The next draw starts on an empty line, so there is no old tail to pad over.
    lastWidth_ = 0;
}

void ProgressBar::finish(long done, double elapsed) {
    if (machineLines_) {
        update(done, elapsed);
        return;
    }
    if (terminal_) {
        // Lets the final state through even when the last redraw was under a quarter of a second
        // ago.
        drawn_ = false;
        update(done, elapsed);
        std::fputc('\n', out_);
    } else if (done != lastPrinted_) {
        // Reached only if update() has not already printed this count, so a render ending on a
        // tenth gets no duplicate line.
        lastPrinted_ = done;
        std::fprintf(out_, "%s%s\n", label_.c_str(), describe(done, total_, elapsed, false).c_str());
    }
    std::fflush(out_);
}
