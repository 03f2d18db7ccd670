#pragma once

#include <string>

namespace featherpop {

// Which SDL renderer draws the window: `--renderer software|opengl|auto`.
enum class RendererOption { Auto, Software, OpenGL };

// What auto decided, and why, for the one line the shell logs.
struct RendererChoice {
    bool software = false;
    std::string reason;
};

// True for the OpenGL renderers that are a CPU rasteriser in disguise (Mesa's
// llvmpipe, softpipe and swrast): drawing through them costs several times
// what SDL's own software renderer does, and buys nothing without a GPU.
bool isSoftwareRasteriser(const std::string& glRendererName);

// Decides for the option given. Auto asks OpenGL which rasteriser it would
// use, in a hidden window of a short-lived child process (so no window is
// mapped and the driver never loads into the game): a GPU gets the
// accelerated renderer, a software rasteriser or no OpenGL at all SDL's
// software one. Call it before this process initialises SDL's video.
[[nodiscard]] RendererChoice chooseRenderer(RendererOption option);

}  // namespace featherpop
