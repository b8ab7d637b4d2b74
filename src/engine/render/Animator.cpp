#include "engine/render/Animator.hpp"

#include "engine/scene/SettingsReader.hpp"
#include "engine/time/Time.hpp"

#include <unordered_map>
#include <vector>

namespace engine {

namespace {

// Names by id, so that a trigger set by id can still be told by name.
struct ParameterNames {
    std::unordered_map<std::string, int> ids;
    std::vector<std::string> names;
};

ParameterNames& Names() {
    static ParameterNames names;
    return names;
}

}  // namespace

int Animator::StringToHash(std::string_view name) {
    ParameterNames& names = Names();
    const auto [it, added] = names.ids.try_emplace(std::string(name), static_cast<int>(names.names.size()));
    if (added) {
        names.names.emplace_back(name);
    }
    return it->second;
}

const std::string& Animator::NameOf(int id) {
    static const std::string unknown;
    const ParameterNames& names = Names();
    return id >= 0 && static_cast<std::size_t>(id) < names.names.size() ? names.names[static_cast<std::size_t>(id)]
                                                                        : unknown;
}

void Animator::SetTrigger(std::string_view name) {
    auto it = _triggerCounts.find(name);
    if (it == _triggerCounts.end()) {
        it = _triggerCounts.emplace(std::string(name), 0).first;
    }
    ++it->second;
    _lastTrigger = it->first;
    _lastTriggerTime = Time::HasCurrent() ? Time::time() : 0.0f;
}

void Animator::SetTrigger(int id) { SetTrigger(NameOf(id)); }

void Animator::SetBool(std::string_view name, bool value) {
    auto it = _bools.find(name);
    if (it == _bools.end()) {
        _bools.emplace(std::string(name), value);
    } else {
        it->second = value;
    }
}

void Animator::SetBool(int id, bool value) { SetBool(NameOf(id), value); }

bool Animator::GetBool(std::string_view name) const {
    const auto it = _bools.find(name);
    return it != _bools.end() && it->second;
}

int Animator::triggerCount(std::string_view name) const {
    const auto it = _triggerCounts.find(name);
    return it == _triggerCounts.end() ? 0 : it->second;
}

void Animator::Deserialize(SettingsReader& /*settings*/) {}

}  // namespace engine
