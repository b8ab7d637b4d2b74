// SPDX-License-Identifier: MIT
#include "app/LevelMapPm.hpp"

#include "engine/scene/Services.hpp"

namespace Pellworth {

LevelMapPm::LevelMapPm(const ctx& context) : _ctx(context) {
    engine::IPreferenceStore& store = *engine::Services::Current().preferences;
    _record = LevelMapRecord::Load(store, _ctx._levelIndex->Value());
    _furthest->SetValue(_record.furthest());
    // Written at once when the progress seeded it, so the record exists from the first run on.
    if (store.GetString(LevelMapRecord::kKey) != _record.ToJson()) {
        _record.Save(store);
    }
    AddUnsafe(_ctx._levelIndex->Subscribe([this](const int& levelIndex) {
        if (_record.Reach(levelIndex)) {
            _record.Save(*engine::Services::Current().preferences);
            _furthest->SetValue(_record.furthest());
        }
    }));
}

}  // namespace Pellworth
