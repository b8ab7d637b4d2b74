#include "app/DataModelsPM.hpp"

#include "engine/core/IPreferenceStore.hpp"
#include "engine/core/Log.hpp"
#include "engine/scene/Services.hpp"

#include <fmt/format.h>

namespace Pellworth {

DataModelsPM::DataModelsPM(const ctx& context) : _ctx(context) {
    LoadPlayerData();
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
    SavaData();
}

}  // namespace Pellworth
