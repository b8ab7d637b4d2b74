// SPDX-License-Identifier: MIT
#include "engine/core/LocalAttributionSdk.hpp"

#include "engine/core/Log.hpp"

namespace engine {

// Counts each call and logs a fixed line, leaving the key unread.
void LocalAttributionSdk::Connect(const AttributionKey& /*key*/) {
    ++_connections;
    Log::Info("Attribution SDK: connected");
}

}  // namespace engine
