#include "engine/platform/BrowserStorage.hpp"

#if defined(__EMSCRIPTEN__)
#include <emscripten/em_asm.h>
#endif

namespace engine {

void BrowserStorage::Persist() {
#if defined(__EMSCRIPTEN__)
    // The page decides how the files are kept; a page without that function keeps none.
    EM_ASM({
        if (Module.convoyPersist) Module.convoyPersist();
    });
#endif
}

}  // namespace engine
