// SPDX-License-Identifier: MIT
#pragma once

#include "engine/rx/ReactiveProperty.hpp"
#include "framework/BaseDisposable.hpp"
#include "framework/IReadOnlyReactiveTrigger.hpp"
#include "framework/ReactiveEvent.hpp"
#include "model/GarageRecord.hpp"
#include "model/IContent.hpp"
#include "model/LevelStars.hpp"
#include "model/PlayerData.hpp"

#include <array>
#include <memory>
#include <string>

namespace engine {
class IPreferenceStore;
}

namespace Pellworth {

// The progress store: loads the saved record into the shared values at start, and writes it back
// whenever the coin amount changes and whenever a save is requested. It keeps the garage's record
// too, and a purchase writes the coins spent and the car bought in one commit.
class DataModelsPM final : public Tamber::Framework::BaseDisposable {
public:
    struct ctx {
        std::shared_ptr<IContent> content;
        std::shared_ptr<engine::ReactiveProperty<std::shared_ptr<PlayerData>>> playerData;
        std::shared_ptr<engine::ReactiveProperty<int>> _levelIndex;
        std::shared_ptr<engine::ReactiveProperty<int>> levelCounter;
        std::shared_ptr<Tamber::Reactive::IReadOnlyReactiveTrigger> saveGame;
        std::shared_ptr<engine::ReactiveProperty<int>> shopCurrencyAmount;
        std::shared_ptr<engine::ReactiveProperty<int>> roundCounter;
        // What the garage holds; told the item, its price and the coins left after each purchase.
        std::shared_ptr<engine::ReactiveProperty<GarageRecord>> garage = nullptr;
        std::shared_ptr<Tamber::Reactive::ReactiveEvent<int, int, int>> purchased = nullptr;
    };

    static constexpr const char* kSavedKey = "saved";
    static constexpr const char* kCorruptKey = "saved.corrupt";
    static constexpr const char* kGarageKey = "garage";
    static constexpr const char* kGarageCorruptKey = "garage.corrupt";

    // The records of the player's progress kept beside "saved" (stars, the level map, the garage).
    // A new record of progress adds its key here, so that a reset of all progress takes it too.
    static constexpr std::array<const char*, 3> kProgressRecordKeys = {LevelStars::kKey, "levelMap", "garage"};

    explicit DataModelsPM(const ctx& context);

    // Brings the saved progress back to a first start's: level 1, no coins, no level started, and
    // none of the records beside it. The player's settings are not in the store and stay. Each
    // write is committed on its own: the records beside go first and the fresh "saved" last, so a
    // crash half way still finds the progress whole and the player can reset again.
    static void ResetProgress(engine::IPreferenceStore& store);
    // A press on the garage's item card: chooses an owned car, buys and chooses one the coins
    // cover, or changes nothing. A purchase is saved before it shows; a store that fails throws
    // and leaves coins and garage as they were.
    GarageRecord::Press PressGarageItem(int item);

private:
    void LoadPlayerData();
    std::shared_ptr<PlayerData> PrepareLoadedPlayerData(const std::string& saveData);
    static std::shared_ptr<PlayerData> CreateNewPlayerData();
    void SyncData();
    void SavaData();
    void CoinsOpetation(int ost);
    void LoadGarage();
    std::shared_ptr<const GarageCatalogue> Garage() const;

    ctx _ctx;
    std::shared_ptr<PlayerData> _localPlayerData;
    // Set while a purchase hands its coins to the shared amount, which it has already saved.
    bool _purchaseSaved = false;
};

}  // namespace Pellworth
