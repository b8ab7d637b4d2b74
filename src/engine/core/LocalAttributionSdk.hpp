// SPDX-License-Identifier: MIT
#pragma once

#include "engine/core/IAttributionSdk.hpp"

namespace engine {

// A stand-in that records connections and logs them, never the key.
class LocalAttributionSdk final : public IAttributionSdk {
public:
    void Connect(const AttributionKey& key) override;

    int connectionCount() const noexcept { return _connections; }

private:
    int _connections = 0;
};

}  // namespace engine
