/*
 * Counts the connection calls and logs each one; the key goes unread.
 */
#include "engine/platform/LocalAttributionSdk.hpp"

#include "engine/platform/Log.hpp"

namespace engine {

void LocalAttributionSdk::Connect(const AttributionKey& /*key*/) {
    ++_connections;
    Log::Info("Attribution SDK: connected");
}

}  // namespace engine
