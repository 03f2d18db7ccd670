#include "host/desktop/DesktopRendererChoice.h"

#include <SDL.h>
#include <poll.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cctype>

namespace featherpop {

namespace {

// GL_RENDERER, without pulling in the GL headers for one constant.
constexpr unsigned kGlRenderer = 0x1F01;

// A driver that hangs while it starts must not hang the game with it.
constexpr int kProbeTimeoutMillis = 3000;

// The GL_RENDERER string of the OpenGL SDL would use; "" when there is none.
std::string probeGlRendererHere() {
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

// The same, asked in a child process: an OpenGL driver, once loaded, stays
// in memory (llvmpipe brings some 55 MiB of LLVM), and a game that then
// draws in software would carry it for nothing.
std::string probeGlRenderer() {
    // A child would share this process's display connection and garble it.
    if (SDL_WasInit(SDL_INIT_VIDEO)) return probeGlRendererHere();
    int fds[2];
    if (pipe(fds) != 0) return {};
    pid_t child = fork();
    if (child < 0) {
        close(fds[0]);
        close(fds[1]);
        return {};
    }
    if (child == 0) {
        close(fds[0]);
        std::string name;
        if (SDL_InitSubSystem(SDL_INIT_VIDEO) == 0) name = probeGlRendererHere();
        ssize_t written = write(fds[1], name.data(), name.size());
        _exit(written == static_cast<ssize_t>(name.size()) ? 0 : 1);
    }
    close(fds[1]);
    std::string name;
    char buffer[256];
    pollfd wait{fds[0], POLLIN, 0};
    while (poll(&wait, 1, kProbeTimeoutMillis) > 0) {
        ssize_t n = read(fds[0], buffer, sizeof buffer);
        if (n <= 0) break;
        name.append(buffer, static_cast<std::size_t>(n));
    }
    close(fds[0]);
    kill(child, SIGKILL);  // harmless when it has exited; ends it when it hangs
    waitpid(child, nullptr, 0);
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
