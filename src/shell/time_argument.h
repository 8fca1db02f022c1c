#pragma once
// A point on the time line as a user types it: plain milliseconds ("90500"), seconds with a
// fraction ("90.5"), "MM:SS[.mmm]" or "HH:MM:SS[.mmm]" ("1:30.5", "0:01:30").
#include <string>

// The time in milliseconds, or false when the text is none of the forms above or passes INT_MAX ms.
bool parseTimeArgument(const std::string& text, int* ms);
