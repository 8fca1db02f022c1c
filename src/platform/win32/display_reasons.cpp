#include "platform/display_reasons.h"

// A Windows session always has its desktop: there is nothing to choose and nothing to name.
const char* missingDisplayReason() { return ""; }

std::string unreachableDisplayReason() { return "cannot open a window on this desktop"; }

std::string dialogWithoutXReason(const std::string&) { return "cannot open the setup dialog on this desktop"; }
