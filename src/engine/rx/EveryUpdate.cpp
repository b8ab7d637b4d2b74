// SPDX-License-Identifier: MIT
#include "engine/rx/EveryUpdate.hpp"

#include <stdexcept>

namespace engine {

namespace {
const Subject<std::int64_t>* gCurrentEveryUpdate = nullptr;
}

Observable<std::int64_t> EveryUpdate() {
    if (!gCurrentEveryUpdate) {
        throw std::logic_error("There is no running scene, so there is no every-frame stream.");
    }
    return gCurrentEveryUpdate->AsObservable();
}

void SetCurrentEveryUpdate(const Subject<std::int64_t>* stream) noexcept { gCurrentEveryUpdate = stream; }

}  // namespace engine
