#include "host/desktop/DesktopRendererChoice.h"

#include <SDL.h>

#include <algorithm>
#include <cctype>

namespace featherpop {

namespace {

// GL_RENDERER, without pulling in the GL headers for one constant.
constexpr unsigned kGlRenderer = 0x1F01;

// The GL_RENDERER string of the OpenGL SDL would use; "" when there is none.
std::string probeGlRenderer() {
    SDL_Window* probe = SDL_CreateWindow("", SDL_WINDOWPOS_UNDEFINED, SDL_WINDOWPOS_UNDEFINED, 1, 1,
                                         SDL_WINDOW_OPENGL | SDL_WINDOW_HIDDEN);
    if (!probe) return {};
    std::string name;
    if (SDL_GLContext context = SDL_GL_CreateContext(probe)) {
        using GetString = const unsigned char* (*)(unsigned);
        auto getString = reinterpret_cast<GetString>(SDL_GL_GetProcAddress("glGetString"));
        if (const unsigned char* s = getString ? getString(kGlRenderer) : nullptr)
            name = reinterpret_cast<const char*>(s);
        SDL_GL_DeleteContext(context);
    }
    SDL_DestroyWindow(probe);
    return name;
}

}  // namespace

bool isSoftwareRasteriser(const std::string& glRendererName) {
    std::string lower = glRendererName;
    std::transform(lower.begin(), lower.end(), lower.begin(),
                   [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    for (const char* cpu : {"llvmpipe", "softpipe", "swrast", "software rasterizer"})
        if (lower.find(cpu) != std::string::npos) return true;
    return false;
}

RendererChoice chooseRenderer(RendererOption option) {
    if (option == RendererOption::Software) return {true, "asked for software"};
    if (option == RendererOption::OpenGL) return {false, "asked for opengl"};
    std::string gl = probeGlRenderer();
    if (gl.empty()) return {true, "no OpenGL"};
    if (isSoftwareRasteriser(gl)) return {true, "OpenGL is the CPU rasteriser " + gl};
    return {false, "OpenGL runs on " + gl};
}

}  // namespace featherpop
