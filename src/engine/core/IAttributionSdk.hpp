// SPDX-License-Identifier: MIT
#pragma once

#include "engine/core/AttributionKey.hpp"

namespace engine {

// The install-attribution SDK, as far as the game uses it: an instance per key, connected at start
// and on every resume.
class IAttributionSdk {
public:
    virtual ~IAttributionSdk() = default;
    virtual void Connect(const AttributionKey& key) = 0;
};

}  // namespace engine
