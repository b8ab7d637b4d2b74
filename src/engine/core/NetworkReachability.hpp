// SPDX-License-Identifier: MIT
#pragma once

namespace engine {

// Whether the device can reach the internet, and how.
enum class NetworkReachability { NotReachable, ReachableViaCarrierDataNetwork, ReachableViaLocalAreaNetwork };

}  // namespace engine
