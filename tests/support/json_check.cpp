/*
 * Checks JSON syntax by recursive descent over the text, with one index that moves forward as
 * grammar is matched. Each method starts with the index on the first character of its construct
 * and leaves it just past the end on success. A failure returns false straight up the chain,
 * leaving the index near the trouble, and isValidJson hands that position to the caller.
 */
#include "support/json_check.h"

#include <cctype>
#include <cstring>

namespace {
class Checker {
public:
    explicit Checker(const std::string& text) : s_(text) {}

    bool document() {
        skipSpace();
        if (!value(0)) return false;
        skipSpace();
        return i_ == s_.size();
    }
    size_t position() const { return i_; }

private:
    bool value(int depth) {
        // The depth limit bounds the recursion: 513 nested arrays pass, while a value inside the
        // innermost one is refused.
        if (depth > 512 || i_ >= s_.size()) return false;
        const char c = s_[i_];
        if (c == '{') return object(depth);
        if (c == '[') return array(depth);
        if (c == '"') return string();
        if (c == '-' || std::isdigit(static_cast<unsigned char>(c))) return number();
        return literal("true") || literal("false") || literal("null");
    }

    bool object(int depth) {
        ++i_;
        skipSpace();
        if (peek('}')) return ++i_, true;
        for (;;) {
            // A comma always leads back here, where a key is required, so {"a":1,} fails at the
            // closing brace.
            skipSpace();
            if (!peek('"') || !string()) return false;
            skipSpace();
            if (!peek(':')) return false;
            ++i_;
            skipSpace();
            if (!value(depth + 1)) return false;
            skipSpace();
            if (peek('}')) return ++i_, true;
            if (!peek(',')) return false;
            ++i_;
        }
    }

    bool array(int depth) {
        ++i_;
        skipSpace();
        if (peek(']')) return ++i_, true;
        for (;;) {
            skipSpace();
            if (!value(depth + 1)) return false;
            skipSpace();
            if (peek(']')) return ++i_, true;
            if (!peek(',')) return false;
            ++i_;
        }
    }

    bool string() {
        ++i_;
        while (i_ < s_.size()) {
            // Unsigned, so that UTF-8 bytes from 0x80 up do not turn negative and fail the control
            // character test below. Their encoding is not checked.
            const unsigned char c = static_cast<unsigned char>(s_[i_++]);
            if (c == '"') return true;
            if (c < 0x20) return false;
            if (c != '\\') continue;
            if (i_ >= s_.size()) return false;
            const char e = s_[i_++];
            if (e == 'u') {
                // Exactly four hex digits are needed; surrogate pairs are not matched up.
                for (int k = 0; k < 4; ++k)
                    if (i_ >= s_.size() || !std::isxdigit(static_cast<unsigned char>(s_[i_++]))) return false;
            } else if (std::strchr("\"\\/bfnrt", e) == nullptr) {
                return false;
            }
        }
        return false;
    }

    bool number() {
        if (peek('-')) ++i_;
        // A leading zero ends the integer part. For "01" this method succeeds after the 0, and the
        // caller then fails on the leftover 1.
        if (peek('0')) {
            ++i_;
        } else if (!digits()) {
            return false;
        }
        if (peek('.')) {
            ++i_;
            if (!digits()) return false;
        }
        if (peek('e') || peek('E')) {
            ++i_;
            if (peek('+') || peek('-')) ++i_;
            if (!digits()) return false;
        }
        return true;
    }

    bool digits() {
        const size_t start = i_;
        while (i_ < s_.size() && std::isdigit(static_cast<unsigned char>(s_[i_]))) ++i_;
        // False when no digit was found, which rejects "-", "1." and "1e".
        return i_ > start;
    }

    bool literal(const char* word) {
        const size_t n = std::strlen(word);
        // compare stops at the end of the text, so a cut-off "tru" is simply unequal. A mismatch
        // leaves i_ alone, so value can try the next word at the same place.
        if (s_.compare(i_, n, word) != 0) return false;
        i_ += n;
        return true;
    }

    bool peek(char c) const { return i_ < s_.size() && s_[i_] == c; }
    void skipSpace() {
        while (i_ < s_.size() && (s_[i_] == ' ' || s_[i_] == '\t' || s_[i_] == '\n' || s_[i_] == '\r')) ++i_;
    }

    // Only a reference is kept, so the text must outlive the Checker.
    const std::string& s_;
    size_t i_ = 0;
};
}  // namespace

bool isValidJson(const std::string& text, size_t* where) {
    Checker checker(text);
    const bool ok = checker.document();
    if (where != nullptr) *where = checker.position();
    return ok;
}
