/*
 * Keeps one hidden SDL window and one OpenGL context in file-level variables and reads rendered
 * frames back from them. openHeadlessGL has to succeed before either read function is called,
 * since glReadPixels needs a current context. A later call with another size puts a new window
 * under the same context, so textures and other GL objects made earlier stay usable.
 */
#include "platform/headless_gl.h"

#include <GL/gl.h>
#include <SDL.h>

#include <algorithm>
#include <cstdlib>

namespace {
SDL_Window* window = nullptr;
SDL_GLContext context = nullptr;
// The size the window was made with, compared on later calls to tell reuse from a resize. Written
// only on the paths that return true.
int openWidth = 0;
int openHeight = 0;
}  // namespace

bool openHeadlessGL(int width, int height, std::string* error) {
    if (window != nullptr) {
        if (width == openWidth && height == openHeight) return true;
        // The offscreen driver never resizes a window's surface, so a new size takes a new window;
        // the context (and every GL object in it) moves over to it.
        SDL_Window* resized =
            SDL_CreateWindow("Halcyone offscreen", 0, 0, width, height, SDL_WINDOW_OPENGL | SDL_WINDOW_HIDDEN);
        // The new window takes the context before the old one is destroyed, so a failure here
        // leaves the old window and its size on record. A null window never reaches
        // SDL_GL_MakeCurrent.
        if (resized == nullptr || SDL_GL_MakeCurrent(resized, context) != 0) {
            *error = std::string("cannot resize the offscreen window: ") + SDL_GetError();
            if (resized != nullptr) SDL_DestroyWindow(resized);
            return false;
        }
        SDL_DestroyWindow(window);
        window = resized;
        openWidth = width;
        openHeight = height;
        // The viewport belongs to the context and keeps the old size when the window under it
        // changes.
        glViewport(0, 0, width, height);
        return true;
    }
    setenv("SDL_VIDEODRIVER", "offscreen", 1);
    // The GL driver stays loaded until the process exits: unloading it (SDL_Quit) leaves leaks in an
    // unnamed module that LeakSanitizer cannot attribute.
    if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0) {
        *error = std::string("cannot start the offscreen video driver: ") + SDL_GetError();
        return false;
    }
    // SDL reads these attributes while it creates the window and the context, so they are set
    // before both.
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK, SDL_GL_CONTEXT_PROFILE_COMPATIBILITY);
    SDL_GL_SetAttribute(SDL_GL_DOUBLEBUFFER, 1);
    SDL_GL_SetAttribute(SDL_GL_DEPTH_SIZE, 16);
    window = SDL_CreateWindow("Halcyone offscreen", 0, 0, width, height, SDL_WINDOW_OPENGL | SDL_WINDOW_HIDDEN);
    if (window == nullptr) {
        *error = std::string("cannot create an offscreen window: ") + SDL_GetError();
        return false;
    }
    context = SDL_GL_CreateContext(window);
    if (context == nullptr) {
        *error = std::string("cannot create an OpenGL context: ") + SDL_GetError();
        return false;
    }
    SDL_GL_MakeCurrent(window, context);
    openWidth = width;
    openHeight = height;
    glViewport(0, 0, width, height);
    return true;
}

void readFramebuffer(int width, int height, RowOrder order, std::vector<unsigned char>* pixels) {
    // Widened before multiplying: 30000 x 30000 x 4 is 3,600,000,000, more than a 32-bit int
    // holds.
    pixels->resize(size_t(width) * size_t(height) * 4);
    // Rows come without padding whatever alignment was set before; the row arithmetic below counts
    // on width * 4 bytes each.
    glPixelStorei(GL_PACK_ALIGNMENT, 1);
    glReadPixels(0, 0, width, height, GL_RGBA, GL_UNSIGNED_BYTE, pixels->data());
    unsigned char* p = pixels->data();
    if (order == RowOrder::TopDown) {
        const size_t row = size_t(width) * 4;
        // Swaps row y with row height - 1 - y in place. With height 5, rows 0 and 4 and rows 1 and
        // 3 change places and row 2 stays.
        for (int y = 0; y < height / 2; ++y)
            std::swap_ranges(p + size_t(y) * row, p + size_t(y + 1) * row, p + size_t(height - 1 - y) * row);
    }
    for (size_t i = 3; i < pixels->size(); i += 4) p[i] = 255;
}

std::vector<unsigned char> readFramebufferTopDown(int width, int height) {
    std::vector<unsigned char> pixels;
    readFramebuffer(width, height, RowOrder::TopDown, &pixels);
    return pixels;
}
