// SPDX-License-Identifier: MIT
#pragma once

#include "engine/scene/Component.hpp"

#include <string>

namespace engine {

class SettingsReader;

// What a world label stands for and how much it matters: when two labels would cover each other on
// the screen, the one of the higher priority stays and the other fades. The role names the label
// in the screen layout.
class LabelRole final : public Component {
public:
    const std::string& role() const noexcept { return _role; }
    int priority() const noexcept { return _priority; }

    // "role", "priority".
    void Deserialize(SettingsReader& settings) override;

private:
    std::string _role = "label";
    int _priority = 0;
};

}  // namespace engine
