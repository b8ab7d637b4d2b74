// SPDX-License-Identifier: MIT
#include "app/DataModelsPM.hpp"

#include "engine/core/IPreferenceStore.hpp"
#include "engine/core/Log.hpp"
#include "engine/scene/Scene.hpp"
#include "engine/scene/Services.hpp"
#include "vehicles/ChosenCar.hpp"

#include <fmt/format.h>

namespace Pellworth {

DataModelsPM::DataModelsPM(const ctx& context) : _ctx(context) {
    if (!_ctx.garage) {
        _ctx.garage = std::make_shared<engine::ReactiveProperty<GarageRecord>>();
    }
    if (!_ctx.purchased) {
        _ctx.purchased = std::make_shared<Tamber::Reactive::ReactiveEvent<int, int, int>>();
    }
    LoadPlayerData();
    LoadGarage();
    // Every car in the scene wears the chosen one's look.
    AddUnsafe(_ctx.garage->Subscribe([this](const GarageRecord& record) {
        if (engine::Scene::HasCurrent()) {
            ChosenCar::Of(engine::Scene::Current()).Choose(Garage()->Item(record.chosen));
        }
    }));
    // A save is asked for as each level is built, which is when the one before it has ended.
    AddUnsafe(_ctx.saveGame->Subscribe([this] {
        SavaData();
        engine::Services::Current().preferences->Checkpoint();
    }));
    // The property replays the amount just loaded, so the record is written once right here.
    AddUnsafe(_ctx.shopCurrencyAmount->Subscribe([this](const int& amount) { CoinsOpetation(amount); }));
}

void DataModelsPM::LoadPlayerData() {
    const std::string text = engine::Services::Current().preferences->GetString(kSavedKey);
    const std::shared_ptr<PlayerData> data = text.empty() ? CreateNewPlayerData() : PrepareLoadedPlayerData(text);
    _ctx.playerData->SetValue(data);
    _ctx._levelIndex->SetValue(data->level);
    _ctx.levelCounter->SetValue(data->levelCounter);
    // Kept as the source of the coin amount for SyncData; level and counter are read from their
    // properties instead.
    _localPlayerData = _ctx.playerData->Value();
    _ctx.shopCurrencyAmount->SetValue(data->coins);
}

std::shared_ptr<PlayerData> DataModelsPM::PrepareLoadedPlayerData(const std::string& saveData) {
    engine::Log::Info(saveData);
    std::shared_ptr<PlayerData> data;
    try {
        const PlayerData::Reading reading = PlayerData::Read(saveData);
        if (!reading.outOfRange.empty()) {
            // The record written back holds the numbers in range, so the text as it was is kept
            // aside first: a counter an old build let run over can still be looked at by hand.
            engine::Services::Current().preferences->SetString(kCorruptKey, saveData);
        }
        for (const std::string& line : reading.outOfRange) {
            engine::Log::Warning(
                fmt::format("Saved progress: {}; the saved text is kept under \"{}\".", line, kCorruptKey));
        }
        data = std::make_shared<PlayerData>(reading.data);
    } catch (const PlayerDataError& error) {
        // The unreadable text is kept aside before the fresh record overwrites the entry, so the
        // player's progress can still be recovered by hand.
        engine::Services::Current().preferences->SetString(kCorruptKey, saveData);
        engine::Log::Error(
            fmt::format("Saved progress is unreadable ({}); it is kept under \"{}\" and the game "
                        "starts from fresh progress.",
                        error.what(), kCorruptKey));
        data = CreateNewPlayerData();
    }
    _ctx.playerData->SetValue(data);
    return data;
}

void DataModelsPM::ResetProgress(engine::IPreferenceStore& store) {
    for (const char* key : kProgressRecordKeys) {
        store.DeleteKey(key);
    }
    store.SetString(kSavedKey, PlayerData{}.ToJson());
    store.Save();
    engine::Log::Info("All progress reset.");
}

std::shared_ptr<PlayerData> DataModelsPM::CreateNewPlayerData() { return std::make_shared<PlayerData>(); }

// Publishes a new record object rather than changing the one already handed out.
void DataModelsPM::SyncData() {
    auto data = std::make_shared<PlayerData>();
    data->level = _ctx._levelIndex->Value();
    data->levelCounter = _ctx.levelCounter->Value();
    data->coins = _localPlayerData->coins;
    _ctx.playerData->SetValue(std::move(data));
}

void DataModelsPM::SavaData() {
    SyncData();
    engine::Services::Current().preferences->SetString(kSavedKey, _ctx.playerData->Value()->ToJson());
    engine::Log::Info("saved");
}

void DataModelsPM::CoinsOpetation(int ost) {
    _localPlayerData->coins = ost;
    SyncData();
    if (!_purchaseSaved) {
        SavaData();
    }
}

std::shared_ptr<const GarageCatalogue> DataModelsPM::Garage() const {
    auto garage = _ctx.content ? _ctx.content->GetGarage() : nullptr;
    return garage && !garage->items.empty() ? garage : GarageCatalogue::StartingCarOnly();
}

void DataModelsPM::LoadGarage() {
    engine::IPreferenceStore& store = *engine::Services::Current().preferences;
    const std::string text = store.GetString(kGarageKey);
    GarageRecord record;
    if (!text.empty()) {
        try {
            record = GarageRecord::Read(text, static_cast<int>(Garage()->items.size()));
        } catch (const GarageRecordError& error) {
            // Kept aside with the fresh record in one commit, so the text is never lost and the
            // warning is given once, not at every start.
            const std::string fresh = record.ToJson();
            const engine::IPreferenceStore::Entry entries[] = {{kGarageCorruptKey, text}, {kGarageKey, fresh}};
            store.SetStrings(entries);
            engine::Log::Warning(
                fmt::format("The garage's saved record is unreadable ({}); it is kept under \"{}\" and the game "
                            "starts with the starting car.",
                            error.what(), kGarageCorruptKey));
        }
    }
    _ctx.garage->SetValue(record);
}

GarageRecord::Press DataModelsPM::PressGarageItem(const int item) {
    const auto garage = Garage();
    const GarageRecord& current = _ctx.garage->Value();
    const int coins = _ctx.shopCurrencyAmount->Value();
    if (item < 0 || static_cast<std::size_t>(item) >= garage->items.size()) {
        return GarageRecord::Press{.outcome = GarageRecord::Outcome::CannotAfford, .record = current, .coins = coins};
    }
    const int price = garage->items[static_cast<std::size_t>(item)].price;
    const GarageRecord::Press press = current.Pressed(item, price, coins);
    engine::IPreferenceStore& store = *engine::Services::Current().preferences;
    switch (press.outcome) {
        case GarageRecord::Outcome::Bought: {
            SyncData();
            PlayerData data = *_ctx.playerData->Value();
            data.coins = press.coins;
            const std::string saved = data.ToJson();
            const std::string owned = press.record.ToJson();
            const engine::IPreferenceStore::Entry entries[] = {{kSavedKey, saved}, {kGarageKey, owned}};
            store.SetStrings(entries);
            {
                // Everyone watching the amount sees the new balance; its record is written already,
                // and later changes are saved as ever, however this call ends.
                struct Release {
                    bool& flag;
                    ~Release() { flag = false; }
                };
                _purchaseSaved = true;
                const Release release{_purchaseSaved};
                _ctx.shopCurrencyAmount->SetValue(press.coins);
            }
            _ctx.garage->SetValue(press.record);
            _ctx.purchased->Notify(item, price, press.coins);
            break;
        }
        case GarageRecord::Outcome::Chose:
            store.SetString(kGarageKey, press.record.ToJson());
            _ctx.garage->SetValue(press.record);
            break;
        case GarageRecord::Outcome::AlreadyChosen:
        case GarageRecord::Outcome::CannotAfford:
            break;
    }
    return press;
}

}  // namespace Pellworth
