// SPDX-License-Identifier: MIT
#include "engine/render/Animator.hpp"

#include "engine/scene/SettingsReader.hpp"
#include "engine/time/Time.hpp"

#include <deque>
#include <unordered_map>

namespace engine {

namespace {

// Names by id, so that a trigger set by id can still be told by name. A deque keeps every name
// where it is as the table grows, so lastTrigger can hand out a reference to it.
struct ParameterNames {
    std::unordered_map<std::string, int> ids;
    std::deque<std::string> names;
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

int Animator::FindId(std::string_view name) {
    const ParameterNames& names = Names();
    const auto it = names.ids.find(std::string(name));
    return it == names.ids.end() ? -1 : it->second;
}

const std::string& Animator::NameOf(int id) noexcept {
    static const std::string unknown;
    const ParameterNames& names = Names();
    return id >= 0 && static_cast<std::size_t>(id) < names.names.size() ? names.names[static_cast<std::size_t>(id)]
                                                                        : unknown;
}

Animator::Parameter& Animator::Use(int id) {
    for (Parameter& parameter : _parameters) {
        if (parameter.id == id) {
            return parameter;
        }
    }
    // Most objects use one or two parameters (a car's bounce and appear): room for two at once.
    if (_parameters.empty()) {
        _parameters.reserve(2);
    }
    return _parameters.emplace_back(Parameter{.id = id});
}

const Animator::Parameter* Animator::Find(int id) const noexcept {
    for (const Parameter& parameter : _parameters) {
        if (parameter.id == id) {
            return &parameter;
        }
    }
    return nullptr;
}

void Animator::SetTrigger(std::string_view name) { SetTrigger(StringToHash(name)); }

void Animator::SetTrigger(int id) {
    ++Use(id).triggerCount;
    _lastTrigger = id;
    _lastTriggerTime = Time::HasCurrent() ? Time::time() : 0.0f;
}

void Animator::SetBool(std::string_view name, bool value) { SetBool(StringToHash(name), value); }

void Animator::SetBool(int id, bool value) { Use(id).value = value; }

bool Animator::GetBool(std::string_view name) const {
    const Parameter* parameter = Find(FindId(name));
    return parameter && parameter->value;
}

int Animator::triggerCount(std::string_view name) const {
    const Parameter* parameter = Find(FindId(name));
    return parameter ? parameter->triggerCount : 0;
}

void Animator::Deserialize(SettingsReader& /*settings*/) {}

}  // namespace engine
