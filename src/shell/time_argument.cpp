#include "shell/time_argument.h"

#include <cctype>
#include <climits>
#include <cstdint>
#include <vector>

namespace {

// Digits only, at least one, with the value in *value (no overflow past a bound well beyond INT_MAX).
bool parseDigits(const std::string& text, std::int64_t* value) {
    if (text.empty() || text.size() > 12) return false;
    std::int64_t v = 0;
    for (char ch : text) {
        if (!std::isdigit(static_cast<unsigned char>(ch))) return false;
        v = v * 10 + (ch - '0');
    }
    *value = v;
    return true;
}

// ".mmm": one to three digits after the point, as milliseconds ("5" is 500).
bool parseFraction(const std::string& digits, std::int64_t* ms) {
    if (digits.empty() || digits.size() > 3) return false;
    std::int64_t v = 0;
    if (!parseDigits(digits, &v)) return false;
    for (size_t i = digits.size(); i < 3; ++i) v *= 10;
    *ms = v;
    return true;
}

std::vector<std::string> splitColons(const std::string& text) {
    std::vector<std::string> parts(1);
    for (char ch : text) {
        if (ch == ':')
            parts.emplace_back();
        else
            parts.back() += ch;
    }
    return parts;
}

}  // namespace

bool parseTimeArgument(const std::string& text, int* ms) {
    const size_t point = text.find('.');
    const std::string whole = text.substr(0, point);
    std::int64_t fractionMs = 0;
    if (point != std::string::npos && !parseFraction(text.substr(point + 1), &fractionMs)) return false;

    const std::vector<std::string> parts = splitColons(whole);
    std::int64_t total = 0;
    if (parts.size() == 1) {
        std::int64_t n = 0;
        if (!parseDigits(parts[0], &n)) return false;
        // A bare number is milliseconds; with a fraction it is seconds.
        total = point == std::string::npos ? n : n * 1000 + fractionMs;
    } else if (parts.size() <= 3) {
        std::int64_t seconds = 0;
        for (size_t i = 0; i < parts.size(); ++i) {
            std::int64_t n = 0;
            if (!parseDigits(parts[i], &n)) return false;
            // Minutes and seconds under an hour or minute field stay below 60.
            if (i > 0 && (parts[i].size() != 2 || n >= 60)) return false;
            seconds = seconds * 60 + n;
        }
        total = seconds * 1000 + fractionMs;
    } else {
        return false;
    }
    if (total > INT_MAX) return false;
    *ms = int(total);
    return true;
}
