/*
 * Sifts a part's captured error text down to what explains its failure. partWords walks the tail
 * line by line, drops what the two line filters or the caller's set recognise, and splits the rest
 * into a reason and its lead-up.
 */
#include "offline/part_words.h"

#include <algorithm>

#include "io/progress_bar.h"  // Required for: ProgressBar::kMachineLinePrefix
#include "os/error_tail.h"    // Required for: ErrorTail::kBytes

namespace {
constexpr const char* kPrefix = "halcyone: ";

bool startsWith(const std::string& text, const char* start) { return text.rfind(start, 0) == 0; }

// Lines every part writes, whatever becomes of it.
bool isRoutine(const std::string& line) {
    return startsWith(line, "halcyone: seed ") || startsWith(line, "halcyone: running the time line");
}
}  // namespace

bool isProgressLine(const std::string& line) {
    if (startsWith(line, ProgressBar::kMachineLinePrefix)) return true;
    const size_t percent = line.find("% ");
    // The length test comes first because size() - 5 would wrap on a shorter line and compare
    // would throw.
    return percent != std::string::npos && line.find(" frames ", percent) != std::string::npos && line.size() >= 5 &&
           line.compare(line.size() - 5, 5, " left") == 0;
}

PartWords partWords(const std::string& errorTail, const std::set<std::string>& relayed) {
    std::vector<std::string> lines;
    size_t from = 0;
    // A full buffer may begin mid-line, so reading starts after the first newline. With no
    // newline, npos + 1 wraps to 0 and the whole tail counts as one line.
    if (errorTail.size() >= ErrorTail::kBytes) from = std::min(errorTail.size(), errorTail.find('\n') + 1);
    while (from < errorTail.size()) {
        size_t end = errorTail.find('\n', from);
        if (end == std::string::npos) end = errorTail.size();
        std::string line = errorTail.substr(from, end - from);
        from = end + 1;
        if (!line.empty() && line.back() == '\r') line.pop_back();
        if (line.empty() || isProgressLine(line) || isRoutine(line) || relayed.count(line) > 0) continue;
        lines.push_back(line);
    }
    PartWords words;
    if (lines.empty()) return words;
    // Stripped only now, since `relayed` is matched against whole lines, prefix included.
    words.last = startsWith(lines.back(), kPrefix) ? lines.back().substr(std::char_traits<char>::length(kPrefix))
                                                   : lines.back();
    lines.pop_back();
    words.before = std::move(lines);
    return words;
}
