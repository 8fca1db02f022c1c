#pragma once
// A small streaming JSON writer for the plan report. Commas and nesting are tracked for the caller;
// numbers are printed the same way on every run (floats with 9 significant digits, enough to read
// back the same float), so one seed always gives byte-identical output.
#include <cstdint>
#include <string>
#include <vector>

#include "math/vec3.h"  // Required for: Vec3

class JsonWriter {
public:
    void beginObject();
    void endObject();
    void beginArray();
    void endArray();
    // Inside an object: the next value's name.
    void key(const char* name);

    void value(bool v);
    void value(int v);
    void value(unsigned v);
    void value(std::int64_t v);
    void value(std::uint64_t v);
    void value(float v);   // null when not finite
    void value(double v);  // 17 significant digits; null when not finite
    void value(const char* v);
    void value(const std::string& v) { value(v.c_str()); }
    void value(const Vec3& v);  // [x, y, z]
    void null();

    // key(name) then value(v).
    template <typename T>
    void field(const char* name, const T& v) {
        key(name);
        value(v);
    }
    void field(const char* name, const char* v) {
        key(name);
        value(v);
    }

    const std::string& text() const { return out_; }

private:
    void separate();
    void open(char bracket);
    void close(char bracket);

    std::string out_;
    std::vector<bool> first_;  // per open container: nothing written in it yet
    bool afterKey_ = false;
};
