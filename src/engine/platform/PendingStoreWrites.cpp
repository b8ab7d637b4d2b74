// SPDX-License-Identifier: MIT
#include "engine/platform/PendingStoreWrites.hpp"

#include "engine/core/Log.hpp"

#include <fmt/format.h>
#include <fmt/ranges.h>

#include <algorithm>
#include <utility>
#include <vector>

namespace engine {

// Queues preference writes by key and hands the whole queue to the writer at each attempt. Set,
// Erase and SetAll put their entries into the map and go through Retry, which tries without
// waiting, while Drain tries with a deadline. The map is emptied when the writer reports kLanded
// or when Drain gives up; a held lock otherwise leaves it for the next attempt.
PendingStoreWrites::PendingStoreWrites(std::string location, Writer writer)
    : _location(std::move(location)), _writer(std::move(writer)) {}

void PendingStoreWrites::Set(const std::string_view key, const std::string_view value) {
    Keep(key, std::string(value));
}

void PendingStoreWrites::Erase(const std::string_view key) { Keep(key, std::nullopt); }

void PendingStoreWrites::SetAll(const std::span<const std::pair<std::string_view, std::string_view>> entries) {
    // Copied before the change, so that a throwing writer brings back the earlier queue with its
    // older waiting writes.
    auto before = _waiting;
    for (const auto& [key, value] : entries) {
        _waiting.insert_or_assign(std::string(key), std::string(value));
    }
    TryOrTakeBack(std::move(before));
}

void PendingStoreWrites::Keep(const std::string_view key, std::optional<std::string> value) {
    auto before = _waiting;
    // A deletion is stored as an empty optional, not by removing the key: it must still reach the
    // writer, and Find must report it.
    _waiting.insert_or_assign(std::string(key), std::move(value));
    TryOrTakeBack(std::move(before));
}

void PendingStoreWrites::TryOrTakeBack(Waiting before) {
    try {
        Retry();
    } catch (...) {
        // A write that failed for good is not read back as if it had landed, nor tried forever.
        _waiting = std::move(before);
        throw;
    }
}

const std::optional<std::string>* PendingStoreWrites::Find(const std::string_view key) const {
    const auto found = _waiting.find(key);
    return found != _waiting.end() ? &found->second : nullptr;
}

void PendingStoreWrites::Retry() {
    if (_waiting.empty()) {
        return;
    }
    // A deadline in the past makes Land pass a wait of 0 ms.
    const Outcome outcome = Land(std::chrono::steady_clock::time_point::min());
    // While the game's own lock holds the queue back, neither branch logs.
    if (outcome == Outcome::kLockedByAnotherProgram && !_warned) {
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
    // Cleared only after the warning, which takes its key names from this map.
    _waiting.clear();
    _warned = false;
    return false;
}

PendingStoreWrites::Outcome PendingStoreWrites::Land(const std::chrono::steady_clock::time_point deadline) {
    if (_waiting.empty()) {
        return Outcome::kLanded;
    }
    // Taking the earlier of deadline and now keeps the difference from going negative or
    // overflowing: time_point::min() gives min - min = 0 ms, and a deadline 250 ms ahead gives at
    // most 250.
    const auto left = std::max(std::chrono::duration_cast<std::chrono::milliseconds>(
                                   deadline - std::min(deadline, std::chrono::steady_clock::now())),
                               std::chrono::milliseconds(0));
    const std::vector<Write> writes(_waiting.begin(), _waiting.end());
    const Outcome outcome = _writer(writes, left);
    if (outcome == Outcome::kLanded) {
        _waiting.clear();
    }
    return outcome;
}

std::vector<std::string> PendingStoreWrites::WaitingKeys() const {
    std::vector<std::string> keys;
    for (const auto& [key, value] : _waiting) {
        keys.push_back(fmt::format("'{}'", key));
    }
    return keys;
}

}  // namespace engine
