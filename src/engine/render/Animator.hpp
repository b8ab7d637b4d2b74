#pragma once

#include "engine/scene/Component.hpp"

#include <map>
#include <string>
#include <string_view>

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
    const std::string& lastTrigger() const noexcept { return _lastTrigger; }
    float lastTriggerTime() const noexcept { return _lastTriggerTime; }

    void Deserialize(SettingsReader& settings) override;

private:
    static const std::string& NameOf(int id);

    std::map<std::string, int, std::less<>> _triggerCounts;
    std::map<std::string, bool, std::less<>> _bools;
    std::string _lastTrigger;
    float _lastTriggerTime = 0.0f;
};

}  // namespace engine
