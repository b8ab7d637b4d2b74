// SPDX-License-Identifier: MIT
#pragma once

#include "app/DataModelsPM.hpp"
#include "framework/BaseDisposable.hpp"

#include <memory>

namespace Pellworth {

// Owner of the progress store.
class DataModelsEntity final : public Tamber::Framework::BaseDisposable {
public:
    using ctx = DataModelsPM::ctx;

    // Building the store already loads the saved progress into the shared values of `context`, so
    // those must be set beforehand.
    explicit DataModelsEntity(const ctx& context)
        : _ctx(context), _pm(AddUnsafe(std::make_shared<DataModelsPM>(DataModelsPM::ctx(_ctx)))) {}

    DataModelsPM& pm() const noexcept { return *_pm; }

private:
    // Stays declared above `_pm`, whose initialiser reads it.
    ctx _ctx;
    std::shared_ptr<DataModelsPM> _pm;
};

}  // namespace Pellworth
