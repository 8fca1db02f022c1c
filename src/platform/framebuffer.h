#pragma once
// Reading back the current context's default framebuffer, for the offline renderer's frames and for
// the pictures tests and benchmarks look into.
#include <vector>

enum class RowOrder { BottomUp, TopDown };

// The width x height framebuffer as RGBA rows into *pixels, which keeps its storage between calls of
// one size. BottomUp is glReadPixels' own order. Alpha is forced to 255: blending leaves it below,
// and no written image may carry that.
void readFramebuffer(int width, int height, RowOrder order, std::vector<unsigned char>* pixels);
// The same into a new buffer, top row first.
std::vector<unsigned char> readFramebufferTopDown(int width, int height);
