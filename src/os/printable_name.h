#pragma once
// Names the user gave (paths, device names) come back in messages. A name may hold anything a file
// name can: a newline would split the one-line message in two, an escape sequence would be obeyed
// by the terminal. Shown here the way coreutils shows such names: control characters escaped.
#include <string>

// The text with every control character (below 0x20, and 0x7f) written as an escape: \n, \t, \r,
// \e as \x1b, the rest as \xHH. Every other byte (UTF-8 included) stands as it is.
std::string printableName(const std::string& text);
