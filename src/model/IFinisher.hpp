// SPDX-License-Identifier: MIT
#pragma once

namespace Pellworth {

// Carried by the view of every car: the finish, gates, obstacles and coins recognise a car by it.
class IFinisher {
public:
    virtual ~IFinisher() = default;
    // The car reached the finish and was admitted.
    virtual void Finish() = 0;
    // The car hit something (an obstacle, or a finish that refused it).
    virtual void Crash() = 0;
};

}  // namespace Pellworth
