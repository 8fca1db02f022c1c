/*
 * Copies a name byte by byte, replacing control characters with visible escapes.
 */
#include "os/printable_name.h"

std::string printableName(const std::string& text) {
    static const char kHex[] = "0123456789abcdef";
    std::string shown;
    shown.reserve(text.size());
    for (const char c : text) {
        // Where char is signed, UTF-8 bytes from 0x80 up would be negative and pass for control
        // characters.
        const auto byte = static_cast<unsigned char>(c);
        if (byte >= 0x20 && byte != 0x7f) {
            shown += c;
            continue;
        }
        switch (byte) {
            case '\n': shown += "\\n"; break;
            case '\t': shown += "\\t"; break;
            case '\r': shown += "\\r"; break;
            default:
                shown += "\\x";
                // High digit first: 0x1b gives 1, then b.
                shown += kHex[byte >> 4];
                shown += kHex[byte & 0xf];
        }
    }
    return shown;
}
