/*
 * Appends JSON text to one string, with separate() deciding whether a comma is due before a value
 * or opening bracket. A stack of flags, one per open container, records whether anything has been
 * written there. The caller must pair begin and end calls and follow each key with one value.
 */
#include "shell/json_writer.h"

#include <cinttypes>
#include <cmath>
#include <cstdio>

void JsonWriter::separate() {
    // The comma before a name covers its value too: after {"a":1 the next key writes the comma,
    // and its value comes here and adds none.
    if (afterKey_) {
        afterKey_ = false;
        return;
    }
    if (!first_.empty()) {
        if (!first_.back()) out_ += ',';
        first_.back() = false;
    }
}

void JsonWriter::open(char bracket) {
    separate();
    out_ += bracket;
    // Pushed after separate(), so the bracket's own comma depends on the parent's flag.
    first_.push_back(true);
}

void JsonWriter::close(char bracket) {
    out_ += bracket;
    if (!first_.empty()) first_.pop_back();
}

void JsonWriter::beginObject() { open('{'); }
void JsonWriter::endObject() { close('}'); }
void JsonWriter::beginArray() { open('['); }
void JsonWriter::endArray() { close(']'); }

void JsonWriter::key(const char* name) {
    value(name);
    out_ += ':';
    // Set only after value(name), whose separate() would otherwise use up the flag and drop the
    // comma before the name.
    afterKey_ = true;
}

void JsonWriter::value(bool v) {
    separate();
    out_ += v ? "true" : "false";
}

void JsonWriter::value(int v) { value(std::int64_t(v)); }
void JsonWriter::value(unsigned v) { value(std::uint64_t(v)); }

void JsonWriter::value(std::int64_t v) {
    separate();
    char buffer[32];
    std::snprintf(buffer, sizeof buffer, "%" PRId64, v);
    out_ += buffer;
}

void JsonWriter::value(std::uint64_t v) {
    separate();
    char buffer[32];
    std::snprintf(buffer, sizeof buffer, "%" PRIu64, v);
    out_ += buffer;
}

void JsonWriter::value(float v) {
    // Tested before separate(), because null() calls that itself.
    if (!std::isfinite(v)) return null();
    separate();
    char buffer[32];
    std::snprintf(buffer, sizeof buffer, "%.9g", double(v));
    out_ += buffer;
}

void JsonWriter::value(double v) {
    if (!std::isfinite(v)) return null();
    separate();
    char buffer[32];
    std::snprintf(buffer, sizeof buffer, "%.17g", v);
    out_ += buffer;
}

void JsonWriter::value(const char* v) {
    separate();
    out_ += '"';
    for (const char* p = v; *p != '\0'; ++p) {
        const unsigned char c = static_cast<unsigned char>(*p);
        if (c == '"' || c == '\\') {
            out_ += '\\';
            out_ += char(c);
        } else if (c < 0x20) {
            char buffer[8];
            std::snprintf(buffer, sizeof buffer, "\\u%04x", unsigned(c));
            out_ += buffer;
        } else {
            out_ += char(c);
        }
    }
    out_ += '"';
}

void JsonWriter::value(const Vec3& v) {
    beginArray();
    value(v.x);
    value(v.y);
    value(v.z);
    endArray();
}

void JsonWriter::null() {
    separate();
    out_ += "null";
}
