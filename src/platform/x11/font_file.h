#pragma once
// Which font file the bitmap font is drawn from, as fontconfig answers.
#include <string>

// "Trebuchet MS" at weight 900 when fontconfig knows it, else a bold sans. Empty when no font can be
// found at all.
std::string findFontFile();
