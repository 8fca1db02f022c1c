/*
 * Checks that the font file lookup returns a non-empty path.
 */
#include <gtest/gtest.h>

#include "platform/x11/font_file.h"

TEST(FontFile, SomeBoldSansIsAlwaysFound) { EXPECT_FALSE(findFontFile().empty()) << "the packaged bold sans at least"; }
