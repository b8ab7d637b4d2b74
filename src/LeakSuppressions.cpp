// SPDX-License-Identifier: MIT
// Linked into the sanitizer builds of the game and its test programs, so every run of them, by hand
// or from the tests, knows the same list.

extern "C" {

// The GL driver, X, D-Bus and the audio libraries keep allocations for the life of the process;
// they are the system's, not ours, and would otherwise fail every windowed run.
// NOLINTNEXTLINE(bugprone-reserved-identifier): the name the leak checker looks for.
const char* __lsan_default_suppressions() {
    return "leak:libGLX_mesa\n"
           "leak:libGLX\n"
           "leak:libGL.so\n"
           "leak:swrast_dri\n"
           "leak:libgallium\n"
           "leak:libLLVM\n"
           "leak:libX11\n"
           "leak:libxcb\n"
           "leak:libdbus\n"
           "leak:libSDL2\n"
           "leak:libasound\n"
           "leak:libEGL\n"
           "leak:libglapi\n";
}
}
