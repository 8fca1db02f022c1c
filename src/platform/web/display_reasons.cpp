#include "platform/display_reasons.h"

// The page is the display: there is always one, and what can fail is its WebGL.
const char* missingDisplayReason() { return ""; }

std::string unreachableDisplayReason() { return "this browser gives the page no WebGL"; }

std::string dialogWithoutXReason(const std::string&) { return "there is no setup dialog in a browser"; }
