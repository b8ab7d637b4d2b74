#pragma once

#include "app/IContent.hpp"
#include "app/PlayerData.hpp"
#include "engine/rx/ReactiveProperty.hpp"
#include "framework/BaseDisposable.hpp"
#include "framework/ReactiveTrigger.hpp"

#include <memory>
#include <string>

namespace Pellworth {

// The progress store: loads the saved record into the shared values at start, and writes it back
// whenever the coin amount changes and whenever a save is requested.
class DataModelsPM final : public Tamber::Framework::BaseDisposable {
public:
    struct ctx {
        std::shared_ptr<IContent> content;
        std::shared_ptr<engine::ReactiveProperty<std::shared_ptr<PlayerData>>> playerData;
        std::shared_ptr<engine::ReactiveProperty<int>> _levelIndex;
        std::shared_ptr<engine::ReactiveProperty<int>> levelCounter;
        std::shared_ptr<Tamber::Reactive::ReactiveTrigger> saveGame;
        std::shared_ptr<engine::ReactiveProperty<int>> shopCurrencyAmount;
        std::shared_ptr<engine::ReactiveProperty<int>> roundCounter;
    };

    static constexpr const char* kSavedKey = "saved";
    static constexpr const char* kCorruptKey = "saved.corrupt";

    explicit DataModelsPM(const ctx& context);

private:
    void LoadPlayerData();
    std::shared_ptr<PlayerData> PrepareLoadedPlayerData(const std::string& saveData);
    static std::shared_ptr<PlayerData> CreateNewPlayerData();
    void SyncData();
    void SavaData();
    void CoinsOpetation(int ost);

    ctx _ctx;
    std::shared_ptr<PlayerData> _localPlayerData;
};

}  // namespace Pellworth
