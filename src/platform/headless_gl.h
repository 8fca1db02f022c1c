#pragma once
// A real OpenGL compatibility context without a display (SDL's offscreen driver over Mesa's EGL),
// for tests, benchmarks and offline rendering. The default framebuffer is width x height.
#include <string>
#include <vector>

// Opens the context once per process and makes it current; later calls with the same size reuse it.
// False with a one-line reason in *error when no context can be had.
bool openHeadlessGL(int width, int height, std::string* error);

enum class RowOrder { BottomUp, TopDown };

// The width x height framebuffer as RGBA rows into *pixels, which keeps its storage between calls of
// one size. BottomUp is glReadPixels' own order. Alpha is forced to 255: blending leaves it below,
// and no written image may carry that.
void readFramebuffer(int width, int height, RowOrder order, std::vector<unsigned char>* pixels);
// The same into a new buffer, top row first.
std::vector<unsigned char> readFramebufferTopDown(int width, int height);
