#pragma once
// The shared headless GL context for tests and benchmarks, and its framebuffer as a picture they can
// look into (top row first).
#include <functional>
#include <string>
#include <vector>

// Opens (or reuses) the headless context at width x height and puts back the state a fresh context
// starts in where tests rely on it: the whole framebuffer as viewport, identity matrices, no culling,
// lighting or depth test. False with a one-line reason in *error when there is no context.
bool openTestGL(int width, int height, std::string* error);

struct Rgb {
    int r = 0;
    int g = 0;
    int b = 0;
};

class GlFrame {
public:
    // Reads the default framebuffer as it is now.
    static GlFrame grab(int width, int height);

    Rgb at(int x, int y) const;
    int width() const { return width_; }
    int height() const { return height_; }
    // How many pixels satisfy test.
    int count(const std::function<bool(const Rgb&)>& test) const;

private:
    int width_ = 0;
    int height_ = 0;
    std::vector<unsigned char> rgba_;
};

inline bool near(const Rgb& p, int r, int g, int b, int tolerance = 3) {
    auto close = [tolerance](int a, int e) { return a >= e - tolerance && a <= e + tolerance; };
    return close(p.r, r) && close(p.g, g) && close(p.b, b);
}
inline bool isRed(const Rgb& p) { return p.r > 200 && p.g < 60 && p.b < 60; }
