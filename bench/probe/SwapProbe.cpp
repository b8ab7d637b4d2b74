// SPDX-License-Identifier: MIT
// Loaded into a program with LD_PRELOAD by StartBench: notes when the program's first frames reach
// the screen, so that the game and the bare window are timed at the same point without either
// knowing. Each of the first few SDL_GL_SwapWindow calls appends the monotonic clock, in
// milliseconds, to the file CONVOY_SWAP_PROBE_FILE names; the swap itself is SDL's own.

#include <dlfcn.h>

#include <cstdio>
#include <cstdlib>
#include <ctime>

namespace {

constexpr int kSwapsNoted = 3;
int gSwaps = 0;

void Note() {
    const char* file = std::getenv("CONVOY_SWAP_PROBE_FILE");
    if (!file || gSwaps >= kSwapsNoted) {
        return;
    }
    ++gSwaps;
    timespec now{};
    clock_gettime(CLOCK_MONOTONIC, &now);
    if (std::FILE* out = std::fopen(file, "a")) {
        std::fprintf(out, "%.3f\n", static_cast<double>(now.tv_sec) * 1000.0 + static_cast<double>(now.tv_nsec) / 1e6);
        std::fclose(out);
    }
}

}  // namespace

extern "C" void SDL_GL_SwapWindow(void* window) {
    using Swap = void (*)(void*);
    static const auto real = reinterpret_cast<Swap>(dlsym(RTLD_NEXT, "SDL_GL_SwapWindow"));
    if (real) {
        real(window);
    }
    Note();
}
