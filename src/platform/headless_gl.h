#pragma once
// A real OpenGL compatibility context without a display (SDL's offscreen driver over Mesa's EGL),
// for tests, benchmarks and offline rendering. The default framebuffer is width x height.
#include <string>
#include <vector>

// Opens the context once per process and makes it current; later calls with the same size reuse it.
// False with a one-line reason in *error when no context can be had.
bool openHeadlessGL(int width, int height, std::string* error);

// The framebuffer as RGBA rows, top row first, alpha forced to 255.
std::vector<unsigned char> readFramebufferTopDown(int width, int height);
