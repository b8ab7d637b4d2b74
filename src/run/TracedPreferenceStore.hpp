// SPDX-License-Identifier: MIT
#pragma once

#include "engine/core/IPreferenceStore.hpp"
#include "run/TraceWriter.hpp"

#include <memory>

namespace Pellworth {

// Passes everything to the real store and tells the trace each time the progress entry is written.
class TracedPreferenceStore final : public engine::IPreferenceStore {
public:
    TracedPreferenceStore(std::shared_ptr<engine::IPreferenceStore> inner, std::shared_ptr<TraceWriter> trace)
        : _inner(std::move(inner)), _trace(std::move(trace)) {}

    std::string GetString(std::string_view key) const override { return _inner->GetString(key); }
    void SetString(std::string_view key, std::string_view value) override;
    void SetStrings(std::span<const Entry> entries) override;
    bool HasKey(std::string_view key) const override { return _inner->HasKey(key); }
    void DeleteKey(std::string_view key) override { _inner->DeleteKey(key); }
    void Save() override { _inner->Save(); }
    void Checkpoint() override { _inner->Checkpoint(); }

private:
    std::shared_ptr<engine::IPreferenceStore> _inner;
    std::shared_ptr<TraceWriter> _trace;
};

}  // namespace Pellworth
