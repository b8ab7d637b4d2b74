// SPDX-License-Identifier: MIT
#pragma once

#include "engine/core/IPreferenceStore.hpp"

#include <functional>
#include <map>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace engine {

// An in-memory store that remembers every write, save and checkpoint request, so tests can check what the
// game saved and how often.
class RecordingPreferenceStore final : public IPreferenceStore {
public:
    using Write = std::pair<std::string, std::string>;

    std::string GetString(std::string_view key) const override;
    void SetString(std::string_view key, std::string_view value) override;
    void SetStrings(std::span<const Entry> entries) override;
    bool HasKey(std::string_view key) const override;
    void DeleteKey(std::string_view key) override;
    void Save() override;
    void Checkpoint() override { ++_checkpointRequests; }

    // Every write in call order, repeats included; a batch's entries in its order.
    const std::vector<Write>& writes() const { return _writes; }
    // How many batches were written, each as one commit.
    int batches() const { return _batches; }
    int saveRequests() const { return _saveRequests; }
    int checkpointRequests() const { return _checkpointRequests; }

private:
    std::map<std::string, std::string, std::less<>> _values;
    std::vector<Write> _writes;
    int _batches = 0;
    int _saveRequests = 0;
    int _checkpointRequests = 0;
};

}  // namespace engine
