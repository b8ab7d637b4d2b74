// SPDX-License-Identifier: MIT
#include "run/TracedPreferenceStore.hpp"

#include "app/DataModelsPM.hpp"

namespace Pellworth {

// Both write paths go to the real store before the trace, so a write that throws is never traced
// as saved.
void TracedPreferenceStore::SetString(std::string_view key, std::string_view value) {
    _inner->SetString(key, value);
    if (key == DataModelsPM::kSavedKey) {
        _trace->Saved(value);
    }
}

void TracedPreferenceStore::SetStrings(const std::span<const Entry> entries) {
    _inner->SetStrings(entries);
    // A batch that holds the key twice reports both values, in order.
    for (const auto& [key, value] : entries) {
        if (key == DataModelsPM::kSavedKey) {
            _trace->Saved(value);
        }
    }
}

}  // namespace Pellworth
