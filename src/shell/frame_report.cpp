/*
 * Formats recorded frame times as text, one line per effect, turning seconds into milliseconds:
 * 0.0167 becomes 16.7.
 */
#include "shell/frame_report.h"

std::string frameReportLine(const char* effectName, const FrameStatistics& s) {
    char text[256];
    std::snprintf(text, sizeof text, "%s: %d frames, %.1f fps mean, frame time p50 %.1f ms, p90 %.1f ms, p99 %.1f ms",
                  effectName, s.frames(), s.meanFps(), s.percentileSeconds(50) * 1000.0,
                  s.percentileSeconds(90) * 1000.0, s.percentileSeconds(99) * 1000.0);
    return text;
}

void printFrameReport(std::FILE* out, const EffectFrameStatistics& statistics) {
    const char* names[2] = {"effect one", "effect two"};
    // The names array and statistics.effect share the index; an effect with no frames is skipped,
    // so its percentiles are not asked for.
    for (int i = 0; i < 2; ++i)
        if (statistics.effect[i].frames() > 0)
            std::fprintf(out, "halcyone: %s\n", frameReportLine(names[i], statistics.effect[i]).c_str());
}
