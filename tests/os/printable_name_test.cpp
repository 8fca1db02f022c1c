// Names in messages: control characters escaped, everything else (UTF-8 included) as it stands.
#include "os/printable_name.h"

#include <gtest/gtest.h>

TEST(PrintableName, ControlCharactersAreEscapedAndNothingElse) {
    const struct {
        std::string name, shown;
    } cases[] = {
        {"plain/name.mp3", "plain/name.mp3"},
        {"no\nsuch\x1b[31mRED", "no\\nsuch\\x1b[31mRED"},
        {"tab\there\rcr", "tab\\there\\rcr"},
        {std::string("nul\0end", 7), "nul\\x00end"},
        {"del\x7f", "del\\x7f"},
        {"k\xc3\xa4yr\xc3\xa4 \"quoted\" back\\slash", "k\xc3\xa4yr\xc3\xa4 \"quoted\" back\\slash"},
    };
    for (const auto& c : cases) EXPECT_EQ(printableName(c.name), c.shown);
}
