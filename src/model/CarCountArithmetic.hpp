// SPDX-License-Identifier: MIT
#pragma once

#include "model/ChangeType.hpp"

namespace Pellworth {

// What a count gate makes of the convoy's car count. Integer division truncates towards zero and a
// divisor of 0 gives 0; results beyond the 32-bit range stop at its ends instead of wrapping, so a
// long run of multiplying gates can never flip the count's sign.
int ApplyCountChange(ChangeType type, int count, int value) noexcept;

}  // namespace Pellworth
