/*
 * Builds the progress store from the shared values it is given, which also loads the saved
 * progress.
 */
#pragma once

#include "app/DataModelsPM.hpp"
#include "framework/BaseDisposable.hpp"

#include <memory>

namespace Pellworth {

// Owner of the progress store.
class DataModelsEntity final : public Tamber::Framework::BaseDisposable {
public:
    using ctx = DataModelsPM::ctx;

    explicit DataModelsEntity(const ctx& context)
        : _ctx(context), pm(AddUnsafe(std::make_shared<DataModelsPM>(DataModelsPM::ctx(_ctx)))) {}

private:
    // Declared before pm, whose initializer reads it.
    ctx _ctx;
    std::shared_ptr<DataModelsPM> pm;
};

}  // namespace Pellworth
