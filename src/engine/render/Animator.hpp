// SPDX-License-Identifier: MIT
#pragma once

#include "engine/scene/Component.hpp"

#include <string>
#include <string_view>
#include <vector>

namespace engine {

class SettingsReader;

// Drives an object's short procedural animations by named parameters: a trigger ("bounce",
// "crash") starts its animation once, a bool holds a pose while true. The renderer reads the
// parameters; headless runs and tests read how often each trigger fired.
class Animator final : public Component {
public:
    // The id of a parameter name; the same name always gives the same id.
    static int StringToHash(std::string_view name);

    void SetTrigger(std::string_view name);
    void SetTrigger(int id);
    void SetBool(std::string_view name, bool value);
    void SetBool(int id, bool value);
    bool GetBool(std::string_view name) const;

    // How often a trigger has fired since the object was made.
    int triggerCount(std::string_view name) const;
    // The trigger that fired last and the time it fired (seconds of scene time), for the animation.
    const std::string& lastTrigger() const noexcept { return NameOf(_lastTrigger); }
    float lastTriggerTime() const noexcept { return _lastTriggerTime; }

    void Deserialize(SettingsReader& settings) override;

private:
    // One parameter an object has used: how often it fired as a trigger and its value as a bool.
    struct Parameter {
        int id;
        int triggerCount = 0;
        bool value = false;
    };

    static const std::string& NameOf(int id) noexcept;
    // The id of a name already known, or -1: asking about a name must not grow the shared table.
    static int FindId(std::string_view name);
    Parameter& Use(int id);
    const Parameter* Find(int id) const noexcept;

    // Names live once in a table shared by every animator; each object keeps only the few ids it
    // used, so thousands of cars that all fire "appear" hold no copies of the name.
    std::vector<Parameter> _parameters;
    int _lastTrigger = -1;
    float _lastTriggerTime = 0.0f;
};

}  // namespace engine
