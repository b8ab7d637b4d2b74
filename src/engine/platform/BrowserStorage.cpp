// SPDX-License-Identifier: MIT
#include "engine/platform/BrowserStorage.hpp"

#if defined(__EMSCRIPTEN__)
#include <emscripten/em_js.h>
#include <emscripten/emscripten.h>

namespace {
// The page decides how files are kept (web/pre.js); a page without that function keeps none.
EM_JS(void, KeepInBrowser, (const char* file), {
    if (Module.convoyKeep) Module.convoyKeep(UTF8ToString(file));
});
}  // namespace
#endif

namespace engine {

void BrowserStorage::Keep([[maybe_unused]] const std::filesystem::path& file) {
#if defined(__EMSCRIPTEN__)
    KeepInBrowser(file.c_str());
#endif
}

}  // namespace engine
