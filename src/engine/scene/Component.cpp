// SPDX-License-Identifier: MIT
#include "engine/scene/Component.hpp"

#include "engine/scene/GameObject.hpp"
#include "engine/scene/Scene.hpp"
#include "engine/scene/SettingsReader.hpp"

#include <algorithm>

namespace engine {

Transform& Component::transform() const noexcept { return _gameObject->transform(); }

const std::string& Component::name() const noexcept { return _gameObject->name(); }

void Component::SetEnabled(bool enabled) {
    if (_enabled == enabled) {
        return;
    }
    // Asked before the flag changes, because the answer depends on the flag; OnDisable then runs
    // with enabled() already false.
    const bool wasRunning = isActiveAndEnabled();
    _enabled = enabled;
    if (wasRunning && !enabled) {
        _gameObject->scene().Invoke(*this, "OnDisable", [this] { OnDisable(); });
    }
}

void Component::StartCoroutine(Task task) {
    if (_coroutines) {
        // Finished tasks stay listed until the next start or a full stop, so runningCoroutineCount
        // has to skip them.
        std::erase_if(*_coroutines, [](const Task& running) { return running.done(); });
    }
    task.SetOwnerName(_gameObject->name());
    if (task.done() || !_gameObject->activeInHierarchy() || _destroyed) {
        return;  // finished in its first run, or nothing may run here any more
    }
    if (!_coroutines) {
        _coroutines = std::make_unique<std::vector<Task>>();
    }
    _coroutines->push_back(std::move(task));
}

void Component::StopAllCoroutines() noexcept {
    // Moved out first: a cancelled coroutine's locals may start or stop routines as they unwind.
    const std::unique_ptr<std::vector<Task>> stopped = std::move(_coroutines);
}

std::size_t Component::runningCoroutineCount() const noexcept {
    if (!_coroutines) {
        return 0;
    }
    return static_cast<std::size_t>(
        std::count_if(_coroutines->begin(), _coroutines->end(), [](const Task& task) { return !task.done(); }));
}

void Component::Deserialize(SettingsReader& /*settings*/) {}

}  // namespace engine
