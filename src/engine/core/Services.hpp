#pragma once

#include "engine/platform/IPreferenceStore.hpp"

#include <memory>

namespace engine {

// The outside services the game talks to, each behind a small interface. A scene starts with
// in-memory stand-ins; the application installs the real ones.
struct Services {
    Services();

    // The services of the running scene.
    static Services& Current();

    std::shared_ptr<IPreferenceStore> preferences;
};

}  // namespace engine
