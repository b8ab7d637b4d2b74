// SPDX-License-Identifier: MIT
#pragma once

#include <string>

namespace Pellworth {

// A widget of the heads-up display that was shown or hidden, by its name in the main scene.
struct WidgetVisibility {
    std::string widget;
    bool visible = false;
};

}  // namespace Pellworth
