#pragma once
// What a part that failed said, to be shown with its failure. A part's standard error is mostly
// progress, which its parent counts rather than shows; what is left is its reason, and whatever a
// sanitizer, the GL driver or the C library wrote before it ended the part without a "halcyone:"
// line of its own.
#include <set>
#include <string>
#include <vector>

struct PartWords {
    std::string last;                 // the last line, "halcyone: " taken off: the failure's reason
    std::vector<std::string> before;  // the lines before it, in their order
};

// A line of progress: a bar written as lines ("  25%  1/4 frames  3.3 fps  0:01 left"), the
// run-up's, or a line for a program to read.
bool isProgressLine(const std::string& line);

// The lines of `errorTail` that are neither progress, nor the part's seed and run-up notes, nor one
// of `relayed` (shown already). A tail cut at its start loses its cut first line.
PartWords partWords(const std::string& errorTail, const std::set<std::string>& relayed);
