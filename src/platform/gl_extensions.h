#pragma once
// The few entry points beyond OpenGL 1.1 that the offscreen window, the read-back and the drawing's
// submission use: framebuffer objects with multisampling, blits and parameters (for Mesa's flip-y),
// pixel buffer objects and fences.
// Looked up through SDL once a context is current.
#include "platform/gl_headers.h"

struct GLExtensions {
    PFNGLGENFRAMEBUFFERSPROC genFramebuffers = nullptr;
    PFNGLDELETEFRAMEBUFFERSPROC deleteFramebuffers = nullptr;
    PFNGLBINDFRAMEBUFFERPROC bindFramebuffer = nullptr;
    PFNGLFRAMEBUFFERRENDERBUFFERPROC framebufferRenderbuffer = nullptr;
    PFNGLCHECKFRAMEBUFFERSTATUSPROC checkFramebufferStatus = nullptr;
    PFNGLGENRENDERBUFFERSPROC genRenderbuffers = nullptr;
    PFNGLDELETERENDERBUFFERSPROC deleteRenderbuffers = nullptr;
    PFNGLBINDRENDERBUFFERPROC bindRenderbuffer = nullptr;
    PFNGLRENDERBUFFERSTORAGEMULTISAMPLEPROC renderbufferStorageMultisample = nullptr;
    PFNGLBLITFRAMEBUFFERPROC blitFramebuffer = nullptr;
    PFNGLFRAMEBUFFERPARAMETERIPROC framebufferParameteri = nullptr;
    // Only ever with the proxy target: asks whether the driver could hold a multisampled frame.
    PFNGLTEXIMAGE2DMULTISAMPLEPROC texImage2DMultisample = nullptr;

    PFNGLGENBUFFERSPROC genBuffers = nullptr;
    PFNGLDELETEBUFFERSPROC deleteBuffers = nullptr;
    PFNGLBINDBUFFERPROC bindBuffer = nullptr;
    PFNGLBUFFERDATAPROC bufferData = nullptr;
    PFNGLMAPBUFFERPROC mapBuffer = nullptr;
    PFNGLUNMAPBUFFERPROC unmapBuffer = nullptr;

    PFNGLFENCESYNCPROC fenceSync = nullptr;
    PFNGLCLIENTWAITSYNCPROC clientWaitSync = nullptr;
    PFNGLDELETESYNCPROC deleteSync = nullptr;

    bool hasFramebufferObjects() const {
        return genFramebuffers && deleteFramebuffers && bindFramebuffer && framebufferRenderbuffer &&
               checkFramebufferStatus && genRenderbuffers && deleteRenderbuffers && bindRenderbuffer &&
               renderbufferStorageMultisample && blitFramebuffer;
    }
    bool hasPixelBuffers() const {
        return genBuffers && deleteBuffers && bindBuffer && bufferData && mapBuffer && unmapBuffer;
    }
    bool hasFences() const { return fenceSync && clientWaitSync && deleteSync; }
};

// The entry points of the current context's driver, looked up on the first call (a context must be
// current then); a missing one stays null.
const GLExtensions& glExtensions();
