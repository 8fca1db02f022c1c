#include "io/progress_bar.h"

#include <algorithm>
#include <cmath>

namespace {

std::string clockText(double seconds) {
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

}  // namespace

ProgressBar::ProgressBar(std::FILE* out, bool terminal, long total)
    : out_(out), terminal_(terminal), total_(std::max(total, 1L)) {}

std::string ProgressBar::describe(long done, long total, double elapsed, bool withBar) {
    total = std::max(total, 1L);
    done = std::clamp(done, 0L, total);
    const double fraction = double(done) / double(total);
    const double fps = elapsed > 0.0 ? double(done) / elapsed : 0.0;
    const double left = fps > 0.0 ? double(total - done) / fps : -1.0;
    std::string text;
    if (withBar) {
        const int filled = int(fraction * kBarWidth);
        text = "[" + std::string(size_t(filled), '#') + std::string(size_t(kBarWidth - filled), '.') + "] ";
    }
    char line[160];
    std::snprintf(line, sizeof line, "%3d%%  %ld/%ld frames  %.1f fps  %s left", int(fraction * 100.0), done, total,
                  fps, clockText(left).c_str());
    return text + line;
}

void ProgressBar::update(long done, double elapsed) {
    if (terminal_) {
        if (drawn_ && elapsed - lastDraw_ < kRedrawSeconds) return;
        lastDraw_ = elapsed;
        const std::string text = describe(done, total_, elapsed, true);
        // Pad over the tail of a longer previous line.
        const size_t pad = lastWidth_ > text.size() ? lastWidth_ - text.size() : 0;
        std::fprintf(out_, "\r%s%s", text.c_str(), std::string(pad, ' ').c_str());
        lastWidth_ = text.size();
        drawn_ = true;
        std::fflush(out_);
        return;
    }
    const int tenth = int(std::min(done, total_) * 10 / total_);
    if (tenth == lastTenth_) return;
    lastTenth_ = tenth;
    lastPrinted_ = done;
    std::fprintf(out_, "%s\n", describe(done, total_, elapsed, false).c_str());
    std::fflush(out_);
}

void ProgressBar::finish(long done, double elapsed) {
    if (terminal_) {
        drawn_ = false;
        update(done, elapsed);
        std::fputc('\n', out_);
    } else if (done != lastPrinted_) {
        lastPrinted_ = done;
        std::fprintf(out_, "%s\n", describe(done, total_, elapsed, false).c_str());
    }
    std::fflush(out_);
}
