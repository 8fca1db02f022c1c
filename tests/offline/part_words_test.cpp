// A part that fails is shown with what it said: its reason, whether or not it was a message of the
// program's own, and never its progress.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "offline/part_words.h"
#include "os/error_tail.h"

// Each tail is split into `last`, the closing line that says something, and `before`, the lines
// ahead of it. The program's own "halcyone: " prefix comes off `last` but stays in `before`, as
// the sanitizer case shows, and blank lines land in neither.
TEST(PartWords, TheReasonIsTheLastLineThatIsNotProgress) {
    struct Case {
        const char* what;
        std::string tail;
        std::string last;
        std::vector<std::string> before;
    };
    // Both lines carry the program's prefix yet appear in no expected result, so the prefix alone
    // does not make a line a reason.
    const std::string seed = "halcyone: seed 42\nhalcyone: running the time line up to 0:01.900 without drawing it\n";
    const std::string runUp = "run-up to 0:01.900:  52%  10/19 frames  11017.3 fps  0:00 left\n";
    const std::string bar = "halcyone-progress 1 1\n100%  1/1 frames  24.2 fps  0:00 left\n";
    const std::vector<Case> cases = {
        {"its own message", seed + runUp + "halcyone: cannot write /out/0000003.png: No space left on device\n",
         "cannot write /out/0000003.png: No space left on device", {}},
        {"a sanitizer's report after the part was written",
         seed + runUp + bar + "halcyone: wrote /out/: 1 frames at 10 fps\n\n=================\n"
                               "==6074==ERROR: LeakSanitizer: detected memory leaks\n"
                               "SUMMARY: AddressSanitizer: 95008 byte(s) leaked in 194 allocation(s).\n",
         "SUMMARY: AddressSanitizer: 95008 byte(s) leaked in 194 allocation(s).",
         {"halcyone: wrote /out/: 1 frames at 10 fps", "=================",
          "==6074==ERROR: LeakSanitizer: detected memory leaks"}},
        {"a driver's line without its newline", seed + bar + "XIO:  fatal IO error 11", "XIO:  fatal IO error 11", {}},
        {"a warning shown already",
         seed + "halcyone: picture title1.jpg cannot be read\r\nhalcyone: cannot open the sound\n",
         "cannot open the sound", {}},
        {"nothing but progress", seed + runUp + bar, "", {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // The list of lines already shown is the same for every case, but only the fourth tail
        // contains one. There it ends in "\r\n" and must still match the entry without the
        // carriage return.
        const PartWords words = partWords(c.tail, {"halcyone: picture title1.jpg cannot be read"});
        EXPECT_EQ(words.last, c.last);
        EXPECT_EQ(words.before, c.before);
    }
}

TEST(PartWords, ATailCutAtItsStartDropsTheCutLine) {
    const std::string cut = "ERROR: AddressSanitizer: heap-use-after-free\n";
    // Dropping ten characters leaves "ressSanitizer: heap-use-after-free", a fragment that must
    // not be reported.
    std::string tail = cut.substr(10);
    while (tail.size() < ErrorTail::kBytes - 100) tail += "    #1 0x7f98 in frame\n";
    tail += "SUMMARY: AddressSanitizer: heap-use-after-free\n";
    // The text so far ends at least 31 bytes short of kBytes, so this only adds newlines and never
    // cuts the summary. The exact full length is what marks the tail as cut.
    tail.resize(ErrorTail::kBytes, '\n');
    const PartWords words = partWords(tail, {});
    EXPECT_EQ(words.last, "SUMMARY: AddressSanitizer: heap-use-after-free");
    ASSERT_FALSE(words.before.empty());
    EXPECT_EQ(words.before.front(), "    #1 0x7f98 in frame");
}
