// SPDX-License-Identifier: MIT
#pragma once

namespace Pellworth {

// The index of the next route node a car heads for; a follower joining a moving convoy reads it
// from the car ahead.
class IIndexer {
public:
    virtual ~IIndexer() = default;
    virtual int GetIndex() const = 0;
};

}  // namespace Pellworth
