#include "engine/platform/PendingStoreWrites.hpp"

#include "engine/core/Log.hpp"

#include <fmt/format.h>
#include <fmt/ranges.h>

#include <algorithm>
#include <utility>

namespace engine {

PendingStoreWrites::PendingStoreWrites(std::string location, Writer writer)
    : _location(std::move(location)), _writer(std::move(writer)) {}

void PendingStoreWrites::Set(const std::string_view key, const std::string_view value) {
    Keep(key, std::string(value));
}

void PendingStoreWrites::Erase(const std::string_view key) { Keep(key, std::nullopt); }

void PendingStoreWrites::Keep(const std::string_view key, std::optional<std::string> value) {
    if (const auto found = _waiting.find(key); found != _waiting.end()) {
        found->second = std::move(value);
    } else {
        _waiting.emplace(std::string(key), std::move(value));
    }
    Retry();
}

const std::optional<std::string>* PendingStoreWrites::Find(const std::string_view key) const {
    const auto found = _waiting.find(key);
    return found != _waiting.end() ? &found->second : nullptr;
}

void PendingStoreWrites::Retry() {
    if (_waiting.empty()) {
        return;
    }
    Land(std::chrono::steady_clock::time_point::min());
    if (!_waiting.empty() && !_warned) {
        _warned = true;
        Log::Warning(fmt::format("Preference file '{}' is locked by another program; keeping {} and saving it "
                                 "as soon as the lock is released",
                                 _location, fmt::join(WaitingKeys(), ", ")));
    } else if (_waiting.empty() && _warned) {
        _warned = false;
        Log::Info(fmt::format("Preference file '{}' is free again; the kept writes are saved", _location));
    }
}

bool PendingStoreWrites::Drain(const std::chrono::milliseconds wait) {
    if (_waiting.empty()) {
        return true;
    }
    Land(std::chrono::steady_clock::now() + wait);
    if (_waiting.empty()) {
        return true;
    }
    Log::Warning(fmt::format("Preference file '{}' was still locked by another program at quit; not saved: {}",
                             _location, fmt::join(WaitingKeys(), ", ")));
    _waiting.clear();
    _warned = false;
    return false;
}

void PendingStoreWrites::Land(const std::chrono::steady_clock::time_point deadline) {
    while (!_waiting.empty()) {
        const auto next = _waiting.begin();
        const auto left = std::max(std::chrono::duration_cast<std::chrono::milliseconds>(
                                       deadline - std::min(deadline, std::chrono::steady_clock::now())),
                                   std::chrono::milliseconds(0));
        if (!_writer(next->first, next->second, left)) {
            return;
        }
        _waiting.erase(next);
    }
}

std::vector<std::string> PendingStoreWrites::WaitingKeys() const {
    std::vector<std::string> keys;
    for (const auto& [key, value] : _waiting) {
        keys.push_back(fmt::format("'{}'", key));
    }
    return keys;
}

}  // namespace engine
