// SPDX-License-Identifier: MIT
#pragma once

#include "engine/core/Ref.hpp"
#include "engine/scene/Component.hpp"
#include "engine/ui/Text.hpp"

#include <string>
#include <utility>
#include <vector>

namespace Pellworth {

// Shows the texts of the labels under its object that the scene names by key ("@menu.levels")
// in the chosen language, and shows them again the frame the language changes.
class LocalizedTexts final : public engine::Component {
public:
    static constexpr char kKeyMark = '@';

    // Finds the keyed labels (shown or not) and gives them their texts now.
    void Apply();

protected:
    void Update() override;

private:
    std::vector<std::pair<engine::Ref<engine::Text>, std::string>> _keyed;
    int _revision = -1;
};

}  // namespace Pellworth
