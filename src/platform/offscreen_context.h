#pragma once
// Where an offscreen window's OpenGL context comes from. Its frames are drawn into framebuffer
// objects either way (platform/offscreen_framebuffer.h), so the choice changes no pixel.
enum class OffscreenContext {
    // SDL's offscreen video driver: no display at all. It needs EGL, which Mesa has on Linux.
    OffscreenDriver,
    // A window that is never shown, of the video driver SDL picks for the system (WGL on Windows,
    // where the offscreen driver has no EGL to stand on).
    HiddenWindow,
};

// This system's choice, made by the platform backend that CMake builds for it.
OffscreenContext systemOffscreenContext();
