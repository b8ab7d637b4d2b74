// SPDX-License-Identifier: MIT
#include "engine/core/RecordingPreferenceStore.hpp"

namespace engine {

// Keeps current values in a map beside a list of writes, so overwriting or deleting a key leaves
// its earlier writes on record. A missing key reads as an empty string; HasKey tells it from a
// stored empty value.
std::string RecordingPreferenceStore::GetString(const std::string_view key) const {
    const auto found = _values.find(key);
    return found == _values.end() ? std::string{} : found->second;
}

void RecordingPreferenceStore::SetString(const std::string_view key, const std::string_view value) {
    _values.insert_or_assign(std::string(key), std::string(value));
    _writes.emplace_back(key, value);
}

// Each entry also lands in the write list through SetString, and a repeated key ends with its last
// value. An empty span still counts as a batch.
void RecordingPreferenceStore::SetStrings(const std::span<const Entry> entries) {
    ++_batches;
    for (const auto& [key, value] : entries) {
        SetString(key, value);
    }
}

bool RecordingPreferenceStore::HasKey(const std::string_view key) const { return _values.contains(key); }

void RecordingPreferenceStore::DeleteKey(const std::string_view key) {
    if (const auto found = _values.find(key); found != _values.end()) {
        _values.erase(found);
    }
}

void RecordingPreferenceStore::Save() { ++_saveRequests; }

}  // namespace engine
