// SPDX-License-Identifier: MIT
#pragma once

namespace Pellworth {

// Carried by follower cars only, so the count arithmetic can never remove the leader.
class IMathAction {
public:
    virtual ~IMathAction() = default;
    // Removes the car from the convoy (it burns away and disposes itself a little later).
    virtual void Delete() = 0;
};

}  // namespace Pellworth
